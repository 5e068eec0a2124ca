// The file dialog over generated files: the names listed, a clicked name
// answered with "Ok", "Cancel" and no match answering 0.
#include "toolkit/file_dialog.h"

#include "toolkit/event_manager.h"
#include "toolkit/list_walk.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/scrolled_list.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of this process's own: tests run side by side.
const std::string folder = "filedialog_fixture_" + std::to_string(::getpid());
// The pattern uses backslashes, while the fixture makes the files with forward slashes, so the
// dialog has to cope with both. It is built from folder, which must stay defined above it in this
// file.
const std::string pattern = ".\\" + folder + "\\*.ply";

class FileDialogTest : public toolkit_test::ScriptedRunTest {
  protected:
    void SetUp() override {
        // Clears what a broken-off run with the same process number may have left, since stray
        // files would change the match counts.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The base fixture is taken down first, and the folder goes last.
        ScriptedRunTest::TearDown();
        fs::remove_all(folder);
    }
    void makeFiles(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            char name[32];
            // Three digits with leading zeros make the order of the names the order of the
            // numbers, up to 999.
            std::snprintf(name, sizeof name, "/c%03d.ply", i);
            std::ofstream(folder + name) << i;
        }
        // Does not match the pattern, so a match count equal to count shows that the filter works.
        std::ofstream(folder + "/notes.txt") << "not listed";
    }
};

TEST_F(FileDialogTest, OverThreeHundredFilesTheClickedNameIsAnswered) {
    makeFiles(300);
    FileDialog dialog(pattern.c_str());
    EXPECT_EQ(dialog.matchCount(), 300);
    ScrolledList& list = *dialog.fileList();
    std::set<std::string> names;
    PtrListIter<ListRow> walk(list.allRows());
    // The names go into a set, so 300 entries mean that no file is listed twice.
    for (ListRow* row = walk.firstItem(); row; row = walk.next())
        names.insert(dynamic_cast<TextListRow*>(row)->text().chars());
    EXPECT_EQ(names.size(), 300u);
    EXPECT_EQ(*names.begin(), "c000.ply");
    EXPECT_EQ(*names.rbegin(), "c299.ply");
    // The first row is already selected before anyone clicks.
    EXPECT_STREQ(dialog.selectedFile(), dynamic_cast<TextListRow*>(list.allRows().first())->text().chars());

    std::string clicked;
    ListRow* picked = nullptr;
    // The steps are laid down before run is called, because run returns only when the dialog has
    // ended.
    script(dialog, {[&] { list.verticalBar->setValue(200); },
                    [&] {
                        auto* row = dynamic_cast<ListRow*>(itemAt(list.rowArea()->children(), 3));
                        ASSERT_NE(row, nullptr);
                        clicked = dynamic_cast<TextListRow*>(row)->text().chars();
                        press(row);
                        picked = row;
                    },
                    [&] { release(picked); }, [&] { press(dialog.okButton()); },
                    [&] { release(dialog.okButton()); }});
    EXPECT_EQ(dialog.run(50, 50), 1);
    // With the bar at 200, the child at index 3 of the row area is entry 200 + 3 = 203 of the
    // whole list.
    EXPECT_EQ(clicked, dynamic_cast<TextListRow*>(itemAt(list.allRows(), 203))->text().chars());
    EXPECT_STREQ(dialog.selectedFile(), clicked.c_str());
}

TEST_F(FileDialogTest, DeselectingTheRowAndOkAnswersOneWithNoName) {
    makeFiles(3);
    FileDialog dialog(pattern.c_str());
    ASSERT_EQ(dialog.fileList()->allRows().countEntries(), 3);
    // This row starts out selected, so a click on it takes the selection away. A caller must
    // therefore expect a null name even when the answer is 1.
    ListRow* first = dialog.fileList()->allRows().first();
    script(dialog, {[&] { press(first); }, [&] { release(first); }, [&] { press(dialog.okButton()); },
                    [&] { release(dialog.okButton()); }});
    EXPECT_EQ(dialog.run(50, 50), 1);
    EXPECT_EQ(dialog.selectedFile(), nullptr);
}

TEST_F(FileDialogTest, CancelAndAltF4AnswerZero) {
    makeFiles(3);
    FileDialog dialog(pattern.c_str());
    script(dialog, {[&] { press(dialog.cancelButton()); }, [&] { release(dialog.cancelButton()); }});
    EXPECT_EQ(dialog.run(50, 50), 0);
    EXPECT_EQ(dialog.result, dialog.cancelButton());
    // The same dialog is run a second time. Both ways out answer 0, but "Cancel" leaves its button
    // in result and alt+F4 leaves null.
    script(dialog, {[&] { screen.typeKey(toolkit_test::scan::f4, 0, modifierAlt); }});
    EXPECT_EQ(dialog.run(50, 50), 0);
    EXPECT_EQ(dialog.result, nullptr);
}

// The folder is empty here, as makeFiles is not called. The 0 is the same answer as for "Cancel",
// so only matchCount tells the two apart.
TEST_F(FileDialogTest, NoMatchAnswersZeroWithoutAWindow) {
    FileDialog dialog(pattern.c_str());
    EXPECT_EQ(dialog.matchCount(), 0);
    EXPECT_EQ(dialog.selectedFile(), nullptr);
    EXPECT_EQ(dialog.run(50, 50), 0);
    // A null frame shows that no window was made for the run, not even for a moment.
    EXPECT_EQ(dialog.shell->frame(), nullptr);
}

} // namespace
