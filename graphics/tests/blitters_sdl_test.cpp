// CopyBlit against SDL2 doing the same work on the same memory: plain copies
// at equal depths and from 8 to 24 bits with the palette, the transparent copy
// against a colour key of 0, and the keyed copy against the key colour.
#include "graphics/copy_blit.h"

#include "graphics/blitters.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/palette_loader.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using kernel_test::Canvas;

// The surfaces here are laid over a grafmap's rows; SDL_FreeSurface does not free pixels it was
// handed, so they remain the Canvas's.
struct SurfaceRelease {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceRelease>;
struct PaletteRelease {
    void operator()(SDL_Palette* palette) const { SDL_FreePalette(palette); }
};

// RGB555 leaves bit 15 unused, and BGR24 stores blue in the first byte, which matches a 0xRRGGBB
// value written low byte first. Any depth other than 8 or 16 is taken as 24.
Uint32 sdlFormatOf(int32_t bits) {
    return bits == 8 ? SDL_PIXELFORMAT_INDEX8 : bits == 16 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_BGR24;
}

// An SDL surface over the grafmap's own rows.
Surface surfaceOver(const grafmap& map, SDL_Palette* palette) {
    // Nothing is copied: SDL reads and writes the grafmap's memory directly. This needs the rows
    // to follow one another from rows[0] at a distance of rowBytes.
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(map.rows[0], map.width, map.height, map.bitsPerPixel,
                                                       map.rowBytes, sdlFormatOf(map.bitsPerPixel)));
    // Both surfaces of an 8 to 8 copy get the same palette, so SDL copies the indexes as they are
    // instead of matching colours.
    if (surface && map.bitsPerPixel == 8)
        SDL_SetSurfacePalette(surface.get(), palette);
    if (surface)
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
    // Null when SDL could not make the surface; the test asserts on it before using it.
    return surface;
}

// Takes whole rows including any padding, so a write outside the destination rectangle or past a
// row's last pixel also shows as a difference.
std::vector<uint8_t> bytesOf(const grafmap& map) {
    return {map.rows[0], map.rows[0] + static_cast<size_t>(map.rowBytes) * map.height};
}

// Which source pixels SDL leaves out: none, those of value 0, or those of the value keySource.
enum class Key { none, zero, keyPixel };

struct OracleCase {
    const char* name;
    int16_t sourceBits, destinationBits;
    int16_t mode;
    Key key;
};

// The mode is what CopyBlit is given and the key is how SDL is told to do the same, so the two
// columns must be changed together.
const OracleCase oracleCases[] = {
    {"8 to 8, mode 0", 8, 8, 0, Key::none},
    {"16 to 16, mode 0", 16, 16, 0, Key::none},
    {"24 to 24, mode 0", 24, 24, 0, Key::none},
    {"8 to 24 through the palette, mode 0", 8, 24, 0, Key::none},
    {"8 to 8, mode 16 against key 0", 8, 8, 16, Key::zero},
    {"16 to 16, mode 16 against key 0", 16, 16, 16, Key::zero},
    {"24 to 24, mode 16 against key 0", 24, 24, 16, Key::zero},
    {"8 to 24, mode 16 against key 0", 8, 24, 16, Key::zero},
    {"8 to 8, mode 32 against the key", 8, 8, blitKeyedCopy, Key::keyPixel},
    {"16 to 16, mode 32 against the key", 16, 16, blitKeyedCopy, Key::keyPixel},
    {"24 to 24, mode 32 against the key", 24, 24, blitKeyedCopy, Key::keyPixel},
    {"8 to 24, mode 32 against the key", 8, 24, blitKeyedCopy, Key::keyPixel},
};

// Where a copy goes: source and destination rectangles of one size.
struct Placement {
    rect from;
    int16_t x, y;
};
// Every destination stays inside the 64 x 48 canvas, so clipping plays no part. The second one is
// 37 x 29 and ends at (48, 36).
const Placement placements[] = {
    {{0, 0, 64, 48}, 0, 0},   // everything
    {{3, 2, 40, 31}, 11, 7},  // odd width and height
    {{17, 9, 18, 40}, 2, 3},  // one column
    {{1, 30, 62, 31}, 0, 47}, // one row onto the last row
};

