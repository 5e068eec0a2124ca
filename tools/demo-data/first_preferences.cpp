// The demo's first preferences, written through the client's own record.
#include "tools/demo-data/first_preferences.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace demo {

namespace {

namespace fs = std::filesystem;

void place(WindowPlacement& window, int16_t x, int16_t y) {
    // The record keeps a place as two unsigned words; the client reads them
    // back as signed ones, so a window may stand partly off the screen.
    window.x = static_cast<uint16_t>(x);
    window.y = static_cast<uint16_t>(y);
}

} // namespace

// The screen is 800 by 600; the map shows (3, 35) to (535, 567), the player
// in its cell from (237, 269) to (301, 333). Kept free, edges included: the
// six container buttons from (556, 414) to (757, 445) and the status panel
// with the hands, which every move of an item goes through, from (544, 447)
// to (791, 557), and the group bar with its Basics button and macro buttons
// from (4, 570) to the screen's bottom right. So no window reaches below row
// 569, nor right of column 543 below row 413. The demo's windows are wider
// than the 265-pixel strip beside the map (the inventory 408 by 491, the
// sack 473 by 377, pouch and belt 390 by 134, the locker 390 by 310, the
// ground and the counter 276 by 552), and the player's own four take more
// than the screen, so they cannot keep off the map nor all off each other.
// What they keep: every window has all its cells on the screen, while an
// edge may run off it with a close button on it, another staying on it; the
// sack stands apart from the other three; the belt's top edge lies over the
// inventory's bottom edge, over no cell of either (the inventory's cells and
// the belt's leave no room for both edges above the group bar); the pouch
// lies only over the inventory's top two cells; the ground and the counter
// stand apart, one of them partly off the screen as 552 columns do not fit
// in 544. The sack leaves the player and the cells around free; the locker,
// which the player stores into from the sack, lies beside it, the two apart,
// and as 473 and 390 columns do not fit beside each other in 800 it lies
// over the player. The ground, the counter and the locker open over some of
// the player's own windows.
Preferences firstPreferences() {
    Preferences record;
    record.setDefaults();
    // Left of the sack, its left edge and its top edge, above its first
    // cells, off the screen.
    place(record.inventoryWindow, -38, -20);
    // Top right over the message window, ending above the buttons; its
    // right edge, past its last column, off the screen.
    place(record.sackWindow, 374, 32);
    // Top left over the inventory's top two cells, ending above its next
    // row; its top edge, above its cells, off the screen.
    place(record.pouchWindow, -16, -23);
    // Below the inventory's cells, ending above the group bar.
    place(record.beltWindow, 0, 436);
    // The pile windows side by side over the map, the ground's right edge at
    // the status panel, both ending above the group bar.
    place(record.groundWindow, 268, 18);
    place(record.counterWindow, -8, 18);
    // Left of the sack, its right edge at the sack's left edge; its left
    // edge, left of its cells, off the screen.
    place(record.lockerWindow, -16, 32);
    // The command bar, 605 by 50, which the first key opens: wider than the
    // map, so it cannot keep off the message window from (556, 215) to
    // (781, 405) beside it nor the buttons below that, and rows 570 on are
    // the group bar's: it stands above the message window, over the map's
    // top rows, far from the player, wholly on the screen.
    record.commandBarPosition[0] = 15;
    record.commandBarPosition[1] = 36;
    return record;
}

void writeFirstPreferences(const std::string& folder) {
    const fs::path file = fs::path(folder) / preferencesFileName;
    if (fs::exists(fs::symlink_status(file)))
        return;
    uint8_t bytes[preferencesRecordSize];
    firstPreferences().toBytes(bytes);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), preferencesRecordSize);
    if (!out)
        throw std::runtime_error(file.string() + ": cannot write it");
}

} // namespace demo
