// The command-line splitter of the game thread.
#include "frontend/host/command_line.h"

#include <cstring>

namespace {

// Appends one argument, cut to limit characters. The caller keeps limit at 259 or less and count
// below five, so the terminating zero fits; the extra pointer slot leaves room for the closing
// null.
void addArgument(GameArguments& arguments, const char* text, size_t length, size_t limit) {
    const size_t kept = length < limit ? length : limit;
    char* to = arguments.texts[arguments.count];
    std::memcpy(to, text, kept);
    to[kept] = 0;
    arguments.pointers[arguments.count] = to;
    ++arguments.count;
    arguments.pointers[arguments.count] = nullptr;
}

} // namespace

int32_t splitCommandLine(const char* source, GameArguments& arguments) {
    std::memset(&arguments, 0, sizeof arguments);
    char line[gameArgumentSize] = {};
    if (source)
        std::strncpy(line, source, gameArgumentSize - 1);
    const size_t length = std::strlen(line);
    if (length == 0) {
        addArgument(arguments, "FRONTEND", 8, gameArgumentSize - 1);
        addArgument(arguments, "DEBUG", 5, gameArgumentSize - 1);
        return arguments.count;
    }
    size_t at = 0;
    if (line[0] == '"') {
        // Without a closing quote nothing is taken here, and the quote stays part of an ordinary
        // word below.
        if (const char* close = std::strchr(line + 1, '"')) {
            const auto closeAt = static_cast<size_t>(close - line);
            addArgument(arguments, line + 1, closeAt - 1, gameArgumentSize - 1);
            // Past the quote and the blank after it, but never past the end.
            at = closeAt + 2 < length ? closeAt + 2 : length;
        }
    }
    while (at < length && arguments.count < gameArgumentLimit) {
        const char* blank = std::strchr(line + at, ' ');
        const size_t end = blank ? static_cast<size_t>(blank - line) : length;
        // Equal when two blanks meet, which adds no empty argument.
        if (end > at)
            addArgument(arguments, line + at, end - at, gameWordLimit);
        // After the last word this is length + 1, which ends the loop.
        at = end + 1;
    }
    return arguments.count;
}

std::string commandLineOf(int argc, char** argv) {
    std::string line;
    for (int index = 0; index < argc; ++index) {
        if (index > 0)
            line += ' ';
        const std::string word = argv[index] ? argv[index] : "";
        // Only the first word is quoted, as splitCommandLine honours quotes only at the line's
        // start; a later argument holding a blank is cut apart there.
        if (index == 0 && word.find(' ') != std::string::npos)
            line += '"' + word + '"';
        else
            line += word;
    }
    return line;
}
