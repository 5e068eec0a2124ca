// The toolkit's state that tests change: its managers and the application,
// the screen port, the active frame, menus, captures and tooltips. The system
// font and the tooltips' font are not among them: each loads once in a
// process, by design.
#include "testing/shared_state.h"
#include "toolkit/color_scheme.h"
#include "toolkit/desktop.h"
#include "toolkit/event_manager.h"
#include "toolkit/font.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/menu_classes.h"
#include "toolkit/screen.h"
#include "toolkit/screen_cursor.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_widget.h"

namespace {

const bool managersKept =
    test_support::keepValues(theApp, eventManager, windowManager, fontManager, colorScheme, desktop,
                             screenCursor, systemArchive, applicationShell);
const bool inputKept = test_support::keepValues(activeFrame, toolkitScreenPort, captureCounter,
                                                hotKeysDisabled, previousEventButtons, menuActive, tooltips);

} // namespace
