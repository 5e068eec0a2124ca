// The off-screen composite with pictures from PCX files written by the PCX
// writer (and files it cannot read), and the picture panels from resarc
// archive records.
#include "toolkit/picture_composites.h"

#include "graphics/tests/canvas_fixture.h"
#include "resources/pcx_codec.h"
#include "resources/tests/archive_test_support.h"
#include "toolkit/drawing.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/tests/controls_fixture.h"
#include "toolkit/tests/picture_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using toolkit_test::ColourPatch;
using toolkit_test::CountCallback;
using toolkit_test::PictureArchive;

// Screen position at which the composites are opened. Pixel checks add it to a position inside the
// composite.
constexpr int32_t wx = 200, wy = 100;

// Red is twice the column, so columns 0 to 119 give 0 to 238 and stay within one byte. The
// constant blue keeps column 0 apart from erased black. Column 10, for example, is 0x140040.
uint32_t columnColour(int32_t x) {
    return static_cast<uint32_t>(x * 2) << 16 | 0x40;
}

class OffscreenTest : public toolkit_test::ControlTest {
  protected:
    // A 120 by 40 PCX whose column x has columnColour (x).
    std::string widePcx() {
        const std::string file = archive_test::freshBase("wide") + ".pcx";
        // Saved before the canvas exists and selected again after its scope ends, so the canvas's
        // port is not left current once it is destroyed.
        grafport* previous = currentPort();
        {
            kernel_test::Canvas canvas(120, 40, 24);
            for (int32_t y = 0; y < 40; ++y)
                for (int32_t x = 0; x < 120; ++x)
                    canvas.set(x, y, columnColour(x));
            EXPECT_EQ(writePcx(file.c_str(), nullptr, nullptr), 1);
        }
        selectPort(previous);
        return file;
    }
};

TEST_F(OffscreenTest, ALargerPictureShowsItsMiddle) {
    auto* composite = new OffscreenComposite(100, 40, widePcx().c_str());
    // The off-screen map keeps the picture's full width, not the composite's 100.
    EXPECT_EQ(composite->offscreenMap().width, 120);
    openWith(composite, wx, wy);
    // The 20 spare columns are split evenly, 10 on each side, so composite column 0 shows picture
    // column 10 and column 99 shows 109.
    for (int32_t x : {0, 1, 50, 99})
        EXPECT_EQ(screen.pixel(wx + x, wy + 20), columnColour(x + 10)) << x;
}

TEST_F(OffscreenTest, FlushCopiesTheWholeAreaWhateverTheRectAndChildrenDrawOnTop) {
    auto* composite = new OffscreenComposite(60, 30);
    auto* child = new ColourPatch(10, 10, 0x00ff00);
    composite->add(child);
    openWith(composite, wx, wy);
    EXPECT_EQ(screen.pixel(wx + 30, wy + 20), 0x000000u); // erased black
    EXPECT_EQ(screen.pixel(wx + 5, wy + 5), 0x00ff00u);

    grafport* previous = currentPort();
    // Draws into the composite's own off-screen port. The screen keeps its old pixels until
    // flushRect copies them over.
    composite->selectPort();
    // Fills with the colour passed in. Rect edges are inclusive, so 0 to 59 by 0 to 29 covers all
    // 60 by 30 pixels.
    eraseRectWhite(Rect(0, 0, 59, 29), 0x123456);
    selectPort(previous);
    // The rect names only the top left corner, yet the opposite corner changes below.
    composite->flushRect(Rect(0, 0, 1, 1), 0);
    EXPECT_EQ(screen.pixel(wx + 59, wy + 29), 0x123456u);
    EXPECT_EQ(screen.pixel(wx + 5, wy + 5), 0x123456u); // flushed over the child
    // An empty rect still redraws the composite, and the child comes back on top of the flushed
    // pixels.
    composite->draw(emptyRect);
    EXPECT_EQ(screen.pixel(wx + 5, wy + 5), 0x00ff00u);
}

// Decided: a file that is not a PCX picture the kernel draws, or no file at
// all, gives a black picture of the composite's size.
TEST_F(OffscreenTest, AMissingOrDamagedFileGivesABlackPictureOfTheComposite) {
    const std::string garbage = archive_test::freshBase("garbage") + ".pcx";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the composite reads the file.
    std::ofstream(garbage) << std::string(200, '\xff');
    for (const std::string& file : {garbage, std::string("missing.pcx")}) {
        auto* composite = new OffscreenComposite(30, 20, file.c_str());
        EXPECT_EQ(composite->offscreenMap().width, 30) << file;
        EXPECT_EQ(composite->offscreenMap().height, 20) << file;
        openWith(composite, wx, wy);
        EXPECT_EQ(screen.pixel(wx + 29, wy + 19), 0x000000u) << file;
        // Takes the window down before the next file's composite opens at the same place, so its
        // pixels cannot pass for the new one's.
        shells.back()->destroyWindow();
    }
}

class PanelTest : public toolkit_test::ControlTest {
  protected:
    // The record goes in before the archive is opened for reading. It is also kept in the fixture,
    // so expected pixels come from the very bytes that were stored.
    void SetUp() override {
        record = toolkit_test::soundRecord(24, 16, 24, 5);
        archive.put(1, record);
        archive.open();
    }
    // Compares all 24 by 16 pixels with the record. A failed ASSERT returns from this helper only,
    // so the caller carries on.
    void expectPictureAt(int32_t x0, int32_t y0) const {
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 24; ++x)
                ASSERT_EQ(screen.pixel(x0 + x, y0 + y), toolkit_test::recordPixel(record, x, y))
                    << x << ", " << y;
    }

    PictureArchive archive;
    toolkit_test::Bytes record;
};

TEST_F(PanelTest, EachPanelIsSizedToItsPictureAndDrawsIt) {
    // Each maker builds its panel when called, so only one panel is open at a time and all three
    // read the same record.
    const std::function<VXComposite*()> makers[] = {
        [&] { return new PicturePanel(archive.file.get(), archive.handle, 1); },
        [&] { return new LazyPicturePanel(archive.file.get(), archive.handle, 1); },
        [&] { return new PictureButtonPanel(archive.file.get(), archive.handle, 1); },
    };
    for (const auto& make : makers) {
        VXComposite* panel = make();
        // Edges are inclusive: a picture of 24 by 16 ends at column 23 and row 15.
        EXPECT_EQ(panel->bounds(), Rect(0, 0, 23, 15));
        openWith(panel, wx, wy);
        expectPictureAt(wx, wy);
        shells.back()->destroyWindow();
    }
}

TEST_F(PanelTest, AKeyIsAnsweredOneAndFiresNothing) {
    int32_t fired = 0;
    PicturePanel panel(archive.file.get(), archive.handle, 1);
    panel.setCallback(new CountCallback(&fired));
    // The same key as the event below, so the callback stays silent even for a matching hot key.
    panel.setHotKey('a', 0);
    InputEvent key;
    key.set(0, inputKeyDown, 'a', 0, 0, 0, 0, nullptr);
    EXPECT_EQ(panel.handleEvent(key), 1);
    EXPECT_EQ(fired, 0);
}

TEST_F(PanelTest, ASubPictureCopiesPartOfThePanelsPicture) {
    PicturePanel panel(archive.file.get(), archive.handle, 1);
    // The caller owns the returned picture. Inclusive edges make it 13 - 4 + 1 = 10 wide and 9 - 2
    // + 1 = 8 high.
    std::unique_ptr<Picture> part(panel.subPicture(Rect(4, 2, 13, 9)));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->width(), 10);
    EXPECT_EQ(part->height(), 8);
}

} // namespace
