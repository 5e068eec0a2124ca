// The gallery's dialog scene: a titled modal dialog with a scrolled list and
// an option menu whose pop-up is open, shown while the modal run goes on.
#pragma once

#include <functional>

// Runs the dialog modally; whileOpen runs once from an idle turn of the
// run, with the list scrolled and the pop-up open, before the run ends.
void showDialogScene(const std::function<void()>& whileOpen);
