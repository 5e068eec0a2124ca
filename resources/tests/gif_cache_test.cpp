// The GIF cache form: its layout, the compression rule, the four variants
// read back, and the cache target written by a load.
#include "platform/little_endian.h"
#include "resources/gif_cache.h"
#include "resources/gif_decoder.h"
#include "resources/lzss.h"
#include "resources/tests/gif_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace gif_test;

// With no flag set, a load keeps palette indices and drops the frame palettes, so its cache form
// has no palettes either.
constexpr uint8_t eightBit = 0;
constexpr uint8_t trueColourBgr = gifTrueColour | gifBlueGreenRed;

Bytes noisePixels(size_t count, uint32_t seed) {
    // The sequence of mt19937 is fixed by the standard, so a given seed yields the same pixels on
    // every platform and the compression results can be repeated.
    std::mt19937 generator(seed);
    Bytes pixels(count);
    for (uint8_t& pixel : pixels)
        pixel = static_cast<uint8_t>(generator());
    return pixels;
}

// A three-frame animation with a local palette, transparency and each kind of timing.
GifSpec animation() {
    GifSpec spec;
    spec.width = 40;
    spec.height = 30;
    spec.globalTable = greyTable(256);
    spec.background = 3;
    // Each column x holds index 6x, at most 234 in column 39. Later tests rely on pixel 1 holding
    // index 6.
    Bytes first(40 * 30);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<uint8_t>((i % 40) * 6);
    spec.frames.push_back(frameOf(0, 0, 40, 30, first));
    FrameSpec second = frameOf(5, 4, 10, 10, Bytes(100, 1));
    // Four entries of red, green and blue. The frame's pixels are all 1, so it shows green through
    // this table and not the global table's entry 1.
    second.localTable = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    second.control = true;
    second.disposal = 3;
    second.delay = 12;
    spec.frames.push_back(second);
    FrameSpec third = frameOf(20, 10, 20, 20, Bytes(400, 77));
    third.control = true;
    third.disposal = 2;
    third.delay = 40;
    // Every pixel of this frame is 77, so the whole frame is transparent, and a transparent index
    // lost on the way through the cache would change the played pictures.
    third.transparent = 77;
    spec.frames.push_back(third);
    return spec;
}

// Frame palettes are compared only where both sides kept them.
void expectSameFrames(const LoadedGif& a, const LoadedGif& b, bool palettes = true) {
    const auto framesA = a.frames();
    const auto framesB = b.frames();
    // The loop below indexes both lists by the first one's size, so differing counts must stop
    // here. A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_EQ(framesA.size(), framesB.size());
    EXPECT_EQ(a.image.width, b.image.width);
    EXPECT_EQ(a.image.height, b.image.height);
    EXPECT_EQ(a.image.background, b.image.background);
    for (size_t i = 0; i < framesA.size(); ++i) {
        const gifFrame& x = *framesA[i];
        const gifFrame& y = *framesB[i];
        EXPECT_EQ(x.left, y.left);
        EXPECT_EQ(x.top, y.top);
        EXPECT_EQ(x.width, y.width);
        EXPECT_EQ(x.height, y.height);
        EXPECT_EQ(x.delay, y.delay);
        EXPECT_EQ(x.disposal, y.disposal);
        EXPECT_EQ(x.transparent, y.transparent);
        EXPECT_EQ(x.interlaced, y.interlaced);
        if (palettes) {
            EXPECT_EQ(x.paletteCount, y.paletteCount);
        }
        // Entries take four bytes in memory. A side without a palette of its own has a null
        // pointer, which must not be read.
        if (palettes && x.palette && y.palette) {
            EXPECT_EQ(Bytes(x.palette, x.palette + 4 * x.paletteCount),
                      Bytes(y.palette, y.palette + 4 * y.paletteCount));
        }
        EXPECT_EQ(Bytes(x.pixels, x.pixels + x.width * x.height),
                  Bytes(y.pixels, y.pixels + y.width * y.height))
            << "frame " << i;
    }
}

// After a load, the image's input is the uncompressed cache form, whether a GIF or a compressed
// cache was read. The tests use it as the reference for what the writer should produce.
Bytes inputOf(const LoadedGif& gif) {
    return Bytes(gif.image.input, gif.image.input + gif.image.inputSize);
}

