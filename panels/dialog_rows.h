// Rows that the game's titled windows are built from.
#pragma once

class Callback;
class TitleWindow;
class VXRowColumn;
class VXWidget;

// A label and a field (or a second label) side by side.
VXRowColumn* labelledRow(const char* text, VXWidget* field);
// "Ok", which runs okAction (not owned) and then deletes the window, and
// "Cancel", which only deletes it; as equal cells side by side.
VXRowColumn* okCancelRow(TitleWindow* window, Callback* okAction);
