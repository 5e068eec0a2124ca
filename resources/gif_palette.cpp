// Palette entry order, the default palette and the remap to a target palette.
#include "resources/gif_palette.h"

#include <array>
#include <cstring>

namespace {

using Triple = std::array<uint8_t, 3>;

// The index is the final palette position, and the colour is in red, green, blue order.
struct SpecialColour {
    int32_t index;
    Triple colour;
};

// The 40 entries outside the colour cube: golds, greys, browns and greens,
// light greys and reds.
constexpr SpecialColour specialColours[] = {
    {6, {255, 192, 0}},     {7, {255, 160, 0}},     {8, {218, 165, 32}},    {9, {184, 134, 11}},
    {10, {255, 215, 0}},    {11, {238, 201, 0}},    {12, {205, 173, 0}},    {13, {139, 117, 0}},
    {38, {86, 86, 86}},     {39, {17, 17, 17}},     {40, {34, 34, 34}},     {41, {68, 68, 68}},
    {42, {119, 119, 119}},  {43, {136, 136, 136}},  {44, {170, 170, 170}},  {45, {187, 187, 187}},
    {70, {139, 69, 19}},    {71, {160, 82, 45}},    {102, {205, 133, 63}},  {103, {210, 180, 140}},
    {134, {34, 139, 34}},   {135, {0, 100, 0}},     {166, {85, 107, 47}},   {167, {107, 142, 35}},
    {192, {238, 238, 238}}, {193, {229, 229, 229}}, {194, {221, 221, 221}}, {195, {211, 211, 211}},
    {196, {192, 192, 192}}, {197, {128, 128, 128}}, {198, {105, 105, 105}}, {199, {64, 64, 64}},
    {224, {128, 0, 0}},     {225, {178, 34, 34}},   {226, {220, 20, 60}},   {227, {255, 69, 0}},
    {228, {139, 0, 0}},     {229, {205, 92, 92}},   {230, {240, 128, 128}}, {231, {165, 42, 42}},
};

// These three are placed by hand in makeDefaultPalette, and its loop skips them so that none
// appears twice.
constexpr Triple cubeBlack{0, 0, 0};
constexpr Triple cubeFirst{255, 204, 255};
constexpr Triple cubeWhite{255, 255, 255};

// The 6 x 6 x 6 cube fills the other 216 entries: black first, then
// (255, 204, 255), the rest from light to dark, and white last.
std::array<Triple, gifMaxPaletteCount> makeDefaultPalette() {
    std::array<Triple, gifMaxPaletteCount> palette{};
    std::array<bool, gifMaxPaletteCount> special{};
    for (const SpecialColour& entry : specialColours) {
        palette[entry.index] = entry.colour;
        special[entry.index] = true;
    }
    // The cube has 216 places because the special colours take 40 of the 256. The loop supplies
    // 213 and the three fixed colours the rest.
    std::array<Triple, 216> cube{};
    int32_t count = 0;
    cube[count++] = cubeBlack;
    cube[count++] = cubeFirst;
    // Counting down from 5 in steps of 51 gives 255, 204, 153, 102, 51 and 0, with blue changing
    // fastest. The first colour the loop stores is (255, 255, 204), in cube[2].
    for (int32_t red = 5; red >= 0; --red)
        for (int32_t green = 5; green >= 0; --green)
            for (int32_t blue = 5; blue >= 0; --blue) {
                const Triple colour{static_cast<uint8_t>(red * 51), static_cast<uint8_t>(green * 51),
                                    static_cast<uint8_t>(blue * 51)};
                if (colour != cubeBlack && colour != cubeFirst && colour != cubeWhite)
                    cube[count++] = colour;
            }
    cube[count++] = cubeWhite;
    // Cube colours are dealt out in order to the free positions, so next falls behind index at
    // each special entry: index 5 takes cube[5], 6 to 13 are special, and index 14 takes cube[6].
    // Index 255 ends up with cube[215], white.
    int32_t next = 0;
    for (int32_t index = 0; index < gifMaxPaletteCount; ++index)
        if (!special[index])
            palette[index] = cube[next++];
    return palette;
}

// The squared distance is enough for comparing, so no root is taken. The largest value, 3 x 255 x
// 255 = 195075, fits easily. Both colours must use the same byte order; the fourth byte of an
// entry is not looked at.
int32_t colourDistance(const uint8_t* a, const uint8_t* b) {
    const int32_t red = a[0] - b[0];
    const int32_t green = a[1] - b[1];
    const int32_t blue = a[2] - b[2];
    return red * red + green * green + blue * blue;
}

using RemapTable = std::array<uint8_t, gifMaxPaletteCount>;

// Where each source index goes in the target palette; the transparent index
// keeps its number and receives no colour.
RemapTable makeRemap(const uint8_t* source, int32_t sourceCount, int32_t transparent, const uint8_t* target,
                     int32_t targetCount) {
    RemapTable remap{};
    // This is the answer for indices the source palette does not cover: they keep their number,
    // limited to the target. With 16 target colours, index 200 becomes 15. The target count must
    // be at least 1, which remapGifToTarget checks first.
    for (int32_t index = 0; index < gifMaxPaletteCount; ++index)
        remap[index] = static_cast<uint8_t>(index < targetCount ? index : targetCount - 1);
    const int32_t count = sourceCount < gifMaxPaletteCount ? sourceCount : gifMaxPaletteCount;
    for (int32_t index = 0; index < count; ++index) {
        if (index == transparent)
            continue;
        const uint8_t* colour = source + index * gifPaletteEntrySize;
        int32_t best = -1;
        int32_t bestDistance = 0;
        for (int32_t candidate = 0; candidate < targetCount; ++candidate) {
            // Matching an opaque colour to this index would make its pixels transparent.
            if (candidate == transparent)
                continue;
            const int32_t distance = colourDistance(colour, target + candidate * gifPaletteEntrySize);
            // The strict comparison lets the lowest index win a tie, and an exact match ends the
            // search early.
            if (best < 0 || distance < bestDistance) {
                best = candidate;
                bestDistance = distance;
                if (distance == 0)
                    break;
            }
        }
        // No candidate is left when the target's only entry is the transparent index; the limited
        // number from above then stands.
        if (best >= 0)
            remap[index] = static_cast<uint8_t>(best);
    }
    // This comes last to override the limited number: transparent index 200 stays 200 even with 16
    // target colours. The range test keeps -1, meaning none, from indexing the table.
    if (transparent >= 0 && transparent < gifMaxPaletteCount)
        remap[transparent] = static_cast<uint8_t>(transparent);
    return remap;
}

// The table has an entry for each byte value, so pixels need no range check. They are rewritten in
// place, so a frame must pass through here only once per remap.
void applyRemap(gifFrame* frame, const RemapTable& remap) {
    uint8_t* pixel = frame->pixels;
    uint8_t* end = pixel + static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height);
    for (; pixel != end; ++pixel)
        *pixel = remap[*pixel];
}

