// Loading a GIF (87a or 89a, animated or not) or its cache form into a gifImage.
#pragma once

#include "resources/gif_animation.h"
#include "resources/gif_cache.h"
#include "resources/gif_image.h"

// Reads image's input: the cache form when it begins with "GIFR", else a GIF.
// Takes over input and palette; clears the cache target in every case.
// Answers true on success; what was read stays for freeGifImage either way.
bool readGifImage(gifImage* image);
