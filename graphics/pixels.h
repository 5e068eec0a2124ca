// Single pixels of the current port: the pen pixel with its pattern colour and
// dash, the visibility test of a point, and raw pixel access for the engines.
#pragma once

#include "graphics/grafport.h"
#include "graphics/rect.h"

#include <cstdint>

// Pen flags of the dash, beside penDashed: off segments drawn in the fill
// pattern colour, and the phase (set during an on segment).
constexpr uint16_t penDoubleDash = 0x10;
constexpr uint16_t penDashOn = 0x20;

// Local coordinates of the current port.
void SetPixel(int16_t x, int16_t y);
// Not clipped; a point outside the grafmap reads 0.
uint32_t GetPixel(int16_t x, int16_t y);
// Not clipped; null for a point outside the grafmap.
uint8_t* PixelAddress(int16_t x, int16_t y);

// The pen pixel at local (x, y); with draw 0 only the dash advances.
void PlotPenPixel(grafport* port, int32_t x, int32_t y, int32_t draw);
// 1 when local (x, y) lies inside the clip rectangle and its grafmap point
// inside the grafmap and, while the clip region is on, inside the region.
int32_t PixelVisible(const grafport* port, int32_t x, int32_t y);
// out = a intersected with b; all ones when they meet, else out is cleared and 0.
int32_t ClipIntersect(const rect* a, const rect* b, rect* out);

// Pattern colour of index n at grafmap point (x, y): 0 the back colour, 1 the
// pen colour, 2 to 31 the port's pattern set, read one byte per column.
uint32_t PatternPixel(const grafport* port, int32_t n, int32_t x, int32_t y);
uint32_t PenPatternColor(const grafport* port, int32_t x, int32_t y);
uint32_t FillPatternColor(const grafport* port, int32_t x, int32_t y);

// Raw access in grafmap coordinates without any test: callers stay inside.
void PutPixelRaw(grafport* port, int32_t x, int32_t y, uint32_t value);
uint32_t GetPixelRaw(const grafport* port, int32_t x, int32_t y);
uint8_t* PixelPointer(const grafport* port, int32_t x, int32_t y);
void FillSpanRaw(grafport* port, int32_t x, int32_t y, int32_t count, uint32_t value);

// Local point of a port in its grafmap's coordinates, without 16-bit wrap.
struct GrafmapPoint {
    int32_t x, y;
};
GrafmapPoint portPointToGrafmap(const grafport* port, int32_t x, int32_t y);
bool insideGrafmap(const grafmap* map, int32_t x, int32_t y);
// A local rect of a port converted to grafmap coordinates and cut to the
// grafmap; false when nothing of it is left.
bool localRectInGrafmap(const grafport* port, const rect& local, rect* inGrafmap);
int32_t bytesPerPixel(const grafmap* map);
