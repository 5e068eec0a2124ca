// SDL's input events as the kernel's queue receives them, the pointer's
// clamping and the key queue.
#include "frontend/host/input_handoff.h"
#include "frontend/host/sdl_input.h"
#include "frontend/host/windows1252.h"
#include "frontend/services/front_trace.h"
#include "frontend/services/surface.h"
#include "frontend/startup/input_startup.h"
#include "graphics/event_queue.h"
#include "graphics/pointer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One event record with its fields widened to int, so that whole sequences compare with == and
// show as numbers. The member order is part of its use: drain() and the expected tables fill it by
// position, as kind, key, scan code, modifiers, buttons, x, y, so reordering members would
// silently change every table.
struct Posted {
    int kind, key, scanCode, modifiers, buttons, x, y;
    bool operator==(const Posted&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Posted. Numbers come out in decimal: an expected scan code of 0x3F reads as 63.
void PrintTo(const Posted& p, std::ostream* out) {
    *out << "{kind " << p.kind << " key " << p.key << " scan " << p.scanCode << " mods " << p.modifiers
         << " buttons " << p.buttons << " at " << p.x << "," << p.y << "}";
}

// Reads until KeyEvent stops answering 1, which empties the queue. A second call therefore returns
// only what was posted in between.
std::vector<Posted> drain() {
    std::vector<Posted> posted;
    eventRecord record{};
    while (KeyEvent(0, &record) == 1)
        posted.push_back(
            {record.kind, record.key, record.scanCode, record.modifiers, record.buttons, record.x, record.y});
    return posted;
}

// The modifiers travel in the event itself, so a test can give a key Alt or NumLock without first
// sending that key. A nonzero repeat marks the key as held rather than newly pressed.
SDL_Event key(uint32_t type, SDL_Scancode scancode, SDL_Keycode symbol, uint16_t mod, uint8_t repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = symbol;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}
SDL_Event down(SDL_Scancode s, SDL_Keycode k, uint16_t mod = 0, uint8_t repeat = 0) {
    return key(SDL_KEYDOWN, s, k, mod, repeat);
}
SDL_Event up(SDL_Scancode s, SDL_Keycode k, uint16_t mod = 0) {
    return key(SDL_KEYUP, s, k, mod);
}
// The copy stops one byte short of the array, and the zeroed event supplies the terminator even
// when the text fills it.
SDL_Event text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}
// SDL_Event is a union, so the coordinates must go into the member that matches the type. A motion
// event ignores the button argument.
SDL_Event mouse(uint32_t type, int32_t x, int32_t y, uint8_t button = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.x = x;
        event.button.y = y;
        event.button.button = button;
    }
    return event;
}

class HostInput : public ::testing::Test {
  protected:
    // The queues, the screen size and the pointer outlive a test, so each test sets them again.
    // The size gives the limits that the pointer tests expect: 800 by 600 makes 799 and 599 the
    // last pixels.
    void SetUp() override {
        screenWidth = 800;
        screenHeight = 600;
        BXIInitMouse(0);
        EventQueue(1);
        SetEventMask(0x1F); // motion too
        TrackCursor(1);
        // Both queues are emptied last, so that nothing from an earlier test or from the calls
        // above shows up in a test's first result.
        drain();
        clearKeyQueue();
    }
    // The events as one pass of SDL's queue, which the host then finds empty.
    std::vector<Posted> feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events)
            input.handle(event);
        // This has to come after the last event and before the drain. A key with Alt may get its
        // character from a text event that follows, as alt+shift+1 gets '!', so an alt+x with no
        // text behind it must still yield its 'x' once the queue is known to be empty.
        input.eventsDrained();
        return drain();
    }
    // GoogleTest builds a new fixture for each test, so key and button state kept in this object
    // starts fresh, unlike the global queues.
    SdlInput input;
};

constexpr int kd = keyDownEvent, ku = keyUpEvent;

