// The file dialog.
#include "toolkit/file_dialog.h"

#include "core/services/game_memory.h"
#include "frontend/services/front_services.h"
#include "toolkit/drawing.h"
#include "toolkit/font_text.h"
#include "toolkit/input_event.h"
#include "toolkit/press_widget.h"
#include "toolkit/scrolled_list.h"
#include "toolkit/vx_constraint.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t visibleNames = 15;
constexpr int32_t buttonGap = 4;

// A labelled button that fires its callback on a release over it.
class DialogButton final : public PressWidget {
  public:
    explicit DialogButton(const char* text) : label(text) {
        borderWidth = 2;
        setSize(label.width() + 16, label.height() + 8);
    }
    void draw(const Rect&) override {
        Rect inside = boundsRect;
        inside.expand(-1, -1);
        eraseRectWhite(inside, colour[3]);
        if (pressed)
            drawBevel(boundsRect, borderWidth, colour[1], colour[0]);
        else
            drawBevel(boundsRect, borderWidth, colour[0], colour[1]);
        drawTextInRectA(label, inside, alignCentre, colour[2], emptyRect);
    }
    int32_t handleEvent(const InputEvent& event) override {
        if (event.isButton() && event.leftPressed()) {
            arm();
            showPressed(true);
            return 0;
        }
        if (event.isButton() && event.leftReleased() && armed) {
            disarm();
            if (pressed) {
                showPressed(false);
                // The callback may end the run or delete the dialog: nothing after it.
                fireCallback(&event);
            }
            return 0;
        }
        if (event.isKey())
            return 1;
        return VXWidget::handleEvent(event);
    }

  private:
    FontText label;
};

} // namespace

FileDialog::FileDialog(const char* pattern) : ModalDialog("Files") {
    list = new ScrolledList(visibleNames, 0, 0);
    readFileList(pattern);
    ok = new DialogButton("Ok");
    cancel = new DialogButton("Cancel");
    ok->setCallback(Callback::make<DialogHolder>(this));
    cancel->setCallback(Callback::make<DialogHolder>(this));

    // The list above the two buttons in equal cells side by side.
    list->layout();
    const Rect listBounds = list->bounds();
    const int32_t cell = std::max(ok->bounds().width(), cancel->bounds().width());
    const int32_t height = std::max(ok->bounds().height(), cancel->bounds().height());
    ok->setSize(cell, height);
    cancel->setSize(cell, height);
    const int32_t rowWidth = 2 * cell + buttonGap;
    const int32_t width = std::max<int32_t>(listBounds.width(), rowWidth);
    const int32_t x = (width - rowWidth) / 2;
    const int32_t y = listBounds.height() + buttonGap;
    ok->moveTo(x, y);
    cancel->moveTo(x + cell + buttonGap, y);
    auto* content = new VXBulletinBoard(width, y + height + buttonGap, 0);
    content->add(list)->add(ok)->add(cancel);
    add(content);
}

void FileDialog::readFileList(const char* pattern) {
    count = BXIListFiles(pattern, nullptr, 0);
    if (count <= 0) {
        count = 0;
        return;
    }
    // The listing may have grown since it was counted: only the records filled count.
    std::vector<FileQueryEntry> records(static_cast<size_t>(count));
    const int32_t filled = std::min(BXIListFiles(pattern, records.data(), count), count);
    gameLog("in filedial");
    for (int32_t i = 0; i < filled; ++i) {
        const FileQueryEntry& record = records[static_cast<size_t>(i)];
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
