// panels-picture OUT.ppm [FONT.fon]: the main panel's visual check. Starts
// the kernel on a headless 800 by 600 screen, places the message window
// where the main panel puts it with host text, notices and echoes in their
// colours, wrapped at its width, opens the command bar with a half-typed
// chat line, and writes the screen. The pictures come from an archive the
// tool writes into a scratch folder; the font is FONT.fon when given (the
// message window's and the line's), else the kernel's built-in font.
#include "core/preferences.h"
#include "panels/command_bar.h"
#include "panels/command_line.h"
#include "panels/message_window.h"
#include "support/headless_screen.h"
#include "toolkit/font.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"
#include "tools/common/scratch_archive.h"
#include "tools/common/system_font.h"
#include "tools/common/tool_lines.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using tools_common::pictureRecord;
using tools_common::rgb;

// Parchment with a faint grain.
uint32_t parchment(int32_t x, int32_t y) {
    // The XOR mix modulo 9 adds 0 to 8 to every channel, enough to break up flat areas. The base
    // tone darkens downwards, blue fastest: at y = 148 it has fallen from 236, 222, 178 to 218,
    // 201, 149, so the channels stay within a byte for the 149 rows drawn.
    const int32_t grain = ((x * 7 + y * 13) ^ (x * y)) % 9;
    return rgb(236 - y / 8 + grain, 222 - y / 7 + grain, 178 - y / 5 + grain);
}

// A wooden strip with an arrow; brighter the more text lies beyond it.
uint32_t arrowStrip(int32_t x, int32_t y, bool up, int32_t level, bool frame) {
    const int32_t cx = 113, tip = up ? 4 : 16, base = up ? 16 : 4;
    // Rows are counted from the tip, and the arrow is as many pixels wide on each side of cx as
    // its row number. The upward arrow is one pixel wide at y = 4 and spans x 101 to 125 at y =
    // 16; the downward one mirrors this.
    const int32_t row = up ? y - tip : tip - y;
    const bool inArrow =
        row >= 0 && y >= std::min(tip, base) && y <= std::max(tip, base) && x >= cx - row && x <= cx + row;
    if (inArrow)
        return rgb(120 + level * 40 + (frame ? 20 : 0), 90 + level * 40, 30);
    const int32_t wood = (x / 3 + y * 5) % 11;
    return y == 0 || y == 20 ? 0x3a2410 : rgb(92 + wood, 60 + wood / 2, 30);
}

uint32_t barPanel(int32_t x, int32_t y) {
    // The picture is 605 by 50, so these bounds leave a dark edge three pixels wide on all four
    // sides.
    if (x < 3 || y < 3 || x > 601 || y > 46)
        return rgb(70, 50, 30);
    if (x >= 9 && x <= 484 && y >= 10 && y <= 44)
        return rgb(238, 232, 214);
    return rgb(110 + (x + y) % 7, 80, 45);
}

uint32_t modeButton(int32_t x, int32_t y, uint32_t hue, bool pressed) {
    // The light edge lies at the top and left and the dark one at the bottom and right; pressing
    // swaps them, so the button looks sunk. The corners (29, 0) and (0, 29) take the colour of
    // this first test.
    if (x == 0 || y == 0)
        return pressed ? 0x303030 : 0xf0f0f0;
    if (x == 29 || y == 29)
        return pressed ? 0xf0f0f0 : 0x303030;
    const int32_t dx = x - 15, dy = y - 15;
    if (dx * dx + dy * dy < 100) {
        // Inside the disc dy runs from -9 to 9, so shine runs from 136 to 244 and scaling by shine
        // / 255 can only darken the hue. A raised button is brightest at the top (dy = -9 gives
        // 244), a pressed one at the bottom.
        const int32_t shine = (pressed ? dy : -dy) * 6 + 190;
        return rgb(static_cast<int32_t>(hue >> 16 & 0xff) * shine / 255,
                   static_cast<int32_t>(hue >> 8 & 0xff) * shine / 255,
                   static_cast<int32_t>(hue & 0xff) * shine / 255);
    }
    return pressed ? 0x807060 : 0xa09080;
}

