// Drawing frames into the work picture, their disposal and the timed stepping.
#include "resources/gif_animation.h"

#include "platform/tick_clock.h"
#include "resources/gif_palette.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Keeps a two-plane work picture: frames are drawn into the first plane, and the second holds what
// the first held just before the current frame was drawn. A step disposes of the current frame,
// moves current and currentIndex together along the frame list, sets the next due time, then saves
// the first plane and draws the new frame over it. gifFrameDue only answers whether a step is due;
// gifAdvanceFrame does not ask it. The area a step changes is gathered in dirty from the old frame
// and the new one.
constexpr int32_t disposeToBackground = 2;
constexpr int32_t disposeToPrevious = 3;

// The part of a frame that lies on the picture.
gifDirtyArea frameArea(const gifImage* image, const gifFrame* frame) {
    // A frame at left 90 with width 20 on a picture 100 wide gives right = min(110, 100) = 100, so
    // a width of 10 remains.
    const int32_t left = std::max(frame->left, 0);
    const int32_t top = std::max(frame->top, 0);
    const int32_t right = std::min(frame->left + frame->width, image->width);
    const int32_t bottom = std::min(frame->top + frame->height, image->height);
    if (right <= left || bottom <= top)
        return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

bool isEmpty(const gifDirtyArea& area) {
    return area.width <= 0 || area.height <= 0;
}

gifDirtyArea unite(const gifDirtyArea& a, const gifDirtyArea& b) {
    // An empty area must stay out of the minimum: {0, 0, 0, 0} joined with {50, 50, 10, 10} would
    // otherwise grow to 60 x 60 from the corner.
    if (isEmpty(a))
        return b;
    if (isEmpty(b))
        return a;
    const int32_t left = std::min(a.x, b.x);
    const int32_t top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// x and y are not checked, so callers pass coordinates already clipped by frameArea. With width
// 100 and 3 bytes per pixel, (2, 1) lies at byte (100 + 2) * 3 = 306.
uint8_t* pixelAt(gifImage* image, uint8_t* plane, int32_t x, int32_t y) {
    return plane + (static_cast<size_t>(y) * static_cast<size_t>(image->width) + static_cast<size_t>(x)) *
                       static_cast<size_t>(gifBytesPerPixel(image));
}

void drawIndexRow(const uint8_t* source, uint8_t* target, int32_t count, int32_t transparent) {
    if (transparent < 0) {
        std::memcpy(target, source, static_cast<size_t>(count));
        return;
    }
    for (int32_t x = 0; x < count; ++x)
        target[x] = source[x] == transparent ? target[x] : source[x];
}

void drawColourRow(const uint8_t* source, uint8_t* target, int32_t count, int32_t transparent,
                   const uint8_t* table) {
    for (int32_t x = 0; x < count; ++x, target += 3) {
        const uint8_t index = source[x];
        // index is 0 to 255, so a transparent value of -1 never matches and the whole row is
        // painted.
        if (index == transparent)
            continue;
        const uint8_t* colour = table + index * 3;
        target[0] = colour[0];
        target[1] = colour[1];
        target[2] = colour[2];
    }
}

void drawFrame(gifImage* image, const gifFrame* frame) {
    const gifDirtyArea area = frameArea(image, frame);
    if (isEmpty(area))
        return;
    std::array<uint8_t, gifColourTableSize> table{};
    const bool trueColour = image->flags & gifTrueColour;
    if (trueColour) {
        if (frame->palette)
            buildGifColourTable(frame->palette, frame->paletteCount, image->flags, table.data());
        else
            buildGifColourTable(image->palette, image->paletteCount, image->flags, table.data());
    }
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        // Skips the clipped part of the frame: with top -5 the first row drawn is y = 0, which is
        // row 5 of the frame.
        const uint8_t* source = frame->pixels +
                                static_cast<size_t>(y - frame->top) * static_cast<size_t>(frame->width) +
                                static_cast<size_t>(area.x - frame->left);
        uint8_t* target = pixelAt(image, image->work, area.x, y);
        if (trueColour)
            drawColourRow(source, target, area.width, frame->transparent, table.data());
        else
            drawIndexRow(source, target, area.width, frame->transparent);
    }
}

// Restores a frame's area from the background picture, or fills it with the background colour.
void disposeToBackgroundColour(gifImage* image, const gifDirtyArea& area, const uint8_t* background) {
    const int32_t bytesPerPixel = gifBytesPerPixel(image);
    const size_t rowBytes = static_cast<size_t>(area.width) * static_cast<size_t>(bytesPerPixel);
    std::array<uint8_t, gifColourTableSize> table{};
    if (bytesPerPixel == 3)
        buildGifColourTable(image->palette, image->paletteCount, image->flags, table.data());
    const uint8_t* colour = table.data() + image->background * 3;
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
        uint8_t* target = pixelAt(image, image->work, area.x, y);
        if (background) {
            // background has the layout of a plane, so the offset of target within work finds the
            // same pixel there.
            std::memcpy(target, background + (target - image->work), rowBytes);
        } else if (bytesPerPixel == 1) {
            std::memset(target, image->background, rowBytes);
        } else {
            for (int32_t x = 0; x < area.width; ++x)
                std::memcpy(target + x * 3, colour, 3);
        }
    }
}