TEST_F(HostInput, KeyEventsBecomeTheRecordsTheGameReads) {
    // A key down carries a character, or 0 if it has none, while a key up carries a virtual key
    // code: F5 gives 0 and then 0x74, alt+x gives 'x' and then 'X'. Modifiers add up from 3 for
    // either Shift, 4 for Control and 8 for Alt, so Alt with Shift is 11 and Alt with Control is
    // 12. Alt going down posts nothing by itself, but its release does.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<Posted> posted;
    } cases[] = {
        {"F5 down and up",
         {down(SDL_SCANCODE_F5, SDLK_F5), up(SDL_SCANCODE_F5, SDLK_F5)},
         {{kd, 0, 0x3F, 0, 0, 0, 0}, {ku, 0x74, 0x3F, 0, 0, 0, 0}}},
        {"left shift", {down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT)}, {{kd, 0, 0x2A, 3, 0, 0, 0}}},
        {"right shift", {down(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT)}, {{kd, 0, 0x36, 3, 0, 0, 0}}},
        {"control pressed with alt held",
         {down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
          down(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LALT | KMOD_LCTRL)},
         {{kd, 0, 0x1D, 12, 0, 0, 0}}},
        {"a held: three repeats",
         {down(SDL_SCANCODE_A, 'a'), text("a"), down(SDL_SCANCODE_A, 'a', 0, 1), text("a"),
          down(SDL_SCANCODE_A, 'a', 0, 1), text("a")},
         {{kd, 'a', 0x1E, 0, 0, 0, 0}, {kd, 'a', 0x1E, 0, 0, 0, 0}, {kd, 'a', 0x1E, 0, 0, 0, 0}}},
        {"Enter",
         {down(SDL_SCANCODE_RETURN, SDLK_RETURN), up(SDL_SCANCODE_RETURN, SDLK_RETURN)},
         {{kd, '\r', 0x1C, 0, 0, 0, 0}, {ku, 0x0D, 0x1C, 0, 0, 0, 0}}},
        {"Backspace", {down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)}, {{kd, 8, 0x0E, 0, 0, 0, 0}}},
        {"alt+x, with and without SDL's text",
         {down(SDL_SCANCODE_X, 'x', KMOD_LALT), text("x"), up(SDL_SCANCODE_X, 'x', KMOD_LALT),
          down(SDL_SCANCODE_X, 'x', KMOD_LALT), up(SDL_SCANCODE_X, 'x', KMOD_LALT),
          up(SDL_SCANCODE_LALT, SDLK_LALT)},
         {{kd, 'x', 0x2D, 8, 0, 0, 0},
          {ku, 'X', 0x2D, 8, 0, 0, 0},
          {kd, 'x', 0x2D, 8, 0, 0, 0},
          {ku, 'X', 0x2D, 8, 0, 0, 0},
          {ku, 0x12, 0x38, 0, 0, 0, 0}}},
        {"alt+x held while SDL's queue runs empty",
         {down(SDL_SCANCODE_X, 'x', KMOD_LALT)},
         {{kd, 'x', 0x2D, 8, 0, 0, 0}}},
        {"right alt+x on a layout without AltGr",
         {down(SDL_SCANCODE_X, 'x', KMOD_RALT), text("x"), up(SDL_SCANCODE_X, 'x', KMOD_RALT)},
         {{kd, 'x', 0x2D, 8, 0, 0, 0}, {ku, 'X', 0x2D, 8, 0, 0, 0}}},
        {"alt+shift+1 posts what it types",
         {down(SDL_SCANCODE_1, '1', KMOD_LALT | KMOD_LSHIFT), text("!")},
         {{kd, '!', 0x02, 11, 0, 0, 0}}},
        {"control+c", {down(SDL_SCANCODE_C, 'c', KMOD_LCTRL)}, {{kd, 3, 0x2E, 4, 0, 0, 0}}},
        {"shifted letter from its text",
         {down(SDL_SCANCODE_E, 'e', KMOD_LSHIFT), text("E")},
         {{kd, 'E', 0x12, 3, 0, 0, 0}}},
        {"a Windows-1252 letter",
         {down(SDL_SCANCODE_APOSTROPHE, '\''), text("\xC3\xA9")},
         {{kd, 0xE9, 0x28, 0, 0, 0, 0}}},
        {"euro sign and a character the code page lacks",
         {text("\xE2\x82\xAC\xCE\xA9")},
         {{kd, 0x80, 0x28, 0, 0, 0, 0}}},
    };
    // The cases share one SdlInput and their order matters. The euro sign arrives as text without
    // a key down and is expected under scan code 0x28, which is left over from the apostrophe key
    // of the case before it. A case put between those two would change that result.
    for (const Case& c : cases) {
        EXPECT_EQ(feed(c.events), c.posted) << c.what;
    }
}

