// The file dialog over generated files: the names listed, a clicked name
// answered with "Ok", "Cancel" and no match answering 0.
#include "toolkit/file_dialog.h"

#include "toolkit/event_manager.h"
#include "toolkit/list_walk.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/scrolled_list.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using toolkit_test::ToolkitScreen;

constexpr const char* folder = "filedialog_fixture";
constexpr const char* pattern = ".\\filedialog_fixture\\*.ply";

class ScriptTask final : public Callback {
  public:
    explicit ScriptTask(std::vector<std::function<void()>> script) : steps(std::move(script)) {}
    void invoke(VXWidget*, const InputEvent*) override {
        if (next < steps.size())
            steps[next++]();
    }

  private:
    std::vector<std::function<void()>> steps;
    size_t next = 0;
};

Point centreOnScreen(VXWidget* widget) {
    widget->refresh();
    Rect r = widget->bounds();
    rectLocalToGlobal(r);
    return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (task) {
            eventManager->removeIdleTask(task);
            delete task;
        }
        fs::remove_all(folder);
    }
    void makeFiles(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/c%03d.ply", i);
            std::ofstream(std::string(folder) + name) << i;
        }
        std::ofstream(std::string(folder) + "/notes.txt") << "not listed";
    }
    void script(std::vector<std::function<void()>> steps) {
        task = new ScriptTask(std::move(steps));
        eventManager->addIdleTask(task);
    }
    void click(VXWidget* widget) {
        const Point at = centreOnScreen(widget);
        screen.click(at.x, at.y);
    }
    ToolkitScreen screen;
    Callback* task = nullptr;
};

TEST_F(FileDialogTest, OverThreeHundredFilesTheClickedNameIsAnswered) {
    makeFiles(300);
    FileDialog dialog(pattern);
    EXPECT_EQ(dialog.matchCount(), 300);
    ScrolledList& list = *dialog.fileList();
    std::set<std::string> names;
    PtrListIter<ListRow> walk(list.allRows());
    for (ListRow* row = walk.firstItem(); row; row = walk.next())
        names.insert(static_cast<TextListRow*>(row)->text().chars());
    EXPECT_EQ(names.size(), 300u);
    EXPECT_EQ(*names.begin(), "c000.ply");
    EXPECT_EQ(*names.rbegin(), "c299.ply");
    EXPECT_STREQ(dialog.selectedFile(), static_cast<TextListRow*>(list.allRows().first())->text().chars());

    std::string clicked;
    script({[&] { list.verticalBar->setValue(200); },
            [&] {
                auto* row = static_cast<ListRow*>(itemAt(list.rowArea()->children(), 3));
                ASSERT_NE(row, nullptr);
                clicked = static_cast<TextListRow*>(row)->text().chars();
                click(row);
            },
            [&] { click(dialog.okButton()); }});
    EXPECT_EQ(dialog.run(50, 50), 1);
    EXPECT_EQ(clicked, static_cast<TextListRow*>(itemAt(list.allRows(), 203))->text().chars());
    EXPECT_STREQ(dialog.selectedFile(), clicked.c_str());
}

TEST_F(FileDialogTest, DeselectingTheRowAndOkAnswersOneWithNoName) {
    makeFiles(3);
    FileDialog dialog(pattern);
    ASSERT_EQ(dialog.fileList()->allRows().countEntries(), 3);
    script({[&] { click(dialog.fileList()->allRows().first()); }, [&] { click(dialog.okButton()); }});
    EXPECT_EQ(dialog.run(50, 50), 1);
    EXPECT_EQ(dialog.selectedFile(), nullptr);
}

TEST_F(FileDialogTest, CancelAndAltF4AnswerZero) {
    makeFiles(3);
    FileDialog dialog(pattern);
    script({[&] { click(dialog.cancelButton()); }});
    EXPECT_EQ(dialog.run(50, 50), 0);
    EXPECT_EQ(dialog.result, dialog.cancelButton());
    eventManager->removeIdleTask(task);
    delete task;
    task = nullptr;
    script({[&] { screen.typeKey(toolkit_test::scan::f4, 0, modifierAlt); }});
    EXPECT_EQ(dialog.run(50, 50), 0);
    EXPECT_EQ(dialog.result, nullptr);
}

TEST_F(FileDialogTest, NoMatchAnswersZeroWithoutAWindow) {
    FileDialog dialog(pattern);
    EXPECT_EQ(dialog.matchCount(), 0);
    EXPECT_EQ(dialog.selectedFile(), nullptr);
    EXPECT_EQ(dialog.run(50, 50), 0);
    EXPECT_EQ(dialog.shell->frame(), nullptr);
}

} // namespace
