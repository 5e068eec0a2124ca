// toolkit-gallery OUT.ppm: the toolkit's visual check. Starts the kernel on a
// headless 800 by 600 screen, opens windows of labels, buttons, toggles,
// layout boxes, frames, borders, picture buttons and panels, an off-screen
// composite, a dialog shell holding a drag handle and a tooltip, and writes
// the screen. Pictures come from an archive the tool writes into a scratch
// folder; fonts are the toolkit's own ("system72.fon", "6x10.fon") when the
// working folder has them, the kernel's built-in font otherwise.
#include "dialog_gallery.h"
#include "frontend/services/front_services.h"
#include "frontend/services/surface.h"
#include "graphics/grafmap.h"
#include "platform/little_endian.h"
#include "platform/presenter.h"
#include "resources/resource_file.h"
#include "support/headless_screen.h"
#include "toolkit/button_behavior.h"
#include "toolkit/callback.h"
#include "toolkit/drag_handle.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/font_text.h"
#include "toolkit/picture_composites.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/row_column.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/title_frame.h"
#include "toolkit/tooltip_window.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_frame.h"
#include "toolkit/vx_label.h"
#include "tools/common/picture_record.h"
#include "tools/common/tool_lines.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A titled window: the shell kinds' opening with a TitleFrame.
class GalleryWindow : public VXTitleShell {
  public:
    explicit GalleryWindow(const char* title) : VXTitleShell(0, 0, title) {}
    // The layout comes first because the frame is built from the width and height it leaves in
    // boundsRect. The title goes to the frame once openIn() has taken it.
    void openTitled(int32_t x, int32_t y, bool closeButton) {
        layout();
        realize();
        // With closeButton set, the frame gets a callback with an empty body, so using the button
        // changes nothing in the picture; otherwise it gets none.
        auto* frame = new TitleFrame(this, boundsRect.width(), boundsRect.height(),
                                     closeButton ? new IdleFunction([] {}) : nullptr);
        openIn(frame, x, y, frameNormal);
        frame->setTitle(title());
        refresh();
        focusNext();
    }
    // The same steps for any frame type built from the shell, a width and a height. It sets no
    // title and does not call focusNext().
    template <class Frame> void openFramed(int32_t x, int32_t y) {
        layout();
        realize();
        openIn(new Frame(this, boundsRect.width(), boundsRect.height()), x, y, frameNormal);
        refresh();
    }
};

using tools_common::pictureRecord;
using tools_common::rgb;

// A round gem on a bevelled square; pressed, the light comes from below.
uint32_t gem(int32_t x, int32_t y, int32_t size, bool pressed, uint32_t hue) {
    // 1 marks the top and left edges, 2 the bottom and right ones, 0 the inside. Top and left are
    // tested first, so the corners at (size - 1, 0) and (0, size - 1) count as 1.
    const int32_t edge = x == 0 || y == 0 ? 1 : x == size - 1 || y == size - 1 ? 2 : 0;
    // At rest edge 1 is light and edge 2 dark; pressed turns the comparison round and swaps them,
    // which makes the square look sunken.
    if (edge)
        return (edge == 1) != pressed ? 0xf0f0f0 : 0x303030;
    const int32_t cx = size / 2, cy = size / 2, dx = x - cx, dy = y - cy;
    // Compares squared distances, so no root is needed. With size 32 the centre is (16, 16) and
    // the radius 13; what lies farther out is the square's plain grey.
    if (dx * dx + dy * dy > (size / 2 - 3) * (size / 2 - 3))
        return 0xa0a0a0;
    // Brightness changes by 8 for each row from the centre, where it is 160. Eight rows above the
    // centre it is 64 + 160 = 224 at rest and -64 + 160 = 96 pressed. With 224, a hue part of 0x40
    // becomes 64 * 224 / 255 = 56.
    const int32_t shine = (pressed ? dy : -dy) * 8 + 160;
    return rgb(static_cast<int32_t>((hue >> 16) & 0xff) * shine / 255,
               static_cast<int32_t>((hue >> 8) & 0xff) * shine / 255,
               static_cast<int32_t>(hue & 0xff) * shine / 255);
}

// The close button's cross on grey.
uint32_t cross(int32_t x, int32_t y, bool pressed) {
    // Has to equal the width and height that writeArchive() gives the two "BTNS" pictures, or the
    // far edges and the cross would be misplaced.
    const int32_t s = 14;
    if (x == 0 || y == 0)
        return pressed ? 0x404040 : 0xffffff;
    if (x == s - 1 || y == s - 1)
        return pressed ? 0xffffff : 0x404040;
    // Pressed, the cross moves one pixel right and down. The falling diagonal x == y slides along
    // itself and stays the same, while the rising one goes from x + y == 13 to x + y == 15. Both
    // are cut to 3 to 10 in x and y, so the rising stroke runs from (3, 10) to (10, 3) at rest and
    // from (5, 10) to (10, 5) pressed.
    const int32_t o = pressed ? 1 : 0;
    return (x - o == y - o || x + y == s - 1 + 2 * o) && x > 2 && x < s - 3 && y > 2 && y < s - 3 ? 0x000000
                                                                                                  : 0xc0c0c0;
}

