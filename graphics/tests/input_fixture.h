// The event queue and pointer as the toolkit runs them: a ring of 200, mask
// 62, tracking on over an 800 x 600 screen, the pointer at (0, 0) with no
// buttons or modifiers, nothing pending.
#pragma once

#include "graphics/event_queue.h"
#include "graphics/pointer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kernel_test {

constexpr uint16_t toolkitEventMask = 62;
constexpr uint16_t everyEventKind = 63;

inline void resetInput(int32_t ringSize = 200) {
    StopEvent();
    EventQueue(1);
    SetEventMask(everyEventKind);
    InitPointer();
    LimitPointer(0, 0, 799, 599);
    TrackCursor(1);
    MovePointer(0, 0, 0);
    PostButtonEvent(buttonUpEvent, 0);
    PostKeyEvent(keyUpEvent, 0, 0, 0);
    EventQueue(0);
    GrafQueue(ringSize);
    EventQueue(1);
    SetEventMask(toolkitEventMask);
}

inline std::vector<eventRecord> takeAll() {
    std::vector<eventRecord> taken;
    eventRecord record{};
    while (KeyEvent(0, &record) == 1)
        taken.push_back(record);
    return taken;
}

inline eventRecord applicationMessage(uint32_t data) {
    eventRecord record{};
    record.kind = applicationEvent;
    record.data = data;
    return record;
}

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { resetInput(); }
};

} // namespace kernel_test
