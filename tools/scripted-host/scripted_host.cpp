// scripted-host: a stand-in game host on loopback for tests and for running the
// client before a game host exists. It checks the client's opening bytes,
// plays a session file of host messages as scrambled packets, answers every
// command line with the host's ready letter (after the town's letters, the
// session's blocks and replies, when they answer it) and logs what the
// client sends.
#include "support/host_framing.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// What every client sends first: its version text, then an empty command.
const std::string openingBytes = std::string("V3.36R\n\r") + "\x02\r";
constexpr size_t versionLength = 8;
constexpr char readyLetter = 'B';
constexpr char commandEnd = '\r';
constexpr uint16_t defaultPort = 7370;
constexpr unsigned defaultTimeoutSeconds = 60;
// Batches of session packets are written in pieces of up to this many bytes
// when the stream is cut.
constexpr unsigned longestCut = 4000;
// What the host holds of a client that sends without reading: a command
// line of at most this many bytes (the client's own are below 100), and
// the reading stops while this many lines wait for their answers.
constexpr size_t longestLine = 4096;
constexpr size_t mostWaiting = 64;
constexpr size_t readSize = 4096;

const char usage[] = "usage: scripted-host [--port N] [--session FILE] [--log FILE] [--cut SEED] [--close]\n"
                     "                     [--timeout SECONDS]\n";

struct Options {
    uint16_t port = defaultPort;
    std::string sessionFile;
    std::string logFile;
    bool cut = false;
    unsigned cutSeed = 0;
    bool closeAfterSession = false;
    unsigned timeoutSeconds = defaultTimeoutSeconds;
};

bool parseNumber(const char* text, unsigned long limit, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return *text && !*end && value <= limit;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        unsigned long value = 0;
        if (option == "--close") {
            options.closeAfterSession = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* argument = argv[++i];
        if (option == "--port" && parseNumber(argument, 65535, value))
            options.port = static_cast<uint16_t>(value);
        else if (option == "--session")
            options.sessionFile = argument;
        else if (option == "--log")
            options.logFile = argument;
        else if (option == "--cut" && parseNumber(argument, 0xffffffffUL, value)) {
            options.cut = true;
            options.cutSeed = static_cast<unsigned>(value);
        } else if (option == "--timeout" && parseNumber(argument, 86400, value) && value > 0)
            options.timeoutSeconds = static_cast<unsigned>(value);
        else
            return false;
    }
    return true;
}

void timedOut(int) {
    const char message[] = "scripted-host: timed out\n";
    (void)!::write(2, message, sizeof message - 1);
    ::_exit(3);
}

std::string shown(const std::string& bytes) {
    std::string text;
    char hex[8];
    for (unsigned char c : bytes) {
        std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7f && c != '\\' ? "%c" : "\\x%02x", c);
        text += hex;
    }
    return text;
}

// The client's side of the connection: the opening check, the log and the
// command lines still to answer.
class ClientState {
  public:
    // Takes the bytes the client sent; false when its opening is wrong or a
    // line is too long, which it names.
    bool take(const char* bytes, size_t count) {
        std::lock_guard<std::mutex> guard(lock);
        for (size_t i = 0; i < count; ++i) {
            if (opening.size() < openingBytes.size()) {
                opening += bytes[i];
                if (opening.back() != openingBytes[opening.size() - 1]) {
                    std::fprintf(
                        stderr,
                        "scripted-host: the client's first bytes are not the version text \"V3.36R\\n\\r\""
                        " and the command 02 0D: got \"%s\"\n",
                        shown(opening).c_str());
                    return false;
                }
            }
            // Command lines start after the version text; the opening's empty
            // command is the first.
            if (++seen <= versionLength)
                continue;
            if (bytes[i] == commandEnd) {
                lines.push_back(std::move(line));
                line.clear();
            } else if (line.size() < longestLine) {
                line += bytes[i];
            } else {
                std::fprintf(stderr,
                             "scripted-host: the client sent a command line of more than %zu bytes without"
                             " its end (0D); closing the connection\n",
                             longestLine);
                return false;
            }
        }
        changed.notify_all();
        return true;
    }
    // Waits while many lines wait for their answers, so that a client that
    // sends without reading holds no more; false once the host stops.
    bool waitForRoom() {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return stopped || lines.size() < mostWaiting; });
        return !stopped;
    }
    void stop() {
        std::lock_guard<std::mutex> guard(lock);
        stopped = true;
        changed.notify_all();
    }
    void ended() {
        std::lock_guard<std::mutex> guard(lock);
        clientGone = true;
        changed.notify_all();
    }
    // Waits until the opening is complete; false when the client left first.
    bool waitForOpening() {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return clientGone || opening.size() == openingBytes.size(); });
        return opening.size() == openingBytes.size();
    }
    // Takes the command lines not yet answered, waiting for one unless told
    // not to; false when none was taken.
    bool takeLines(std::deque<std::string>& taken, bool wait = true) {
        std::unique_lock<std::mutex> guard(lock);
        if (wait)
            changed.wait(guard, [this] { return clientGone || !lines.empty(); });
        taken.swap(lines);
        lines.clear();
        changed.notify_all();
        return !taken.empty();
    }
    // Pauses for the time or until the client leaves; false when it left.
    bool pause(unsigned milliseconds) {
        std::unique_lock<std::mutex> guard(lock);
        return !changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                 [this] { return clientGone; });
    }

  private:
    std::mutex lock;
    std::condition_variable changed;
    std::string opening;
    size_t seen = 0;
    std::string line;
    std::deque<std::string> lines;
    bool clientGone = false;
    bool stopped = false;
};

