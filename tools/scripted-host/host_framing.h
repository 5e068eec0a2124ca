// The scripted host's side of the host stream: session files of host messages
// and their packets, framed and scrambled as a game host does it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scripted_host {

// Appends payload as packets of at most 2048 bytes (one empty packet for an
// empty payload): the length low byte first, then each payload byte scrambled
// with its position in the packet and the host's key.
void appendPackets(std::string& stream, std::string_view payload);

// The messages of a session file: one per line, with escapes for raw bytes
// (\\ \0 \n \r \t \xHH); blank lines and lines starting with '#' are skipped.
// On a malformed line, error names it and the result is empty.
std::vector<std::string> parseSession(std::string_view text, std::string& error);

} // namespace scripted_host
