// The main screen's shell.
#include "character/ad_window.h"

#include "containers/item_slot_view.h"
#include "panels/command_line.h"
#include "panels/group_bar.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

AdWindow::AdWindow() : VXApplicationShell(0, 0) {}

int32_t AdWindow::handleEvent(const InputEvent& event) {
    if (!event.isKeyDown())
        return VXShell::handleEvent(event);
    grafport* previous = currentPort();
    if (event.key() == '*') {
        // Repeats even while text is being typed: the key never reaches the line.
        if (groupBar)
            groupBar->repeatLastDiscipline();
        ::selectPort(previous);
        return 0;
    }
    int32_t answer = commandLine ? commandLine->handleEvent(event) : 1;
    // A function key may have closed the window whose port was current.
    ::selectPort(isOpenWindowPort(previous) ? previous : toolkitScreenPort);
    // Control with a key while an item cell is held down selects every cell
    // of that item's kind.
    if (event.ctrlDown() && pressedView) {
        pressedView->selectAllOfKind();
        answer = 0;
    }
    return answer;
}
