// Composing a decoded GIF's frames into its work picture and stepping them by time.
#pragma once

#include "resources/gif_image.h"

#include <cstdint>

// The clock (hundredths of a second) plus the frame's delay, at least 5.
uint32_t gifNextFrameTime(const gifFrameNode* node);
// Whether an image of two or more frames is due for its next step at clock.
bool gifFrameDue(const gifImage* image, uint32_t clock);
// Disposes of the current frame, steps to the next one, composes it and sets
// dirty; background (laid out as a plane of the work picture) or null.
void gifAdvanceFrame(gifImage* image, const uint8_t* background);
// Copies initial (a plane's layout) into the first plane when given, saves the
// first plane into the second and draws the current frame into the first.
void gifComposeFrame(gifImage* image, const uint8_t* initial);
