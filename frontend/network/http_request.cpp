// The request header lines and the reading of "Location:".
#include "frontend/network/http_request.h"

#include "frontend/services/front_trace.h"
#include "frontend/services/registry_settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// The game network's home page.
constexpr const char* defaultReferer = "http://www.morvane.net/";
// Guards adReferer, which one thread may replace while another copies it for a request.
std::mutex refererLock;
std::string adReferer = defaultReferer;

bool sendText(BXISocket socket, const std::string& text) {
    return BXISendAll(socket, text.data(), static_cast<int32_t>(text.size())) == 1;
}

} // namespace

void BXISetReferer(const char* referer) {
    std::lock_guard<std::mutex> guard(refererLock);
    // A text that isRequestText turns down restores the default, just as null does.
    adReferer = referer && isRequestText(referer) ? referer : defaultReferer;
}

bool splitHostPort(const char* host, std::string& name, uint16_t& port) {
    // Both results are set before the checks: "shop:8080" gives "shop" and 8080, while on false
    // name still holds the whole text with its colon and port is 80.
    name = host;
    port = 80;
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return true;
    const std::string digits = name.substr(colon + 1);
    // Five digits at most keep stoul in range; "70000" passes here and fails the range test below,
    // and "shop:" fails for want of digits.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(digits);
    if (value == 0 || value > 65535)
        return false;
    name.resize(colon);
    port = static_cast<uint16_t>(value);
    return true;
}

BXISocket connectToHost(const char* host, NetworkClock::time_point deadline) {
    std::string name;
    uint16_t port;
    const BXISocket socket =
        splitHostPort(host, name, port) ? BXIConnect(name.c_str(), port, deadline) : noSocket;
    if (socket == noSocket)
        frontTrace("Failed to open address %s", host);
    return socket;
}

std::string encodeRequestPath(std::string_view path) {
    const auto isHex = [](char digit) { return std::isxdigit(static_cast<unsigned char>(digit)) != 0; };
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    for (size_t at = 0; at < path.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(path[at]);
        // Only the '%' of an existing escape is copied in this round; its two digits then pass as
        // plain characters. "a b%41%zz" becomes "a%20b%41%25zz".
        const bool escapes =
            byte == '%' && at + 2 < path.size() && isHex(path[at + 1]) && isHex(path[at + 2]);
        if (escapes || (byte > 0x20 && byte < 0x7f && !std::strchr("\"#<>\\^`{|}%", byte))) {
            encoded += static_cast<char>(byte);
            continue;
        }
        encoded += '%';
        // The high four bits come first: 0xE9 becomes "%E9".
        encoded += hexDigits[byte >> 4];
        encoded += hexDigits[byte & 15];
    }
    return encoded;
}

bool sendRequestHeader(BXISocket socket, const AdRequest& request) {
    std::string referer;
    {
        // Copied under the lock and sent after its release, so a slow peer does not hold up
        // BXISetReferer.
        std::lock_guard<std::mutex> guard(refererLock);
        referer = adReferer;
    }
    // The request's own text is sent as it stands, so it must be a full header line with its
    // "\r\n", as the one built below is.
    std::string userAgent = request.userAgent;
    if (userAgent.empty()) {
        char version[frontendCacheSize];
        if (BXIGetFrontendVersion("FRONTEND", version) != 0)
            std::strcpy(version, "(Unknown)");
        userAgent = std::string("User-Agent: VXR-Net QUILN (") + version + ")\r\n";
    }
    const std::string path = request.path[0] ? encodeRequestPath(request.path) : "/";
    // The first failed send stops the chain. "Connection: Close" asks the peer to close after its
    // reply, which is what ends a body sent with neither a length nor chunks.
    return sendText(socket, "GET " + path + " HTTP/1.1\r\n") &&
           sendText(socket, "Referer: " + referer + "\r\n") && sendText(socket, userAgent) &&
           sendText(socket, std::string("Host: ") + request.host + "\r\n") &&
           sendText(socket, "Connection: Close\r\n\r\n");
}

bool startsWithNoCase(std::string_view line, std::string_view name) {
    if (line.size() < name.size())
        return false;
    // std::tolower is defined for unsigned char values and EOF only, hence the casts for bytes
    // past 0x7f.
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) !=
            std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// "Location: x//shop/a/b" gives host "shop" and path "/a/b". For refused and withoutSlashes both
// arrays keep what they held.
LocationKind parseLocation(std::string_view line, char (&host)[adTextSize], char (&path)[adTextSize]) {
    // The minimum keeps substr from throwing on a line shorter than the name.
    std::string_view value = line.substr(std::min(line.size(), std::strlen("Location:")));
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    const std::string text(value);
    // With text shorter than adTextSize, neither snprintf below can cut anything off.
    if (text.size() >= adTextSize || !isRequestText(text.c_str()))
        return LocationKind::refused;
    const size_t slashes = text.find("//");
    if (slashes == std::string::npos)
        return LocationKind::withoutSlashes;
    const std::string rest = text.substr(slashes + 2);
    const size_t slash = rest.find('/');
    std::snprintf(host, adTextSize, "%s", rest.substr(0, slash).c_str());
    if (slash == std::string::npos) {
        path[0] = 0;
        return LocationKind::withoutPath;
    }
    std::snprintf(path, adTextSize, "%s", rest.substr(slash).c_str());
    return LocationKind::redirect;
}