// Runs the writer on a loaded image and hands back its output.
Bytes writtenForm(const LoadedGif& gif, GifCacheCompression compression, int32_t* answer = nullptr) {
    uint8_t* copy = nullptr;
    // No file name is given, so the result comes back only through copy, which belongs to the
    // caller and is released with std::free.
    const int32_t size = writeGifCache(&gif.image, 0, nullptr, nullptr, 0, &copy, compression);
    if (answer)
        *answer = size;
    // When the writer answers zero or less, this builds an empty vector, even from a null copy.
    Bytes bytes(copy, copy + (size > 0 ? size : 0));
    std::free(copy);
    return bytes;
}

// A folder of the test's own for the files it writes; no target left behind.
class CacheTargetCleared : public testing::Test {
  protected:
    void SetUp() override { folder = image_test::scratchFolder(); }
    // The target is shared state outside the fixture, so one left set would be picked up by the
    // next test's load. TearDown also runs after a failed ASSERT.
    void TearDown() override { gifClearCacheTarget(); }
    std::string path(const char* name) const { return folder + name; }

    std::string folder;
};

// ---- Layout and compression ----

TEST(GifCache, OneFrameOf8By8WithoutPalettesIs92BytesAndCompresses) {
    // The 92 bytes are 13 up to the first frame, 15 of frame fields and 64 pixels.
    GifSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.globalTable = greyTable(2);
    spec.frames.push_back(frameOf(0, 0, 8, 8, Bytes(64, 1)));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    EXPECT_EQ(gifCacheSize(&gif->image), 92);
    EXPECT_EQ(gif->image.inputSize, 92);
    int32_t size = 0;
    const Bytes compressed = writtenForm(*gif, GifCacheCompression::lzss, &size);
    ASSERT_GT(size, 0);
    EXPECT_LT(size, 92);
    EXPECT_EQ(Bytes(compressed.begin(), compressed.begin() + 6), text("GIFRAC"));
    // The four bytes after the tag hold the uncompressed size without the tag: 92 - 6 = 86.
    EXPECT_EQ(loadU32(compressed.data() + 6), 86u);
}

TEST(GifCache, FieldsAreWrittenLittleEndianInTheirOrder) {
    GifSpec spec;
    // Width 300, left 258 and delay 513 need two differing bytes each, so a swapped byte order
    // would show: 300 is stored as 2C 01.
    spec.width = 300;
    spec.height = 2;
    spec.globalTable = {1, 2, 3, 4, 5, 6};
    spec.background = 1;
    FrameSpec frame = frameOf(258, 1, 3, 1, {0, 1, 0});
    frame.control = true;
    frame.delay = 513;
    frame.disposal = 2;
    spec.frames.push_back(frame);
    // This load keeps its palettes with blue first, while the expected bytes have red first, so
    // the test also proves that the form doesn't depend on the order in memory.
    auto gif = loadGif(buildGif(spec), trueColourBgr);
    ASSERT_TRUE(gif->loaded);
    const Bytes form = inputOf(*gif);
    const Bytes expected = {'G', 'I', 'F', 'R', 'W', 'P', 0x2C, 1, 2, 0, 1, 0, 1,
                            // global palette: 2 entries written red, green, blue
                            2, 0, 1, 2, 3, 4, 5, 6,
                            // frame: width 3, height 1, left 258, top 1, delay 513, no transparency
                            3, 0, 1, 0, 2, 1, 1, 0, 1, 2, 0xFF, 0xFF, 0, 2, 0,
                            // no palette of its own, then the pixels
                            0, 0, 0, 1, 0};
    EXPECT_EQ(form, expected);
    EXPECT_EQ(gifCacheSize(&gif->image), static_cast<int32_t>(expected.size()));
}

TEST(GifCache, FormOf70BytesOrShorterIsNeverCompressed) {
    GifSpec spec;
    // The 6 by 7 picture puts the form exactly on the limit: 13 + 15 + 42 = 70 bytes.
    spec.width = 6;
    spec.height = 7;
    spec.globalTable = greyTable(2);
    spec.frames.push_back(frameOf(0, 0, 6, 7, Bytes(42, 0)));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    int32_t size = 0;
    const Bytes output = writtenForm(*gif, GifCacheCompression::lzss, &size);
    EXPECT_EQ(size, 70);
    // Though compression was asked for, the output equals the uncompressed form, tag included, so
    // a reader won't try to decode it.
    EXPECT_EQ(output, inputOf(*gif));
}

