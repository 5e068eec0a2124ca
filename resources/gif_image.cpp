// The frame list, the load limits and the release of a decoded GIF.
#include "resources/gif_image.h"

#include "resources/gif_animation.h"

#include <algorithm>
#include <cstring>

namespace {

// What a frame costs beside its pixels, its palette counted at full size.
constexpr int64_t frameOverhead =
    int64_t{sizeof(gifFrame) + sizeof(gifFrameNode)} + gifMaxPaletteCount * gifPaletteEntrySize;

// A null frame is accepted. Pixels and palette go before the record, because the record holds the
// only pointers to them used here.
void freeFrame(gifFrame* frame) {
    if (!frame)
        return;
    std::free(frame->pixels);
    std::free(frame->palette);
    std::free(frame);
}

} // namespace

// The sides are checked before the byte count, so the product is only formed from bounded values.
// A zero side passes. The work picture is counted as two planes: 100 x 100 takes 20000 bytes at
// one byte per pixel and 60000 at three.
bool GifLoadBudget::screenFits(int32_t width, int32_t height) const {
    return width >= 0 && height >= 0 && width <= imageMaxSide && height <= imageMaxSide &&
           workBytes(width, height) <= imageMaxBytes;
}

bool GifLoadBudget::takeFrame(const gifImage* image, int32_t left, int32_t top, int32_t width,
                              int32_t height) {
    if (left < 0 || top < 0 || width <= 0 || height <= 0)
        return false;
    // The sums are made in 64 bits, since a large left plus width could overflow 32 bits before
    // the limit is tested.
    const int64_t right = int64_t{left} + width;
    const int64_t bottom = int64_t{top} + height;
    if (right > imageMaxSide || bottom > imageMaxSide)
        return false;
    // The work picture is priced afresh at its widened size for each frame and is not added to
    // frameBytes, as it is allocated once, at the end. With a 10 x 10 image, a 4 x 4 frame at (8,
    // 0) widens it to 12 x 10.
    const int64_t coveredWidth = std::max<int64_t>(image->width, right);
    const int64_t coveredHeight = std::max<int64_t>(image->height, bottom);
    const int64_t frame = int64_t{width} * height + frameOverhead;
    if (frameBytes + frame + workBytes(coveredWidth, coveredHeight) > imageMaxBytes)
        return false;
    // Only an accepted frame is counted, so a refusal leaves the running total unchanged.
    frameBytes += frame;
    return true;
}

void emptyGifFrameList(gifImage* image) {
    gifFrameNode* node = image->head;
    while (node) {
        // The link is read first, because the node is gone after the free.
        gifFrameNode* next = node->next;
        freeFrame(node->frame);
        std::free(node);
        node = next;
    }
    // All three pointers aimed at freed nodes. The image's width and height stay as they were.
    image->head = image->tail = image->current = nullptr;
    image->frameCount = 0;
    image->currentIndex = 0;
}

gifFrame* addGifFrame(gifImage* image, GifLoadBudget& budget, int32_t left, int32_t top, int32_t width,
                      int32_t height) {
    // This has to come before the budget check, which refuses sizes of zero or less.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!budget.takeFrame(image, left, top, width, height))
        return nullptr;
    auto* frame = static_cast<gifFrame*>(std::calloc(1, sizeof(gifFrame)));
    auto* node = static_cast<gifFrameNode*>(std::calloc(1, sizeof(gifFrameNode)));
    uint8_t* pixels =
        static_cast<uint8_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 1));
    // Any of the three may have failed. Freeing null does nothing, and the list has not been
    // touched yet, so the image stays as it was.
    if (!frame || !node || !pixels) {
        std::free(frame);
        std::free(node);
        std::free(pixels);
        return nullptr;
    }
    frame->left = left;
    frame->top = top;
    frame->width = width;
    frame->height = height;
    frame->pixels = pixels;
    // The zeroed record would otherwise name index 0 as transparent.
    frame->transparent = -1;
    node->frame = frame;
    node->previous = image->tail;
    if (image->tail)
        image->tail->next = node;
    else
        image->head = node;
    image->tail = node;
    ++image->frameCount;
    // The budget has already held both sums to imageMaxSide, so they cannot overflow here. The
    // image size only grows, which keeps every frame inside the work picture.
    image->width = std::max(image->width, left + width);
    image->height = std::max(image->height, top + height);
    return frame;
}

// A count of 256 or more needs no pass, since a byte cannot exceed it, and a count of 0 has no
// last index to fall back on. With count 4 and transparent index 7, a pixel of 9 becomes 3 and a
// pixel of 7 stays.
void limitGifFrameIndices(gifFrame* frame, int32_t count) {
    if (count <= 0 || count >= gifMaxPaletteCount)
        return;
    const auto last = static_cast<uint8_t>(count - 1);
    const int32_t transparent = frame->transparent;
    uint8_t* pixel = frame->pixels;
    uint8_t* end = pixel + static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height);
    for (; pixel != end; ++pixel)
        if (*pixel > last && *pixel != transparent)
            *pixel = last;
}

bool finishGifLoad(gifImage* image) {
    std::free(image->work);
    // The plane size follows from the image's width and height, so this must run after the last
    // frame is added.
    const size_t plane = gifPlaneSize(image);
    // Never a zero-sized block: an image without frames still has a work picture.
    image->work = static_cast<uint8_t*>(std::calloc(std::max<size_t>(2 * plane, 1), 1));
    if (!image->work)
        return false;
    image->current = image->head;
    image->currentIndex = 0;
    if (image->frameCount >= 2)
        image->nextFrameTime = gifNextFrameTime(image->current);
    return true;
}

// Pointers into the old input are dead after this call, and reading starts again at position 0.
void replaceGifInput(gifImage* image, HeapBytes bytes, int32_t size) {
    std::free(image->input);
    image->input = bytes.release();
    image->inputSize = size;
    image->inputPos = 0;
}

void freeGifImage(gifImage* image) {
    if (!image)
        return;
    emptyGifFrameList(image);
    std::free(image->input);
    std::free(image->work);
    std::free(image->palette);
    // With the pointers cleared, a second call on the same record frees nothing twice.
    image->input = image->work = image->palette = nullptr;
    image->inputSize = image->inputPos = 0;
    image->paletteCount = 0;
}
