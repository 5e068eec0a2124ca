// A stand-in host for tests and benches of the communication library: a
// listening loopback socket on a port of the system's choice that takes one
// client and sends and receives raw bytes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "testing/refusing_port.h"

class LoopbackHost {
  public:
    LoopbackHost() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 1);
        socklen_t size = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~LoopbackHost() {
        closeClient();
        ::close(listener);
    }
    LoopbackHost(const LoopbackHost&) = delete;
    LoopbackHost& operator=(const LoopbackHost&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
    // Waits for the client; its small writes go out at once.
    void accept() {
        client = ::accept(listener, nullptr, nullptr);
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    void send(const std::string& bytes) const {
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t sent = ::send(client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent <= 0)
                return;
            done += static_cast<size_t>(sent);
        }
    }
    // Reads until count bytes came or the client closed.
    std::string receive(size_t count) const {
        std::string bytes;
        char chunk[65536];
        while (bytes.size() < count) {
            const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            bytes.append(chunk, static_cast<size_t>(got));
        }
        return bytes;
    }
    void closeClient() {
        if (client >= 0)
            ::close(client);
        client = -1;
    }

    int port = 0;

  private:
    int listener = -1;
    int client = -1;
};
