// Palettes of decoded GIFs: entry order, the built-in default palette, the
// colour table a frame is drawn through, and remapping to a target palette.
#pragma once

#include "resources/gif_byte_reader.h"
#include "resources/gif_image.h"

#include <cstdint>

constexpr int32_t gifColourTableSize = gifMaxPaletteCount * 3;

// 256 entries of red, green, blue for cache forms (and files) without palettes.
const uint8_t* gifDefaultPalette();

// Stores count red-green-blue triples as 4-byte entries in the order flags select.
void storeGifPaletteEntries(const uint8_t* triples, int32_t count, uint8_t* entries, uint8_t flags);
// The red, green and blue of an entry stored in the order flags select.
void loadGifPaletteEntry(const uint8_t* entry, uint8_t flags, uint8_t* triple);

// Reads count red-green-blue triples (at most 256) as entries in the order
// flags select; none leaves entries null. False when the reader holds too
// few bytes or memory runs out.
bool readGifPalette(GifByteReader& reader, int32_t count, uint8_t flags, HeapBytes& entries);

// A copy of count entries from malloc; null for none.
HeapBytes copyGifPalette(const uint8_t* entries, int32_t count);
// The default palette as entries in the order flags select.
HeapBytes makeDefaultGifPalette(uint8_t flags);

// The first three bytes of each entry for all 256 indices: indices past the
// palette repeat its last entry, and no palette at all means the default one.
void buildGifColourTable(const uint8_t* entries, int32_t count, uint8_t flags, uint8_t* table);

// Remaps every frame's pixels (8-bit mode) from its own palette, or the global
// one, onto the image's target palette: exact colour, else nearest, never
// onto a frame's transparent index. Frame palettes are freed, the background
// is remapped through the global palette.
void remapGifToTarget(gifImage* image, const uint8_t* globalEntries, int32_t globalCount);

// Limits every frame's pixels (other than its transparent index) to the
// target palette of an image that needs no remapping.
void limitGifToTarget(gifImage* image);
