// The picture caches: lookups with least-recently-used replacement, the
// fallback picture, keyed and outlined draws into the map's off-screen
// pixels and the edge masks' drawing through a mask.
#include "map/picture_cache.h"

#include "map/blit_log.h"

#include "graphics/blitters.h"
#include "graphics/grafport.h"
#include "graphics/pen.h"
#include "graphics/pixels.h"
#include "platform/diagnostic.h"
#include "platform/little_endian.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "toolkit/color_scheme.h"
#include "toolkit/drawing.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

#include <cstdio>

// Keeps map pictures and icons decoded in a fixed number of slots and draws them from there. A
// picture lookup returns the matching slot or loads the record over the one with the oldest use,
// as stamped by the draws. A slot pointer therefore holds good until the next lookup, unless it is
// passed as keep. Pictures are drawn through the current port or, when direct, straight into its
// 24-bit pixels, and the draws are also handed to logBlit as closures that repeat them.
PictureCache* itemPictureCache = nullptr;

namespace {

// The clock read once for a whole redraw pass, else at each use.
bool passClockSet = false;
uint32_t passClock = 0;

uint32_t now() {
    return passClockSet ? passClock : static_cast<uint32_t>(platform::tickCount());
}

// A null archive is resolved at each call, so gameArchive may be opened after a PictureCache is
// made.
ResourceFile* archiveOr(ResourceFile* archive) {
    return archive ? archive : gameArchive.get();
}

constexpr int32_t mapPixelBytes = 3;
constexpr int32_t fillMode = 7;

// The current port's grafmap address of (x, y) when a 64 by 64 square
// there stays inside the grafmap, with the pixels to skip after each row.
uint8_t* directTarget(int32_t x, int32_t y, int32_t& destinationSkip) {
    grafport* port = theGrafPort;
    if (!port || !port->map || !mapDepthSupported(port->map->bitsPerPixel))
        return nullptr;
    const int32_t gx = x + port->position.x - port->portRect.left;
    const int32_t gy = y + port->position.y - port->portRect.top;
    // Nothing is clipped: a square crossing an edge gets no address. In a 576 wide buffer gx 512
    // fits, since 512 + 64 = 576, and 513 does not.
    if (gx < 0 || gy < 0 || gx + mapPictureSize > port->map->width || gy + mapPictureSize > port->map->height)
        return nullptr;
    destinationSkip = port->map->width - mapPictureSize;
    return port->map->rows[gy] + gx * mapPixelBytes;
}

bool isCellPicture(const Pixmap& pixels) {
    // Rows must be exactly 192 bytes, 64 times 3, without padding: isAllKey, swapKeyColour and the
    // direct blits walk the pixels as one run.
    return pixels.holdsBlock() && pixels.width() == mapPictureSize && pixels.height() == mapPictureSize &&
           pixels.depth() == 24 && pixels.rowBytes() == mapPictureSize * mapPixelBytes;
}

} // namespace

// Slots used in one pass share a stamp. Hold one object at a time: the flag is no counter, and the
// first destructor returns now() to the live clock.
PassClock::PassClock() {
    passClock = static_cast<uint32_t>(platform::tickCount());
    passClockSet = true;
}

PassClock::~PassClock() {
    passClockSet = false;
}

bool mapDepthSupported(int32_t bitsPerPixel) {
    if (bitsPerPixel == 24)
        return true;
    static bool said = false;
    if (!said) {
        said = true;
        platform::diagnostic("map: the screen has %d bits a pixel; the map draws only at 24", bitsPerPixel);
    }
    return false;
}

// A slot never used counts as the oldest, so the slots fill in order even
// within the clock tick the cache was made in.
PictureSlot::PictureSlot() : lastUse(0) {
    adopt(Pixmap::allocate(mapPictureSize, mapPictureSize));
}

// Number and tag stay set, so a later lookup still finds the slot and does not read the archive
// again for a missing picture.
void PictureSlot::clear() {
    adopt(Pixmap());
}

