// The grafport wrappers: clips, moves, sizes, bindings, copies between ports,
// the transfer modes they leave, and the screen port's size.
#include "toolkit/port_wrappers.h"

#include "frontend/services/front_services.h"
#include "graphics/pen.h"
#include "graphics/tests/canvas_fixture.h"
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include <ostream>

// The definition is in rect_test.cpp, so both files must be linked into one test program. It
// stands outside the unnamed namespace because a declaration inside would name a different
// function, and gtest could not use it to print a Rect's edges when a comparison fails.
void PrintTo(const Rect& r, std::ostream* out);

namespace {

using kernel_test::Canvas;

class PortWrappers : public StartedKernel {
  protected:
    void SetUp() override {
        StartedKernel::SetUp();
        // Read only after the base SetUp has run, since the toolkit's screen port is whichever
        // port is current at that moment.
        toolkitScreenPort = theGrafPort;
    }
    void TearDown() override { toolkitScreenPort = nullptr; }
};

TEST_F(PortWrappers, EmptyRectClipsToTheWholePort) {
    Canvas canvas(40, 30, 24);
    canvas.makeCurrent();
    setPortClip(&canvas.port, {2, 3, 9, 9});
    Rect bounds;
    EXPECT_EQ(portBounds(&canvas.port, bounds), Rect(2, 3, 9, 9));
    setPortClip(&canvas.port, emptyRect);
    // A Rect includes its last column and row, so the 40 by 30 port ends at 39 and 29.
    EXPECT_EQ(portBounds(&canvas.port, bounds), Rect(0, 0, 39, 29));
}

TEST_F(PortWrappers, MovePartlyOffTheGrafmapClipsAwayWhatLiesOff) {
    Canvas canvas(200, 100, 24);
    canvas.makeCurrent();
    canvas.port.portRect = {0, 0, 100, 50};
    movePort(&canvas.port, -10, 5);
    EXPECT_EQ(canvas.port.position.x, -10);
    EXPECT_EQ(canvas.port.position.y, 5);
    // With the port at x -10, its columns 0 to 9 lie left of the grafmap, so the clip starts at
    // 10. The right and bottom edges, 100 and 50, still fall inside the 200 by 100 grafmap and
    // stay as they are.
    const rect expected{10, 0, 100, 50};
    EXPECT_TRUE(EqualRect(&canvas.port.clipRect, &expected));
    sizePort(&canvas.port, 300, 20);
    const rect sized{10, 0, 200, 20}; // cut to the grafmap's width
    EXPECT_TRUE(EqualRect(&canvas.port.clipRect, &sized));
}

TEST_F(PortWrappers, WorkOnAnotherPortResetsBothTransferModes) {
    Canvas current(10, 10, 24), other(10, 10, 24);
    // Written straight into the field while this port is not current, so the zero found later can
    // only come from movePort. RasterOp below acts on the current port and therefore has to follow
    // makeCurrent.
    other.port.rasterOp = 5;
    current.makeCurrent();
    RasterOp(3);
    movePort(&other.port, 1, 1);
    EXPECT_EQ(theGrafPort, &current.port) << "the previous port is current again";
    EXPECT_EQ(current.port.rasterOp, 0);
    EXPECT_EQ(other.port.rasterOp, 0);
    RasterOp(3);
    // No switch of ports happens here, so mode 3 survives.
    movePort(&current.port, 0, 0);
    EXPECT_EQ(current.port.rasterOp, 3) << "on the current port the mode stays";
}

TEST_F(PortWrappers, BoundPortDrawsIntoAllOfAnOffscreenGrafmap) {
    grafmap map{};
    initOffscreenGrafmap(&map, 30, 20, 1);
    EXPECT_EQ(map.bitsPerPixel, 24);
    grafport port;
    preparePort(&port);
    EXPECT_EQ(theGrafPort, &port);
    EXPECT_EQ(port.blitForeColor, 0x010101u);
    EXPECT_EQ(port.textAlignVertical, 3);
    bindPortToGrafmap(&port, &map);
    // The kernel's rect leaves out its right and bottom edges, so 30 by 20 is written with 30 and
    // 20 here, and with 29 and 19 in the toolkit Rect below.
    const rect whole{0, 0, 30, 20};
    EXPECT_EQ(port.map, &map);
    EXPECT_TRUE(EqualRect(&port.portRect, &whole));
    EXPECT_TRUE(EqualRect(&port.clipRect, &whole));
    EXPECT_EQ(port.position.x, 0);
    Rect screenRect;
    EXPECT_EQ(portScreenRect(&port, screenRect), Rect(0, 0, 29, 19));
    releasePort(&map);
    EXPECT_EQ(map.rows, nullptr);
    // The port is a local and still current since preparePort, so it is deselected before it goes
    // out of scope.
    selectPort(nullptr);
}

TEST_F(PortWrappers, CopyWithAModeLeavesTheDestinationInModeZero) {
    Canvas source(4, 4, 24), destination(4, 4, 24), bystander(2, 2, 24);
    source.clear(0x0F0F0F);
    destination.clear(0xF0F0FF);
    // Neither end of the copy is current, so the last check shows that copyPortRect puts a third
    // port back.
    bystander.makeCurrent();
    // Both Rects are inclusive and cover 2 by 2 pixels. Mode 2 combines by xor: 0x0F0F0F with
    // 0xF0F0FF gives 0xFFFFF0, while pixel (1, 1), just outside the target, keeps its colour.
    copyPortRect(&source.port, &destination.port, {0, 0, 1, 1}, {2, 2, 3, 3}, 2);
    EXPECT_EQ(destination.at(2, 2), 0xFFFFF0u) << "xor";
    EXPECT_EQ(destination.at(3, 3), 0xFFFFF0u);
    EXPECT_EQ(destination.at(1, 1), 0xF0F0FFu);
    EXPECT_EQ(destination.port.rasterOp, 0);
    EXPECT_EQ(theGrafPort, &bystander.port);
}

TEST_F(PortWrappers, ScreenPortSizeComesFromTheClientArea) {
    setClientAreaSize(640, 480);
    EXPECT_EQ(portWidth(toolkitScreenPort), BXIGetClientWidth());
    EXPECT_EQ(portHeight(toolkitScreenPort), BXIGetClientHeight());
    Canvas canvas(12, 7, 24);
    EXPECT_EQ(portWidth(&canvas.port), 12);
    EXPECT_EQ(portHeight(&canvas.port), 7);
    // Puts 800 by 600 back, so that later tests in the same process do not run with 640 by 480.
    setClientAreaSize(800, 600);
}

} // namespace
