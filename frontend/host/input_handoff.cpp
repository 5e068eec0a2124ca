// Input hand-off to the kernel's pointer and event queue, and the key queue.
#include "frontend/host/input_handoff.h"

#include "frontend/services/front_trace.h"
#include "frontend/startup/input_startup.h"
#include "graphics/pointer.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Passes the window's mouse and key input to the kernel, updating the shared inputRecord on the
// way; until inputReady is set, such input is dropped. Key-downs also enter a ring of codes under
// keyQueueLock, which BXIGetKey polls and BXIGetch waits on.
constexpr int32_t keyQueueSlots = 257;

std::mutex keyQueueLock;
int32_t keyCodes[keyQueueSlots] = {};
int32_t writeIndex = 0;
int32_t readIndex = 0;
bool extendedKeyPending = false; // touched by the one console reader

bool inputArmed() {
    return inputReady.load(std::memory_order_acquire) != 0;
}

} // namespace

int32_t BXIPostMouseMove(int32_t x, int32_t y) {
    if (!inputArmed())
        return 0;
    const rect& limit = inputRecord.limit;
    // The right and bottom limits are themselves allowed: with right at 639, x = 700 becomes 639
    // and the answer is 0.
    const int32_t clampedX = std::clamp<int32_t>(x, limit.left, limit.right);
    const int32_t clampedY = std::clamp<int32_t>(y, limit.top, limit.bottom);
    inputRecord.lastKind = pointerMotionEvent;
    inputRecord.x = static_cast<int16_t>(clampedX);
    inputRecord.y = static_cast<int16_t>(clampedY);
    MovePointer(inputRecord.x, inputRecord.y, inputRecord.buttons);
    return clampedX == x && clampedY == y ? 1 : 0;
}

void BXIPostMouseButton(int32_t button, int32_t down) {
    if (!inputArmed() || button < 0 || button > 2)
        return;
    // Buttons 0, 1 and 2 give bits 1, 2 and 4; releasing button 0 while buttons is 5 leaves 4.
    const auto bit = static_cast<uint16_t>(1u << button);
    if (down)
        inputRecord.buttons |= bit;
    else
        inputRecord.buttons &= static_cast<uint16_t>(~bit);
    inputRecord.lastKind = down ? buttonDownEvent : buttonUpEvent;
    PostButtonEvent(inputRecord.lastKind, inputRecord.buttons);
}

void BXIPostKey(uint32_t keyData, uint16_t character, uint16_t modifiers, int32_t down) {
    if (!inputArmed())
        return;
    // A count of 0 posts nothing; keyData 0x001E0002 gives scan code 30 and two events.
    const uint32_t repeats = keyData & 0xFFFF;
    const auto scanCode = static_cast<uint16_t>((keyData >> 16) & 0xFF);
    const eventKind kind = down ? keyDownEvent : keyUpEvent;
    for (uint32_t repeat = 0; repeat < repeats; ++repeat) {
        inputRecord.lastKind = kind;
        inputRecord.scanCode = scanCode;
        inputRecord.key = character;
        inputRecord.modifiers = modifiers;
        if (down)
            BXIPutKey(scanCode * 256 + character);
        PostKeyEvent(kind, scanCode, character, modifiers);
    }
}

void BXIPutKey(int32_t code) {
    std::lock_guard<std::mutex> guard(keyQueueLock);
    const int32_t next = (writeIndex + 1) % keyQueueSlots;
    // One slot stays empty so that equal indices can only mean an empty queue: with readIndex 0
    // and writeIndex 256, next is 0 and the code is dropped.
    if (next == readIndex) {
        frontTrace("Buffer full, keypress discarded.");
        return;
    }
    keyCodes[writeIndex] = code;
    writeIndex = next;
}

int32_t BXIGetKey(int32_t remove) {
    std::lock_guard<std::mutex> guard(keyQueueLock);
    if (readIndex == writeIndex)
        return -1;
    const int32_t code = keyCodes[readIndex];
    if (remove)
        readIndex = (readIndex + 1) % keyQueueSlots;
    return code;
}

int32_t BXIGetch() {
    if (extendedKeyPending) {
        extendedKeyPending = false;
        return BXIGetKey(1) / 256;
    }
    int32_t code;
    // Peeks without removing, and sleeps with the lock released so that a key can be put in
    // meanwhile.
    while ((code = BXIGetKey(0)) < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if ((code & 0xFF) != 0)
        return BXIGetKey(1) & 0xFF;
    // The code stays queued for the next call, which takes it and divides by 256: 0x4800 answers
    // 0, then 72. No other reader may remove it in between.
    extendedKeyPending = true;
    return 0;
}

void clearKeyQueue() {
    std::lock_guard<std::mutex> guard(keyQueueLock);
    writeIndex = readIndex = 0;
    // Left set, it would make the next BXIGetch look for the scan code of a key already cleared.
    extendedKeyPending = false;
}
