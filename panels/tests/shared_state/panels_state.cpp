// The main panel's state that tests change: the command line and bar, the
// advisors, the group bar, the click sound and the controls the panel reaches.
#include "panels/advisor_manager.h"
#include "panels/click_sound.h"
#include "panels/command_bar.h"
#include "panels/command_line.h"
#include "panels/game_menu.h"
#include "panels/group_bar.h"
#include "panels/message_window.h"
#include "panels/panel_links.h"
#include "testing/shared_state.h"

namespace {

const bool panelsKept = test_support::keepValues(
    commandLine, commandBar, advisorManager, groupBar, groupMenuFont, clickSoundPlayer, cascadeFlag,
    messageRedrawPending, holdingsControls, statusControls, mapControls);

} // namespace
