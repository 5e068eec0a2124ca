// The drawing port with all of its state, the current port and coordinate
// conversion between a port's local coordinates and its grafmap's.
#pragma once

#include "graphics/grafmap.h"
#include "graphics/rect.h"

#include <cstdint>

struct region;
struct patternSet;
struct dashEntry;
struct fontRecord;

// Port flags.
constexpr uint16_t portClipRegionOn = 0x200;
constexpr uint16_t portVirtualCoordinates = 2;
// Pen flags.
constexpr uint16_t penPatterned = 1;
constexpr uint16_t penDashed = 2;

struct grafport {
    grafmap* map;
    rect portRect;      // local coordinates; its top-left lies at position
    point position;     // grafmap coordinates of portRect's top-left
    rect virtualRect;   // set only by VirtualRect
    rect clipRect;      // local coordinates
    region* clipRegion; // grafmap coordinates, used while portClipRegionOn
    patternSet* patterns;
    uint16_t portFlags;
    int16_t fillPattern;
    uint32_t backColor; // pixel values
    uint32_t penColor;
    point penPosition; // local coordinates
    point penSize;
    int16_t penHideLevel;
    int16_t rasterOp; // transfer mode 0 to 31 (copies also 32 to 37)
    int16_t penPattern;
    uint16_t penFlags;
    int16_t dashIndex;
    int16_t dashSegment;
    int16_t dashCount;
    dashEntry* dashTable;
    fontRecord* font;
    uint16_t textFace;
    int16_t textAlignHorizontal;
    int16_t textAlignVertical;
    uint32_t blitForeColor; // key colour of the blitters
    int16_t characterExtra;
    int16_t spaceExtra;
    int16_t boldAmount;
    uint32_t blitBackColor; // outline colour of the blitters
};

// The current port, and the default port that SetPort(nullptr) selects.
extern grafport* theGrafPort;
extern grafport* defaultGrafPort;
// The port that StartGraphics builds over the screen grafmap; InitPort copies it.
extern grafport* screenPort;
// Kept beside the current port by SetPort: its font, pattern set and dash
// table, and the current grafmap (the screen grafmap).
extern fontRecord* currentFont;
extern patternSet* currentPatternSet;
extern dashEntry* currentDashTable;
extern grafmap* currentGrafmap;
// The kernel's copy of the built-in font (null until the fonts are started).
extern fontRecord* defaultFont;

void InitPort(grafport* port);
void SetPort(grafport* port);
void GetPort(grafport** port);
void SetPortBitmap(grafmap* map);
void PortSize(int16_t width, int16_t height);
void SetPortOrigin(int16_t x, int16_t y);
void MovePortTo(int16_t x, int16_t y);
void LocalToGlobal(point* p);
void GlobalToLocal(point* p);
void PortPointToGlobal(const grafport* port, point* p);
void PortPointToLocal(const grafport* port, point* p);
