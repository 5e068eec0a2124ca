// map-render: a host session replayed into the map and the view written.
#include "map/tests/map_fixture.h"

#include <fstream>

namespace {

// Runs the built map-render tool on a small archive and a text session, then checks the image it
// writes or the error it reports. The first test follows terrain and an item from session lines to
// view pixels, the second a line that cannot be read. Both join the error output to the normal
// output, so a failed run shows its message.
TEST(MapRender, SessionThroughTheParserGivesTheVisibleView) {
    map_test::MapArchive archive;
    archive.put("MV64", 0x3031, map_test::solidCell(0x204080, 0x3031));
    archive.put("MV64", 0x3032, map_test::solidCell(0xc08040, 0x3032));
    // White only for x and y from 21 to 39; the key colour around it lets the stone show through.
    archive.put("MV64", 0x4142, map_test::cellPicture([](int32_t x, int32_t y) {
                    return x > 20 && x < 40 && y > 20 && y < 40 ? 0xffffffu : map_test::key;
                }));
    archive.open();
    const std::string session = archive.base() + "-session.txt";
    // A cell is written as the character 33 above its index: '!' is cell 0 and 'I', 73, is cell
    // 40.
    std::ofstream(session) << "# a new area, grass everywhere, one stone on the player's cell\n"
                              "N\n"
                              "T01!\\xf1\\x00\n" // terrain 0x3031 on cells 0..80 (a run of 81 from cell 0)
                              "U  !\\xf1\\x00\n" // no second terrain anywhere
                              "T02I\\x00\n"      // cell 40 of the other terrain
                              "IIAB\\x00\n"      // an item on cell 40
                              "r\n";
    const std::string out = archive.base() + "-view.ppm";
    const auto run = archive_test::runBuiltTool("map-render", "--archive " + archive.base() + " " + session +
                                                                  " " + out + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<uint8_t> ppm = archive_test::fileBytes(out);
    const std::string header = "P6\n530 530\n255\n";
    ASSERT_EQ(std::string(ppm.begin(), ppm.begin() + static_cast<long>(header.size())), header);
    ASSERT_EQ(ppm.size(), header.size() + 530u * 530u * 3u);
    auto pixel = [&](int32_t x, int32_t y) {
        // Rows run from the top with three bytes a pixel, red first.
        const uint8_t* p = &ppm[header.size() + static_cast<size_t>((y * 530 + x) * 3)];
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    };
    // Buffer point (x, y) is view point (x - 23, y - 23).
    EXPECT_EQ(pixel(0, 0), 0x204080u);
    EXPECT_EQ(pixel(256 - 23 + 5, 256 - 23 + 5), 0xc08040u);
    // Point 30 of the cell lies inside the item's white square, while point 5 above falls on its
    // key colour.
    EXPECT_EQ(pixel(256 - 23 + 30, 256 - 23 + 30), 0xffffffu);
    EXPECT_EQ(pixel(529, 529), 0x204080u);
}

TEST(MapRender, ABadSessionLineIsNamed) {
    map_test::MapArchive archive;
    archive.open();
    const std::string session = archive.base() + "-bad.txt";
    // The first line is good, so the message must count lines from 1 to name the second.
    std::ofstream(session) << "N\n\\q\n";
    const auto run = archive_test::runBuiltTool("map-render", "--archive " + archive.base() + " " + session +
                                                                  " out.ppm 2>&1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
}

} // namespace
