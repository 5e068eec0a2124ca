// The kernel's start-up on the front end's surface, off-screen grafmaps, the
// kernel state that lives for the whole run, and the trace and log.
#include "graphics/grafmap.h"

#include "frontend/services/memory_hooks.h"
#include "frontend/services/palette.h"
#include "graphics/colour_lookup.h"
#include "graphics/cursor.h"
#include "graphics/font_record.h"
#include "graphics/glyph_engine.h"
#include "graphics/grafport.h"
#include "graphics/pen.h"
#include "graphics/regions.h"
#include "platform/dos_path.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

grafmap* screenGrafmap = nullptr;
fontRecord* defaultFont = nullptr;

namespace {

// A block of the kernel's heap for bytes, or null when that does not fit the
// hooks' 32-bit size.
void* allocateBytes(int64_t bytes) {
    if (bytes < 0 || bytes > std::numeric_limits<int32_t>::max())
        return nullptr;
    return BXIMemAlloc(static_cast<int32_t>(bytes));
}

// A cleared pixel block of bytes: no caller ever shows memory that nothing
// wrote, whatever a picture reader left undrawn.
uint8_t* allocatePixels(int64_t bytes) {
    auto* block = static_cast<uint8_t*>(allocateBytes(bytes));
    if (block)
        std::memset(block, 0, static_cast<size_t>(bytes));
    return block;
}

// The row table of map over block; at least one entry, so that row 0 always
// holds the block even for a grafmap without rows.
uint8_t** allocateRows(const grafmap& map, uint8_t* block) {
    const int32_t entries = map.height > 0 ? map.height : 1;
    auto** rows = static_cast<uint8_t**>(allocateBytes(int64_t{entries} * int64_t{sizeof(uint8_t*)}));
    if (!rows)
        return nullptr;
    rows[0] = block;
    for (int32_t row = 1; row < map.height; ++row)
        rows[row] = block + static_cast<size_t>(row) * map.rowBytes;
    return rows;
}

uint16_t rowBytesOf(const grafmap& map) {
    return static_cast<uint16_t>((map.bitsPerPixel / 8) * map.width);
}

// The screen's three records are made by the first start and live for the
// whole run: ports over the screen (the toolkit's among them) keep pointing at
// them. A start again rebuilds them in place and gives back only the last
// start's row table and the pixels the kernel allocated itself, never memory
// a caller gave.
struct StartedScreen {
    grafmap* map = nullptr;
    grafport* screen = nullptr;
    grafport* defaults = nullptr;
    uint8_t* ownPixels = nullptr;
};
StartedScreen startedScreen;

// Makes the three records on the first start; false when one cannot be had.
bool haveScreenRecords() {
    if (startedScreen.map)
        return true;
    void* mapBlock = BXIMemAlloc(sizeof(grafmap));
    void* screenBlock = BXIMemAlloc(sizeof(grafport));
    void* defaultBlock = BXIMemAlloc(sizeof(grafport));
    if (!mapBlock || !screenBlock || !defaultBlock) {
        BXIMemFree(mapBlock);
        BXIMemFree(screenBlock);
        BXIMemFree(defaultBlock);
        return false;
    }
    startedScreen.map = new (mapBlock) grafmap{};
    startedScreen.screen = new (screenBlock) grafport{};
    startedScreen.defaults = new (defaultBlock) grafport{};
    return true;
}

} // namespace

int32_t StartGraphics(int16_t height, int16_t width, int16_t bitsPerPixel, void* pixelMemory) {
    GrafTrace("StartGraphics Called - (%d, %d, %d, %X)", height, width, bitsPerPixel,
              traceAddress(pixelMemory));
    if (!haveScreenRecords())
        return graphicsOutOfMemory;

    // The new screen's memory is had before anything of the last one is
    // given back, so that a failing start leaves the last screen whole.
    grafmap next{};
    next.width = static_cast<uint16_t>(width);
    next.height = static_cast<uint16_t>(height);
    next.bitsPerPixel = bitsPerPixel;
    next.rowBytes = rowBytesOf(next);
    next.unitX = 1;
    next.unitY = 1;
    next.planes = 1;
    uint8_t* pixels = static_cast<uint8_t*>(pixelMemory);
    if (!pixels)
        pixels = allocatePixels(int64_t{next.rowBytes} * next.height);
    next.rows = pixels ? allocateRows(next, pixels) : nullptr;
    if (!next.rows) {
        if (pixels != pixelMemory)
            BXIMemFree(pixels);
        return graphicsOutOfMemory;
    }
    next.flags = grafmapInitialised;

    grafmap* map = startedScreen.map;
    BXIMemFree(startedScreen.ownPixels);
    BXIMemFree(map->rows);
    *map = next;
    startedScreen.ownPixels = pixels != pixelMemory ? pixels : nullptr;

    grafport* port = startedScreen.screen;
    *port = grafport{};
    const rect whole{0, 0, width, height};
    port->map = map;
    port->portRect = whole;
    port->virtualRect = whole;
    port->clipRect = whole;
    port->penColor = 0xFFFFFF;
    port->penPattern = patternPenColor;
    port->boldAmount = 1;

    BuildDefaultPatternSet();
    port->patterns = &defaultPatternSet;
    port->dashTable = builtinDashTable;
    if (!defaultFont)
        defaultFont = CopyBuiltinFont();
    port->font = defaultFont;

    ResetCursors();

    screenGrafmap = map;
    currentGrafmap = map;
    screenPort = port;
    *startedScreen.defaults = *port;
    defaultGrafPort = startedScreen.defaults;
    ProtectCursor(nullptr);

    attachKernelColorTable(reinterpret_cast<uint8_t*>(colorTable));
    return 1;
}

int32_t InitGraphics() {
    GrafTrace("InitGraphics Called");
    if (!screenGrafmap || !screenPort)
        return -1;
    SetPort(defaultGrafPort);
    if (InitRegionPool() != 0)
        return graphicsOutOfMemory;
    return InitTextBuffers();
}

int32_t InitBitmap(int32_t device, grafmap* map) {
    GrafTrace("InitBitmap Called - (%d, %X)", device, traceAddress(map));
    if (!map)
        return -1;
    map->rowBytes = rowBytesOf(*map);
    uint8_t* block = allocatePixels(int64_t{map->rowBytes} * map->height);
    if (!block)
        return graphicsOutOfMemory;
    map->rows = allocateRows(*map, block);
    if (!map->rows) {
        BXIMemFree(block);
        return graphicsOutOfMemory;
    }
    map->flags = grafmapInitialised;
    return 0;
}

int32_t CloseBitmap(grafmap* map) {
    GrafTrace("CloseBitmap Called - (%X)", traceAddress(map));
    // The screen's pixels belong to the front end.
    if (!map || map == screenGrafmap || !map->rows)
        return 0;
    BXIMemFree(map->rows[0]);
    BXIMemFree(map->rows);
    map->rows = nullptr;
    return 0;
}

void SetDisplay(int32_t mode) {
    GrafTrace("SetDisplay Called - (%d)", mode);
}

void StopGraphics() {
    GrafTrace("StopGraphics Called");
}

int32_t QueryError() {
    return 0;
}

void GrafTrace(const char*, ...) {}

void GrafLog(const char* format, ...) {
    char line[256];
    if (std::strchr(format, '%')) {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof line, format, arguments);
        va_end(arguments);
    } else {
        std::snprintf(line, sizeof line, "%s", format);
    }
    std::FILE* log = std::fopen(platform::hostPath("\\qelgfx.log").c_str(), "a");
    if (!log)
        return;
    std::fprintf(log, "%s\n", line);
    std::fclose(log);
}