// SDL on Linux reports AltGr as the right Alt without Control, with the key's
// plain symbol, and sends the character it types as text: the game gets that
// character, never the plain key.
TEST_F(HostInput, CharactersTypedWithAltGrReachTheGameAsTyped) {
    struct Case {
        const char* layout;
        SDL_Scancode scancode;
        SDL_Keycode plain; // the symbol SDL reports for the key
        const char* typed; // SDL's text, UTF-8
        // Zero stands for a character outside the code page, for which no record is expected.
        uint8_t character; // Windows-1252
        uint8_t scanCode;
    } const cases[] = {
        {"German", SDL_SCANCODE_Q, 'q', "@", '@', 0x10},
        {"German", SDL_SCANCODE_7, '7', "{", '{', 0x08},
        {"German", SDL_SCANCODE_8, '8', "[", '[', 0x09},
        {"German", SDL_SCANCODE_9, '9', "]", ']', 0x0A},
        {"German", SDL_SCANCODE_0, '0', "}", '}', 0x0B},
        {"German", SDL_SCANCODE_MINUS, 0xDF, "\\", '\\', 0x0C},
        {"German", SDL_SCANCODE_RIGHTBRACKET, '+', "~", '~', 0x1B},
        {"German", SDL_SCANCODE_NONUSBACKSLASH, '<', "|", '|', 0x56},
        {"German", SDL_SCANCODE_E, 'e', "\xE2\x82\xAC", 0x80, 0x12},
        {"French", SDL_SCANCODE_0, 0xE0, "@", '@', 0x0B},
        {"French", SDL_SCANCODE_3, '"', "#", '#', 0x04},
        {"French", SDL_SCANCODE_X, 'x', "\xC2\xBB", 0xBB, 0x2D},
        {"Polish", SDL_SCANCODE_C, 'c', "\xC4\x87", 0, 0x2E}, // not in the code page: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.typed);
        std::vector<Posted> expected;
        if (c.character != 0)
            expected.push_back({kd, c.character, c.scanCode, 8, 0, 0, 0});
        // NumLock must make no difference: the expected modifiers are 8, for Alt, in both rounds.
        // The braces give both values the same type, which the list needs.
        for (const uint16_t mod : {uint16_t{KMOD_RALT}, uint16_t{KMOD_RALT | KMOD_NUM}}) {
            EXPECT_EQ(feed({down(c.scancode, c.plain, mod), text(c.typed)}), expected);
            // feed() empties only the event queue, while each key down also lands in the key
            // queue. Without this the reads below would meet the characters of these two rounds
            // first.
            clearKeyQueue();
        }
        // The same key held: each repeat types the character again.
        feed({down(c.scancode, c.plain, KMOD_RALT), text(c.typed), down(c.scancode, c.plain, KMOD_RALT, 1),
              text(c.typed)});
        if (c.character != 0) {
            // An entry is the scan code times 256 plus the character: '@' on the German Q key is
            // 0x10 * 256 + 64 = 4160. The press and its repeat leave one entry each.
            EXPECT_EQ(BXIGetKey(1), c.scanCode * 256 + c.character);
            EXPECT_EQ(BXIGetKey(1), c.scanCode * 256 + c.character);
        }
        // Empty reads as -1. For the Polish letter this is the first read, which shows that the
        // plain 'c' was not queued in its place.
        EXPECT_EQ(BXIGetKey(1), -1);
    }
}

