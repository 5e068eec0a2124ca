// Rows of the titled windows.
#include "panels/dialog_rows.h"

#include "toolkit/callback.h"
#include "toolkit/modal_dialog.h"
#include "toolkit/row_column.h"
#include "toolkit/vx_label.h"

// Builds horizontal rows for titled windows and hands each new row to the caller to place.
VXRowColumn* labelledRow(const char* text, VXWidget* field) {
    auto* row = new VXRowColumn;
    row->setOrientation(1);
    row->add(new VXLabel(text));
    row->add(field);
    return row;
}

VXRowColumn* okCancelRow(TitleWindow* window, Callback* okAction) {
    auto* row = new VXRowColumn;
    row->setOrientation(1);
    row->setLayoutMode(1);
    // Ok carries the window along with okAction, Cancel the window alone, so either button can end
    // the window.
    row->add(new PushButton("Ok", Callback::makeWithData(window, okAction)));
    row->add(new PushButton("Cancel", Callback::makeAlt(window)));
    return row;
}