void PictureSlot::draw(int32_t x, int32_t y, bool direct, uint32_t colour) {
    // found is 0 for a slot holding the fallback, so a missing picture draws nothing here, while
    // drawModed can show the fallback.
    if (found == 0 || !isCellPicture(pixmap))
        return;
    const int32_t mode = colour != 0 ? blitOutlineCopy : blitKeyedCopy;
    if (!direct) {
        drawPicture(this, x, y, mode, colour);
        logBlit([this, port = currentPort(), x, y, mode, colour] {
            selectPort(port);
            drawPicture(this, x, y, mode, colour);
        });
    } else {
        int32_t skip = 0;
        if (uint8_t* target = directTarget(x, y, skip)) {
            Blit24To24(mode, target, pixmap.pixels(), mapPictureSize, mapPictureSize, 0, skip, mapKeyColour,
                       colour);
            // The closure keeps bare addresses, so it can be repeated as long as neither the
            // target nor the slot's pixel block has been replaced.
            logBlit([target, source = pixmap.pixels(), mode, skip, colour] {
                Blit24To24(mode, target, source, mapPictureSize, mapPictureSize, 0, skip, mapKeyColour,
                           colour);
            });
        }
    }
    lastUse = now();
}

void PictureSlot::drawModed(int32_t x, int32_t y, bool direct, int32_t mode, uint32_t colour) {
    // In this mode a missing picture becomes a white square instead of the fallback.
    if (mode == fillMode && found == 0) {
        setTransferMode(currentPort(), 0);
        eraseRectWhite(Rect::fromOriginSize(x, y, mapPictureSize, mapPictureSize), 0);
    } else if (!isCellPicture(pixmap)) {
        // A slot whose fallback was missing too draws nothing.
    } else if (!direct) {
        grafport* port = currentPort();
        // The outline colour belongs to the port and is put back after the draw; the transfer mode
        // returns to 0, whatever it was before.
        const uint32_t previousOutline = port->blitBackColor;
        setTransferMode(port, mode);
        BlitBackColor(colour);
        drawAt(x, y);
        setTransferMode(port, 0);
        port->blitBackColor = previousOutline;
    } else {
        int32_t skip = 0;
        if (uint8_t* target = directTarget(x, y, skip)) {
            Blit24To24(mode, target, pixmap.pixels(), mapPictureSize, mapPictureSize, 0, skip, 0, colour);
            logBlit([target, source = pixmap.pixels(), mode, skip, colour] {
                Blit24To24(mode, target, source, mapPictureSize, mapPictureSize, 0, skip, 0, colour);
            });
        }
    }
    lastUse = now();
}

// The first byte is the lowest: 0x11, 0x22, 0x33 give 0x332211. Three bytes at most keep a pixel
// from being negative, so -1 is free for a point outside or an empty slot.
int32_t PictureSlot::pixelAt(int32_t x, int32_t y) const {
    if (!pixmap.holdsBlock() || x < 0 || y < 0 || x >= pixmap.width() || y >= pixmap.height())
        return -1;
    const int32_t bytes = pixmap.depth() / 8;
    const uint8_t* p = pixmap.pixels() + y * pixmap.rowBytes() + x * bytes;
    int32_t value = 0;
    for (int32_t i = 0; i < bytes && i < 3; ++i)
        value |= p[i] << (8 * i);
    return value;
}

// The key pixel is 0x010101. A slot without a cell picture counts as all key too, which sends
// drawMasked on to its second mask tag.
bool PictureSlot::isAllKey() const {
    if (!isCellPicture(pixmap))
        return true;
    const uint8_t* p = pixmap.pixels();
    for (int32_t i = 0; i < mapPictureSize * mapPictureSize * mapPixelBytes; ++i)
        if (p[i] != 1)
            return false;
    return true;
}

// Trades 0x010101 and black and leaves other colours alone, so a second call restores the picture;
// drawMasked depends on that.
void PictureSlot::swapKeyColour() {
    if (!isCellPicture(pixmap))
        return;
    uint8_t* p = pixmap.pixels();
    for (int32_t i = 0; i < mapPictureSize * mapPictureSize; ++i, p += mapPixelBytes) {
        if (p[0] == 1 && p[1] == 1 && p[2] == 1)
            p[0] = p[1] = p[2] = 0;
        else if (p[0] == 0 && p[1] == 0 && p[2] == 0)
            p[0] = p[1] = p[2] = 1;
    }
    pixelsChanged();
}