// The result can be zero or negative, so both callers test it before use.
int32_t targetCount(const gifImage* image) {
    return image->paletteCount < gifMaxPaletteCount ? image->paletteCount : gifMaxPaletteCount;
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers must not free
// it. Its triples lie one after another, 768 bytes in all.
const uint8_t* gifDefaultPalette() {
    static const std::array<Triple, gifMaxPaletteCount> palette = makeDefaultPalette();
    return palette[0].data();
}

// With gifBlueGreenRed set, the triple (10, 20, 30) is stored as 30, 20, 10, 0. The destination
// needs 4 bytes for each triple.
void storeGifPaletteEntries(const uint8_t* triples, int32_t count, uint8_t* entries, uint8_t flags) {
    const bool blueFirst = flags & gifBlueGreenRed;
    for (int32_t index = 0; index < count; ++index, triples += 3, entries += gifPaletteEntrySize) {
        entries[0] = blueFirst ? triples[2] : triples[0];
        entries[1] = triples[1];
        entries[2] = blueFirst ? triples[0] : triples[2];
        entries[3] = 0;
    }
}

// This undoes the ordering of storeGifPaletteEntries and drops the fourth byte.
void loadGifPaletteEntry(const uint8_t* entry, uint8_t flags, uint8_t* triple) {
    const bool blueFirst = flags & gifBlueGreenRed;
    triple[0] = blueFirst ? entry[2] : entry[0];
    triple[1] = entry[1];
    triple[2] = blueFirst ? entry[0] : entry[2];
}

bool readGifPalette(GifByteReader& reader, int32_t count, uint8_t flags, HeapBytes& entries) {
    if (count == 0)
        return true;
    uint8_t triples[gifColourTableSize];
    // The count is tested before the read, because triples has room for just 256 colours.
    if (count < 0 || count > gifMaxPaletteCount || !reader.read(triples, 3 * count))
        return false;
    // The caller's block is replaced only once the read has succeeded.
    entries.reset(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(count) * gifPaletteEntrySize)));
    if (!entries)
        return false;
    storeGifPaletteEntries(triples, count, entries.get(), flags);
    return true;
}

