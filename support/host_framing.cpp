// Framing and scrambling written from the packet form, apart from the client's
// reader, so that a mistake on one side is not mirrored on the other.
#include "support/host_framing.h"

#include "core/host_packet.h"
#include "support/town_common.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace scripted_host {
namespace {

// The most payload bytes one packet carries; a payload of 5000 bytes goes out as 2048, 2048 and
// 904.
constexpr size_t packetLimit = 2048;

} // namespace

// Appends to message without clearing it, and on a bad escape returns false with the part decoded
// so far left in place. A backslash at the very end of the line is such an error.
bool decodeLine(std::string_view line, std::string& message) {
    for (size_t at = 0; at < line.size(); ++at) {
        if (line[at] != '\\') {
            message += line[at];
            continue;
        }
        if (++at == line.size())
            return false;
        switch (line[at]) {
        case '\\':
            message += '\\';
            break;
        // Only the one digit belongs to the escape: \012 gives a zero byte followed by the
        // characters 12.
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
            // At this point at is on the x. The end is held to the line's length, so \x4 at the
            // end of a line leaves one digit and fails, while \x4g fails because from_chars stops
            // before the g.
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

// The loop runs at least once, so an empty payload still yields a packet, just its two zero length
// bytes. A payload of exactly 2048 bytes yields one packet with no empty one after it.
void appendPackets(std::string& stream, std::string_view payload) {
    size_t start = 0;
    do {
        const size_t length = std::min(packetLimit, payload.size() - start);
        // The length goes first, low byte before high and not scrambled: 904 is 0x0388 and is sent
        // as 88 03.
        stream += static_cast<char>(length & 0xff);
        stream += static_cast<char>(length >> 8);
        for (size_t position = 0; position < length; ++position) {
            // The byte is taken unsigned, the key added and the sum XORed with the position. A
            // reader has to undo the XOR before subtracting the key. The position starts again at
            // 0 in each packet.
            const unsigned plain = static_cast<unsigned char>(payload[start + position]);
            stream += static_cast<char>(((plain + hostScrambleKey) % 256) ^ (position % 256));
        }
        start += length;
    } while (start < payload.size());
}

namespace {

constexpr char commandPrefix = 0x02;
// Ten minutes in milliseconds; the limit itself is accepted.
constexpr unsigned longestWait = 600000;

// The text must be the number and nothing else: from_chars skips no blanks, so a leading or
// trailing blank fails, and a number too large for unsigned is reported through ec.
bool parseWait(std::string_view text, unsigned& milliseconds) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, milliseconds);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && milliseconds <= longestWait;
}

} // namespace

namespace {

// The prefix is optional, and at most one is removed.
std::string_view withoutPrefix(std::string_view commandLine) {
    if (!commandLine.empty() && commandLine.front() == commandPrefix)
        commandLine.remove_prefix(1);
    return commandLine;
}

} // namespace

// Turns one command into the steps to play. The town appends its letters and calls back with a
// block's index where that block is to answer, so letters and block steps must be merged in the
// order they arise.
std::vector<SessionStep> Session::answer(std::string_view commandLine) {
    std::vector<SessionStep> steps;
    std::vector<std::string> letters;
    const auto takeLetters = [&] {
        for (std::string& letter : letters) {
            SessionStep step;
            step.message = std::move(letter);
            steps.push_back(std::move(step));
        }
        letters.clear();
    };
    town.answer(withoutPrefix(commandLine), letters, [&](size_t block) {
        // Letters gathered so far come before the block's steps. This empties the vector that the
        // town is still filling, in the middle of its call.
        takeLetters();
        // The steps are copied, not moved, so the block can answer the same command again.
        steps.insert(steps.end(), blocks[block].steps.begin(), blocks[block].steps.end());
    });
    // Picks up the letters that came after the last block, or all of them when no block answered.
    takeLetters();
    return steps;
}

// Reads the file line by line. On a fault it returns an empty session with the reason in error; on
// success error is left untouched, so the caller should pass it in empty.
Session parseSessionFile(std::string_view text, std::string& error) {
    Session session;
    // Points into session.blocks, whose growth could move the blocks. That is sound because a
    // block is added only while none is open, and the pointer is taken after the addition.
    SessionBlock* open = nullptr;
    size_t lineNumber = 0, openLine = 0;
    std::vector<size_t> blockLines; // the line of each block's @on
    const auto fail = [&](const std::string& fault) {
        error = "line " + std::to_string(lineNumber) + ": " + fault;
        return Session{};
    };
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a newline this passes the end of the text and stops the loop. A
        // newline at the very end adds no further line.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Skipped lines have already been counted, so reported line numbers match the file. A
        // message that begins with # has to be written with \x23.
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<SessionStep>& steps = open ? open->steps : session.steps;
        if (line.front() == '@') {
            if (line.substr(0, 6) == "@wait ") {
                SessionStep pause;
                pause.isWait = true;
                if (!parseWait(line.substr(6), pause.waitMilliseconds))
                    return fail("@wait needs a number of milliseconds up to " + std::to_string(longestWait));
                steps.push_back(pause);
            } else if (line.substr(0, 4) == "@on ") {
                if (open)
                    return fail("@on inside another @on block (end that one with @end first)");
                SessionBlock block;
                // The trigger is decoded like a message, so it can hold bytes that cannot be typed
                // on a line.
                if (!decodeLine(line.substr(4), block.trigger) || block.trigger.empty())
                    return fail("@on needs a command text (with the escapes of a message)");
                // Of two blocks with one text, in any case and whatever
                // the blanks between its words, the second would never answer.
                for (size_t earlier = 0; earlier < session.blocks.size(); ++earlier)
                    if (town_detail::sameWords(session.blocks[earlier].trigger, block.trigger))
                        return fail("@on \"" + block.trigger + "\" has the text of the @on of line " +
                                    std::to_string(blockLines[earlier]) + ", which answers it first");
                // Grows together with session.blocks, so one index serves both when a duplicate is
                // reported.
                blockLines.push_back(lineNumber);
                session.blocks.push_back(std::move(block));
                open = &session.blocks.back();
                openLine = lineNumber;
            } else if (line == "@end") {
                if (!open)
                    return fail("@end without @on");
                open = nullptr;
            } else if (line == "@view" || line == "@holdings") {
                if (open || !session.town.active())
                    return fail(std::string(line) + " needs a @town before it and stands outside @on blocks");
                // The letters are made now, from the town as the lines above describe it;
                // directives further down do not change these steps.
                for (std::string& letter : line == "@view" ? session.town.view() : session.town.holdings()) {
                    SessionStep step;
                    step.message = std::move(letter);
                    steps.push_back(std::move(step));
                }
            } else if (std::string fault; session.town.directive(line, fault)) {
                // The town has claimed the line as its own, and a non-empty fault says what is
                // wrong with it. The directive has already taken effect when the block check
                // follows, but fail discards the whole session.
                if (!fault.empty())
                    return fail(fault);
                // The town is the whole session's, never a block's.
                if (open)
                    return fail(std::string(line.substr(0, line.find(' '))) +
                                " describes the town and stands outside @on blocks");
            } else {
                return fail(
                    "unknown directive (use @wait MS, @on TEXT, @end, the town's directives; write a message "
                    "starting with @ as \\x40)");
            }
            continue;
        }
        SessionStep step;
        if (!decodeLine(line, step.message))
            return fail("bad escape (use \\\\ \\0 \\n \\r \\t or \\xHH)");
        steps.push_back(std::move(step));
    }
    if (open) {
        // The text has ended, so the report is pointed back at the line of the unclosed @on.
        lineNumber = openLine;
        return fail("@on \"" + open->trigger + "\" has no @end");
    }
    std::vector<std::string> triggers;
    for (const SessionBlock& block : session.blocks)
        triggers.push_back(block.trigger);
    // Done after the last line, when all blocks are known. The triggers keep the order of
    // session.blocks, since Session::answer uses the index it is called back with to find the
    // block.
    session.town.leaveToBlocks(std::move(triggers));
    return session;
}

namespace {

// Keeps the plain messages only: waits are dropped and the steps of @on blocks are not included. A
// failed parse gives an empty list, just as a file without messages does, so callers must look at
// error.
std::vector<std::string> stepMessages(Session session) {
    std::vector<std::string> messages;
    for (SessionStep& step : session.steps)
        if (!step.isWait)
            messages.push_back(std::move(step.message));
    return messages;
}

} // namespace

std::vector<std::string> parseSession(std::string_view text, std::string& error) {
    return stepMessages(parseSessionFile(text, error));
}

Session readSessionFile(const std::string& fileName, std::string& error) {
    // Binary mode keeps the bytes as they are; the parser itself removes a carriage return at a
    // line's end.
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        // No line number here, unlike the parser's faults, because no line was read.
        error = "cannot read it";
        return {};
    }
    std::stringstream text;
    text << file.rdbuf();
    return parseSessionFile(text.str(), error);
}

std::vector<std::string> readSessionMessages(const std::string& fileName, std::string& error) {
    return stepMessages(readSessionFile(fileName, error));
}

} // namespace scripted_host