// With NumLock off the keypad posts what the main block's keys post, under the
// keypad's scan codes; with it on, its digits and point.
TEST_F(HostInput, KeypadKeysPostTheirCodesWithNumLockOffAndOn) {
    // The scan code is the same in both NumLock states, and only the character and the released
    // key's code change. Keypad 7 gives 0 and then 0x24 with NumLock off, '7' and then 0x67 with
    // it on, all under 0x47.
    struct Case {
        SDL_Scancode scancode;
        uint8_t scanCode;
        uint8_t offKeyUp; // the main block's virtual key
        char typed;
        uint8_t onKeyUp; // the keypad's virtual key
    } const cases[] = {
        {SDL_SCANCODE_KP_7, 0x47, 0x24, '7', 0x67}, {SDL_SCANCODE_KP_8, 0x48, 0x26, '8', 0x68},
        {SDL_SCANCODE_KP_9, 0x49, 0x21, '9', 0x69}, {SDL_SCANCODE_KP_4, 0x4B, 0x25, '4', 0x64},
        {SDL_SCANCODE_KP_6, 0x4D, 0x27, '6', 0x66}, {SDL_SCANCODE_KP_1, 0x4F, 0x23, '1', 0x61},
        {SDL_SCANCODE_KP_2, 0x50, 0x28, '2', 0x62}, {SDL_SCANCODE_KP_3, 0x51, 0x22, '3', 0x63},
        {SDL_SCANCODE_KP_0, 0x52, 0x2D, '0', 0x60}, {SDL_SCANCODE_KP_PERIOD, 0x53, 0x2E, '.', 0x6E},
    };
    for (const Case& c : cases) {
        // The symbol is the same for both rounds, so NumLock in the modifiers and the text event
        // are all that tell them apart.
        const SDL_Keycode symbol = SDL_GetKeyFromScancode(c.scancode);
        EXPECT_EQ(
            feed({down(c.scancode, symbol), up(c.scancode, symbol)}),
            (std::vector<Posted>{{kd, 0, c.scanCode, 0, 0, 0, 0}, {ku, c.offKeyUp, c.scanCode, 0, 0, 0, 0}}))
            << "NumLock off, " << SDL_GetScancodeName(c.scancode);
        // text() takes a terminated string, so the single character gets its zero here.
        const char typed[] = {c.typed, 0};
        EXPECT_EQ(feed({down(c.scancode, symbol, KMOD_NUM), text(typed), up(c.scancode, symbol, KMOD_NUM)}),
                  (std::vector<Posted>{{kd, c.typed, c.scanCode, 0, 0, 0, 0},
                                       {ku, c.onKeyUp, c.scanCode, 0, 0, 0, 0}}))
            << "NumLock on, " << SDL_GetScancodeName(c.scancode);
    }
    // The middle key is Clear without NumLock: it types nothing.
    EXPECT_EQ(feed({down(SDL_SCANCODE_KP_5, SDLK_KP_5), up(SDL_SCANCODE_KP_5, SDLK_KP_5)}),
              (std::vector<Posted>{{ku, 0x0C, 0x4C, 0, 0, 0, 0}}));
}

// Two key downs of A and one of F5 make three entries; the release of F5 adds none.
TEST_F(HostInput, EveryKeyDownAlsoFillsTheKeyQueue) {
    feed({down(SDL_SCANCODE_A, 'a'), text("a"), down(SDL_SCANCODE_A, 'a', 0, 1), text("a"),
          down(SDL_SCANCODE_F5, SDLK_F5), up(SDL_SCANCODE_F5, SDLK_F5)});
    // An argument of 1 takes the entry out, while 0 only looks at it. The value is 0x1E * 256 + 97
    // = 7777.
    EXPECT_EQ(BXIGetKey(1), 0x1E * 256 + 'a');
    EXPECT_EQ(BXIGetKey(1), 0x1E * 256 + 'a');
    EXPECT_EQ(BXIGetKey(0), 0x3F * 256);
    // A key without a character reads as 0, then as its scan code.
    EXPECT_EQ(BXIGetch(), 0);
    EXPECT_EQ(BXIGetKey(0), 0x3F * 256); // still queued
    // The second read returns the scan code and removes the entry, so F5 takes two calls of
    // BXIGetch to consume.
    EXPECT_EQ(BXIGetch(), 0x3F);
    EXPECT_EQ(BXIGetKey(0), -1);
}

