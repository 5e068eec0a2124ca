// InputEvent: kinds, buttons against the previous event, modifiers, payload.
#include "toolkit/input_event.h"

#include <gtest/gtest.h>

namespace {

// Masks of the buttons held before and at the event, with the edges expected from them. A button
// in both masks gives no edge, and one event can carry two: left to right releases the left and
// presses the right.
struct ButtonCase {
    uint16_t previous, now;
    bool leftPressed, leftReleased, rightPressed, rightReleased;
};

TEST(InputEvent, ButtonPredicatesCompareWithThePreviousEvent) {
    const ButtonCase cases[] = {
        {0, buttonLeft, true, false, false, false},
        {buttonLeft, buttonLeft, false, false, false, false},
        {buttonLeft, 0, false, true, false, false},
        {buttonLeft, buttonRight, false, true, true, false},
        {buttonRight | buttonLeft, buttonLeft, false, false, false, true},
    };
    for (const ButtonCase& c : cases) {
        // The earlier state comes from this global, not from the event, so each row sets it before
        // asking the predicates.
        previousEventButtons = c.previous;
        InputEvent event;
        // The kind stays button-down even in the rows that expect a release, so the masks alone
        // decide.
        event.set(7, inputButtonDown, 0, 0, c.now, 10, 20, nullptr);
        EXPECT_EQ(event.leftPressed(), c.leftPressed) << c.previous << "->" << c.now;
        EXPECT_EQ(event.leftReleased(), c.leftReleased) << c.previous << "->" << c.now;
        EXPECT_EQ(event.rightPressed(), c.rightPressed) << c.previous << "->" << c.now;
        EXPECT_EQ(event.rightReleased(), c.rightReleased) << c.previous << "->" << c.now;
    }
    // The global outlives the test; zero leaves no button held for the next one.
    previousEventButtons = 0;
}

// The isKey column serves both isKey() and isKeyDown(): a key-up is expected to answer false to
// both.
struct KeyCase {
    uint8_t kind;
    uint8_t key;
    uint16_t modifiers;
    bool isKey, isKeyUp, shift, ctrl, alt;
};

TEST(InputEvent, KeysAndModifiers) {
    const KeyCase cases[] = {
        {inputKeyDown, 'a', modifierShiftLeft | modifierShiftRight, true, false, true, false, false},
        {inputKeyDown, KeyCode::f1, modifierControl, true, false, false, true, false},
        {inputKeyUp, KeyCode::deleteKey, modifierAlt | modifierShiftRight, false, true, true, false, true},
        {inputKeyDown, KeyCode::enter, 0, true, false, false, false, false},
    };
    for (const KeyCase& c : cases) {
        InputEvent event;
        event.set(0, c.kind, c.key, c.modifiers, 0, 0, 0, nullptr);
        EXPECT_EQ(event.key(), c.key);
        EXPECT_EQ(event.isKey(), c.isKey);
        EXPECT_EQ(event.isKeyDown(), c.isKey);
        EXPECT_EQ(event.isKeyUp(), c.isKeyUp);
        EXPECT_EQ(event.shiftDown(), c.shift) << int(c.key);
        EXPECT_EQ(event.ctrlDown(), c.ctrl) << int(c.key);
        EXPECT_EQ(event.altDown(), c.alt) << int(c.key);
        // The mask comes back whole, so left and right shift, which shiftDown() merges, can still
        // be told apart here.
        EXPECT_EQ(event.modifiers(), c.modifiers);
        EXPECT_FALSE(event.isButton());
    }
}

TEST(InputEvent, KindsPositionAndApplicationPayload) {
    const uint16_t payload[2] = {0x1234, 0xBEEF};
    InputEvent event;
    event.set(99, inputApplication, 0, 0, 0, -3, 600, payload);
    EXPECT_TRUE(event.isHostEvent());
    EXPECT_FALSE(event.isMotion());
    EXPECT_EQ(event.position(), Point(-3, 600));
    EXPECT_EQ(event.data()[0], 0x1234);
    // The first word is the low half: 0x1234 | 0xBEEF << 16.
    EXPECT_EQ(event.dataWord(), 0xBEEF1234u);
    // Reusing the event shows that a null payload replaces the old words with zero.
    event.set(1, inputMotion, 0, 0, 0, 1, 1, nullptr);
    EXPECT_TRUE(event.isMotion());
    EXPECT_EQ(event.dataWord(), 0u);
    event.set(1, inputButtonUp, 0, 0, 0, 1, 1, nullptr);
    EXPECT_TRUE(event.isButton());
    // Kind, time and x are all nonzero before this, so the zeros below come from clear().
    event.clear();
    EXPECT_EQ(event.kind, 0);
    EXPECT_EQ(event.time, 0);
    EXPECT_EQ(event.x, 0);
}

} // namespace
