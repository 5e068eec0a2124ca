// The map's two picture caches: 64 by 64 pictures of any record type by
// number and tag handle, with the fallback picture 9763, and the 24 by 24
// equipment icons of "MV24". Both fill a slot on a miss and replace the least
// recently used one.
#pragma once

#include "toolkit/picture.h"

#include <cstdint>

class ResourceFile;

// The map's pictures are keyed on this colour at 24 bits a pixel.
constexpr uint32_t mapKeyColour = 0x010101;
constexpr int32_t mapPictureSize = 64;
constexpr int32_t mapBufferWidth = 576;

class PictureSlot : public SafePicture {
  public:
    PictureSlot();

    // Keyed, outlined in colour when it is not 0; direct writes into the
    // map's off-screen pixels (rows 576 pixels apart) instead of the port.
    void draw(int32_t x, int32_t y, bool direct, uint32_t colour);
    void drawModed(int32_t x, int32_t y, bool direct, int32_t mode, uint32_t colour);
    int32_t pixelAt(int32_t x, int32_t y) const;
    bool isAllKey() const;
    void swapKeyColour();
    // No pixels at all (not even the fallback's).
    void clear();
    bool holdsPixels() const { return pixmap.holdsBlock(); }

    uint16_t number = 0;
    uint16_t terrainClass = 0;
    char name[20] = {};
    uint32_t lastUse = 0;
    uint8_t found = 0;
    int32_t tag = -1;
};

class PictureCache {
  public:
    static constexpr int32_t slotCount = 255;
    static constexpr uint16_t fallbackPicture = 9763;
    static constexpr uint16_t debugPicture = 9761;

    // Reads the pictures from archive (not owned; null: the game archive).
    explicit PictureCache(ResourceFile* archive = nullptr);

    PictureSlot* slotFor(uint16_t number, int32_t tag);
    uint16_t terrainClass(uint16_t number, int32_t tag);
    const char* nameFor(uint16_t number, int32_t tag);
    const Pixmap* imageFor(uint16_t number, int32_t tag);
    void draw(uint16_t number, int32_t x, int32_t y, int32_t tag, bool direct, uint32_t colour);
    void drawModed(uint16_t number, int32_t x, int32_t y, int32_t tag, bool direct, int32_t mode);
    int32_t pixelAt(uint16_t number, int32_t x, int32_t y, int32_t tag);
    // numberA of tagA drawn where mask numberB of tagB (an empty mask: of
    // tagB2 with key and black exchanged) is not the key colour.
    void drawMasked(uint16_t numberA, int32_t x, int32_t y, uint16_t numberB, int32_t tagB, int32_t tagB2,
                    int32_t tagA);
    void load(PictureSlot& slot, int32_t tag, uint16_t number);
    void setDebugMode();
    void setNormalMode();

    PictureSlot& slot(int32_t index) { return slots[index]; }
    // Loads from the archive since construction (misses).
    int32_t loads() const { return loadCount; }

  private:
    // keep: a slot that must not be replaced (null: none).
    PictureSlot* lookup(uint16_t number, int32_t tag, const PictureSlot* keep = nullptr);

    PictureSlot slots[slotCount];
    int32_t searchBound = slotCount - 1;
    uint16_t debugMode = 0;
    ResourceFile* archive;
    int32_t loadCount = 0;
};

class IconEntry : public SafePicture {
  public:
    IconEntry();
    void draw(int32_t x, int32_t y);
    void clear() { adopt(Pixmap()); }

    uint16_t code = 0;
    uint32_t lastUse = 0;
};

class IconCache {
  public:
    static constexpr int32_t slotCount = 50;
    static constexpr int32_t iconSize = 24;

    explicit IconCache(ResourceFile* archive = nullptr);
    void draw(uint16_t code, int32_t x, int32_t y);
    IconEntry& slot(int32_t index) { return slots[index]; }

  private:
    IconEntry slots[slotCount];
    int32_t count = slotCount;
    int32_t tag = -1;
    ResourceFile* archive;
};

// True when the current port's depth suits the map's direct paths (24 bits);
// otherwise one line on standard error the first time.
bool mapDepthSupported(int32_t bitsPerPixel);

// While one lives, the caches take the clock once for their last-use times
// (the redraw pass: one tick for all its draws).
class PassClock {
  public:
    PassClock();
    ~PassClock();
    PassClock(const PassClock&) = delete;
    PassClock& operator=(const PassClock&) = delete;
};

// The map view's cache, which the item cells draw through too; the
// application sets it once the map view is made.
extern PictureCache* itemPictureCache;
