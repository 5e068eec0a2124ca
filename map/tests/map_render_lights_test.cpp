// map-render with the host's light data: the view is shaded by the levels,
// a wall keeps the light from the samples behind it, and --flicker writes
// relit views with new flicker values.
#include "map/tests/map_fixture.h"

#include <fstream>

namespace {

// 0xRRGGBB of view point (x, y) of a 530 by 530 PPM file's bytes.
uint32_t viewPixel(const std::vector<uint8_t>& ppm, int32_t x, int32_t y) {
    const size_t header = std::string("P6\n530 530\n255\n").size();
    const uint8_t* p = &ppm[header + static_cast<size_t>((y * 530 + x) * 3)];
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

// The view point of the middle of sample (x, y).
int32_t viewOf(int32_t sample) {
    return sample * 8 + 4 - 23;
}

TEST(MapRenderLights, TheViewIsLitShadowedAndFlickers) {
    map_test::MapArchive archive;
    archive.put("MV64", 0x3031, map_test::solidCell(0x808080, 0x3031));
    archive.open();
    std::string baseLevels;
    for (int32_t n = 0; n < 81; ++n)
        baseLevels += "\\x60";
    const std::string session = archive.base() + "-lit.txt";
    std::ofstream(session) << "N\n"
                              "T01!\\xf1\\x00\n"
                              "U  !\\xf1\\x00\n"
                              // Base level 0x60 everywhere; a wall at x = 30 from y = 20 to 52 (bytes + 16);
                              // a light at (36, 36) of strength 300 and flicker 200.
                              "9" +
                                  baseLevels +
                                  "\\x01\\x2e\\x24\\x2e\\x44\\x01\\x34\\x34\\x2c\\x01\\xc8\\0\n"
                                  "r\n";
    const std::string out = archive.base() + "-lit.ppm";
    const auto run = archive_test::runBuiltTool(
        "map-render", "--archive " + archive.base() + " --flicker 3 " + session + " " + out + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<uint8_t> lit = archive_test::fileBytes(out);
    ASSERT_EQ(lit.size(), std::string("P6\n530 530\n255\n").size() + 530u * 530u * 3u);
    const uint32_t nearLight = viewPixel(lit, viewOf(37), viewOf(36));
    const uint32_t farCorner = viewPixel(lit, viewOf(65), viewOf(65));
    const uint32_t behindWall = viewPixel(lit, viewOf(10), viewOf(36));
    const uint32_t beforeWall = viewPixel(lit, viewOf(62), viewOf(36));
    // Level 0x60 of 0x80 is 0x30; the light adds to it, the wall hides it.
    EXPECT_EQ(behindWall, 0x303030u);
    EXPECT_GT(beforeWall & 0xff, behindWall & 0xff);
    EXPECT_GT(nearLight & 0xff, farCorner & 0xff);
    EXPECT_GT(farCorner & 0xff, 0x30u);
    // The flicker frames: each a whole view; the light's strength changes between them.
    std::vector<uint32_t> near;
    for (int32_t frame = 1; frame <= 3; ++frame) {
        const std::vector<uint8_t> relit =
            archive_test::fileBytes(archive.base() + "-lit-" + std::to_string(frame) + ".ppm");
        ASSERT_EQ(relit.size(), lit.size()) << frame;
        EXPECT_EQ(viewPixel(relit, viewOf(10), viewOf(36)), 0x303030u);
        near.push_back(viewPixel(relit, viewOf(50), viewOf(36)));
    }
    EXPECT_TRUE(near[0] != near[1] || near[1] != near[2]);
}

} // namespace
