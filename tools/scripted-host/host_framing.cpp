// Framing and scrambling written from the packet form, apart from the client's
// reader, so that a mistake on one side is not mirrored on the other.
#include "tools/scripted-host/host_framing.h"

#include "core/host_packet.h"

#include <algorithm>
#include <charconv>

namespace scripted_host {
namespace {

// The length goes out in two bytes, which this limit fits easily: a full packet starts with 00 08.
constexpr size_t packetLimit = 2048;

// Decodes one line's escapes; false on a bad escape.
bool decodeLine(std::string_view line, std::string& message) {
    for (size_t at = 0; at < line.size(); ++at) {
        if (line[at] != '\\') {
            message += line[at];
            continue;
        }
        // A backslash that ends the line has nothing to escape.
        if (++at == line.size())
            return false;
        switch (line[at]) {
        case '\\':
            message += '\\';
            break;
        case '0':
            message += '\0';
            break;
        case 'n':
            message += '\n';
            break;
        case 'r':
            message += '\r';
            break;
        case 't':
            message += '\t';
            break;
        case 'x': {
            // Exactly two hexadecimal digits.
            unsigned value = 0;
            // The end is clamped to the line, so \x4 at the end of a line leaves one digit and is
            // refused. In \x4g from_chars stops at the g, short of end, and that is refused too.
            const char* digits = line.data() + at + 1;
            const char* end = line.data() + std::min(line.size(), at + 3);
            if (end - digits != 2 || std::from_chars(digits, end, value, 16).ptr != end)
                return false;
            message += static_cast<char>(value);
            at += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

} // namespace

void appendPackets(std::string& stream, std::string_view payload) {
    size_t start = 0;
    // Testing at the end lets an empty payload still send one packet, 00 00. 5000 bytes go out as
    // 2048, 2048 and 904; 4096 make exactly two packets with no empty one after them.
    do {
        const size_t length = std::min(packetLimit, payload.size() - start);
        stream += static_cast<char>(length & 0xff);
        stream += static_cast<char>(length >> 8);
        for (size_t position = 0; position < length; ++position) {
            const unsigned plain = static_cast<unsigned char>(payload[start + position]);
            // The key is added before the XOR, so a reader must undo the XOR first and then
            // subtract. The position restarts at 0 in each packet and wraps at 256.
            stream += static_cast<char>(((plain + hostScrambleKey) % 256) ^ (position % 256));
        }
        start += length;
    } while (start < payload.size());
}

std::vector<std::string> parseSession(std::string_view text, std::string& error) {
    std::vector<std::string> messages;
    size_t lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Skipped lines are counted too, so the number in error matches the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // This looks at the raw line, before decoding, so a message that begins with # can be
        // written as \x23.
        if (line.empty() || line.front() == '#')
            continue;
        std::string message;
        if (!decodeLine(line, message)) {
            // error is written only here and never cleared. An empty result alone does not mean
            // failure, since a file of nothing but comments gives one too.
            error = "line " + std::to_string(lineNumber) + ": bad escape (use \\\\ \\0 \\n \\r \\t or \\xHH)";
            return {};
        }
        messages.push_back(std::move(message));
    }
    return messages;
}

} // namespace scripted_host