TEST_F(CacheTargetCleared, IncompressibleFormIsNotWrittenAndAnswersZero) {
    GifSpec spec;
    spec.width = 64;
    spec.height = 64;
    spec.globalTable = greyTable(256);
    // Random bytes give LZSS almost no repeats to shorten, so the compressed form can't come out
    // smaller than the plain one.
    spec.frames.push_back(frameOf(0, 0, 64, 64, noisePixels(64 * 64, 3)));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    // A file left by an earlier run would make the check for an empty file below fail, although
    // this run wrote nothing.
    std::remove(path("noise.cache").c_str());
    uint8_t* copy = nullptr;
    EXPECT_EQ(writeGifCache(&gif->image, 0, nullptr, path("noise.cache").c_str(), 0, &copy,
                            GifCacheCompression::lzss),
              0);
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(fileBytes(path("noise.cache")).empty());
    EXPECT_EQ(gifCacheStatus(), 0);
}

TEST(GifCache, NoTransparencyIsStoredAsFFFFAndReadBackAsMinusOne) {
    GifSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.globalTable = greyTable(2);
    spec.frames.push_back(frameOf(0, 0, 1, 1, {1}));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    const Bytes form = inputOf(*gif);
    // The frame's fields start at byte 13, and transparency follows five 16-bit fields: width,
    // height, left, top and delay.
    EXPECT_EQ(form[13 + 10], 0xFF);
    EXPECT_EQ(form[13 + 11], 0xFF);
    // Stored as 16 bits, the value has to come back as -1 and not as 65535, or it would no longer
    // mean that no index is transparent.
    auto again = loadGif(form, eightBit);
    ASSERT_TRUE(again->loaded);
    EXPECT_EQ(again->frames()[0]->transparent, -1);
}

// ---- The four variants read back ----

struct VariantCase {
    const char* name;
    uint8_t flags;
    GifCacheCompression compression;
    // The six characters the written form must start with; they tell a reader whether it is
    // compressed and whether it has palettes.
    const char* tag;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const VariantCase& row, std::ostream* out) {
    *out << row.name;
}

class GifCacheVariant : public testing::TestWithParam<VariantCase> {};

TEST_P(GifCacheVariant, ReadsBackTheFramesThatWereWritten) {
    const VariantCase& row = GetParam();
    auto original = loadGif(buildGif(animation()), row.flags);
    ASSERT_TRUE(original->loaded);
    // Written from the loaded image rather than the GIF, so both the writer and the reader of this
    // variant are under test.
    const Bytes form = writtenForm(*original, row.compression);
    ASSERT_FALSE(form.empty());
    EXPECT_EQ(Bytes(form.begin(), form.begin() + 6), text(row.tag));
    auto copy = loadGif(form, row.flags);
    ASSERT_TRUE(copy->loaded);
    // Palettes are compared only for true colour, since the forms written from 8-bit loads don't
    // carry them.
    expectSameFrames(*original, *copy, row.flags & gifTrueColour);
    // Whatever was read, the image ends up holding the uncompressed form.
    EXPECT_EQ(inputOf(*copy), inputOf(*original));
    // Compares the pictures as played, which also covers disposal and transparency working
    // together across the frames.
    EXPECT_EQ(playAll(*copy), playAll(*original));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GifCacheVariant,
    testing::Values(VariantCase{"plain", eightBit, GifCacheCompression::none, "GIFRAW"},
                    VariantCase{"plainWithPalettes", trueColourBgr, GifCacheCompression::none, "GIFRWP"},
                    VariantCase{"compressed", eightBit, GifCacheCompression::lzss, "GIFRAC"},
                    VariantCase{"compressedWithPalettes", trueColourBgr, GifCacheCompression::lzss,
                                "GIFRCP"}),
    [](const testing::TestParamInfo<VariantCase>& info) { return std::string(info.param.name); });

TEST(GifCache, DecodingGIFRCPGivesExactlyTheGIFRWPBytes) {
    auto original = loadGif(buildGif(animation()), trueColourBgr);
    ASSERT_TRUE(original->loaded);
    const Bytes uncompressed = inputOf(*original);
    const Bytes compressed = writtenForm(*original, GifCacheCompression::lzss);
    ASSERT_EQ(Bytes(compressed.begin(), compressed.begin() + 6), text("GIFRCP"));
    // The tag is not part of the compressed data, so the decoded bytes are six fewer than the
    // whole uncompressed form.
    Bytes decoded(uncompressed.size() - 6);
    // The compressed data starts at byte 10, after the six-byte tag and the four-byte size. An
    // answer equal to the full size shows that nothing was cut short.
    EXPECT_EQ(lzssDecode(compressed.data() + 10, decoded.data(), static_cast<int32_t>(compressed.size() - 10),
                         static_cast<int32_t>(decoded.size())),
              static_cast<int32_t>(decoded.size()));
    EXPECT_EQ(decoded, Bytes(uncompressed.begin() + 6, uncompressed.end()));
}

