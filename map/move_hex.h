// The map's mouse input: one invisible input widget per cell laid over the
// visible map. Entering a cell shows the creature or target cursor and the
// hover marks; a left click moves, acts on an object or a door, opens the
// locker, clicks a creature, or in a targeting mode steers the direction
// path typed into the command line.
#pragma once

#include "toolkit/vx_widget.h"

#include <cstdint>

class MapView;
struct MapCell;

class MoveHex : public VXWidget {
  public:
    static ClassDescriptor descriptor;
    static constexpr uint32_t helpNumber = 1032;

    explicit MoveHex(int32_t cell);
    const ClassDescriptor* getClass() const override;
    // Invisible: the map draws the cell.
    void draw(const Rect&) override {}
    void pointerEnter() override;
    void pointerLeave() override;
    int32_t handleEvent(const InputEvent& event) override;

    // Keeps the widget inside the map's visible area (shell coordinates).
    void clampToMap(const Rect& visible);
    int32_t cellNumber() const { return cell; }

    // -1, or the direction 0..7 (N, NE, E, SE, S, SW, W, NW) of this cell
    // from the last cell of the path.
    int16_t direction = -1;

    // The click of a targeting or door mode on the cell.
    static void targetAction(MapView& map, MoveHex& widget, uint32_t mode);
    static void markNeighbours(MapView& map, int32_t cell);
    static void clearPathDirections();
    static void resetPath();

  private:
    int32_t cell;
};

// Offers MoveHex to the toolkit's start-up, which registers it ahead of the
// toolkit's own classes; called before the application is made.
void offerMapClasses();

// The 81 widgets, by cell number; null before the map builds them.
extern MoveHex* moveHexCells[81];
// The cell under the pointer, null while the pointer is not over the map.
extern MapCell* hoveredCell;
// The direction path: the cells clicked, their count (0..6) and the cell
// the directions are counted from.
extern int16_t pathCells[7];
extern int16_t pathLength;
extern int16_t lastPathCell;
extern const char* const kDirectionNames[8];