// Null also comes back when the allocation fails, so a caller who passed entries can tell failure
// from having nothing to copy only by its own count.
HeapBytes copyGifPalette(const uint8_t* entries, int32_t count) {
    if (!entries || count <= 0)
        return nullptr;
    const size_t size = static_cast<size_t>(count) * gifPaletteEntrySize;
    HeapBytes copy(static_cast<uint8_t*>(std::malloc(size)));
    if (copy)
        std::memcpy(copy.get(), entries, size);
    return copy;
}

HeapBytes makeDefaultGifPalette(uint8_t flags) {
    HeapBytes entries(static_cast<uint8_t*>(std::malloc(gifMaxPaletteCount * gifPaletteEntrySize)));
    if (entries)
        storeGifPaletteEntries(gifDefaultPalette(), gifMaxPaletteCount, entries.get(), flags);
    return entries;
}

// The table must hold 768 bytes. Colours keep the byte order of the entries, so the flags matter
// only when the default palette steps in. That case calls the function once more with 256 valid
// entries, which cannot recurse again.
void buildGifColourTable(const uint8_t* entries, int32_t count, uint8_t flags, uint8_t* table) {
    if (!entries || count <= 0) {
        std::array<uint8_t, gifMaxPaletteCount * gifPaletteEntrySize> defaults{};
        storeGifPaletteEntries(gifDefaultPalette(), gifMaxPaletteCount, defaults.data(), flags);
        buildGifColourTable(defaults.data(), gifMaxPaletteCount, flags, table);
        return;
    }
    // With 4 entries, last is 3, and indices 4 to 255 all repeat entry 3.
    const int32_t last = (count < gifMaxPaletteCount ? count : gifMaxPaletteCount) - 1;
    for (int32_t index = 0; index < gifMaxPaletteCount; ++index)
        std::memcpy(table + index * 3, entries + (index < last ? index : last) * gifPaletteEntrySize, 3);
}

void remapGifToTarget(gifImage* image, const uint8_t* globalEntries, int32_t globalCount) {
    const uint8_t* target = image->palette;
    const int32_t count = targetCount(image);
    // Without a target nothing changes, and frames keep their own palettes.
    if (!target || count <= 0)
        return;
    // Frames on the global palette mostly share one transparent index.
    RemapTable globalRemap{};
    // This value means nothing until haveGlobalRemap is set.
    int32_t globalTransparent = 0;
    bool haveGlobalRemap = false;
    for (gifFrameNode* node = image->head; node; node = node->next) {
        gifFrame* frame = node->frame;
        if (frame->palette) {
            applyRemap(frame,
                       makeRemap(frame->palette, frame->paletteCount, frame->transparent, target, count));
            // The pixels now index the target palette, so the frame's own palette no longer
            // describes them. It is freed only after the remap has been built from it.
            std::free(frame->palette);
            frame->palette = nullptr;
            frame->paletteCount = 0;
            continue;
        }
        // A remap can take 256 x 256 comparisons, so the last one is reused while the transparent
        // index stays the same. Transparent indices 2, 2, -1, 2 build it three times. Frames with
        // their own palette do not disturb it.
        if (!haveGlobalRemap || globalTransparent != frame->transparent) {
            globalRemap = makeRemap(globalEntries, globalCount, frame->transparent, target, count);
            globalTransparent = frame->transparent;
            haveGlobalRemap = true;
        }
        applyRemap(frame, globalRemap);
    }
    // The background belongs to no frame, so -1 lets it match any target colour.
    image->background = makeRemap(globalEntries, globalCount, -1, target, count)[image->background];
}

// Pixel numbers are kept where they fit, without comparing colours. With 16 target colours, a
// background of 40 becomes 15, while a frame's transparent index may stay above 15. A full target
// of 256 changes nothing.
void limitGifToTarget(gifImage* image) {
    const int32_t count = targetCount(image);
    if (!image->palette || count <= 0)
        return;
    for (gifFrameNode* node = image->head; node; node = node->next)
        limitGifFrameIndices(node->frame, count);
    if (image->background >= count)
        image->background = static_cast<uint8_t>(count - 1);
}