class Writer {
  public:
    Writer(int clientSocket, const Options& options)
        : socket(clientSocket), cut(options.cut), random(options.cutSeed) {}
    // Writes the bytes, in random pieces when the stream is cut; the writes of
    // the session and of the answers never mix within one call.
    bool write(const std::string& bytes) {
        std::lock_guard<std::mutex> guard(lock);
        size_t at = 0;
        while (at < bytes.size()) {
            size_t piece = bytes.size() - at;
            if (cut)
                piece = std::min<size_t>(piece, 1 + random() % longestCut);
            if (!writeAll(bytes.data() + at, piece))
                return false;
            at += piece;
            // A short pause so that the pieces reach the client as separate reads.
            if (cut && at < bytes.size())
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return true;
    }

  private:
    bool writeAll(const char* bytes, size_t count) {
        while (count > 0) {
            const ssize_t sent = ::send(socket, bytes, count, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            bytes += sent;
            count -= static_cast<size_t>(sent);
        }
        return true;
    }
    std::mutex lock;
    int socket;
    bool cut;
    std::mt19937 random;
};

// Plays steps: consecutive messages go out as one write of their packets (of
// up to about 64 KB), a pause first sends what came before it. False once
// the connection is gone.
bool play(const std::vector<scripted_host::SessionStep>& steps, Writer& writer, ClientState& state) {
    std::string batch;
    const auto flush = [&] {
        const bool written = batch.empty() || writer.write(batch);
        batch.clear();
        return written;
    };
    for (const scripted_host::SessionStep& step : steps) {
        if (step.isWait) {
            if (!flush() || !state.pause(step.waitMilliseconds))
                return false;
            continue;
        }
        scripted_host::appendPackets(batch, step.message);
        if (batch.size() >= 65536 && !flush())
            return false;
    }
    return flush();
}

std::string readyAnswer() {
    std::string stream;
    scripted_host::appendPackets(stream, std::string(1, readyLetter));
    return stream;
}

int listenOn(uint16_t port, uint16_t& boundPort) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0) {
        std::fprintf(stderr, "scripted-host: cannot listen on 127.0.0.1:%u: %s\n", port,
                     std::strerror(errno));
        return -1;
    }
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    boundPort = ntohs(address.sin_port);
    return listener;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::signal(SIGALRM, timedOut);
    ::alarm(options.timeoutSeconds);

    scripted_host::Session session;
    if (!options.sessionFile.empty()) {
        std::string error;
        session = scripted_host::readSessionFile(options.sessionFile, error);
        if (!error.empty()) {
            std::fprintf(stderr, "scripted-host: %s: %s\n", options.sessionFile.c_str(), error.c_str());
            return 2;
        }
    }
    std::FILE* log = nullptr;
    if (!options.logFile.empty() && !(log = std::fopen(options.logFile.c_str(), "wb"))) {
        std::fprintf(stderr, "scripted-host: cannot write %s\n", options.logFile.c_str());
        return 2;
    }

    uint16_t port = 0;
    const int listener = listenOn(options.port, port);
    if (listener < 0)
        return 2;
    std::printf("scripted-host: listening on 127.0.0.1:%u\n", port);
    std::fflush(stdout);
    const int client = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    if (client < 0) {
        std::fprintf(stderr, "scripted-host: accept failed: %s\n", std::strerror(errno));
        return 2;
    }
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    ClientState state;
    bool clientFault = false;
    std::thread reader([&] {
        char chunk[readSize];
        while (state.waitForRoom()) {
            const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            if (log) {
                std::fwrite(chunk, 1, static_cast<size_t>(got), log);
                std::fflush(log);
            }
            if (!state.take(chunk, static_cast<size_t>(got))) {
                clientFault = true;
                ::shutdown(client, SHUT_RDWR);
                break;
            }
        }
        state.ended();
    });

    Writer writer(client, options);
    // Every command line gets its answer (the town's letters, the session's
    // blocks and replies, command by command), then the ready letter.
    const auto answer = [&](const std::deque<std::string>& lines) {
        for (const std::string& line : lines)
            if (!play(session.answer(line), writer, state) || !writer.write(readyAnswer()))
                return false;
        return true;
    };
    bool opened = state.waitForOpening();
    // The opening's empty command is answered before the session starts; the
    // later commands while the session plays on.
    std::deque<std::string> firstLines;
    state.takeLines(firstLines, false);
    opened = opened && answer(firstLines);
    std::thread answerer([&] {
        std::deque<std::string> lines;
        while (state.takeLines(lines) && answer(lines)) {
        }
    });
    const bool played = opened && play(session.steps, writer, state);
    if (played && !options.closeAfterSession) {
        // Answer commands until the client leaves.
        answerer.join();
    } else {
        ::shutdown(client, SHUT_RDWR);
        answerer.join();
    }
    ::shutdown(client, SHUT_RDWR);
    state.stop();
    reader.join();
    ::close(client);
    if (log)
        std::fclose(log);
    return clientFault ? 1 : 0;
}