TEST_F(HostInput, RepeatCountPostsOneRecordEachAndZeroPostsNone) {
    // The first argument holds the repeat count in its low bits and the scan code from bit 16 up,
    // here 0x1E0003. The counts of 3 and 0 add up to the three records expected.
    BXIPostKey(3u | 0x1Eu << 16, 'a', 0, 1);
    BXIPostKey(0u | 0x1Eu << 16, 'a', 0, 1);
    EXPECT_EQ(drain().size(), 3u);
}

// Kept outside the test because keepTrace is a plain function and has no other place to put its
// lines. It lives as long as the process, so the test clears it first.
std::vector<std::string> traced;
void keepTrace(const char* line) {
    traced.emplace_back(line);
}

TEST_F(HostInput, KeyQueueHoldsTwoHundredFiftySixAndDropsTheNext) {
    traced.clear();
    setFrontTraceSink(keepTrace);
    // Codes 1 to 256 fill the queue and 257 finds it full. The newest code is the one lost; those
    // already waiting stay in order.
    for (int code = 1; code <= 257; ++code)
        BXIPutKey(code);
    // The sink is taken away before the checks, so a failing ASSERT cannot leave it installed for
    // later tests.
    setFrontTraceSink(nullptr);
    EXPECT_EQ(traced, std::vector<std::string>{"Buffer full, keypress discarded."});
    // ASSERT ends the test at the first wrong code instead of reporting up to 256 failures.
    for (int code = 1; code <= 256; ++code)
        ASSERT_EQ(BXIGetKey(1), code);
    EXPECT_EQ(BXIGetKey(1), -1);
}

TEST_F(HostInput, PointerIsClampedToTheScreensPixelsAtEveryEdge) {
    struct Case {
        int32_t x, y;
        int16_t clampedX, clampedY;
        // The answer of BXIPostMouseMove: 1 if the point was on the screen as given, 0 if it had
        // to be moved. For example, x = 800 is stored as 799 and answers 0, while 799 answers 1.
        int32_t inside;
    } cases[] = {
        {400, 300, 400, 300, 1},  {0, 0, 0, 0, 1},      {799, 599, 799, 599, 1}, {-5, 300, 0, 300, 0},
        {800, 300, 799, 300, 0},  {400, -1, 400, 0, 0}, {400, 600, 400, 599, 0}, {-30, -30, 0, 0, 0},
        {5000, 900, 799, 599, 0}, {-1, 650, 0, 599, 0},
    };
    // Without buttons (no capture) and with the left button held (captured).
    for (uint8_t held : {uint8_t{0}, uint8_t{SDL_BUTTON_LEFT}}) {
        if (held)
            input.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, held));
        // Throws away the records that the button press has just posted, since this test looks at
        // the stored position and not at the queue.
        drain();
        for (const Case& c : cases) {
            EXPECT_EQ(BXIPostMouseMove(c.x, c.y), c.inside) << c.x << "," << c.y;
            EXPECT_EQ(inputRecord.x, c.clampedX);
            EXPECT_EQ(inputRecord.y, c.clampedY);
            // No clamped position is negative, so -1 would reveal an output that was never
            // written.
            int16_t x = -1, y = -1;
            GetPointerState(&x, &y, nullptr, nullptr);
            EXPECT_EQ(x, c.clampedX);
            EXPECT_EQ(y, c.clampedY);
        }
        // Pairs the press above, so that the button does not stay held after the loop.
        if (held)
            input.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10, held));
    }
}

