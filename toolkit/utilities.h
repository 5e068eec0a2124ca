// Small services used across the toolkit and the game: integer scaling, blank
// texts, text lines and whole files, free memory, signed counters, the
// cascade flag of the game's menu bar and the constant arguments.
#pragma once

#include <cstdint>
#include <cstdio>

// a x b / c truncated toward zero, the product taken in 64 bits; 0 when c is 0.
// A quotient outside 32 bits wraps as the 32-bit result would.
int32_t mulDiv(int32_t a, int32_t b, int32_t c);
// part as a whole-number percentage of whole; 0 when whole is 0.
int32_t percentOf(int32_t part, int32_t whole);

// True for an empty text or one of spaces only (a tab is not blank).
bool isBlankText(const char* text);
// Overwrites trailing spaces with zero bytes; answers text.
char* trimTrailingBlanks(char* text);

// Skips white space (bytes 9 to 13 and 32), then copies bytes up to a CR or
// LF (consumed, not copied) or the end of the file, and ends the line with
// two zero bytes. Answers 1, or 0 at the end of the file before any line.
// At most capacity bytes are written: the rest of a longer line is read and
// dropped. A capacity below 2 reads nothing and answers 0.
int32_t readTextLine(std::FILE* file, char* buffer, uint32_t capacity);
// Size in bytes of the first file matching name (a DOS path), 0 when none.
int32_t fileSize(const char* name);
// Reads the whole file into buffer: 0 done, 1 missing or empty, 2 cannot be
// opened, 3 larger than capacity or read short.
int32_t readWholeFile(const char* name, void* buffer, uint32_t capacity);
// Free physical memory in bytes, as the front end reports it.
uint32_t availablePhysicalMemory();

// Adds 1 only while the counter is negative; subtracts 1.
void counterUp(int32_t* counter);
void counterDown(int32_t* counter);

// The one flag shared by the cascade buttons of the game's menu bar; 0 at start.
int32_t cascadeFlag();
void clearCascadeFlag();
void setCascadeFlag();

// Constant arguments that callers pass by name.
constexpr int32_t appQuitDefault() {
    return 0;
}
constexpr int32_t tipTextDefault() {
    return 0;
}
constexpr int32_t zeroForRectCopy() {
    return 0;
}
constexpr int32_t zeroForTextAssign() {
    return 0;
}
constexpr int32_t zeroForWidgetHook() {
    return 0;
}
constexpr int32_t zeroForBulletinBoard() {
    return 0;
}
constexpr int32_t oneForPort() {
    return 1;
}
template <typename T> constexpr T* passThrough(T* pointer) {
    return pointer;
}
