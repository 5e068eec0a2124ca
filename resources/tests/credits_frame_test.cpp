// The credits frame source on an archive holding a FLIC as record 1000 of
// "CRDT", and the playback loops that read through it.
#include "resources/credits_frame.h"

#include "resources/record_types.h"
#include "resources/tests/flic_writer.h"
#include "resources/tests/image_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using image_test::Bytes;
using image_test::FlicFrame;

namespace {

constexpr int32_t width = 4;
constexpr int32_t height = 2;
// The size of each frame that filled makes.
constexpr int32_t frameSize = flicFrameHeaderSize + flicChunkHeaderSize + width * height;

// A literal frame whose every pixel is value.
FlicFrame filled(uint8_t value) {
    return {{flicChunkLiteral, Bytes(width * height, value)}};
}

class CreditsArchive : public ::testing::Test {
  protected:
    // Stores file as the credits record behind another record, opens the
    // animation as the credits screen does and stands at its first frame.
    void store(const Bytes& file) {
        const std::string base = folder + "morvane";
        {
            ResourceFile archive(base, ArchiveAccess::writable);
            const int32_t handle = archive.addType("CRDT");
            const Bytes other(300, 0xAB);
            ASSERT_EQ(
                archive.writeRecord(999, other.data(), uint32_t(other.size()), handle, WriteMode::addOnly, 0),
                0);
            ASSERT_EQ(archive.writeRecord(creditsRecordId, file.data(), uint32_t(file.size()), handle,
                                          WriteMode::addOnly, 0),
                      0);
        }
        gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
        ASSERT_EQ(flicParseHeader(file.data(), &flic.header), 0);
        creditsFrameOffset = creditsOffsetOf(flic.header.firstFrameOffset);
        flicScreenInit(&screen, pixels.data(), width, height);
    }
    void TearDown() override { gameArchive.reset(); }

    std::string folder = image_test::scratchFolder();
    flicFile flic;
    Bytes pixels = Bytes(width * height, 0);
    flicScreen screen;
};

TEST_F(CreditsArchive, FramesAreReadOneAfterAnother) {
    store(image_test::flicFileBytes(flicMagicFlc, width, height, 2, {filled(1), filled(2), filled(1)}));
    const int64_t first = creditsFrameOffset;
    EXPECT_EQ(readCreditsFrame(&flic, &screen), 0);
    EXPECT_EQ(pixels, Bytes(width * height, 1));
    EXPECT_EQ(creditsFrameOffset, first + frameSize);
    EXPECT_EQ(readCreditsFrame(&flic, &screen), 0);
    EXPECT_EQ(pixels, Bytes(width * height, 2));
}

TEST_F(CreditsArchive, BadFrameAnswersMinusFourAndKeepsTheOffset) {
    Bytes file = image_test::flicFileBytes(flicMagicFli, width, height, 1, {filled(1)});
    file[flicHeaderSize + 4] = 0xF2; // frame magic 0xF1F2
    store(file);
    const int64_t first = creditsFrameOffset;
    EXPECT_EQ(readCreditsFrame(&flic, &screen), flicBadFrame);
    EXPECT_EQ(creditsFrameOffset, first);
    EXPECT_EQ(pixels, Bytes(width * height, 0));
}

TEST_F(CreditsArchive, FrameThatPassesTheRecordEndIsBad) {
    Bytes file = image_test::flicFileBytes(flicMagicFli, width, height, 1, {filled(1)});
    file[flicHeaderSize] = 0x40; // a size beyond the record
    store(file);
    const int64_t first = creditsFrameOffset;
    EXPECT_EQ(readCreditsFrame(&flic, &screen), flicBadFrame);
    EXPECT_EQ(creditsFrameOffset, first);
}

TEST_F(CreditsArchive, FrameWithoutChunkDataIsSkippedAndPassed) {
    store(image_test::flicFileBytes(flicMagicFli, width, height, 2, {{}, filled(3)}));
    const int64_t first = creditsFrameOffset;
    EXPECT_EQ(readCreditsFrame(&flic, &screen), flicFrameSkipped);
    EXPECT_EQ(creditsFrameOffset, first + flicFrameHeaderSize);
    EXPECT_EQ(readCreditsFrame(&flic, &screen), 0);
    EXPECT_EQ(pixels, Bytes(width * height, 3));
}

TEST_F(CreditsArchive, WithoutTheRecordEveryFrameIsBad) {
    store(image_test::flicFileBytes(flicMagicFli, width, height, 1, {filled(1)}));
    gameArchive = std::make_unique<ResourceFile>(folder + "empty", ArchiveAccess::writable);
    EXPECT_EQ(readCreditsFrame(&flic, &screen), flicBadFrame);
}

TEST_F(CreditsArchive, PlayOnceReadsFrameCountFrames) {
    store(image_test::flicFileBytes(flicMagicFlc, width, height, 2, {filled(1), filled(2), filled(1)}));
    const int64_t ring = creditsOffsetOf(flic.header.secondFrameOffset) + frameSize;
    EXPECT_EQ(flicPlayOnce(&flic, &screen), 0);
    EXPECT_EQ(pixels, Bytes(width * height, 2));
    EXPECT_EQ(creditsFrameOffset, ring);
}

TEST_F(CreditsArchive, PlayOnceStopsAtTheFirstBadFrame) {
    Bytes file = image_test::flicFileBytes(flicMagicFli, width, height, 3, {filled(1), filled(2), filled(3)});
    file[flicHeaderSize + frameSize + 4] = 0; // the second frame's magic
    store(file);
    EXPECT_EQ(flicPlayOnce(&flic, &screen), flicBadFrame);
    EXPECT_EQ(pixels, Bytes(width * height, 1));
}

struct LoopCase {
    const char* name;
    uint16_t magic;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class CreditsLoop : public CreditsArchive, public ::testing::WithParamInterface<LoopCase> {};

// The loop replays the frames after the first one until one of them is bad;
// an FLI, which names no second frame, loops from the frame after the first.
TEST_P(CreditsLoop, ReplaysFromTheSecondFrameUntilABadFrame) {
    // Frame count 3 over frames 1, 2, 3 and a fourth whose magic is spoilt:
    // the rounds read 2, 3, 4, and 4 ends the loop.
    Bytes file = image_test::flicFileBytes(GetParam().magic, width, height, 3,
                                           {filled(1), filled(2), filled(3), filled(4)});
    file[flicHeaderSize + 3 * frameSize + 4] = 0;
    store(file);
    creditsFrameOffset = 0;
    EXPECT_EQ(flicPlayLoop(&flic, &screen), flicBadFrame);
    EXPECT_EQ(pixels, Bytes(width * height, 3));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreditsLoop,
                         ::testing::Values(LoopCase{"Fli", flicMagicFli}, LoopCase{"Flc", flicMagicFlc}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreditsArchive, LoopOfAnAnimationWithoutFramesEndsAfterTheFirst) {
    store(image_test::flicFileBytes(flicMagicFli, width, height, 0, {filled(5)}));
    EXPECT_EQ(flicPlayLoop(&flic, &screen), 0);
    EXPECT_EQ(pixels, Bytes(width * height, 5));
}

} // namespace
