// Edges of the FLIC player: chunks of a type it does not know, a chunk that
// claims more than the frame holds, the line count of a word delta, the skips
// between colour-map packets, closing a flic, and a credits frame that lies
// before its record.
#include "resources/flic_player.h"

#include "platform/little_endian.h"
#include "resources/credits_frame.h"
#include "resources/record_types.h"
#include "resources/tests/flic_writer.h"
#include "resources/tests/image_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t width = 6;
constexpr int32_t height = 2;
constexpr uint8_t untouched = 0xEE;

// A chunk as the file holds it: its size (the 6-byte header included, or the
// size given), its type, its data.
Bytes chunk(uint16_t type, const Bytes& data, uint32_t claimedSize = 0) {
    Bytes bytes(6);
    storeU32(bytes.data(), claimedSize ? claimedSize : uint32_t(6 + data.size()));
    storeU16(bytes.data() + 4, type);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Decodes the chunks, one after the other as a frame of chunkCount chunks, into a
// 6 x 2 screen of a 6 x 2 flic; the screen's pixels come back.
Bytes decodeFrame(const std::vector<Bytes>& chunks, flicScreen* screen = nullptr, Bytes* pixels = nullptr) {
    Bytes data;
    for (const Bytes& c : chunks)
        data.insert(data.end(), c.begin(), c.end());
    flicFile flic;
    flic.header.width = width;
    flic.header.height = height;
    Bytes own(size_t(width) * height, untouched);
    Bytes& target = pixels ? *pixels : own;
    flicScreen ownScreen;
    flicScreen& into = screen ? *screen : ownScreen;
    if (!screen)
        flicScreenInit(&into, target.data(), width, height);
    flicFrameHeader frame{uint32_t(flicFrameHeaderSize + data.size()), flicFrameMagic,
                          static_cast<uint16_t>(chunks.size())};
    EXPECT_EQ(flicDecodeFrame(&flic, &frame, data.data(), &into), 0);
    return target;
}

struct FrameCase {
    const char* name;
    std::vector<Bytes> chunks;
    Bytes screen; // both rows after the frame
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr uint8_t E = untouched;

class FlicFrameEnds : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FlicFrameEnds, DrawsWhatTheFrameHolds) {
    EXPECT_EQ(decodeFrame(GetParam().chunks), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FlicFrameEnds,
    ::testing::Values(
        // A chunk of type 18 (a postage stamp) is passed over by its size; the
        // line delta after it still draws.
        FrameCase{"UnknownTypeSkippedByItsSize",
                  {chunk(18, Bytes(12, 0x11)), chunk(flicChunkLineDelta, {1, 0, 1, 0, 1, 2, 1, 0x22})},
                  {E, E, E, E, E, E, E, E, 0x22, E, E, E}},
        // A literal chunk that says 18 bytes where the frame holds 12 ends the frame.
        FrameCase{"ChunkPastTheFrameEndsIt",
                  {chunk(flicChunkLiteral, Bytes(6, 0x33), 18)},
                  Bytes(size_t(width) * height, E)},
        // One line of one word packet; the bytes after it would be a second line.
        FrameCase{"WordDeltaReadsItsLineCountOnly",
                  {chunk(flicChunkWordDelta, {1, 0, 1, 0, 0, 1, 0x44, 0x55, 1, 0, 0, 1, 0x66, 0x77})},
                  {0x44, 0x55, E, E, E, E, E, E, E, E, E, E}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

struct ColourCall {
    int32_t first;
    int32_t count;
    Bytes colours;
    bool operator==(const ColourCall&) const = default;
};

void PrintTo(const ColourCall& c, std::ostream* os) {
    *os << "{" << c.first << ", " << c.count << "}";
}

TEST(FlicColourMap, EachPacketStartsPastTheSkipAfterTheLastOne) {
    std::vector<ColourCall> calls;
    Bytes pixels(size_t(width) * height, untouched);
    flicScreen screen;
    flicScreenInit(&screen, pixels.data(), width, height);
    screen.colorContext = &calls;
    screen.colorSetter = [](void* context, int32_t first, int32_t count, const uint8_t* colours, int32_t) {
        static_cast<std::vector<ColourCall>*>(context)->push_back(
            {first, count, Bytes(colours, colours + 3 * count)});
    };
    // Two packets: skip 2, one colour (entry 2); skip 3, two colours (entries 6 and 7).
    decodeFrame({chunk(flicChunkColor256, {2, 0, 2, 1, 10, 11, 12, 3, 2, 20, 21, 22, 30, 31, 32})}, &screen,
                &pixels);
    EXPECT_EQ(calls, (std::vector<ColourCall>{{2, 1, {10, 11, 12}}, {6, 2, {20, 21, 22, 30, 31, 32}}}));
    EXPECT_EQ(pixels, Bytes(size_t(width) * height, untouched));
}

// A whole frame stored as the record before the credits record: the credits
// frame source reads only frames inside its own record.
// Closing a flic closes its file and clears the object: header, name and position.
TEST(FlicFileEnds, CloseClearsTheObject) {
    const std::string path = image_test::scratchFolder() + "closed.flc";
    image_test::writeFileBytes(
        path, image_test::flicFileBytes(flicMagicFlc, width, height, 1, {{{flicChunkBlack, {}}}}));
    flicFile flic;
    ASSERT_EQ(flicOpenFile(&flic, path.c_str()), 0);
    flic.x = 3;
    flic.y = 4;
    ASSERT_EQ(flic.header.magic, flicMagicFlc);
    const int32_t handle = flic.handle;
    ASSERT_GE(handle, 0);
    flicClose(&flic);
    EXPECT_EQ(flic.handle, -1);
    EXPECT_EQ(flic.header.magic, 0);
    EXPECT_EQ(flic.header.frameCount, 0);
    EXPECT_EQ(flic.header.width, 0);
    EXPECT_TRUE(flic.name.empty());
    EXPECT_EQ(flic.x, 0);
    EXPECT_EQ(flic.y, 0);
    EXPECT_EQ(flicReadFrame(&flic, nullptr), flicUnspecifiedError);
}

class CreditsEnds : public ::testing::Test {
  protected:
    void TearDown() override { gameArchive.reset(); }
};

TEST_F(CreditsEnds, FrameBeforeTheCreditsRecordIsBad) {
    const std::string base = image_test::scratchFolder() + "morvane";
    const Bytes stray = image_test::flicFrameBytes({{flicChunkLiteral, Bytes(size_t(width) * height, 0x77)}});
    const Bytes file = image_test::flicFileBytes(flicMagicFlc, width, height, 1,
                                                 {{{flicChunkLiteral, Bytes(size_t(width) * height, 0x11)}}});
    {
        ResourceFile archive(base, ArchiveAccess::writable);
        const int32_t handle = archive.addType("CRDT");
        ASSERT_EQ(
            archive.writeRecord(999, stray.data(), uint32_t(stray.size()), handle, WriteMode::addOnly, 0), 0);
        ASSERT_EQ(archive.writeRecord(creditsRecordId, file.data(), uint32_t(file.size()), handle,
                                      WriteMode::addOnly, 0),
                  0);
    }
    gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
    flicFile flic;
    ASSERT_EQ(flicParseHeader(file.data(), &flic.header), 0);
    Bytes pixels(size_t(width) * height, untouched);
    flicScreen screen;
    flicScreenInit(&screen, pixels.data(), width, height);

    creditsFrameOffset = gameArchive->dataOffsetByTag(999, "CRDT");
    EXPECT_EQ(readCreditsFrame(&flic, &screen), flicBadFrame);
    EXPECT_EQ(pixels, Bytes(size_t(width) * height, untouched));
    // The record's own first frame is read.
    creditsFrameOffset = creditsOffsetOf(flic.header.firstFrameOffset);
    EXPECT_EQ(readCreditsFrame(&flic, &screen), 0);
    EXPECT_EQ(pixels, Bytes(size_t(width) * height, 0x11));
}

} // namespace
