// What the scripted host's tests share: the host as a child process with a
// client of raw bytes, and a small town to play in.
#pragma once

#include "core/host_packet.h"
#include "support/spawned_host.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace host_test {

namespace fs = std::filesystem;

inline const std::string opening = std::string("V3.36R\n\r") + "\x02\r";

inline std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The host as a child process on a port of the system's choice, with a
// session file of the test's own and a log of what the client sent (and,
// when asked, a file of what it says on standard error).
class HostProcess {
  public:
    HostProcess(const std::string& session, const std::string& name, bool errorsKept = false) {
        sessionFile = fs::absolute(name + "-" + std::to_string(::getpid()) + ".session");
        logFile = sessionFile.string() + ".log";
        if (errorsKept)
            errorFile = sessionFile.string() + ".errors";
        std::ofstream(sessionFile, std::ios::binary) << session;
        const scripted_host::SpawnedHost spawned = scripted_host::spawnHost(
            SCRIPTED_HOST_FILE,
            {"--timeout", "30", "--session", sessionFile.string(), "--log", logFile.string()},
            errorFile.string());
        child = spawned.pid;
        port = spawned.port;
        EXPECT_GT(child, 0);
        EXPECT_NE(port, 0);
    }
    ~HostProcess() {
        if (client >= 0)
            ::close(client);
        if (child > 0) {
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
        fs::remove(sessionFile);
        fs::remove(logFile);
        if (!errorFile.empty())
            fs::remove(errorFile);
    }
    void connect() {
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        timeval wait{10, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // The next packet's payload, unscrambled; empty when none came.
    std::string receive() {
        uint8_t length[2];
        if (!readAll(length, 2))
            return {};
        std::string payload(length[0] | length[1] << 8, '\0');
        if (!readAll(reinterpret_cast<uint8_t*>(payload.data()), payload.size()))
            return {};
        for (size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<char>((static_cast<uint8_t>(payload[i]) ^ (i % 256)) - hostScrambleKey);
        return payload;
    }
    // Closes the client's side and waits for the host to end.
    int finish() {
        ::close(client);
        client = -1;
        int status = 0;
        ::waitpid(child, &status, 0);
        child = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid() const { return child; }
    int socket() const { return client; }
    fs::path logFile, errorFile;

  private:
    bool readAll(uint8_t* bytes, size_t count) {
        while (count > 0) {
            const ssize_t got = ::recv(client, bytes, count, 0);
            if (got <= 0)
                return false;
            bytes += got;
            count -= static_cast<size_t>(got);
        }
        return true;
    }
    fs::path sessionFile;
    uint16_t port = 0;
    pid_t child = 0;
    int client = -1;
};

// A town of 12 by 12 grass cells: the player at (5, 5) with a sword, a wall
// east of him, an apple north of him and a creature (record 3, kind 0) four
// cells west, at the view's edge.
inline const std::string smallTown =
    "@town 12 12 5 5 17581\n"
    "@ground 1001 0 0 11 11\n"
    "@wall 0x3d21 6 4 6 6\n"
    "@item ap 5 4\n"
    "@creature 1 5 C\\x24\\x21\\x13\\x89\\x20\\x84\\x20\\x20\\x20\\x20\\x20\\x20\\x20"
    "\\x00MBob\\x00\n"
    "@say blocked 9\n"
    "@hand R sw\n";

} // namespace host_test
