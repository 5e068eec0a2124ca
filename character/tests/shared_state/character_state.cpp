// The character's state that tests change: the host-ready flag, the
// counters' mode, the sheets' text view, the hands' drop targets and the
// attributes last shown.
#include "character/ad_view.h"
#include "character/character_record.h"
#include "character/character_sheets.h"
#include "character/counters_panel.h"
#include "character/hand_drop_targets.h"
#include "testing/shared_state.h"

namespace {

const bool characterKept =
    test_support::keepValues(hostReady, countersPanelMode, sheetTextView, handDropTargets, adCursorNormal) &&
    test_support::keepArray(previousAttributes);

} // namespace
