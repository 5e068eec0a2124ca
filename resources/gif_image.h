// A decoded GIF: its frames with pixels and palettes, the work picture they
// are composed into, and the helpers that both of its readers share.
#pragma once

#include "resources/image_limits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// One frame as the file gives it. The record, its pixels and its palette come
// from the run-time heap and are released by freeGifImage.
struct gifFrame {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    uint8_t* pixels;  // width x height palette indices, rows top to bottom
    uint8_t* palette; // local palette (4-byte entries) or null
    int32_t paletteCount;
    int32_t interlaced;
    int32_t disposal;
    int32_t userInput;
    int32_t delay;       // hundredths of a second
    int32_t transparent; // index, -1 for none
};

struct gifFrameNode {
    gifFrameNode* next;
    gifFrameNode* previous;
    gifFrame* frame;
};

struct gifDirtyArea {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Allocated and zeroed by the caller. From readGifImage on, the decoder owns
// palette and input (both from malloc) and everything it hangs on the record;
// freeGifImage releases all of it, the record itself stays the caller's.
struct gifImage {
    gifFrameNode* head;
    gifFrameNode* tail;
    uint32_t frameCount;
    int32_t width;
    int32_t height;
    uint8_t background;
    uint8_t* palette; // 4-byte entries
    int32_t paletteCount;
    int32_t inputSize;
    int32_t inputPos;
    uint8_t* input;
    gifFrameNode* current;
    uint32_t currentIndex;
    uint32_t nextFrameTime; // hundredths of a second
    gifDirtyArea dirty;
    // Two planes of width x height x bytes per pixel: the composed picture,
    // then the picture from before the current frame was drawn.
    uint8_t* work;
    uint8_t loopFlags;
    uint8_t flags;
};

constexpr uint8_t gifLoopBackwards = 0x01;
constexpr uint8_t gifLoopStopAtEnd = 0x02;
constexpr uint8_t gifTrueColour = 0x02;
constexpr uint8_t gifBlueGreenRed = 0x04;

constexpr int32_t gifPaletteEntrySize = 4;
constexpr int32_t gifMaxPaletteCount = 256;
constexpr int32_t gifMinimumDelay = 5;

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
// A block of the run-time heap owned until it is handed to a record.
using HeapBytes = std::unique_ptr<uint8_t, FreeDeleter>;

inline int32_t gifBytesPerPixel(const gifImage* image) {
    return (image->flags & gifTrueColour) ? 3 : 1;
}

// The bytes of one picture of the work block, which holds two: the picture
// shown, then the one kept for restoring.
inline size_t gifPlaneSize(const gifImage* image) {
    return static_cast<size_t>(image->width) * static_cast<size_t>(image->height) *
           static_cast<size_t>(gifBytesPerPixel(image));
}

// Keeps a load within the image limits: no side past imageMaxSide, and its
// frames and work picture together within imageMaxBytes.
class GifLoadBudget {
  public:
    explicit GifLoadBudget(const gifImage* image) : bytesPerPixel(gifBytesPerPixel(image)) {}

    // The screen the file declares, before any frame.
    bool screenFits(int32_t width, int32_t height) const;
    // Whether a frame at this rectangle still fits with the picture widened
    // to cover it; when it does, its memory is counted.
    bool takeFrame(const gifImage* image, int32_t left, int32_t top, int32_t width, int32_t height);

  private:
    int64_t workBytes(int64_t width, int64_t height) const { return 2 * width * height * bytesPerPixel; }

    int32_t bytesPerPixel;
    int64_t frameBytes = 0;
};

// Frees every frame and node and empties the list.
void emptyGifFrameList(gifImage* image);
// A zeroed frame of width x height (0 becomes 1) with zeroed pixels,
// appended to the list and covered by the image's size; null when the
// budget refuses it or memory runs out.
gifFrame* addGifFrame(gifImage* image, GifLoadBudget& budget, int32_t left, int32_t top, int32_t width,
                      int32_t height);
// Limits every pixel other than the transparent index to count - 1.
void limitGifFrameIndices(gifFrame* frame, int32_t count);
// The last steps of a load: the work picture, the first frame as current
// and, with two or more frames, the time the first one ends.
bool finishGifLoad(gifImage* image);
// Replaces the image's input by bytes (from malloc).
void replaceGifInput(gifImage* image, HeapBytes bytes, int32_t size);

// Frees every frame (pixels, palette, record, node), input, work and palette.
void freeGifImage(gifImage* image);