void putPictures(tools_common::ScratchGameArchive& archive) {
    archive.put("DOBS", 2317, pictureRecord(226, 149, parchment));
    // Upper arrow 2301 to 2308, lower 2309 to 2316: four levels of two frames.
    for (int32_t level = 0; level < 4; ++level)
        for (int32_t frame = 0; frame < 2; ++frame) {
            // The numbers fall as level rises, while the brightness passed is 3 - level: level 0
            // writes 2307 and 2308 at brightness 3, level 3 writes 2301 and 2302 at brightness 0.
            // The lower arrow follows the same rule from 2315 down. main hands 2307 and 2315 to
            // the message window, so a change of numbering must be made in both places.
            archive.put("DOBS", static_cast<uint16_t>(2307 - 2 * level + frame),
                        pictureRecord(226, 21, [&](int32_t x, int32_t y) {
                            return arrowStrip(x, y, true, 3 - level, frame != 0);
                        }));
            archive.put("DOBS", static_cast<uint16_t>(2315 - 2 * level + frame),
                        pictureRecord(226, 21, [&](int32_t x, int32_t y) {
                            return arrowStrip(x, y, false, 3 - level, frame != 0);
                        }));
        }
    archive.put("DOBS", 2320, pictureRecord(605, 50, barPanel));
    const uint32_t hues[3] = {0x4060ff, 0xff4040, 0x40c040}; // chat, yell, command
    // Each mode takes two neighbouring numbers, raised then pressed: 2209 and 2210 for chat, 2211
    // and 2212 for yell, 2213 and 2214 for command.
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t pressed = 0; pressed < 2; ++pressed)
            archive.put("DOBS", static_cast<uint16_t>(2209 + 2 * i + pressed),
                        pictureRecord(30, 30, [&](int32_t x, int32_t y) {
                            return modeButton(x, y, hues[i], pressed != 0);
                        }));
    // Six records of one upright stroke, two pixels wide and 14 high, that differ only in red,
    // which climbs by 40 a phase from 0 to 200.
    for (uint16_t phase = 0; phase < 6; ++phase)
        archive.put("FONT", static_cast<uint16_t>(2000 + phase),
                    pictureRecord(4, 29, [&](int32_t x, int32_t y) {
                        return y > 7 && y < 22 && x > 0 && x < 3 ? rgb(40 * phase, 40, 200) : 0x010101u;
                    }));
}

void fillText(MessageWindow& window) {
    struct Piece {
        const char* text;
        uint32_t colour;
    } pieces[] = {
        {"Welcome to the Morvane valley. The gates of the town stand open to the north.", 0x000000},
        {"\rYou see a rusty sword, a leather sack and 12 gold coins.", 0x000000},
        {"\rThe innkeeper says, \"Rooms are two gold a night, meals included.\"", 0x006000},
        {"\r", 0},
        {"Anyone heading to the dungeon tonight?", 0x0000ff},
        {"\rA goblin attacks you! You are hit for 4 points of damage.", 0xc00000},
        {"\rYou swing at the goblin and miss.", 0x000000},
        {"\r", 0},
        {"HELP, goblins at the old bridge!", 0x0000ff},
        {"\rThe goblin flees to the east.", 0x804000},
    };
    // A piece carries one colour for its whole text, so the two blue lines have their \r in a
    // separate piece of colour 0 before them.
    for (const Piece& piece : pieces)
        window.appendText(piece.text, piece.colour, false);
    window.flush();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: panels-picture OUT.ppm [FONT.fon]\n");
        return 2;
    }
    tools_common::sayOnlyWhatWentWrong("panels-picture");
    const char* fontFile = argc == 3 ? argv[2] : nullptr;
    // The font is checked before the screen starts, so a bad file ends the run with nothing to
    // take down.
    if (fontFile && !tools_common::fontFileUsable("panels-picture", fontFile))
        return 1;
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startToolScreen("panels-picture", presenter))
        return 1;
    auto* app = new vxapp;
    int32_t status = 0;
    {
        // The inner block bounds the lives of the font and the archive: both are destroyed at its
        // end, the archive first, while app still exists.
        const tools_common::SystemFontFile font(fontFile);
        tools_common::ScratchGameArchive archive("panels-picture");
        // The records all go in before the archive is opened, and the widgets that name them are
        // built after that.
        putPictures(archive);
        archive.open();

        auto panel = std::make_unique<VXPlainShell>(0, 0);
        // The sizes repeat those of the records in putPictures: 226 by 149 for the parchment,
        // 2317, and 226 by 21 for an arrow strip. Change one and the other must follow.
        auto* window = new MessageWindow(gameArchive.get(), 226, 149, 150, systemFont, 226, 21, "DOBS", 2317,
                                         2307, 2315, 13, 21);
        panel->add(window);
        panel->createFrame(556, 215);
        fillText(*window);
        // Two lines back into the history: both arrows show text beyond.
        window->scrollUp();
        window->scrollUp();

        // The bar is given the message window that stands in panel, so it must not outlive panel.
        auto bar = std::make_unique<CommandBar>(nullptr, window);
        prefs.inputMode = chatMode;
        prefs.commandBarPosition[0] = defaultBarX;
        prefs.commandBarPosition[1] = defaultBarY;
        restoreInputMode();
        bar->shell->createFrameAsIs();
        bar->line->takeFocus();
        bar->line->typeText("meet me at the old bridge, bring a torch");
        bar->line->setCaret(bar->line->caretPosition());

        // The screen is written while panel and bar still stand. A failure is only noted in
        // status, so the teardown below runs either way.
        if (!tools_common::writeScreenPpm(argv[1])) {
            std::fprintf(stderr, "panels-picture: cannot write %s\n", argv[1]);
            status = 1;
        }
        // The bar goes first because it was built on the window in panel; both go before the
        // archive and the font they were built with.
        bar.reset();
        panel.reset();
    }
    delete app;
    // The presenter is a local of main, so it is unhooked before it goes out of scope.
    setSurfacePresenter(nullptr);
    return status;
}
