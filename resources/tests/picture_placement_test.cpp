// Where the PCX and BMP readers put a picture: its top-left at the top-left
// of the destination rectangle, or of the port's clip rectangle without one.
#include "resources/bmp_reader.h"
#include "resources/pcx_codec.h"

#include "graphics/tests/canvas_fixture.h"
#include "resources/tests/image_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using kernel_test::Canvas;

namespace {

// Reads a picture of 2 x 2 pixels 1, 2 / 3, 4 from a file in folder.
using PictureReader = int32_t (*)(const std::string& folder, const rect* destination);

// The four pixel values lie below 0xC0, so they stand in the data as they are, without run
// lengths.
int32_t readSmallPcx(const std::string& folder, const rect* destination) {
    image_test::writeFileBytes(folder + "small.pcx", image_test::pcxFileBytes(2, 2, 2, {1, 2, 3, 4}));
    return readPcx((folder + "small.pcx").c_str(), destination);
}

int32_t readSmallBmp(const std::string& folder, const rect* destination) {
    // Stored bottom-up, rows padded to 4 bytes.
    image_test::writeFileBytes(folder + "small.bmp",
                               image_test::bmpFileBytes(2, 2, 8, {3, 4, 0, 0, 1, 2, 0, 0}));
    return readBmp((folder + "small.bmp").c_str(), destination);
}

// left and top are the corner expected in either case; withDestination decides whether it reaches
// the reader as its argument or through the port's clip rectangle.
struct PlacementCase {
    const char* what;
    PictureReader read;
    bool withDestination;
    int32_t left;
    int32_t top;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.what;
}

class PicturePlacement : public StartedKernel, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PicturePlacement, PutsThePicturesCornerThere) {
    const PlacementCase& c = GetParam();
    Canvas canvas(10, 10, 8);
    // The rectangle reaches to the canvas's far corner, so a 2 x 2 picture fits whole as long as
    // left and top are at most 8.
    const rect destination{int16_t(c.left), int16_t(c.top), 10, 10};
    if (!c.withDestination)
        canvas.port.clipRect = destination;
    ASSERT_EQ(c.read(image_test::scratchFolder(), c.withDestination ? &destination : nullptr), 1);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            const bool inside = x >= c.left && x < c.left + 2 && y >= c.top && y < c.top + 2;
            // With the corner at (5, 7), pixel (6, 8) is 1 + 1 + 2 = 4, the picture's last.
            // Everywhere else the canvas must still hold the 0 it started with.
            ASSERT_EQ(canvas.at(x, y), inside ? 1u + (x - c.left) + 2 * (y - c.top) : 0u) << x << "," << y;
        }
}

// left and top differ in each case, so a reader that swapped them would fail.
INSTANTIATE_TEST_SUITE_P(Corners, PicturePlacement,
                         ::testing::Values(PlacementCase{"PcxAtDestination", readSmallPcx, true, 5, 7},
                                           PlacementCase{"PcxAtClipRectangle", readSmallPcx, false, 3, 2},
                                           PlacementCase{"BmpAtDestination", readSmallBmp, true, 5, 7},
                                           PlacementCase{"BmpAtClipRectangle", readSmallBmp, false, 3, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
