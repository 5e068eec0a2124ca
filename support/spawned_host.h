// The scripted host as a child process, for the tests that talk to it: it
// listens on a port of the system's choice and names it on its first line.
// A test that must see the client before the host's answer holds the host
// (stops it) and releases it once it has seen it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

extern char** environ;

namespace scripted_host {

struct SpawnedHost {
    pid_t pid = 0;     // 0 when it could not be started
    uint16_t port = 0; // 0 when it named none
};

// Starts tool with "--port 0" and the arguments, and reads the port from
// its "listening on 127.0.0.1:PORT" line. With an error file, what the tool
// says on standard error goes there.
inline SpawnedHost spawnHost(const std::string& tool, std::vector<std::string> arguments,
                             const std::string& errorFile = {}) {
    arguments.insert(arguments.begin(), {tool, "--port", "0"});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    SpawnedHost host;
    int output[2];
    if (::pipe(output) != 0)
        return host;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::posix_spawn(&host.pid, tool.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        host.pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string line;
    char c;
    while (::read(output[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(output[0]);
    const size_t colon = line.rfind(':');
    if (colon != std::string::npos)
        host.port = static_cast<uint16_t>(std::stoul(line.substr(colon + 1)));
    return host;
}

// Holds the host's answers back: the host stops, and what the client sends
// meanwhile waits in the connection until the host is released. False when
// the host did not stop.
inline bool holdHost(const SpawnedHost& host) {
    int status = 0;
    return host.pid > 0 && ::kill(host.pid, SIGSTOP) == 0 &&
           ::waitpid(host.pid, &status, WUNTRACED) == host.pid && WIFSTOPPED(status);
}

// The held host goes on: it reads what came meanwhile and answers it.
inline void releaseHost(const SpawnedHost& host) {
    if (host.pid > 0)
        ::kill(host.pid, SIGCONT);
}

// Ends the host, held or not, and waits for it.
inline void stopHost(SpawnedHost& host) {
    if (host.pid <= 0)
        return;
    ::kill(host.pid, SIGTERM);
    releaseHost(host);
    ::waitpid(host.pid, nullptr, 0);
    host.pid = 0;
}

} // namespace scripted_host
