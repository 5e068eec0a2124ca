// The file dialog.
#include "toolkit/file_dialog.h"

#include "core/services/game_memory.h"
#include "frontend/services/front_services.h"
#include "toolkit/row_column.h"
#include "toolkit/scrolled_list.h"
#include "toolkit/vx_label.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads the names matching a pattern into a scrolled list while the dialog is built, then runs the
// dialog modally on request. The count left by that one reading decides whether run shows
// anything. How the user ended is judged by comparing result with the Ok button.
constexpr int32_t visibleNames = 15;

} // namespace

FileDialog::FileDialog(const char* pattern) : ModalDialog("Files") {
    list = new ScrolledList(visibleNames, 0, 0);
    readFileList(pattern);
    // Both buttons get the same kind of callback on this dialog, so the callback does not tell
    // them apart; run does.
    ok = new PushButton("Ok", Callback::make<DialogHolder>(this));
    cancel = new PushButton("Cancel", Callback::make<DialogHolder>(this));
    auto* buttons = new VXRowColumn;
    buttons->setOrientation(1);
    buttons->setLayoutMode(1);
    buttons->add(ok)->add(cancel);
    auto* content = new VXRowColumn;
    content->add(list)->add(buttons);
    add(content);
}

void FileDialog::readFileList(const char* pattern) {
    // With no buffer this call only counts, to size the records for the second one.
    count = BXIListFiles(pattern, nullptr, 0);
    if (count <= 0) {
        count = 0;
        return;
    }
    // The listing may have grown since it was counted: only the records filled count.
    std::vector<FileQueryEntry> records(static_cast<size_t>(count));
    // With 5 counted, a second answer of 7 gives 5, the room there is, and one of 3 gives 3.
    const int32_t filled = std::min(BXIListFiles(pattern, records.data(), count), count);
    gameLog("in filedial");
    for (int32_t i = 0; i < filled; ++i) {
        const FileQueryEntry& record = records[static_cast<size_t>(i)];
        // A name may fill its whole field without a terminating zero, so the search for its end is
        // bounded by the field.
        const std::string name(record.name, strnlen(record.name, sizeof record.name));
        gameLog(name.c_str());
        list->addRow(new TextListRow(name.c_str(), nullptr));
    }
    count = filled;
}

int32_t FileDialog::run(int32_t x, int32_t y) {
    if (count == 0)
        return 0;
    ModalDialog::run(x, y);
    return result != nullptr && result == ok ? 1 : 0;
}

const char* FileDialog::selectedFile() const {
    return list->selectedText();
}