PictureCache::PictureCache(ResourceFile* archive) : archive(archive) {}

PictureSlot* PictureCache::lookup(uint16_t number, int32_t tag, const PictureSlot* keep) {
    PictureSlot* candidate = keep == &slots[0] ? &slots[1] : &slots[0];
    for (int32_t i = 0; i < searchBound; ++i) {
        PictureSlot& slot = slots[i];
        // A hit gets no new stamp here; drawing sets it. A hit on keep is allowed, as nothing is
        // overwritten.
        if (slot.number == number && slot.tag == tag)
            return &slot;
        // With equal stamps the lower slot stays the candidate: uses of 5, 3 and 3 select slot 1.
        if (slot.lastUse < candidate->lastUse && &slot != keep)
            candidate = &slot;
    }
    load(*candidate, tag, number);
    return candidate;
}

void PictureCache::load(PictureSlot& slot, int32_t tag, uint16_t number) {
    ++loadCount;
    // The key is stored before the read, so a failed load is remembered as well. The values set
    // here are those of a missing picture.
    slot.tag = tag;
    slot.number = number;
    slot.found = 0;
    slot.terrainClass = fallbackPicture;
    slot.lastUse = now();
    ResourceFile* file = archiveOr(archive);
    if (!file)
        return slot.clear();
    // Only 64 by 64 records are map pictures; any other counts as missing.
    auto readCell = [&](uint16_t id, uint16_t& leadingWord) {
        // The header is checked before decoding, so a record of another size or one cut short does
        // not reach the slot.
        uint8_t header[pictureRecordHeaderSize];
        const uint32_t size = file->locate(id, tag);
        if (size < pictureRecordHeaderSize || file->read(header, sizeof header) != sizeof header)
            return false;
        const PictureRecordHeader parsed = PictureRecordHeader::parse(header);
        if (parsed.width != mapPictureSize || parsed.height != mapPictureSize || !parsed.fits(size))
            return false;
        leadingWord = loadU16(header);
        return loadPicture(&slot, file, tag, id) == 1 && isCellPicture(slot.pixels());
    };
    uint16_t leadingWord = 0;
    if (readCell(number, leadingWord)) {
        // Stays 0 when the fallback is read instead, and the fallback's leading word is ignored.
        slot.found = 1;
        slot.terrainClass = leadingWord;
    } else if (!readCell(fallbackPicture, leadingWord)) {
        // Not even the fallback: the slot keeps no old picture.
        slot.clear();
    }
}

PictureSlot* PictureCache::slotFor(uint16_t number, int32_t tag) {
    // Done before the test for 0, so debug mode replaces a request for no picture too.
    if (debugMode)
        number = debugPicture;
    return number == 0 ? nullptr : lookup(number, tag);
}

uint16_t PictureCache::terrainClass(uint16_t number, int32_t tag) {
    PictureSlot* slot = slotFor(number, tag);
    if (!slot)
        return 0;
    // A stored class of 0 is given as fallbackPicture, since 0 is the answer for no picture.
    // Asking can load a picture and so replace another slot.
    return slot->terrainClass == 0 ? fallbackPicture : slot->terrainClass;
}

const char* PictureCache::nameFor(uint16_t number, int32_t tag) {
    PictureSlot* slot = slotFor(number, tag);
    return slot ? slot->name : nullptr;
}

const Pixmap* PictureCache::imageFor(uint16_t number, int32_t tag) {
    PictureSlot* slot = slotFor(number, tag);
    // The pixmap remains the slot's; a later lookup may put another picture in it.
    return slot ? &slot->pixels() : nullptr;
}

void PictureCache::draw(uint16_t number, int32_t x, int32_t y, int32_t tag, bool direct, uint32_t colour) {
    if (PictureSlot* slot = slotFor(number, tag))
        slot->draw(x, y, direct, colour);
}

