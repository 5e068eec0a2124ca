// The compact cache form of a decoded GIF ("GIFRAW", "GIFRWP" and their
// LZSS-compressed forms "GIFRAC", "GIFRCP"), its writer and its reader, and
// the cache target that the next load writes to.
#pragma once

#include "resources/gif_image.h"

#include <cstdint>

constexpr int32_t gifCacheTagSize = 6;
// Tag, width, height, frame count and background.
constexpr int32_t gifCacheHeaderSize = gifCacheTagSize + 2 + 2 + 2 + 1;
static_assert(gifCacheHeaderSize == 13);
// Width, height, left, top, delay, transparent, interlaced, disposal, user input.
constexpr int32_t gifCacheFrameHeaderSize = 2 + 2 + 2 + 2 + 2 + 2 + 1 + 1 + 1;
static_assert(gifCacheFrameHeaderSize == 15);
// The palette count that the forms with palettes add to both records.
constexpr int32_t gifCachePaletteCountSize = 2;
// Tag and the length of the form it compresses.
constexpr int32_t gifCacheCompressedHeaderSize = gifCacheTagSize + 4;
static_assert(gifCacheCompressedHeaderSize == 10);
// A form this long or shorter is never compressed.
constexpr int32_t gifCacheMinimumCompressedForm = 70;

enum class GifCachePalettes { without, with };
enum class GifCacheCompression { none, lzss };

// The form an image keeps in memory: with palettes in 24-bit mode, where
// nothing else can give its indices colours, else without.
inline GifCachePalettes gifCachePalettesOf(const gifImage* image) {
    return (image->flags & gifTrueColour) ? GifCachePalettes::with : GifCachePalettes::without;
}

// The next readGifImage writes the image in the cache form into name at
// offset (0: the file is created or emptied). A name longer than 1023
// characters sets no target.
void gifSetCacheTarget(const char* name, uint32_t offset);
void gifClearCacheTarget();
// 1 when the last readGifImage handed the image to the cache writer with a target name, else 0.
int32_t gifCacheStatus();
void gifResetCacheStatus();
// The target's name, or null when none is set.
const char* gifCacheTargetName();
uint32_t gifCacheTargetOffset();

// Serialises image (or takes the form given when image is null), compresses
// it when asked and it is longer than 70 bytes, writes it to targetName at
// offset when a name is given and stores a copy (from malloc, one spare byte)
// in *copy when copy is not null. Answers the output size, 0 on failure.
int32_t writeGifCache(const gifImage* image, int32_t formSize, const uint8_t* formData,
                      const char* targetName, uint32_t offset, uint8_t** copy,
                      GifCacheCompression compression);

// Reads the cache form in image's input into frames. Answers true on success.
bool decodeGifRaw(gifImage* image);

// The size of image's uncompressed form ("GIFRWP" in 24-bit mode, else "GIFRAW").
int32_t gifCacheSize(const gifImage* image);

// The uncompressed form of image with the given global palette (4-byte
// entries in the image's order), or null when the image cannot be stored.
HeapBytes serialiseGifCache(const gifImage* image, const uint8_t* globalEntries, int32_t globalCount,
                            GifCachePalettes palettes, int32_t* size);
