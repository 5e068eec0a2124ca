// The text engine: a run of characters turned into a mask of one byte per
// pixel and transferred into a port's grafmap with its colours and raster op.
#pragma once

#include <cstdint>

struct grafport;

// Face bits of the port that the engine and the measures read.
constexpr uint16_t textFaceBold = 1;
constexpr uint16_t textFaceOwnWidths = 0x80;

// Mask bytes below which the glyph strip made at start-up serves (larger
// masks come from the heap for the one call), and the characters that the
// two start-up tables hold.
constexpr int32_t glyphStripBytes = 20012;
constexpr int32_t glyphTableEntries = 256;

// Allocates the glyph strip and the two glyph tables once: 0, or -3 when an
// allocation fails (the engine then takes every buffer from the heap).
int32_t InitTextBuffers();

// Draws n characters at the port's pen in its font and moves the pen past
// them (also when nothing is visible): -1 when something was transferred,
// 0 when nothing was.
int32_t DrawGlyphs(grafport* port, const char* characters, int32_t n);
