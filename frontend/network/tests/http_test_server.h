// A small HTTP server for the network tests: listens on 127.0.0.1 on a port of
// the system's choice, logs every raw request it reads, and answers each path
// with a set reply: bytes then a close or a reset, or a stall, or a slow
// trickle, or a text sent again and again without end.
#pragma once

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpTestServer {
  public:
    enum class Ending {
        close,   // send the bytes, then close
        stall,   // read the request, send the bytes, then nothing until the client goes
        trickle, // send the bytes one at a time, 50 ms apart
        endless, // send the bytes, then the repeat text without end until the client goes
        reset,   // send the bytes, and once the client has them reset the connection
    };
    struct Reply {
        std::string bytes;
        Ending ending = Ending::close;
        std::string repeat = {};
        int repeatMilliseconds = 0; // the pause after each repeat; 0 keeps the client's buffer full
    };

    // A status line, then header lines without end: as fast as the client
    // takes them (0), or one every pause milliseconds.
    static Reply endlessHeaderLines(int pause) {
        return {"HTTP/1.1 200 OK\r\n", Ending::endless, "X-Pad: 0123456789\r\n", pause};
    }

    HttpTestServer() {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 16);
        socklen_t size = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        acceptor = std::thread([this] { acceptLoop(); });
    }
    ~HttpTestServer() {
        stopping.store(true);
        acceptor.join();
        for (std::thread& connection : connections)
            connection.join();
        ::close(listener);
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // "127.0.0.1:PORT", the host text of this server.
    std::string host() const { return "127.0.0.1:" + std::to_string(port); }

    void route(const std::string& path, Reply reply) { routeInTurn(path, {std::move(reply)}); }
    // One reply for each request in turn; the last answers every later one.
    void routeInTurn(const std::string& path, std::vector<Reply> replies) {
        std::lock_guard<std::mutex> guard(lock);
        routes[path] = std::move(replies);
    }

    // Every request read so far, as received, in order.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> guard(lock);
        return log;
    }

    // The request the client sends for path of this server.
    std::string expectedRequest(const std::string& path, const std::string& userAgent) const {
        return "GET " + path + " HTTP/1.1\r\nReferer: http://www.morvane.net/\r\n" + userAgent +
               "Host: " + host() + "\r\nConnection: Close\r\n\r\n";
    }

    uint16_t port = 0;

  private:
    bool waitReadable(int socket, int milliseconds) const {
        pollfd entry{socket, POLLIN, 0};
        return ::poll(&entry, 1, milliseconds) > 0;
    }

    // Sends the text while the client takes it; false once it has gone or
    // the server stops.
    bool sendWithin(int client, const std::string& text) {
        for (size_t done = 0; done < text.size();) {
            if (stopping.load())
                return false;
            pollfd entry{client, POLLOUT, 0};
            if (::poll(&entry, 1, 20) <= 0)
                continue;
            if (entry.revents & (POLLERR | POLLHUP))
                return false;
            const ssize_t sent =
                ::send(client, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent <= 0)
                return false;
            done += static_cast<size_t>(sent);
        }
        return true;
    }

    void acceptLoop() {
        while (!stopping.load()) {
            if (!waitReadable(listener, 20))
                continue;
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                connections.emplace_back([this, client] { serve(client); });
        }
    }

    void serve(int client) {
        std::string request;
        char chunk[4096];
        while (!stopping.load() && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            if (!waitReadable(client, 20))
                continue;
            const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            request.append(chunk, static_cast<size_t>(got));
        }
        Reply reply{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", Ending::close};
        {
            std::lock_guard<std::mutex> guard(lock);
            log.push_back(request);
            const size_t start = request.find(' ') + 1, end = request.find(' ', start);
            const auto found = routes.find(request.substr(start, end - start));
            if (found != routes.end() && !found->second.empty()) {
                reply = found->second.front();
                if (found->second.size() > 1)
                    found->second.erase(found->second.begin());
            }
        }
        if (reply.ending == Ending::trickle) {
            for (size_t i = 0; i < reply.bytes.size() && !stopping.load(); ++i) {
                if (::send(client, reply.bytes.data() + i, 1, MSG_NOSIGNAL) != 1)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        } else {
            for (size_t done = 0; done < reply.bytes.size() && !stopping.load();) {
                const ssize_t sent =
                    ::send(client, reply.bytes.data() + done, reply.bytes.size() - done, MSG_NOSIGNAL);
                if (sent <= 0)
                    break;
                done += static_cast<size_t>(sent);
            }
        }
        while (reply.ending == Ending::endless && !stopping.load() && sendWithin(client, reply.repeat)) {
            if (reply.repeatMilliseconds > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.repeatMilliseconds));
        }
        // A stall holds the connection until the client closes it.
        while (reply.ending == Ending::stall && !stopping.load()) {
            if (waitReadable(client, 20) && ::recv(client, chunk, sizeof chunk, 0) <= 0)
                break;
        }
        if (reply.ending == Ending::reset)
            resetOnceTaken(client);
        ::close(client);
    }

    // Waits until the client has taken every byte sent (within a second),
    // then makes the close a reset: a close that lingers for no time sends
    // an RST in place of the orderly FIN.
    void resetOnceTaken(int client) const {
        for (int waited = 0; waited < 1000 && !stopping.load(); ++waited) {
            int unacknowledged = 0;
            if (::ioctl(client, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const linger noLinger{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
    }

    int listener = -1;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    std::vector<std::thread> connections; // touched by the acceptor only, joined after it
    mutable std::mutex lock;
    std::map<std::string, std::vector<Reply>> routes;
    std::vector<std::string> log;
};
