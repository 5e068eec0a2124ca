// LZSS: round trips, the shape of the code, the buffer limits, and the
// decoder against a plain ring-buffer decoder written from the format.
#include "resources/lzss.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

// Answers an empty vector when the code would be longer than the input, so callers check for that
// before they go on. The buffer has ample room: a code of literals alone takes one flag byte for
// every eight bytes.
std::vector<uint8_t> encode(const std::vector<uint8_t>& input) {
    std::vector<uint8_t> code(2 * input.size() + 16);
    const int32_t length = lzssEncode(input.data(), code.data(), static_cast<int32_t>(input.size()),
                                      static_cast<int32_t>(code.size()));
    if (length < 0 || length > static_cast<int32_t>(input.size()))
        return {};
    code.resize(static_cast<size_t>(length));
    return code;
}

// lzssDecode answers how many bytes it wrote, and the output is cut to that, so a short result can
// be told from a full one.
std::vector<uint8_t> decode(const std::vector<uint8_t>& code, size_t capacity) {
    std::vector<uint8_t> output(capacity);
    const int32_t length = lzssDecode(code.data(), output.data(), static_cast<int32_t>(code.size()),
                                      static_cast<int32_t>(capacity));
    output.resize(static_cast<size_t>(length));
    return output;
}

// The decoder as the format describes it: a ring of spaces, literals and references into the ring.
std::vector<uint8_t> decodeWithRing(const std::vector<uint8_t>& code, size_t capacity) {
    // Places from the start position on are zero, not spaces, until something is written there.
    // Code that refers to them must decode to zeros.
    std::array<uint8_t, lzssRingSize> ring{};
    for (int32_t i = 0; i < lzssStartPosition; ++i)
        ring[i] = ' ';
    int32_t write = lzssStartPosition;
    std::vector<uint8_t> output;
    size_t in = 0;
    // Every byte goes to the output and into the ring at once, so a reference can read bytes that
    // it has just produced itself.
    auto put = [&](uint8_t byte) {
        output.push_back(byte);
        ring[write] = byte;
        write = (write + 1) % lzssRingSize;
    };
    while (in < code.size()) {
        // A flag byte governs the next eight items, lowest bit first: a set bit is a literal byte,
        // a clear one a reference of two bytes.
        const uint8_t flags = code[in++];
        for (int32_t bit = 0; bit < 8; ++bit) {
            if (flags & (1 << bit)) {
                // Code may end within a group, as the last one need not have eight items.
                if (in >= code.size() || output.size() >= capacity)
                    return output;
                put(code[in++]);
            } else {
                if (in + 1 >= code.size())
                    return output;
                // The first byte and the upper four bits of the second make a 12-bit position, the
                // lower four bits the length less 3. Bytes 0x34 0x52 mean position 0x534 and
                // length 5; lengths run from 3 to 18.
                const int32_t position = code[in] | ((code[in + 1] & 0xF0) << 4);
                const int32_t length = (code[in + 1] & 0x0F) + 3;
                in += 2;
                // Copies byte by byte, since a reference may overlap the place being written: one
                // that starts a single byte back repeats that byte.
                for (int32_t k = 0; k < length; ++k) {
                    // The capacity can run out in the middle of a reference, and the part that
                    // fits is kept.
                    if (output.size() >= capacity)
                        return output;
                    put(ring[(position + k) % lzssRingSize]);
                }
            }
        }
    }
    return output;
}

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// A small alphabet gives many repeats and so code that shrinks; the full 256 values give hardly
// any.
std::vector<uint8_t> randomBytes(size_t count, uint32_t seed, int32_t alphabet = 256) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int32_t> byte(0, alphabet - 1);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& value : bytes)
        value = static_cast<uint8_t>(byte(generator));
    return bytes;
}

// Rows of a picture with flat areas and gradients, as the cache form holds.
std::vector<uint8_t> pictureLikeBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    // Rows of 320 in steps of 20 equal bytes, with a shade that changes from row to row. Byte 340
    // is column 20 of row 1: 20 / 20 + 1 * 16 = 17.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((i % 320) / 20 + ((i / 320) % 7) * 16);
    return bytes;
}

struct RoundTripCase {
    const char* name;
    std::vector<uint8_t> input;
};

// Cases print as their names in test listings.
void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

class LzssRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// The code is decoded twice. A mistake that the encoder and the library's decoder share would
// cancel out between them, but not in decodeWithRing. An input that does not shrink fails here, so
// new rows must be compressible.
TEST_P(LzssRoundTrip, DecodesToTheInputAndShrinksIt) {
    const std::vector<uint8_t>& input = GetParam().input;
    const std::vector<uint8_t> code = encode(input);
    ASSERT_FALSE(code.empty());
    EXPECT_LT(code.size(), input.size());
    EXPECT_EQ(decode(code, input.size()), input);
    EXPECT_EQ(decodeWithRing(code, input.size()), input);
}

