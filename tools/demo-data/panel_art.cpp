// The interface pictures, drawn with the kernel's shapes.
#include "tools/demo-data/panel_art.h"

#include "tools/demo-data/canvas.h"
#include "tools/demo-data/map_art.h"
#include "tools/demo-data/world.h"

#include <algorithm>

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

void arrow(Canvas& c, bool up, uint32_t colour) {
    const int32_t w = c.width(), h = c.height();
    c.bevel(0, 0, w, h, stone, false);
    if (up)
        c.polygon({{w / 2, h / 4}, {w - w / 4, h - h / 4}, {w / 4, h - h / 4}}, colour);
    else
        c.polygon({{w / 4, h / 4}, {w - w / 4, h / 4}, {w / 2, h - h / 4}}, colour);
}

} // namespace

std::vector<uint8_t> panelRecord(const ManifestEntry& entry) {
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
        symbol(c, static_cast<uint16_t>(entry.id / 4), std::max(3, std::min(w, h) / 6));
        if (entry.frame == buttonOff)
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = (y % 2); x < w; x += 2)
                    c.setPixel(x, y, 0x4a4a4a);
        break;
    }
    case arrowUp:
    case arrowDown:
        arrow(c, entry.frame == arrowUp, entry.id % 2 ? 0xf0e0a0 : 0xa09070);
        break;
    case gaugeFrame:
        c.bevel(0, 0, w, h, 0x30343a, true);
        c.frame(0, 0, w, h, gold);
        break;
    case parchment:
        c.fill(0xe8dcb8);
        c.speckle(entry.id, 6);
        c.frame(0, 0, w, h, 0x8a6a3a);
        break;
    case disciplineIcon:
        c.bevel(0, 0, w, h, 0x3a4250, false);
        symbol(c, entry.id, 3);
        break;
    case healthBar: {
        const uint32_t hue = entry.id % 3 == 0 ? 0xd03030 : entry.id % 3 == 1 ? 0x3060d0 : 0x30a040;
        c.fill(0x101010);
        c.box(1, 1, w - 2, h - 2, hue);
        break;
    }
    case statusMark: {
        const uint32_t hues[] = {0xf0e040, 0x40d0f0, 0xd040d0, 0xf08030};
        c.oval(0, 0, w, h, hues[entry.id % 4]);
        break;
    }
    default:
        c.fill(stone);
        break;
    }
    return c.record();
}

} // namespace demo
