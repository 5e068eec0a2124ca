// Client size, cursor, title and help requests, the application link and the
// shutdown trace.
#include "frontend/services/application_link.h"
#include "frontend/services/client_size.h"
#include "frontend/services/cursors.h"
#include "frontend/services/front_trace.h"
#include "frontend/services/help.h"
#include "frontend/services/process_exit.h"
#include "frontend/services/registry_settings.h"
#include "frontend/services/window_requests.h"
#include "frontend/services/window_title.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

std::atomic<int> wakeUps{0};
void countWakeUp() {
    ++wakeUps;
}

std::vector<std::string> traced;
// The sink gets only a pointer, so the line is copied to be compared after the service has
// returned.
void keepTrace(const char* line) {
    traced.emplace_back(line);
}

TEST(ClientSize, EightHundredBySixHundredAnswersOneMore) {
    setClientAreaSize(800, 600);
    EXPECT_EQ(BXIGetClientWidth(), 801);
    EXPECT_EQ(BXIGetClientHeight(), 601);
    EXPECT_EQ(BXIGetDoubleClickTime(), 500);
}

TEST(Cursors, SettersRecordTheLatestChoiceAndWakeTheWindowThread) {
    setWindowRequestNotifier(countWakeUp);
    wakeUps = 0;
    // Earlier tests may already have raised the generation, so only the difference from this value
    // is checked.
    const uint32_t before = currentCursorRequest().generation;
    // The one argument carries either a system cursor's number cast to a pointer or the address of
    // a name. The recorded choice holds the number with an empty name, or 0 with the name.
    BXISetUserCursor(reinterpret_cast<const char*>(uintptr_t{systemWaitCursor}));
    EXPECT_EQ(currentCursorRequest().choice, (CursorChoice{systemWaitCursor, {}}));
    char name[] = "WAIT";
    BXISetUserCursor(name);
    name[0] = 'X'; // the request keeps its own copy of the name
    EXPECT_EQ(currentCursorRequest().choice, (CursorChoice{0, "WAIT"}));
    EXPECT_EQ(currentFrontCursor(), FrontCursor::user);
    BXISetHelpCursor();
    EXPECT_EQ(currentCursorRequest().choice.systemId, systemHelpCursor);
    EXPECT_EQ(currentFrontCursor(), FrontCursor::helpSelect);
    BXISetStandardCursor();
    EXPECT_EQ(currentCursorRequest().choice, (CursorChoice{systemArrowCursor, {}}));
    EXPECT_EQ(currentFrontCursor(), FrontCursor::standardArrow);
    // Two user cursors, the help cursor and the standard cursor make four sets, each with its own
    // wake-up.
    EXPECT_EQ(currentCursorRequest().generation, before + 4);
    EXPECT_EQ(wakeUps.load(), 4);
    setWindowRequestNotifier(nullptr);
}

TEST(Cursors, DisplayCountGoesUpAndDown) {
    // Each call answers the count after its change, so two hides and two shows go to start - 2 and
    // end at start again.
    const int32_t start = currentCursorRequest().displayCount;
    EXPECT_EQ(BXIShowCursor(0), start - 1);
    EXPECT_EQ(BXIShowCursor(0), start - 2);
    EXPECT_EQ(BXIShowCursor(1), start - 1);
    EXPECT_EQ(BXIShowCursor(1), start);
}

TEST(Cursors, PicturesAreFoundWithoutRegardToCaseAndMustBeWhole) {
    // Pictures stay defined for the process: a repeated run names new ones.
    static int run = 0;
    const std::string suffix = std::to_string(run++);
    EXPECT_FALSE(cursorPicture("SWORD" + suffix));
    defineCursorPicture(("Sword" + suffix).c_str(), {2, 1, 0, 0, {0xFF000000u, 0xFFFFFFFFu}});
    // A 2 by 2 picture with a single pixel is not kept, so the lookup below finds nothing under
    // its name.
    defineCursorPicture("broken", {2, 2, 0, 0, {0xFF000000u}}); // 4 pixels wanted
    auto picture = cursorPicture("SWORD" + suffix);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels[1], 0xFFFFFFFFu);
    EXPECT_FALSE(cursorPicture("broken"));
}