// The archive of the gallery's pictures: "BTNS" 1 and 2 (the close button),
// "PICT" 1 to 6.
std::string writeArchive(const std::filesystem::path& folder) {
    // A base name, not a file name: the caller opens the read-only archive with the same string.
    // The writable archive goes out of scope on return, before that happens.
    const std::string base = (folder / "gallery").string();
    ResourceFile archive(base, ArchiveAccess::writable);
    archive.addType("BTNS");
    archive.addType("PICT");
    // Takes the tag before the id, the other way round from writeRecordByTag().
    const auto put = [&](const char* tag, uint16_t id, const std::vector<uint8_t>& bytes) {
        archive.writeRecordByTag(id, bytes.data(), static_cast<uint32_t>(bytes.size()), tag,
                                 WriteMode::replaceExisting, 0);
    };
    put("BTNS", 1, pictureRecord(14, 14, [](int32_t x, int32_t y) { return cross(x, y, false); }));
    put("BTNS", 2, pictureRecord(14, 14, [](int32_t x, int32_t y) { return cross(x, y, true); }));
    // Records 1 and 2 are the red gem at rest and pressed, 3 and 4 the blue one. pictureWindow()
    // names only the resting ones, 1 and 3.
    put("PICT", 1,
        pictureRecord(32, 32, [](int32_t x, int32_t y) { return gem(x, y, 32, false, 0xff4040); }));
    put("PICT", 2, pictureRecord(32, 32, [](int32_t x, int32_t y) { return gem(x, y, 32, true, 0xff4040); }));
    put("PICT", 3,
        pictureRecord(32, 32, [](int32_t x, int32_t y) { return gem(x, y, 32, false, 0x40a0ff); }));
    put("PICT", 4, pictureRecord(32, 32, [](int32_t x, int32_t y) { return gem(x, y, 32, true, 0x40a0ff); }));
    // A landscape for the panels: sky, hills and a sun.
    put("PICT", 5, pictureRecord(96, 48, [](int32_t x, int32_t y) {
            // The first row of the hills, in a wave 48 pixels wide: 30 at x = 0, 37 at x = 23, 38
            // at x = 24 and 30 again at x = 47. As y grows downwards, the crests are at x = 0 and
            // 48 and the valleys at 24 and 72.
            const int32_t hill = 30 + (x % 48 < 24 ? x % 24 : 24 - x % 24) / 3;
            // The sun's centre is (70, 12) and its radius just under 7, so it ends well above the
            // highest crest at row 30.
            if ((x - 70) * (x - 70) + (y - 12) * (y - 12) < 49)
                return 0xffe040u;
            return y > hill ? rgb(40, 140 - y, 40) : rgb(120 + y * 2, 170 + y, 250);
        }));
    put("PICT", 6, pictureRecord(48, 48, [](int32_t x, int32_t y) {
            // Squares of 8 pixels: where the two square numbers add up to an odd sum the colour is
            // flat, elsewhere it darkens to the right and downwards.
            return ((x / 8 + y / 8) % 2) ? 0x8050c0u : rgb(250 - x * 2, 230 - y * 2, 120);
        }));
    return base;
}

// Builds the windows, one or more for each method. pictures and pictTag have to be set before
// pictureWindow() runs, and buttons() has to run first, because main() raises shells.front() as
// the active window.
struct Gallery {
    // Borrowed: main() owns the archive and keeps it open until the windows are gone.
    ResourceFile* pictures = nullptr;
    int32_t pictTag = -1;
    // Owns the opened windows in the order they were made. A shell is a plain pointer until the
    // method that made it puts it here.
    std::vector<std::unique_ptr<VXShell>> shells;

    // Hands the widget back so that the call can stand inside an add().
    VXWidget* insensitive(VXWidget* widget) {
        widget->setSensitive(0);
        return widget;
    }

