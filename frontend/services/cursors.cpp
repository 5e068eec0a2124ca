// Recorded cursor requests and the game's cursor pictures.
#include "frontend/services/cursors.h"

#include "frontend/services/process_exit.h"
#include "frontend/services/window_requests.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <strings.h>

namespace {

// Keeps the latest cursor choice, the display count and a generation number behind one lock,
// together with the pictures by name and a short log of the names chosen. The three cursor setters
// pass through choose, which records the choice under the lock and then notifies the window
// thread; readers take copies under the same lock. The map orders its keys with strcasecmp, so
// "Hand" and "HAND" are one picture.
struct CaseInsensitive {
    bool operator()(const std::string& a, const std::string& b) const {
        return ::strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

std::mutex cursorLock;
CursorRequest request{{systemArrowCursor, {}}, 0, 0};
std::map<std::string, CursorPicture, CaseInsensitive> pictures;
std::deque<std::string> shownNames;
constexpr size_t shownNamesKept = 64;

void choose(CursorChoice choice) {
    {
        std::lock_guard<std::mutex> guard(cursorLock);
        // This has to come before the move below, which may leave choice.name empty.
        shownNames.push_back(choice.name.empty() ? "#" + std::to_string(choice.systemId) : choice.name);
        if (shownNames.size() > shownNamesKept)
            shownNames.pop_front();
        request.choice = std::move(choice);
        ++request.generation;
    }
    // Called after the lock is released, so a window thread that wakes at once does not wait for
    // cursorLock.
    notifyWindowThread();
}

} // namespace

void BXISetUserCursor(const char* cursor) {
    traceServiceDuringShutdown("BXISetUserCursor()");
    const auto value = reinterpret_cast<uintptr_t>(cursor);
    // A value below 65536 is an identifier and is never read as text: 32649 shifted right by 16
    // gives 0. Null therefore becomes system identifier 0.
    if ((value >> 16) == 0)
        choose({static_cast<int32_t>(value), {}});
    else
        choose({0, cursor});
}

void BXISetHelpCursor() {
    traceServiceDuringShutdown("BXISetHelpCursor()");
    choose({systemHelpCursor, {}});
}

void BXISetStandardCursor() {
    traceServiceDuringShutdown("BXISetStandardCursor()");
    choose({systemArrowCursor, {}});
}

int32_t BXIShowCursor(int32_t show) {
    traceServiceDuringShutdown("BXIShowCursor()");
    int32_t count;
    {
        std::lock_guard<std::mutex> guard(cursorLock);
        request.displayCount += show != 0 ? 1 : -1;
        // Copied under the lock, so the answer is the count this call produced even if another
        // call changes it straight after. From 0, one hide gives -1 and the next show 0.
        count = request.displayCount;
        ++request.generation;
    }
    notifyWindowThread();
    return count;
}

CursorRequest currentCursorRequest() {
    std::lock_guard<std::mutex> guard(cursorLock);
    return request;
}

FrontCursor currentFrontCursor() {
    const CursorChoice choice = currentCursorRequest().choice;
    if (choice.name.empty() && choice.systemId == systemArrowCursor)
        return FrontCursor::standardArrow;
    if (choice.name.empty() && choice.systemId == systemHelpCursor)
        return FrontCursor::helpSelect;
    return FrontCursor::user;
}

void defineCursorPicture(const char* name, CursorPicture picture) {
    // A 32 by 32 picture needs exactly 1024 pixels. The factors are widened before multiplying, so
    // large sizes cannot overflow int32_t. A refused picture leaves an earlier one of that name in
    // place.
    if (!name || picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return;
    {
        std::lock_guard<std::mutex> guard(cursorLock);
        pictures[name] = std::move(picture);
        // The shown cursor may be this name: have the window thread look again.
        ++request.generation;
    }
    notifyWindowThread();
}

std::optional<CursorPicture> cursorPicture(const std::string& name) {
    std::lock_guard<std::mutex> guard(cursorLock);
    auto found = pictures.find(name);
    if (found == pictures.end())
        return std::nullopt;
    // Answers a copy, which stays valid when the picture is redefined later.
    return found->second;
}

std::vector<std::string> recentCursorNames() {
    std::lock_guard<std::mutex> guard(cursorLock);
    return {shownNames.begin(), shownNames.end()};
}

void clearRecentCursorNames() {
    std::lock_guard<std::mutex> guard(cursorLock);
    shownNames.clear();
}