TEST_F(HostInput, PointerMovesInTheBackgroundAreNotPostedAndFocusPostsThePointersPlace) {
    EXPECT_EQ(feed({mouse(SDL_MOUSEMOTION, 10, 20)}),
              (std::vector<Posted>{{pointerMotionEvent, 0, 0, 0, 0, 10, 20}}));
    // From here until activated(), motion must neither post a record nor move the stored pointer,
    // which is why 10,20 is still read back after two moves elsewhere.
    input.deactivated();
    EXPECT_TRUE(feed({mouse(SDL_MOUSEMOTION, 200, 150), mouse(SDL_MOUSEMOTION, 400, 300)}).empty());
    int16_t x = -1, y = -1;
    GetPointerState(&x, &y, nullptr, nullptr);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(inputRecord.x, 10);
    // The position handed over on activation becomes a motion record of its own, with no SDL
    // motion event needed. It is drained directly, as no events are fed.
    input.activated(420, 310);
    EXPECT_EQ(drain(), (std::vector<Posted>{{pointerMotionEvent, 0, 0, 0, 0, 420, 310}}));
    EXPECT_EQ(feed({mouse(SDL_MOUSEMOTION, 421, 310)}),
              (std::vector<Posted>{{pointerMotionEvent, 0, 0, 0, 0, 421, 310}}));
}

// A motion record comes first if the pointer has moved, and carries the buttons as they were
// before the change; the button record carries them after it. Left counts 1 and right 2, so the
// second press gives motion with 1 and then button down with 3. Both releases at x = 900 are
// clamped to 799, and the last one finds the pointer already there, so four events make seven
// records and not eight.
TEST_F(HostInput, ButtonsPostPositionThenButtonAndEveryReleaseInAnyOrder) {
    const auto posted = feed({mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT),
                              mouse(SDL_MOUSEBUTTONDOWN, 11, 20, SDL_BUTTON_RIGHT),
                              mouse(SDL_MOUSEBUTTONUP, 900, 20, SDL_BUTTON_RIGHT),
                              mouse(SDL_MOUSEBUTTONUP, 900, 20, SDL_BUTTON_LEFT)});
    const std::vector<Posted> expected = {
        {pointerMotionEvent, 0, 0, 0, 0, 10, 20},  {buttonDownEvent, 0, 0, 0, 1, 10, 20},
        {pointerMotionEvent, 0, 0, 0, 1, 11, 20},  {buttonDownEvent, 0, 0, 0, 3, 11, 20},
        {pointerMotionEvent, 0, 0, 0, 3, 799, 20}, {buttonUpEvent, 0, 0, 0, 1, 799, 20},
        {buttonUpEvent, 0, 0, 0, 0, 799, 20},
    };
    EXPECT_EQ(posted, expected);
}

// Uses plain TEST because the fixture's SetUp would call BXIInitMouse.
TEST(HostInputBeforeArming, NothingIsPostedAndMovesAnswerZero) {
    // Each test runs in a process of its own: this one never armed input.
    if (inputReady.load() != 0)
        GTEST_SKIP() << "an earlier test of this process armed input";
    // These are the calls SetUp makes too, so the empty queues below cannot be put down to their
    // absence.
    EventQueue(1);
    TrackCursor(1);
    EXPECT_EQ(BXIPostMouseMove(10, 10), 0);
    BXIPostMouseButton(0, 1);
    BXIPostKey(1u | 0x1Eu << 16, 'a', 0, 1);
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(BXIGetKey(0), -1);
}

TEST(Windows1252, RoundTripsItsCharactersAndDropsOthers) {
    // Each character becomes one byte, such as C3 A9 to E9, and the four-byte emoji vanishes
    // whole, leaving the space before it and the '!' after it. When editing these strings, mind
    // that a hex escape swallows any hex digits that follow it.
    EXPECT_EQ(windows1252FromUtf8("Caf\xC3\xA9 \xE2\x80\x9Cok\xE2\x80\x9D \xF0\x9F\x98\x80!"),
              "Caf\xE9 \x93ok\x94 !");
    EXPECT_EQ(windows1252FromUtf8("\xC3"), ""); // cut sequence
    // Byte 0x81 has no character and is dropped, so three high bytes yield only the euro sign and
    // the letter for 0xFF.
    EXPECT_EQ(utf8FromWindows1252("Morvane ][ \x80\x81\xFF"), "Morvane ][ \xE2\x82\xAC\xC3\xBF");
}

} // namespace