    void buttons() {
        auto* shell = new GalleryWindow("Buttons and toggles");
        auto* column = new VXRowColumn;
        column->add(new VXLabel("A label, left-aligned"));
        column->add(insensitive(new VXLabel("An insensitive label")));
        auto* row = new VXRowColumn;
        row->setOrientation(1);
        // The buttons get no callbacks, since nobody presses them; the pressed look comes from
        // showPressed() below.
        row->add(new PushButton("OK", nullptr));
        auto* pressed = new PushButton("Pressed", nullptr);
        row->add(pressed);
        row->add(insensitive(new PushButton("Greyed", nullptr)));
        column->add(row);
        auto* checks = new VXCheckBox;
        auto* sound = new CheckToggle("Sound effects");
        sound->setOn();
        checks->add(sound);
        checks->add(new CheckToggle("Music"));
        column->add(checks);
        auto* radios = new VXRadioBox;
        radios->setOrientation(1);
        radios->add(new RadioToggle("Small"));
        auto* large = new RadioToggle("Large");
        radios->add(large);
        radios->add(new RadioToggle("Huge"));
        column->add(radios);
        shell->add(column);
        shell->openTitled(20, 20, true);
        radios->selectChild(large);
        pressed->showPressed();
        shells.emplace_back(shell);
    }

    void layouts() {
        auto* shell = new GalleryWindow("Frames, panes and borders");
        // The board's children stand at fixed places, so each one is filled, laid out and moved by
        // hand before it is added. A child that grows needs the positions of its neighbours
        // checked.
        auto* board = new VXBulletinBoard(250, 190, 2);
        auto* group = new VXFrame("Group box");
        auto* pane = new VXPane(1, 4, 4, 2);
        pane->add(new PushButton("Pane child", nullptr));
        pane->add(new PushButton("Wide pane child", nullptr));
        group->add(pane);
        group->layout();
        group->moveTo(10, 10);
        board->add(group);
        auto* border = new VXBorder(0, 0, 4);
        border->add(new VXLabel("In a groove"));
        border->layout();
        border->moveTo(10, 100);
        board->add(border);
        auto* shadow = new VXShadowBorder(0, 0, 2);
        shadow->add(new VXLabel("In a shadow"));
        shadow->layout();
        shadow->moveTo(130, 100);
        board->add(shadow);
        // Works from the inside out: the centring box is laid out before the border round it.
        auto* centring = new CenteringBox(100, 40);
        centring->add(new VXLabel("Centred"));
        centring->layout();
        auto* box = new VXBorder(0, 0, 4);
        box->add(centring);
        box->layout();
        box->moveTo(10, 135);
        board->add(box);
        auto* cells = new VXRowColumn;
        cells->setOrientation(1);
        cells->setLayoutMode(1);
        cells->setGroupCount(2);
        // Labels of one to four digits ask for cells of different widths, which shows how the grid
        // lines them up.
        for (const char* name : {"1", "22", "333", "4444"})
            cells->add(new PushButton(name, nullptr));
        cells->layout();
        cells->moveTo(140, 10);
        board->add(cells);
        shell->add(board);
        shell->openTitled(300, 20, false);
        shells.emplace_back(shell);
    }

    void pictureWindow() {
        auto* shell = new GalleryWindow("Pictures");
        auto* row = new VXRowColumn;
        row->setOrientation(1);
        row->add(new PictureButton(pictures, pictTag, 1, nullptr));
        auto* held = new PictureButton(pictures, pictTag, 3, nullptr);
        row->add(held);
        row->add(new PicturePanel(pictures, pictTag, 5));
        row->add(new PictureButtonPanel(pictures, pictTag, 6));
        // Shows the same record as the PicturePanel above, so the two can be compared within one
        // row.
        auto* lazy = new LazyPicturePanel(pictures, pictTag, 5);
        row->add(lazy);
        shell->add(row);
        shell->openTitled(20, 330, true);
        held->showPressed();
        shells.emplace_back(shell);
    }

    void offscreen() {
        auto* shell = new GalleryWindow("Off-screen drawing");
        auto* composite = new OffscreenComposite(160, 80);
        // The drawing calls below go to the selected port, so the old one is kept and put back
        // before the window opens. Otherwise later drawing would still land in the composite.
        grafport* previous = currentPort();
        composite->selectPort();
        // One rectangle for each of the 80 rows; its edges are inclusive, so 0 to 159 covers all
        // 160 columns. The colour runs from (20, 20, 80) at the top to (20, 99, 238) at the
        // bottom.
        for (int32_t y = 0; y < 80; ++y)
            eraseRectWhite(Rect(0, static_cast<int16_t>(y), 159, static_cast<int16_t>(y)),
                           rgb(20, 20 + y, 80 + y * 2));
        drawBevel(Rect(10, 10, 69, 39), 3, 0xffffff, 0x202020);
        drawEtchedFrame(Rect(85, 10, 150, 69), 0xe0e0e0, 0x404040);
        // A fan of six lines from x = 90 to 140 along row 65, meeting at (120, 15) inside the
        // etched frame. Green rises by 40 a line, from 0 to 200.
        for (int32_t i = 0; i < 6; ++i)
            drawLine(90 + i * 10, 65, 120, 15, rgb(255, 40 * i, 80));
        selectPort(previous);
        auto* label = new VXLabel("A child on top");
        label->moveTo(6, 56);
        composite->add(label);
        shell->add(composite);
        shell->openTitled(430, 330, false);
        shells.emplace_back(shell);
    }

