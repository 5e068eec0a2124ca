// What the whole-client tests share to find their way on the game screen:
// the widgets of a kind under a widget, a choice dialog's filled lines and
// the middle of a map cell.
#pragma once

#include "character/choice_dialog.h"
#include "map/map_view.h"
#include "panels/main_panel.h"
#include "support/spawned_host.h"
#include "toolkit/ptr_list.h"
#include "toolkit/vx_widget.h"

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace game_test {

// The widgets of kind W under widget, in their order.
template <typename W> void collect(VXWidget* widget, std::vector<W*>& found) {
    if (auto* match = dynamic_cast<W*>(widget))
        found.push_back(match);
    if (PtrList<VXWidget>* children = widget->getChildren()) {
        PtrListIter<VXWidget> walk(*children);
        for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
            collect(child, found);
    }
}

// The filled option lines of a choice dialog's shell, in their order.
inline std::vector<ChoiceButton*> choiceLines(VXWidget* shell) {
    std::vector<ChoiceButton*> lines, filled;
    if (shell)
        collect(shell, lines);
    for (ChoiceButton* line : lines)
        if (line->hasText())
            filled.push_back(line);
    return filled;
}

// The middle of the map cell at row and column, on the screen.
inline Point cellPoint(int32_t row, int32_t column) {
    return {
        static_cast<int16_t>(panelplaces::mapX + MapView::bevel + column * 64 - MapView::visibleOffset + 32),
        static_cast<int16_t>(panelplaces::mapY + MapView::bevel + row * 64 - MapView::visibleOffset + 32)};
}

// The end of a run: back to the folder the test started in, the host
// stopped, the run's folder removed.
inline void leaveRun(scripted_host::SpawnedHost& host, const std::filesystem::path& previous,
                     const std::filesystem::path& root) {
    if (!previous.empty())
        std::filesystem::current_path(previous);
    if (host.pid > 0) {
        ::kill(host.pid, SIGTERM);
        ::waitpid(host.pid, nullptr, 0);
        host.pid = 0;
    }
    std::error_code ignored;
    if (!root.empty())
        std::filesystem::remove_all(root, ignored);
}

} // namespace game_test