TEST(GifCache, FormWithoutPalettesInTrueColourUsesTheDefaultPalette) {
    // An 8-bit load is the way to get a form without palettes, which the true colour load below
    // then has to supply itself.
    auto indices = loadGif(buildGif(animation()), eightBit);
    ASSERT_TRUE(indices->loaded);
    auto colours = loadGif(inputOf(*indices), gifTrueColour);
    ASSERT_TRUE(colours->loaded);
    EXPECT_EQ(colours->image.paletteCount, 256);
    // The plane holds no picture until a frame is composed, so this must come before plane() is
    // read.
    gifComposeFrame(&colours->image, nullptr);
    // Pixel (1, 0) holds index 6 of the first frame: the default palette's entry 6.
    const Bytes picture = colours->plane();
    // A true colour pixel takes three bytes, so pixel 1 is at bytes 3 to 5. Without
    // gifBlueGreenRed, red comes first.
    EXPECT_EQ(Bytes(picture.begin() + 3, picture.begin() + 6), (Bytes{255, 192, 0}));
}

TEST(GifCache, FormWithPalettesIsRemappedToAnEightBitTarget) {
    auto colours = loadGif(buildGif(animation()), gifTrueColour);
    ASSERT_TRUE(colours->loaded);
    // The target holds the grey ramp backwards, so grey g goes to index 255 - g.
    Bytes target;
    for (int32_t i = 255; i >= 0; --i)
        target.insert(target.end(), 3, static_cast<uint8_t>(i));
    auto remapped = loadGif(inputOf(*colours), eightBit, target);
    ASSERT_TRUE(remapped->loaded);
    const gifFrame* first = remapped->frames()[0];
    // Pixel 1 has index 6, which is grey 6 in the global table and so entry 249 of the target.
    EXPECT_EQ(first->pixels[1], 255 - 6);
    // Once remapped, the pixels refer to the target palette, so the second frame's local palette
    // must be gone.
    EXPECT_EQ(remapped->frames()[1]->palette, nullptr);
    // The background is an index too and has to be remapped like the pixels: 3 becomes 252.
    EXPECT_EQ(remapped->image.background, 255 - 3);
}

// ---- The cache target ----

TEST_F(CacheTargetCleared, LoadWithATargetWritesACompressedFormWithPalettesReadableInEitherMode) {
    const Bytes file = buildGif(animation());
    // The target must be set before the load, because the load itself writes the cache.
    gifSetCacheTarget(path("advert.cache").c_str(), 0);
    auto written = loadGif(file, trueColourBgr);
    ASSERT_TRUE(written->loaded);
    EXPECT_EQ(gifCacheStatus(), 1);
    // The load has used up the target, so a later load won't overwrite this file.
    EXPECT_EQ(gifCacheTargetName(), nullptr);
    const Bytes cache = fileBytes(path("advert.cache"));
    // Ten bytes are the tag and the size field; the check also guards the read of the tag below,
    // which would run past the end of a shorter file.
    ASSERT_GT(cache.size(), 10u);
    EXPECT_EQ(Bytes(cache.begin(), cache.begin() + 6), text("GIFRCP"));

    auto fromCache = loadGif(cache, trueColourBgr);
    ASSERT_TRUE(fromCache->loaded);
    EXPECT_EQ(playAll(*fromCache), playAll(*written));
    // An 8-bit load of the cache remaps as a load of the GIF does.
    const Bytes target = {0, 0, 0, 255, 0, 0, 128, 128, 128, 255, 255, 255};
    auto gifRemapped = loadGif(file, eightBit, target);
    auto cacheRemapped = loadGif(cache, eightBit, target);
    ASSERT_TRUE(gifRemapped->loaded);
    ASSERT_TRUE(cacheRemapped->loaded);
    EXPECT_EQ(playAll(*cacheRemapped), playAll(*gifRemapped));
}