// The leading spaces can be coded as references into the ring's initial spaces, before any output
// exists. The 70000 zeros are more than a 16-bit count can hold.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LzssRoundTrip,
    testing::Values(RoundTripCase{"text",
                                  bytesOf("the quick brown fox jumps over the lazy dog; the quick brown fox "
                                          "jumps over the lazy dog again and again and again")},
                    RoundTripCase{"leadingSpaces",
                                  bytesOf(std::string(40, ' ') + "after the spaces" + std::string(30, ' '))},
                    RoundTripCase{"runOfOneByte", std::vector<uint8_t>(5000, 0x41)},
                    RoundTripCase{"zeros", std::vector<uint8_t>(70000, 0)},
                    RoundTripCase{"picture", pictureLikeBytes(200000)},
                    RoundTripCase{"smallAlphabet", randomBytes(30000, 7, 4)}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// The first byte has to be a literal, as the ring holds no 0x41 yet. The other 99 can then refer
// to the byte before them.
TEST(Lzss, RunOfEqualBytesIsOneLiteralAndReferencesOfAtMost18) {
    const std::vector<uint8_t> input(100, 0x41);
    const std::vector<uint8_t> code = encode(input);
    ASSERT_FALSE(code.empty());
    // Walk the groups: the first item is the literal, every later one a reference.
    size_t in = 0;
    int32_t literals = 0;
    int32_t referenced = 0;
    while (in < code.size()) {
        const uint8_t flags = code[in++];
        // Also stops at the end of the code, where the unused flag bits of the last group stand
        // for nothing.
        for (int32_t bit = 0; bit < 8 && in < code.size(); ++bit) {
            if (flags & (1 << bit)) {
                EXPECT_EQ(code[in], 0x41);
                // The sum is 0 only ahead of the first item, so any later literal fails.
                EXPECT_EQ(literals + referenced, 0) << "literal after a reference";
                ++literals;
                ++in;
            } else {
                const int32_t length = (code[in + 1] & 0x0F) + 3;
                EXPECT_LE(length, 18);
                referenced += length;
                in += 2;
            }
        }
    }
    EXPECT_EQ(literals, 1);
    EXPECT_EQ(referenced, 99);
}

TEST(Lzss, IncompressibleInputAnswersLengthPlusOneWithinItsBuffer) {
    const std::vector<uint8_t> input = randomBytes(4000, 11);
    // Exactly the input's length of room, and guard bytes behind it.
    std::vector<uint8_t> code(input.size() + 64, 0xEE);
    const auto length = static_cast<int32_t>(input.size());
    // The answer length + 1 is larger than the room given, so it cannot be mistaken for the length
    // of a code that fits.
    EXPECT_EQ(lzssEncode(input.data(), code.data(), length, length), length + 1);
    for (size_t i = input.size(); i < code.size(); ++i)
        ASSERT_EQ(code[i], 0xEE) << "written past the buffer at " << i;
}

TEST(Lzss, EncoderStopsAtASmallerOutputBuffer) {
    const std::vector<uint8_t> input = pictureLikeBytes(50000);
    std::vector<uint8_t> code(100 + 64, 0xEE);
    // The answer that the code did not fit is the input's length plus one, 50001, and does not
    // depend on the capacity of 100.
    EXPECT_EQ(lzssEncode(input.data(), code.data(), 50000, 100), 50001);
    for (size_t i = 100; i < code.size(); ++i)
        ASSERT_EQ(code[i], 0xEE);
}

// One array can serve as input and output here because no byte is to be read or written.
TEST(Lzss, EmptyInputCodesToNothing) {
    uint8_t code[4] = {};
    EXPECT_EQ(lzssEncode(code, code, 0, 4), 0);
    EXPECT_EQ(lzssDecode(code, code, 0, 4), 0);
}

// In the flags 0x02 bit 0 is clear, a reference, and bit 1 is set, a literal. The bytes 0x00 0x0F
// give position 0 and length 15 + 3 = 18. The other flag bits have no code left and add nothing.
TEST(Lzss, ReferenceBeforeAnyOutputReadsTheSpacesOfTheRing) {
    // One group: a reference to ring position 0 of 18 bytes, then the literal 'x'.
    const std::vector<uint8_t> code = {0x02, 0x00, 0x0F, 'x'};
    std::vector<uint8_t> expected(18, ' ');
    expected.push_back('x');
    EXPECT_EQ(decode(code, 100), expected);
}

TEST(Lzss, DecoderNeverWritesPastItsCapacity) {
    const std::vector<uint8_t> input(3000, 0x41);
    const std::vector<uint8_t> code = encode(input);
    std::vector<uint8_t> output(1000 + 64, 0xEE);
    // The code stands for 3000 bytes, but the answer is the 1000 that were written, and the guard
    // bytes behind them must stay untouched.
    EXPECT_EQ(lzssDecode(code.data(), output.data(), static_cast<int32_t>(code.size()), 1000), 1000);
    for (size_t i = 1000; i < output.size(); ++i)
        ASSERT_EQ(output[i], 0xEE);
}

TEST(Lzss, TruncatedCodeDecodesToAPrefix) {
    const std::vector<uint8_t> input = pictureLikeBytes(20000);
    std::vector<uint8_t> code = encode(input);
    ASSERT_FALSE(code.empty());
    // A cut of 1 leaves a flag byte without items, so the output is empty, which still counts as a
    // prefix. The last cut takes one byte, which spoils just the final item.
    for (size_t cut : {size_t{1}, size_t{2}, code.size() / 2, code.size() - 1}) {
        const std::vector<uint8_t> part(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(cut));
        const std::vector<uint8_t> output = decode(part, input.size());
        ASSERT_LT(output.size(), input.size());
        EXPECT_TRUE(std::equal(output.begin(), output.end(), input.begin())) << "cut at " << cut;
    }
}

// The code is 1 to 900 random bytes, so it may also end within a group or a reference, and both
// decoders must stop at the same place. The seed is printed so that a failing case can be run
// again alone.
TEST(Lzss, DecoderMatchesTheRingDecoderOnArbitraryCode) {
    // Random code refers into untouched parts of the ring and overlaps itself.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        const std::vector<uint8_t> code = randomBytes(1 + seed * 7 % 900, seed);
        const std::vector<uint8_t> expected = decodeWithRing(code, 6000);
        ASSERT_EQ(decode(code, 6000), expected) << "seed " << seed;
    }
}

} // namespace
