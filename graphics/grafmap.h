// The kernel's pixel buffer record and the kernel's start-up on the surface.
#pragma once

#include <cstdint>

// Rows are contiguous, top row first, unpadded: row i = rows[0] + i * rowBytes.
// 8 bits: a palette index; 16 bits: five bits per channel, red highest, bit 15
// clear; 24 bits: bytes blue, green, red.
struct grafmap {
    uint16_t rowBytes;
    uint16_t width;
    uint16_t height;
    uint16_t unitX; // both 1, copied into off-screen grafmaps, read by nothing else
    uint16_t unitY;
    int16_t bitsPerPixel;
    uint16_t planes;
    uint16_t flags; // grafmapInitialised once set up
    uint8_t** rows; // height pointers, one per row
};

constexpr uint16_t grafmapInitialised = 0x30;

// Kernel results.
constexpr int32_t graphicsOutOfMemory = -3;

// Starts the kernel on the front end's surface (pixel memory may be null: the
// kernel allocates the block). Answers 1, or -3 when an allocation fails.
int32_t StartGraphics(int16_t height, int16_t width, int16_t bitsPerPixel, void* pixelMemory);
// Makes the default port current and allocates the work buffers: 0, -1 when
// StartGraphics has not run, -3 when a buffer cannot be allocated.
int32_t InitGraphics();
// Allocates the pixel block and row table of a grafmap whose width, height and
// bits per pixel the caller has set: 0, -1 for null, -3 when out of memory.
int32_t InitBitmap(int32_t device, grafmap* map);
int32_t CloseBitmap(grafmap* map);
void SetDisplay(int32_t mode);
void StopGraphics();
int32_t QueryError();

// The grafmap over the front end's surface (null before StartGraphics).
extern grafmap* screenGrafmap;

// Trace of public kernel routines (discarded) and the kernel's log file.
void GrafTrace(const char* format, ...);
// An address as the trace shows it (%X, a 32-bit word).
inline unsigned traceAddress(const void* address) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(address));
}
void GrafLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
