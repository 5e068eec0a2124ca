// The browser launch: the address checked, then xdg-open spawned with an
// argument vector and reaped by a thread of its own.
#include "frontend/network/browser_launch.h"

#include "frontend/network/http_request.h"
#include "frontend/services/front_trace.h"
#include "platform/diagnostic.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

std::mutex launchLock;

// Whether text names a scheme of its own: letters, digits, "+", "-" or "."
// up to a ":" that is not a port (digits up to the end or the next "/").
bool hasScheme(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos ||
        text.substr(0, colon).find('/') != std::string_view::npos)
        return false;
    for (char c : text.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    const std::string_view after = text.substr(colon + 1, text.find('/', colon) - colon - 1);
    return after.empty() || after.find_first_not_of("0123456789") != std::string_view::npos;
}

std::string findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (true) {
        const size_t colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        if (folder.empty())
            folder = ".";
        const std::string candidate = folder + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

} // namespace

std::string browserAddress(const char* url) {
    if (!url || !*url || std::strlen(url) > browserAddressLimit)
        return {};
    for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(url); *byte; ++byte)
        if (*byte <= 0x20 || *byte == 0x7f || *byte == '"' || *byte == '\'' || *byte == '\\')
            return {};
    const std::string_view text(url);
    if (startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://"))
        return text.size() > (text[4] == ':' ? 7u : 8u) ? std::string(text) : std::string();
    if (hasScheme(text) || text.substr(0, 2) == "//")
        return {};
    const std::string address = "http://" + std::string(text);
    return address.size() <= browserAddressLimit ? address : std::string();
}

int32_t BXILaunchDefaultBrowser(const char* browserClass, const char* url) {
    std::lock_guard<std::mutex> guard(launchLock);
    (void)browserClass;
    const std::string address = browserAddress(url);
    if (address.empty()) {
        frontTrace("BXILaunchDefaultBrowser: address refused");
        return -2;
    }
    const std::string program = findOnPath("xdg-open");
    if (program.empty()) {
        platform::diagnostic("cannot open %s in a browser: xdg-open is not on PATH", address.c_str());
        return -1;
    }
    char* const arguments[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return -2;
    // xdg-open hands the address on and ends; it is reaped aside so that the
    // game thread never waits for it.
    try {
        std::thread([child] {
            int status = 0;
            ::waitpid(child, &status, 0);
        }).detach();
    } catch (const std::system_error&) {
    }
    return 1;
}
