// What the picture tools say on standard error: only what went wrong. The
// toolkit looks in the working folder for files of its own (its archive
// "system", the fonts "system72.fon" and "6x10.fon", the pictures
// "desktop.bmp" and "texture.bmp") and says so when one is not there. The
// tools draw without them (their pictures come from an archive of their
// own or named on their command line, their fonts from the command line or
// the kernel), so those lines are left out; every other line goes out with
// the tool's name before it. A font named on a tool's command line is
// looked at first (fontFileUsable), so the toolkit's line for a font that
// is not there is always about one of its own.
#pragma once

#include "graphics/font_record.h"
#include "platform/diagnostic.h"
#include "platform/dos_path.h"
#include "tools/common/input_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools_common {

namespace detail {

// The toolkit's lines for its own files that are not there.
inline const std::string* toolkitFilesMissing() {
    static const std::string lines[] = {
        "toolkit archive not found: " + platform::hostPath("system.dat") +
            " (the toolkit's pictures are missing)",
        "Couldn't locate font",
        "File: desktop.bmp not found?",
        "File: texture.bmp not found?",
        "",
    };
    return lines;
}

inline bool newsToTheToolsUser(std::string_view text) {
    for (const std::string* line = toolkitFilesMissing(); !line->empty(); ++line)
        if (text == *line)
            return false;
    return true;
}

} // namespace detail

// From here on the lines of the game's code carry toolName and leave out
// the toolkit's files that the tool goes without.
inline void sayOnlyWhatWentWrong(const char* toolName) {
    detail::toolkitFilesMissing();
    platform::setDiagnosticProgramName(toolName);
    platform::setDiagnosticFilter(detail::newsToTheToolsUser);
}

// Whether the font file named on the command line is a whole font record;
// when it is not, says "TOOL: FILE: what is wrong" (not there, empty, not a
// font, or cut short or damaged), so that no picture is drawn in the
// kernel's built-in font in its place.
inline bool fontFileUsable(const char* toolName, const char* fileName) {
    const std::optional<std::vector<uint8_t>> bytes = readInputFile(toolName, fileName);
    if (!bytes)
        return false;
    const auto* record = reinterpret_cast<const fontRecord*>(bytes->data());
    const auto size = static_cast<uint32_t>(std::min<size_t>(bytes->size(), UINT32_MAX));
    if (!hasFontMagic(record, size)) {
        sayFileFault(toolName, fileName, "is not a font (no FNT1 header)");
        return false;
    }
    if (!fontRecordValid(record, size)) {
        sayFileFault(toolName, fileName,
                     "is cut short or damaged: its glyphs or tables do not lie within its " +
                         std::to_string(bytes->size()) + " bytes");
        return false;
    }
    return true;
}

} // namespace tools_common
