// The grouped keyed copies of 24-bit rows (SSE2, and AVX-512 where this
// processor has it) against their plain twin: separate rows and copies inside
// one row shifted by less and more than a group, in both walks, with keys,
// near misses and other pixels in runs and scattered. Rows are exactly as long
// as the pixels, so a read or write past them shows under the sanitizers. The
// plain twin itself is held to the blitters' pixel model in blitters_test.
#include "graphics/keyed_copy.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

#if defined(__SSE2__)

struct Row {
    std::vector<uint8_t> bytes;
    uint8_t* at(int32_t pixel) { return bytes.data() + pixel * 3; }
};

// Pixels of a row: the key, a near miss of the key (one byte off) or other.
Row randomRow(std::mt19937& generator, int32_t pixels, uint32_t key) {
    Row row{std::vector<uint8_t>(static_cast<size_t>(pixels) * 3)};
    uint32_t pixel = 0;
    for (int32_t i = 0; i < pixels; ++i) {
        const uint32_t choice = generator() % 8;
        if (choice >= 3)
            pixel = choice < 5 ? key : choice < 6 ? (key ^ (0xFFu << (8 * (generator() % 3)))) : generator();
        Pixels24::store(row.at(i), pixel);
    }
    return row;
}

template <class Form> class GroupedKeyedCopy : public testing::Test {
  protected:
    void SetUp() override {
#if defined(__x86_64__)
        if constexpr (std::is_same_v<Form, KeyedCopy24Avx512>)
            if (!KeyedCopy24Avx512::available())
                GTEST_SKIP() << "this processor has no AVX-512 BW and VL";
#endif
    }
};

#if defined(__x86_64__)
using GroupedForms = testing::Types<KeyedCopy24Sse2, KeyedCopy24Avx512>;
#else
using GroupedForms = testing::Types<KeyedCopy24Sse2>;
#endif

class FormName {
  public:
    template <class Form> static std::string GetName(int) {
        return std::is_same_v<Form, KeyedCopy24Sse2> ? "Sse2" : "Avx512";
    }
};

TYPED_TEST_SUITE(GroupedKeyedCopy, GroupedForms, FormName);

template <class Form, RowWalk walk>
void expectSameAsPlain(const Row& start, int32_t sourceAt, int32_t destinationAt, int32_t width, uint32_t key,
                       RunOf kind) {
    Row grouped = start, plain = start;
    Form(key).template copyRow<walk>(grouped.at(destinationAt), grouped.at(sourceAt), width, kind);
    copyKeyedPixelsScalar<walk>(plain.at(destinationAt), plain.at(sourceAt), 0, width, key, kind);
    ASSERT_EQ(grouped.bytes, plain.bytes) << "width " << width << ", source at " << sourceAt
                                          << ", destination at " << destinationAt << ", key " << key;
}

TYPED_TEST(GroupedKeyedCopy, WritesWhatThePlainCopyWritesBetweenSeparateRows) {
    std::mt19937 generator(11);
    for (const uint32_t key : {0x010101u, 0x0A0B0Cu, 0u, 0x01010101u})
        for (const RunOf kind : {RunOf::otherPixels, RunOf::keyPixels})
            for (int32_t width = 0; width <= 70; ++width)
                for (int32_t trial = 0; trial < 8; ++trial) {
                    // Source in the first half, destination in the second.
                    const Row row = randomRow(generator, 2 * width, key);
                    expectSameAsPlain<TypeParam, RowWalk::leftToRight>(row, 0, width, width, key, kind);
                    expectSameAsPlain<TypeParam, RowWalk::rightToLeft>(row, 0, width, width, key, kind);
                }
}

TYPED_TEST(GroupedKeyedCopy, InsideOneRowReadsEverySourcePixelBeforeWritingIt) {
    std::mt19937 generator(12);
    for (const RunOf kind : {RunOf::otherPixels, RunOf::keyPixels})
        for (const int32_t width : {5, 16, 17, 40, 64})
            for (int32_t shift = 1; shift <= 20; ++shift) {
                const Row row = randomRow(generator, width + shift, 0x010101);
                // Leftwards walks forwards, rightwards backwards.
                expectSameAsPlain<TypeParam, RowWalk::leftToRight>(row, shift, 0, width, 0x010101, kind);
                expectSameAsPlain<TypeParam, RowWalk::rightToLeft>(row, 0, shift, width, 0x010101, kind);
            }
}

#endif

} // namespace
