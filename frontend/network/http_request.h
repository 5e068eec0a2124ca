// The HTTP side shared by the advertisement download and the link resolution:
// the request's header lines, the host text's port and the "Location:" rule.
#pragma once

#include "frontend/network/ad_request.h"

#include <cstdint>
#include <string>
#include <string_view>

// The longest header line read, without its line break.
constexpr size_t headerLineLimit = 1023;

// Splits "name" or "name:port" (port 1 to 65535; 80 when none); false when
// the port is not a number in range.
bool splitHostPort(const char* host, std::string& name, uint16_t& port);

// Connects to a host text of splitHostPort, giving up at the deadline at
// the latest; noSocket when it cannot.
BXISocket connectToHost(const char* host, NetworkClock::time_point deadline);

// The path as a request line may hold it: a blank, '"', '#', '<', '>', '\\',
// '^', '`', '{', '|', '}', a byte past 0x7e and a '%' that begins no "%XX"
// become "%XX"; an existing "%XX" stays as it is.
std::string encodeRequestPath(std::string_view path);

// Sends the five header lines of a GET of path ("/" when empty, encoded) from host;
// false when a send fails.
bool sendRequestHeader(BXISocket socket, const AdRequest& request);

// The Referer line's address; null restores the default.
void BXISetReferer(const char* referer);

// Whether line begins with name, without regard to case.
bool startsWithNoCase(std::string_view line, std::string_view name);

// A "Location:" line: the text after its first "//" up to the next "/" is the
// new host, "/" and the rest the new path.
enum class LocationKind {
    redirect,       // host and path set
    withoutSlashes, // no "//"
    withoutPath,    // host set, no "/" after it: path empty
    refused,        // the value is over 259 characters or holds a control byte
};
LocationKind parseLocation(std::string_view line, char (&host)[adTextSize], char (&path)[adTextSize]);
