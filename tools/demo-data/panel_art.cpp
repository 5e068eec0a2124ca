// The interface pictures, drawn with the kernel's shapes.
#include "tools/demo-data/panel_art.h"

#include "tools/demo-data/canvas.h"
#include "tools/demo-data/map_art.h"
#include "tools/demo-data/world.h"

#include <algorithm>
#include <tuple>

namespace demo {

namespace {

constexpr uint32_t stone = 0x5a6472, wood = 0x7a5232, gold = 0xe0c060;

// A symbol for a button or icon, picked by its number among the items.
void symbol(Canvas& c, uint16_t id, int32_t inset) {
    const int32_t size = std::min(c.width(), c.height()) - 2 * inset;
    if (size < 8)
        return;
    Canvas item(size, size);
    drawItem(item, demoItems[id % std::size(demoItems)].code);
    const int32_t left = (c.width() - size) / 2, top = (c.height() - size) / 2;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            if (item.pixel(x, y) != keyColour)
                c.setPixel(left + x, top + y, item.pixel(x, y));
}

void arrow(Canvas& c, bool up, uint32_t colour, bool pressed = false) {
    const int32_t w = c.width(), h = c.height();
    c.bevel(0, 0, w, h, stone, pressed);
    if (up)
        c.polygon({{w / 2, h / 4}, {w - w / 4, h - h / 4}, {w / 4, h - h / 4}}, colour);
    else
        c.polygon({{w / 4, h / 4}, {w - w / 4, h / 4}, {w / 2, h - h / 4}}, colour);
}

// The sheets' pips: 1001 to 1005 a level pip filled by fifths from the
// bottom (1005 whole), 1006 to 1010 a progress pip the same way, 2002 the
// small pip of five levels, a red stone that reads where it lies over a
// partial pip.
void drawPip(Canvas& c, uint16_t id) {
    const int32_t w = c.width(), h = c.height();
    if (id == 2002) {
        c.oval(0, 0, w, h, 0x501010);
        c.oval(1, 1, w - 2, h - 2, 0xd03030);
        c.setPixel(w / 2 - 1, h / 2 - 1, 0xf8c0c0);
        return;
    }
    const bool progress = id > 1005 && id <= 1010;
    const uint32_t ring = progress ? 0x3060d0 : 0xb08020, body = progress ? 0x70a0f0 : 0xe8b830;
    const int32_t fifths = progress ? id - 1005 : std::clamp(id - 1000, 0, 5);
    if (!progress && fifths >= 1 && fifths <= 4) {
        // A part-filled statistic pip shares its place with up to three
        // small pips across its upper rows: it is a bar along its bottom
        // rows, filled from the left, so that both read.
        const int32_t top = h - 5;
        c.roundBox(0, top, w, 5, 2, ring);
        c.box(1, top + 1, w - 2, 3, 0xf0e8d0);
        c.box(1, top + 1, (w - 2) * fifths / 5, 3, body);
        return;
    }
    c.oval(0, 0, w, h, ring);
    Canvas inside(w, h);
    inside.oval(2, 2, w - 4, h - 4, body);
    const int32_t filledFrom = 2 + (h - 4) * (5 - fifths) / 5;
    for (int32_t y = 2; y < h - 2; ++y)
        for (int32_t x = 2; x < w - 2; ++x)
            if (inside.pixel(x, y) != keyColour)
                c.setPixel(x, y, y >= filledFrom ? body : 0xf0e8d0);
}

} // namespace

std::vector<uint8_t> panelRecord(const ManifestEntry& entry, const BoardFonts& fonts) {
    Canvas c(entry.width, entry.height);
    const int32_t w = entry.width, h = entry.height;
    switch (entry.frame) {
    case stonePanel:
        c.bevel(0, 0, w, h, stone, false);
        c.speckle(entry.id, 5);
        break;
    case woodPanel:
        c.bevel(0, 0, w, h, wood, false);
        for (int32_t y = 6; y < h - 4; y += 9)
            c.box(3, y, w - 6, 1, shade(wood, 80));
        c.speckle(entry.id, 6);
        break;
    case darkPanel:
        c.bevel(0, 0, w, h, 0x262a30, true);
        break;
    case buttonUp:
    case buttonDown:
    case buttonLit:
    case buttonOff: {
        const uint32_t face = entry.frame == buttonLit   ? 0x8a7a3a
                              : entry.frame == buttonOff ? 0x4a4a4a
                                                         : stone;
        c.bevel(0, 0, w, h, face, entry.frame == buttonDown);
        // A labelled button shows its label, any other an item's symbol.
        if (entry.text.empty())
            symbol(c, static_cast<uint16_t>(entry.id / 4), std::max(3, std::min(w, h) / 6));
        if (entry.frame == buttonOff)
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = (y % 2); x < w; x += 2)
                    c.setPixel(x, y, 0x4a4a4a);
        break;
    }
    case arrowUp:
    case arrowDown:
        if (entry.tag == "ADVS") {
            // The choice dialog's: bright while more lies beyond, pressed odd.
            const bool end = entry.id == 2012 || entry.id == 2013 || entry.id >= 2020;
            arrow(c, entry.frame == arrowUp, end ? 0x7a7060 : 0xf0e0a0, entry.id % 2 == 1);
        } else {
            arrow(c, entry.frame == arrowUp, entry.id % 2 ? 0xf0e0a0 : 0xa09070);
        }
        break;
    case choiceFace:
        drawChoiceBoard(c);
        break;
    case inventoryFace:
        drawInventoryBoard(c, entry.id);
        break;
    case gaugeFrame:
        c.bevel(0, 0, w, h, 0x30343a, true);
        c.frame(0, 0, w, h, gold);
        break;
    case parchment:
        c.fill(0xe8dcb8);
        c.speckle(entry.id, 6);
        c.frame(0, 0, w, h, 0x8a6a3a);
        // The quantity prompt's entry field (408 by 29 at (61, 211)) shows
        // the sheet under its text, which starts at the field's left edge:
        // a pale box a margin wider on each side marks where to type.
        if (entry.tag == "ADVS" && entry.id == 2004) {
            constexpr int32_t margin = 4;
            c.box(61 - margin, 211, 408 + 2 * margin, 29, 0xfaf4e4);
            c.frame(61 - margin, 211, 408 + 2 * margin, 29, 0x8a6a3a);
        }
        break;
    case disciplineIcon: {
        // A button icon and its pressed picture after it (odd ids from 2501,
        // even ids from 2600) show one symbol, the pressed one sunk; 2521 is
        // the empty slot.
        const bool button = entry.tag == "DOBS";
        const int32_t first = entry.id >= 2600 ? 2600 : 2501;
        const bool pressed = button && (entry.id - first) % 2 == 1;
        const int32_t pair = button ? (entry.id - first) / 2 + (first == 2600 ? 33 : 0) : entry.id;
        c.bevel(0, 0, w, h, 0x3a4250, pressed);
        // The coins (the first demo item) are too small to read at this
        // size: the buttons show the other items.
        const auto shown = static_cast<uint16_t>(button ? pair % (std::size(demoItems) - 1) + 1 : pair);
        if (!button || pair != (2521 - 2501) / 2)
            symbol(c, shown, 3);
        break;
    }
    case healthBar: {
        // The map's bars: 2 a creature offering a service, 3 a neutral one,
        // 4 a hostile one; the gauges' bodies, health (sets 0 to 2) red and
        // energy blue.
        const uint32_t hue = entry.id == 2      ? 0x3060d0
                             : entry.id == 4    ? 0xd03030
                             : entry.id == 3    ? 0x30a040
                             : entry.id < 40018 ? 0xd03030
                                                : 0x3060d0;
        c.fill(0x101010);
        c.box(1, 1, w - 2, h - 2, hue);
        break;
    }
    case statusMark: {
        const uint32_t hues[] = {0xf0e040, 0x40d0f0, 0xd040d0, 0xf08030};
        c.oval(0, 0, w, h, hues[entry.id % 4]);
        break;
    }
    case menuPicture: {
        const bool lit = entry.id % 2 == 1;
        c.bevel(0, 0, w, h, lit ? 0x8a7a3a : 0x3a4a5a, false);
        break;
    }
    case menuEdge:
        c.fill(0x2a3440);
        c.box(0, entry.id % 4 < 2 ? 0 : h - 2, w, 2, gold);
        break;
    case figurePose: {
        c.fill(0x1a2028);
        c.box(0, 60, w, 20, 0x2a3a2a);
        // The player standing, a little larger than on the map.
        c.oval(24, 66, 32, 10, 0x101810);
        c.roundBox(26, 30, 28, 38, 8, 0x2a5aa8);
        c.oval(29, 8, 22, 24, 0xe8c098);
        c.oval(29, 6, 22, 10, 0xb07a3a);
        // Empty hands: the panel's picture follows the figure variant and
        // pose alone, never what the hands hold, which their own cells show.
        // The right arm rises a little with the pose.
        const int32_t pose = (entry.id - figureVariant(0)) % figurePoses;
        const int32_t hand = 50 - 2 * pose;
        c.box(20, 34, 6, 20, 0x2a5aa8);
        c.oval(19, 52, 8, 7, 0xe8c098);
        c.line(57, 36, 62, hand, 0x2a5aa8, 5);
        c.oval(58, hand - 2, 8, 7, 0xe8c098);
        break;
    }
    case statusFace:
        // The panel draws this board over the hand cells and the figure
        // view, so those stay open.
        c.bevel(0, 0, w, h, stone, false);
        c.speckle(entry.id, 5);
        for (const auto& [x, y, size] :
             {std::tuple{7, 17, 66}, std::tuple{176, 17, 66}, std::tuple{84, 9, 80}}) {
            c.frame(x - 1, y - 1, size + 2, size + 2, gold);
            c.box(x, y, size, size, keyColour);
        }
        break;
    case figureFrame:
        c.box(0, 0, w, 3, gold);
        c.box(0, h - 3, w, 3, gold);
        c.box(0, 0, 3, h, gold);
        c.box(w - 3, 0, 3, h, gold);
        break;
    case pip:
        drawPip(c, entry.id);
        break;
    case flash:
        for (int32_t r = 0; r < 3; ++r)
            c.frame(4 + r * 2 + static_cast<int32_t>(entry.id % 3) * 6,
                    4 + r * 2 + static_cast<int32_t>(entry.id % 3) * 6,
                    56 - r * 4 - static_cast<int32_t>(entry.id % 3) * 12,
                    56 - r * 4 - static_cast<int32_t>(entry.id % 3) * 12, 0xf8f0a0);
        break;
    case optionsFace:
        drawOptionsBoard(c, entry.id, fonts);
        break;
    case checkBox:
        drawCheckBox(c, entry.id % 2 == 1);
        break;
    case attributesPage:
        drawAttributesSheet(c, fonts);
        break;
    case skillsPage:
        drawSkillsSheet(c, fonts);
        break;
    case trainerPage:
        drawTrainerBoard(c, entry.id, fonts);
        break;
    case skillIcon:
        drawSkillIcon(c, entry.id - 6000, fonts);
        break;
    case skillCell:
        drawSkillCell(c);
        break;
    default:
        c.fill(stone);
        break;
    }
    if (!entry.text.empty() && !fonts.label.empty()) {
        // A label too wide for its face in the label font ("Pouch" on the
        // 32-pixel container buttons) is set in the narrow one.
        const char* text = entry.text.c_str();
        const std::vector<uint8_t>& font =
            c.textWidth(fonts.label, text) <= w - 4 ? fonts.label : fonts.narrow;
        c.label(font, text, w / 2, h / 2 + 4, entry.frame == buttonOff ? 0x909090 : 0xf8f0d8);
    }
    return c.record();
}

} // namespace demo
