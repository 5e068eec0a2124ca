// The trailing palette of a PCX file long enough to hold one: taken only when
// the byte 769 from the end is the marker 12, by the file and memory readers
// alike; and the palette and resolution fields a capture writes.
#include "resources/pcx_codec.h"

#include "graphics/tests/canvas_fixture.h"
#include "platform/little_endian.h"
#include "resources/tests/image_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TrailingCase {
    const char* name;
    uint8_t marker;
    bool taken;
};

class PcxTrailingPalette : public ::testing::TestWithParam<TrailingCase> {};

TEST_P(PcxTrailingPalette, IsTakenOnlyAfterItsMarker) {
    const TrailingCase& c = GetParam();
    // One row of 1000 literal bytes 0x01: the file is longer than a header and a palette.
    std::vector<uint8_t> file = image_test::pcxFileBytes(1000, 1, 1000, std::vector<uint8_t>(1000, 0x01));
    file[file.size() - 769] = c.marker;
    const std::string path = image_test::scratchFolder() + "trailing.pcx";
    image_test::writeFileBytes(path, file);

    for (const bool fromMemory : {false, true}) {
        pcxHeader header;
        pcxPalette palette;
        for (uint16_t& component : palette.components)
            component = 0x1234;
        testing::internal::CaptureStderr();
        const int32_t result =
            fromMemory ? readPcxHeaderFromMemory(file.data(), int32_t(file.size()), &header, &palette)
                       : readPcxHeader(path.c_str(), &header, &palette);
        const std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_EQ(result, 1) << fromMemory;
        if (fromMemory) {
            EXPECT_EQ(printed, c.taken ? "" : "morvane: no palette\n");
        }
        for (int32_t component = 48; component < 768; ++component) {
            ASSERT_EQ(palette.components[component], c.taken ? 0x0100 : 0x1234)
                << "component " << component << (fromMemory ? " from memory" : " from the file");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Markers, PcxTrailingPalette,
                         ::testing::Values(TrailingCase{"Marker12", 12, true},
                                           TrailingCase{"Byte11", 11, false},
                                           TrailingCase{"Byte13", 13, false}),
                         [](const ::testing::TestParamInfo<TrailingCase>& info) { return info.param.name; });

class PcxCaptureFields : public StartedKernel {};

// The two fields after the grafmap's height go into the header's resolutions.
// Every colour of the palette given, the first included, goes into the
// header's sixteen and the trailing 256 as its high byte.
TEST_F(PcxCaptureFields, PaletteGoesIntoTheHeaderAndTheTrailingPalette) {
    kernel_test::Canvas canvas(6, 2, 8);
    pcxPalette palette;
    for (int32_t component = 0; component < 768; ++component)
        palette.components[component] = static_cast<uint16_t>((component * 7 + 1) % 256 << 8 | 0x55);
    const std::string path = image_test::scratchFolder() + "palette.pcx";
    ASSERT_EQ(writePcx(path.c_str(), nullptr, &palette), 1);
    const std::vector<uint8_t> bytes = image_test::fileBytes(path);
    ASSERT_GE(bytes.size(), 128u + 769u);
    for (int32_t component = 0; component < 48; ++component)
        ASSERT_EQ(bytes[16 + component], (component * 7 + 1) % 256) << component;
    const size_t trailing = bytes.size() - 769;
    ASSERT_EQ(bytes[trailing], 12);
    for (int32_t component = 0; component < 768; ++component)
        ASSERT_EQ(bytes[trailing + 1 + component], (component * 7 + 1) % 256) << component;
}

TEST_F(PcxCaptureFields, ResolutionsAreTheGrafmapsTwoUnitFields) {
    kernel_test::Canvas canvas(6, 2, 8);
    canvas.map.unitX = 72;
    canvas.map.unitY = 96;
    const std::string path = image_test::scratchFolder() + "units.pcx";
    ASSERT_EQ(writePcx(path.c_str(), nullptr, nullptr), 1);
    const std::vector<uint8_t> bytes = image_test::fileBytes(path);
    ASSERT_GE(bytes.size(), 128u);
    EXPECT_EQ(loadU16(&bytes[12]), 72);
    EXPECT_EQ(loadU16(&bytes[14]), 96);
}

} // namespace
