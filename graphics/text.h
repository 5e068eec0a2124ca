// Fonts and text of the current port: selecting a font, the face and the
// alignment, measuring characters and strings, and drawing them at the pen.
#pragma once

#include "graphics/glyph_engine.h"

#include <cstdint>

struct fontRecord;

// Makes font (recordBytes long) the current port's font when it is a sound
// "FNT1" record; any other record, or none, selects the default font.
void SetFont(fontRecord* font, uint32_t recordBytes);
// The same for a record that fontRecordValid has found sound and that has
// not changed since: it is selected without being checked again.
void SetVerifiedFont(fontRecord* font);
// Face bits: textFaceOwnWidths measures with each character's own width,
// textFaceBold thickens drawn text by the port's bold amount.
void TextFace(uint16_t face);
// Horizontal 0 puts the text right of the pen, 2 left of it, others centre
// it; vertical 0 puts the baseline at the pen, 1 the bottom, 3 the top,
// others the middle.
void TextAlign(int16_t horizontal, int16_t vertical);

// Advance width of c with the port's face and extras; -1 without a font or
// for a character the font lacks.
int32_t CharWidth(char c);
// Sum of CharWidth over at most count characters from text + offset, up to a
// zero byte; characters the font lacks add nothing.
int32_t TextWidth(const char* text, int32_t offset, int32_t count);
int32_t StringWidth(const char* text);

void DrawChar(char c);
// At most count characters from text + offset, up to a zero byte.
void DrawText(const char* text, int32_t offset, int32_t count);
void DrawString(const char* text);