TEST(WindowTitle, RecordsTheTextAndWakesTheWindowThread) {
    setWindowRequestNotifier(countWakeUp);
    wakeUps = 0;
    const uint32_t before = windowTitleGeneration();
    BXISetWindowTitle("Morvane ][ (1201.30)");
    EXPECT_EQ(windowTitle(), "Morvane ][ (1201.30)");
    EXPECT_EQ(windowTitleGeneration(), before + 1);
    EXPECT_EQ(wakeUps.load(), 1);
    setWindowRequestNotifier(nullptr);
}

TEST(Help, KeepsTheFileNameUpToItsLimit) {
    BXIShowHelpPopup("morvane.hlp", 17);
    EXPECT_STREQ(lastHelpFileName(), "morvane.hlp");
    EXPECT_EQ(lastHelpContext(), 17);
    // A name over the limit is cut to its first helpFileNameLimit characters, not refused.
    const std::string longName(400, 'h');
    BXIShowHelpContents(longName.c_str());
    EXPECT_EQ(std::string(lastHelpFileName()), longName.substr(0, helpFileNameLimit));
}

// Keeps its own copies of the lines told to the player, in the order they came.
struct HeardNotices final : HelpNotices {
    void tellPlayer(const char* line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// With no viewer, each request tells the player so in one line of words: the
// topic asked for as what was clicked (never its number), the contents plainly.
TEST(Help, EachRequestTellsThePlayerThatNoViewerIsHere) {
    HeardNotices heard;
    setHelpNotices(&heard);
    BXIShowHelpPopup("morvane.hlp", 1026);
    BXIShowHelpContents("morvane.hlp");
    // The notices object is local and must be unhooked before it goes. The request after this is
    // told to nobody, so two lines are expected from three requests.
    setHelpNotices(nullptr);
    BXIShowHelpContents("morvane.hlp");
    EXPECT_EQ(heard.lines, (std::vector<std::string>{
                               "There is no help viewer here: help on what you clicked cannot be shown.",
                               "There is no help viewer here: the help contents cannot be shown.",
                           }));
}

int32_t quitCalls = 0;
int32_t appExists = 0;
// The link asks whether the application is gone, so the answer is the reverse of appExists.
int32_t appGoneNow() {
    return appExists ? 0 : 1;
}
void quitNow() {
    ++quitCalls;
}

TEST(ApplicationLink, QuitIsAskedOnlyWhileTheApplicationExists) {
    quitCalls = 0; // a repeated run counts afresh
    appExists = 0;
    // Without functions in the link the application counts as gone and a quit request answers 0.
    setApplicationLink({nullptr, nullptr});
    EXPECT_EQ(applicationGone(), 1);
    EXPECT_EQ(requestApplicationQuit(), 0);
    setApplicationLink({appGoneNow, quitNow});
    // The link is set but the application is gone, so quitNow is not called; the final count of 1
    // confirms it.
    EXPECT_EQ(requestApplicationQuit(), 0);
    appExists = 1;
    EXPECT_EQ(applicationGone(), 0);
    EXPECT_EQ(requestApplicationQuit(), 1);
    EXPECT_EQ(quitCalls, 1);
    setApplicationLink({nullptr, nullptr});
}

TEST(ShutdownTrace, ServicesNameThemselvesOnlyOnceShutdownIsRequested) {
    platform::registryClear();
    setFrontTraceSink(keepTrace);
    traced.clear();
    char buffer[registryBufferSize];
    BXIGetRegStr("FRONTEND", "home", buffer);
    EXPECT_TRUE(traced.empty());
    // The same read left no trace a moment ago; from here each service called writes its name.
    shutdownRequested = true;
    // The value is missing, so the read fails, yet the service's name is traced all the same.
    BXIGetRegStr("FRONTEND", "home", buffer);
    BXIGetClientWidth();
    shutdownRequested = false;
    setFrontTraceSink(nullptr);
    EXPECT_EQ(traced, (std::vector<std::string>{"BXIGetRegStr()", "BXIGetClientWidth()"}));
}

} // namespace