void dispose(gifImage* image, const uint8_t* background) {
    image->dirty = {0, 0, 0, 0};
    const gifFrame* frame = image->current->frame;
    const gifDirtyArea area = frameArea(image, frame);
    if (frame->disposal == disposeToBackground) {
        if (!isEmpty(area))
            disposeToBackgroundColour(image, area, background);
        image->dirty = area;
    } else if (frame->disposal == disposeToPrevious) {
        // gifComposeFrame saved this plane before drawing the frame, so copying it back takes the
        // frame away. Drawing touched only the frame's area, so dirty need not cover more.
        std::memcpy(image->work, image->work + gifPlaneSize(image), gifPlaneSize(image));
        image->dirty = area;
    }
}

} // namespace

uint32_t gifNextFrameTime(const gifFrameNode* node) {
    const int32_t delay = node && node->frame ? node->frame->delay : 0;
    return static_cast<uint32_t>(platform::tickCount()) +
           static_cast<uint32_t>(std::max(delay, gifMinimumDelay));
}

bool gifFrameDue(const gifImage* image, uint32_t clock) {
    if (image->frameCount < 2 || clock < image->nextFrameTime)
        return false;
    // Without gifLoopStopAtEnd the frames go round without end. With it, the final frame in the
    // playing direction is never due: index 0 backwards, frameCount - 1 forwards.
    if (!(image->loopFlags & gifLoopStopAtEnd))
        return true;
    if (image->loopFlags & gifLoopBackwards)
        return image->currentIndex != 0;
    return image->currentIndex != image->frameCount - 1;
}

void gifAdvanceFrame(gifImage* image, const uint8_t* background) {
    if (image->frameCount < 2 || !image->current || !image->work)
        return;
    // Disposal must come first: it needs the old frame as current, and the saved plane before
    // gifComposeFrame overwrites it.
    dispose(image, background);
    if (image->loopFlags & gifLoopBackwards) {
        // Adding frameCount - 1 keeps the value from going negative: with 4 frames, index 0 gives
        // 3 % 4 = 3, in step with the wrap to tail.
        image->currentIndex = (image->currentIndex + image->frameCount - 1) % image->frameCount;
        image->current = image->current->previous ? image->current->previous : image->tail;
    } else {
        image->currentIndex = (image->currentIndex + 1) % image->frameCount;
        image->current = image->current->next ? image->current->next : image->head;
    }
    image->nextFrameTime = gifNextFrameTime(image->current);
    gifComposeFrame(image, nullptr);
    image->dirty = unite(image->dirty, frameArea(image, image->current->frame));
}

void gifComposeFrame(gifImage* image, const uint8_t* initial) {
    if (!image->work)
        return;
    const size_t size = gifPlaneSize(image);
    if (initial)
        std::memcpy(image->work, initial, size);
    // Saving after drawFrame would put the new frame into the second plane, and a disposal to the
    // previous picture could not remove it.
    std::memcpy(image->work + size, image->work, size);
    if (image->current)
        drawFrame(image, image->current->frame);
}