void PictureCache::drawModed(uint16_t number, int32_t x, int32_t y, int32_t tag, bool direct, int32_t mode) {
    if (PictureSlot* slot = slotFor(number, tag))
        slot->drawModed(x, y, direct, mode, 0);
}

int32_t PictureCache::pixelAt(uint16_t number, int32_t x, int32_t y, int32_t tag) {
    PictureSlot* slot = slotFor(number, tag);
    return slot ? slot->pixelAt(x, y) : -1;
}

void PictureCache::drawMasked(uint16_t numberA, int32_t x, int32_t y, uint16_t numberB, int32_t tagB,
                              int32_t tagB2, int32_t tagA) {
    if (debugMode)
        numberA = numberB = debugPicture;
    PictureSlot* picture = lookup(numberA, tagA);
    // The mask's lookups never replace the picture they draw through.
    PictureSlot* mask = lookup(numberB, tagB, picture);
    bool swapped = false;
    // A first mask of nothing but key pixels is passed over for the one under tagB2, whose key and
    // black pixels are swapped for this draw. The swap waits for found, so the fallback pixels of
    // a missing mask are not touched.
    if (mask->isAllKey()) {
        mask = lookup(numberB, tagB2, picture);
        if (mask->found == 1) {
            mask->swapKeyColour();
            swapped = true;
        }
    }
    if (picture->found == 1 && mask->found == 1) {
        Picture::convertInto(*picture, x, y, *mask);
        logBlit([picture, mask, port = currentPort(), x, y] {
            selectPort(port);
            Picture::convertInto(*picture, x, y, *mask);
        });
        picture->lastUse = now();
    }
    // The swap was made in the cached pixels, so it is undone before another draw uses the slot.
    if (swapped)
        mask->swapKeyColour();
}

void PictureCache::setDebugMode() {
    // Pictures in slots past the fifth stay there unseen and can be found again once the normal
    // bound returns.
    searchBound = 5;
    debugMode = 1;
}

void PictureCache::setNormalMode() {
    searchBound = slotCount - 1;
    debugMode = 0;
}

IconEntry::IconEntry() : lastUse(now()) {
    adopt(Pixmap::allocate(IconCache::iconSize, IconCache::iconSize));
}

void IconEntry::draw(int32_t x, int32_t y) {
    // Filled first, so key pixels show this colour and a missing icon leaves a plain square.
    eraseRectWhite(Rect::fromOriginSize(x, y, IconCache::iconSize, IconCache::iconSize),
                   colorScheme->colour(4));
    if (pixmap.holdsBlock()) {
        drawPicture(this, x, y, blitKeyedCopy, 0);
        logBlit([this, port = currentPort(), x, y] {
            selectPort(port);
            drawPicture(this, x, y, blitKeyedCopy, 0);
        });
    }
    lastUse = now();
}

IconCache::IconCache(ResourceFile* archive) : archive(archive) {
    if (ResourceFile* file = archiveOr(archive))
        tag = file->findType("MV24");
}

void IconCache::draw(uint16_t code, int32_t x, int32_t y) {
    if (code == 0x2020) {
        eraseRectWhite(Rect::fromOriginSize(x, y, iconSize, iconSize), 0x000008);
        return;
    }
    IconEntry* candidate = &slots[0];
    for (int32_t i = 0; i < count; ++i) {
        if (slots[i].code == code)
            return slots[i].draw(x, y);
        if (slots[i].lastUse < candidate->lastUse)
            candidate = &slots[i];
    }
    // Stored before the load, so an icon that fails to load is remembered as an empty slot and not
    // read again at the next draw.
    candidate->code = code;
    ResourceFile* file = archiveOr(archive);
    // A missing icon leaves an empty slot, never the previous icon.
    if (!file || tag < 0 || loadPicture(candidate, file, tag, code) != 1)
        candidate->clear();
    candidate->lastUse = now();
    candidate->draw(x, y);
}

MapBlitLog* mapBlitLog = nullptr;