class BlittersAgainstSdl : public StartedKernel {
  protected:
    // The base class must start the kernel before the palette is loaded. SDL's entries are then
    // read back from colorTable rather than from colours, so both sides convert through the same
    // stored values.
    void SetUp() override {
        StartedKernel::SetUp();
        std::array<uint32_t, colorTableSize> colours;
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = kernel_test::scatteredColour(i);
        kernel_test::loadPalette(colours);
        palette.reset(SDL_AllocPalette(colorTableSize));
        std::vector<SDL_Color> entries(colorTableSize);
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i] = SDL_Color{colorTable[i].red, colorTable[i].green, colorTable[i].blue, 255};
        SDL_SetPaletteColors(palette.get(), entries.data(), 0, colorTableSize);
    }

    // Pixels in runs of 0, of the key's source value and of others (16-bit
    // pixels with bit 15 clear, as the format has them).
    void fill(Canvas& canvas, uint32_t keySource, bool plainNoise) {
        const uint32_t mask = canvas.map.bitsPerPixel == 8    ? 0xFF
                              : canvas.map.bitsPerPixel == 16 ? 0x7FFF
                                                              : 0xFFFFFF;
        // Of the ten choices, 0 to 2 repeat the previous pixel and so form runs, 3 and 4 give 0, 5
        // and 6 the key's value, and 7 to 9 a random value. Plain noise always takes 9, a fresh
        // random value for each pixel.
        std::uniform_int_distribution<int> pick(0, 9);
        uint32_t value = 0;
        for (int32_t y = 0; y < canvas.map.height; ++y) {
            for (int32_t x = 0; x < canvas.map.width; ++x) {
                const int choice = plainNoise ? 9 : pick(generator);
                if (choice >= 3)
                    value = choice < 5   ? 0
                            : choice < 7 ? keySource
                                         : static_cast<uint32_t>(generator()) & mask;
                canvas.set(x, y, value);
            }
        }
    }

    std::unique_ptr<SDL_Palette, PaletteRelease> palette;
    // The fixed seed repeats the same pixels on every run, so a failure can be reproduced.
    std::mt19937 generator{77};
};

TEST_F(BlittersAgainstSdl, CopyBlitWritesWhatSdlWrites) {
    for (const OracleCase& c : oracleCases) {
        for (const Placement& p : placements) {
            Canvas source(64, 48, c.sourceBits), ours(64, 48, c.destinationBits),
                theirs(64, 48, c.destinationBits);
            // The key's pixel value is not 0 at any depth, which keeps the keyed cases apart from
            // those with key 0. 0x0421 is 1 in each five-bit channel and 0x010101 is 1 in each
            // byte.
            const uint32_t keySource = c.sourceBits == 8 ? 3 : c.sourceBits == 16 ? 0x0421 : 0x010101;
            fill(source, keySource, false);
            // Both destinations start with the same noise, so a pixel that should have been
            // skipped, or was wrongly skipped, stands out from the source's value.
            fill(ours, 0, true);
            std::memcpy(theirs.map.rows[0], ours.map.rows[0],
                        static_cast<size_t>(ours.map.rowBytes) * ours.map.height);

            // The key in the destination's format for us, in the source's for SDL.
            const uint32_t key = c.sourceBits == 8 && c.destinationBits == 24
                                     ? static_cast<uint32_t>(colorTable[keySource].red) << 16 |
                                           static_cast<uint32_t>(colorTable[keySource].green) << 8 |
                                           colorTable[keySource].blue
                                     : keySource;
            ours.port.rasterOp = c.mode;
            ours.port.blitForeColor = key;
            // Same size as the source rectangle, so CopyBlit has nothing to scale.
            rect to{p.x, p.y, static_cast<int16_t>(p.x + p.from.right - p.from.left),
                    static_cast<int16_t>(p.y + p.from.bottom - p.from.top)};
            CopyBlit(&source.port, &ours.port, &p.from, &to);

            const Surface from = surfaceOver(source.map, palette.get());
            const Surface into = surfaceOver(theirs.map, palette.get());
            ASSERT_TRUE(from && into) << SDL_GetError();
            // SDL compares the key with source pixels before converting them, so from 8 to 24 bits
            // it is the palette index and not the colour.
            if (c.key != Key::none)
                SDL_SetColorKey(from.get(), SDL_TRUE, c.key == Key::zero ? 0 : keySource);
            // SDL wants width and height where rect holds right and bottom: {3, 2, 40, 31} becomes
            // 3, 2, 37, 29.
            SDL_Rect sourceArea{p.from.left, p.from.top, p.from.right - p.from.left,
                                p.from.bottom - p.from.top};
            SDL_Rect destinationArea{p.x, p.y, sourceArea.w, sourceArea.h};
            ASSERT_EQ(SDL_BlitSurface(from.get(), &sourceArea, into.get(), &destinationArea), 0)
                << SDL_GetError();

            EXPECT_EQ(bytesOf(ours.map), bytesOf(theirs.map))
                << c.name << ", copy of {" << p.from.left << ", " << p.from.top << ", " << p.from.right
                << ", " << p.from.bottom << "}";
        }
    }
}

} // namespace