    // Sets tipped to the button that main() shows the tooltip for. The button belongs to the last
    // window put in shells, so the pointer is good only until shells is cleared.
    void popups(VXWidget*& tipped) {
        auto* menu = new GalleryWindow("");
        auto* column = new VXRowColumn;
        column->setCellGap(1);
        for (const char* entry : {"Look", "Take", "Drop all"})
            column->add(new VXLabel(entry));
        menu->add(column);
        menu->setLayer(dialogLayer);
        menu->openFramed<ShadowFrame>(640, 60);
        shells.emplace_back(menu);

        // A dialog shell: its window in the border frame's groove.
        auto* dragged = new VXDialogShell(0, 0);
        auto* handle = new DragHandle(120, 40, 0);
        auto* label = new VXLabel("Drag me by here");
        label->moveTo(8, 12);
        handle->add(label);
        // As large as the handle, which therefore covers the whole board.
        auto* board = new VXBulletinBoard(120, 40, 2);
        board->add(handle);
        dragged->add(board);
        dragged->createFrame(640, 200);
        shells.emplace_back(dragged);

        auto* tipWindow = new GalleryWindow("");
        auto* button = new PushButton("Hover me", nullptr);
        button->setHelpId(1);
        const FontText tip("A tooltip in its shadow border");
        button->setTipText(&tip);
        auto* centre = new CenteringBox(130, 50);
        centre->add(button);
        tipWindow->add(centre);
        tipWindow->openFramed<PlainFrame>(600, 480);
        shells.emplace_back(tipWindow);
        tipped = button;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: toolkit-gallery OUT.ppm\n");
        return 2;
    }
    std::error_code error;
    // Archive paths are taken relative to the working folder.
    const std::filesystem::path scratch = ".toolkit-gallery-" + std::to_string(::getpid());
    std::filesystem::create_directories(scratch, error);

    tools_common::sayOnlyWhatWentWrong("toolkit-gallery");
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startToolScreen("toolkit-gallery", presenter))
        return 1;
    auto* app = new vxapp;
    int32_t status = 0;
    {
        auto pictures = std::make_unique<ResourceFile>(writeArchive(scratch), ArchiveAccess::readOnly);
        // The toolkit's own pictures, such as the close button's, are to come from the gallery's
        // archive, so it takes the system archive's place before the first window is made. The old
        // pointer is kept for the end.
        ResourceFile* system = systemArchive;
        systemArchive = pictures.get();
        Callback* tipTask = installTooltipWindow();
        Gallery gallery;
        gallery.pictures = pictures.get();
        gallery.pictTag = pictures->findType("PICT");
        VXWidget* tipped = nullptr;
        gallery.buttons();
        gallery.layouts();
        gallery.pictureWindow();
        gallery.offscreen();
        gallery.popups(tipped);
        // The tooltip as the pointer's rest would show it: noted as shown, so
        // that the tooltip task of the dialog's run keeps it up.
        showTip(tipped);
        showTipWindow(tipped);
        // The first window active, the others in their inactive colours.
        gallery.shells.front()->frame()->raise();
        // Stays false if the dialog ends without calling the function, so a picture that was never
        // written is reported as well.
        bool written = false;
        // The picture is written from inside the modal run, while the dialog and its pop-up are
        // still on the screen with the windows behind them.
        showDialogScene([&] { written = tools_common::writeScreenPpm(argv[1]); });
        if (!written) {
            std::fprintf(stderr, "toolkit-gallery: cannot write %s\n", argv[1]);
            status = 1;
        }
        // The order matters: the tooltip goes while its button still exists, then the windows
        // while their pictures are still open, and then the old system archive returns before the
        // gallery's is freed at the end of the block.
        uninstallTooltipWindow(tipTask);
        gallery.shells.clear();
        systemArchive = system;
    }
    // Deleted after the block, so the windows and the archive are gone before the application
    // object.
    delete app;
    // The presenter is a local of main(), so the surface must not keep a pointer to it past the
    // return.
    setSurfacePresenter(nullptr);
    // Comes after the block because the archive in this folder stays open until the block ends.
    std::filesystem::remove_all(scratch, error);
    return status;
}