TEST_F(CacheTargetCleared, TargetAtAnOffsetKeepsTheBytesBeforeItAndCutsTheRest) {
    writeFileBytes(path("offset.cache"), text("KEEPTHIS and a long tail that must go away"));
    // The offset 8 is the length of KEEPTHIS, so the form replaces everything from the ninth byte
    // on and its tag ends at byte 14.
    gifSetCacheTarget(path("offset.cache").c_str(), 8);
    auto gif = loadGif(buildGif(animation()), trueColourBgr);
    ASSERT_TRUE(gif->loaded);
    const Bytes cache = fileBytes(path("offset.cache"));
    ASSERT_GT(cache.size(), 14u);
    EXPECT_EQ(Bytes(cache.begin(), cache.begin() + 8), text("KEEPTHIS"));
    EXPECT_EQ(Bytes(cache.begin() + 8, cache.begin() + 14), text("GIFRCP"));
    // The reader expects the tag at the start of its input, so the kept bytes are cut off before
    // loading.
    auto fromCache = loadGif(Bytes(cache.begin() + 8, cache.end()), trueColourBgr);
    ASSERT_TRUE(fromCache->loaded);
    expectSameFrames(*gif, *fromCache);
}

TEST_F(CacheTargetCleared, TargetServesOneLoadOnly) {
    gifSetCacheTarget(path("once.cache").c_str(), 0);
    auto first = loadGif(buildGif(animation()), eightBit);
    EXPECT_EQ(gifCacheStatus(), 1);
    // With the first file removed, any file found at the end must have come from the second load.
    std::remove(path("once.cache").c_str());
    auto second = loadGif(buildGif(animation()), eightBit);
    // The status belongs to the latest load: one without a target puts it back to 0.
    EXPECT_EQ(gifCacheStatus(), 0);
    EXPECT_TRUE(fileBytes(path("once.cache")).empty());
}

TEST_F(CacheTargetCleared, UnopenableTargetStillLoadsTheImage) {
    // The folder doesn't exist, so the file can't be opened. The status is still 1 afterwards, so
    // it doesn't prove that a file was written.
    gifSetCacheTarget(path("no such folder/advert.cache").c_str(), 0);
    auto gif = loadGif(buildGif(animation()), trueColourBgr);
    EXPECT_TRUE(gif->loaded);
    EXPECT_EQ(gifCacheStatus(), 1);
}

TEST_F(CacheTargetCleared, NameLongerThan1023CharactersSetsNoTarget) {
    // Tests both sides of the limit: 1024 characters are refused and 1023 accepted. No load
    // follows, so the name is never opened, and TearDown clears it.
    gifSetCacheTarget(std::string(1024, 'a').c_str(), 0);
    EXPECT_EQ(gifCacheTargetName(), nullptr);
    gifSetCacheTarget(std::string(1023, 'a').c_str(), 0);
    EXPECT_NE(gifCacheTargetName(), nullptr);
}

TEST_F(CacheTargetCleared, UncompressedCacheFormWithATargetIsWrittenCompressed) {
    auto gif = loadGif(buildGif(animation()), trueColourBgr);
    ASSERT_TRUE(gif->loaded);
    const Bytes form = inputOf(*gif);
    // The target is set only after the GIF was loaded; set earlier, that load would have used it
    // up and the load of the cache form would write nothing.
    gifSetCacheTarget(path("recompressed.cache").c_str(), 0);
    auto again = loadGif(form, trueColourBgr);
    ASSERT_TRUE(again->loaded);
    EXPECT_EQ(gifCacheStatus(), 1);
    const Bytes cache = fileBytes(path("recompressed.cache"));
    ASSERT_GT(cache.size(), 10u);
    EXPECT_EQ(Bytes(cache.begin(), cache.begin() + 6), text("GIFRCP"));
    // The size field counts the uncompressed form without its six-byte tag, so it can be checked
    // against the input.
    EXPECT_EQ(loadU32(cache.data() + 6), form.size() - 6);
}

TEST_F(CacheTargetCleared, GivenFormIsWrittenAsItIs) {
    auto gif = loadGif(buildGif(animation()), eightBit);
    ASSERT_TRUE(gif->loaded);
    const Bytes form = inputOf(*gif);
    // With no image, the writer takes the given bytes and their size as the form, and the file
    // name comes straight from the call, so no target needs to be set. The answer is the number of
    // bytes written.
    EXPECT_EQ(writeGifCache(nullptr, static_cast<int32_t>(form.size()), form.data(),
                            path("given.cache").c_str(), 0, nullptr, GifCacheCompression::none),
              static_cast<int32_t>(form.size()));
    EXPECT_EQ(fileBytes(path("given.cache")), form);
    EXPECT_EQ(gifCacheStatus(), 1);
}

} // namespace
