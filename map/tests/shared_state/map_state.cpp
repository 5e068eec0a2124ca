// The map's state that tests change: the view, the creatures, the cursors,
// the hovered cell and the path of the move hexes.
#include "map/blit_log.h"
#include "map/critter_table.h"
#include "map/cursor_manager.h"
#include "map/map_view.h"
#include "map/move_hex.h"
#include "map/picture_cache.h"
#include "testing/shared_state.h"

namespace {

const bool mapKept = test_support::keepValues(mapView, critterTable, cursorManager, cursorMode, mapBlitLog,
                                              hoveredCell, pathLength, lastPathCell, itemPictureCache);
const bool pathKept = test_support::keepArray(pathCells) && test_support::keepArray(moveHexCells);

} // namespace
