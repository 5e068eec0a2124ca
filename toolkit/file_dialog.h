// The "Files" dialog: the names of the files matching a pattern in a
// scrolled list of 15 rows above "Ok" and "Cancel".
#pragma once

#include "toolkit/modal_dialog.h"

#include <cstdint>

class ScrolledList;
class VXWidget;

class FileDialog : public ModalDialog {
  public:
    // Reads the matching names once, in the order the system lists them.
    explicit FileDialog(const char* pattern);

    // 1 when the user ended with "Ok"; 0 otherwise, also when nothing
    // matched (then nothing is shown).
    int32_t run(int32_t x, int32_t y);
    // The selected name, null when no row is selected.
    const char* selectedFile() const;

    int32_t matchCount() const { return count; }
    ScrolledList* fileList() const { return list; }
    VXWidget* okButton() const { return ok; }
    VXWidget* cancelButton() const { return cancel; }

  private:
    void readFileList(const char* pattern);

    int32_t count = 0;
    ScrolledList* list = nullptr;
    VXWidget* ok = nullptr;
    VXWidget* cancel = nullptr;
};
