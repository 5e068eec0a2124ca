// The window's cursor: the game thread's setters record the wanted cursor and
// wake the window thread, which applies the latest one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The system cursors, by the identifiers the game passes.
constexpr int32_t systemArrowCursor = 32512;
constexpr int32_t systemTextCursor = 32513;
constexpr int32_t systemWaitCursor = 32514;
constexpr int32_t systemCrossCursor = 32515;
constexpr int32_t systemHandCursor = 32649;
constexpr int32_t systemHelpCursor = 32651;

// A system identifier (systemId, name empty) or a named cursor of the game.
struct CursorChoice {
    int32_t systemId;
    std::string name;
    bool operator==(const CursorChoice&) const = default;
};

// cursor is either a system identifier carried in the pointer's low 16 bits
// (the upper bits zero) or the name of one of the game's cursors.
void BXISetUserCursor(const char* cursor);
void BXISetHelpCursor();
void BXISetStandardCursor();
// Raises (show non-zero) or lowers the display count; the cursor shows while
// the count is 0 or more. Answers the new count.
int32_t BXIShowCursor(int32_t show);

// What the latest request chose, in short: the standard arrow, the help
// cursor, or any other (a named or system cursor of the game).
enum class FrontCursor { standardArrow, helpSelect, user };
FrontCursor currentFrontCursor();

// The window thread's view: the latest choice, the display count, and a number
// that changes with every request.
struct CursorRequest {
    CursorChoice choice;
    int32_t displayCount;
    uint32_t generation;
};
CursorRequest currentCursorRequest();

// A named cursor's picture, drawn by the game: width x height pixels of
// 0xAARRGGBB, top row first, and the hot spot. Until a name has a picture the
// window shows the system arrow for it. Names match without regard to case.
struct CursorPicture {
    int32_t width, height, hotX, hotY;
    std::vector<uint32_t> pixels;
};
void defineCursorPicture(const char* name, CursorPicture picture);
std::optional<CursorPicture> cursorPicture(const std::string& name);

// The cursors chosen lately, oldest first (at most the last 64): a named
// cursor by its name, a system one as "#" and its identifier (the standard
// arrow is "#32512"). Headless runs read what would have shown.
std::vector<std::string> recentCursorNames();
void clearRecentCursorNames();
