// Layouts of the layout classes and decorating containers, hand-checked,
// as one table: each case builds a box of fixed-size children, lays it out or
// sizes it, and lists where the box and its children end up. Then the radio
// and check boxes' values.
#include "toolkit/row_column.h"

#include "toolkit/tests/controls_fixture.h"
#include "toolkit/vx_frame.h"
#include "toolkit/vx_label.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Kids = std::vector<VXWidget*>;

// One row of the table. Expected positions are inclusive Rects, so a 40-pixel child at 3 ends at
// 42.
struct LayoutCase {
    const char* name;
    // Builds the box, adding its children to kids, and places them.
    std::function<VXComposite*(Kids& kids)> build;
    Rect box;
    // In the order in which build added the children to kids.
    std::vector<Rect> children;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// The vector only remembers the child for the later checks; nothing in this file deletes it
// through that pointer.
VXWidget* sized(Kids& kids, int32_t width, int32_t height) {
    kids.push_back(new VXWidget(width, height));
    return kids.back();
}

// As the cases show, orientation 1 fills rows and 0 fills columns. Mode 0 keeps the children's own
// sizes and mode 1 stretches them to cells; groups is how many rows or columns to spread them
// over.
VXRowColumn* rowColumn(int32_t orientation, int32_t mode, int32_t groups = 1) {
    auto* box = new VXRowColumn;
    box->setOrientation(orientation);
    box->setLayoutMode(mode);
    box->setGroupCount(groups);
    return box;
}

// Adds the children in the order listed, which is the order the layout places them in.
VXComposite* withKids(VXComposite* box, Kids& kids,
                      std::initializer_list<std::pair<int32_t, int32_t>> sizes) {
    for (const auto& [w, h] : sizes)
        box->add(sized(kids, w, h));
    return box;
}

class Layout : public toolkit_test::ControlTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, PlacesTheChildrenAndMeasuresTheBox) {
    REQUIRE_FONT(fon, "6x10");
    // Must live while build runs, because the group box case measures its title in this font: 8
    // letters of 6 pixels make 48.
    toolkit_test::SixByTenSystemFont font(fon);
    Kids kids;
    std::unique_ptr<VXComposite> box(GetParam().build(kids));
    EXPECT_EQ(box->bounds(), GetParam().box);
    // Fatal on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(kids.size(), GetParam().children.size());
    for (std::size_t i = 0; i < kids.size(); ++i)
        EXPECT_EQ(kids[i]->bounds(), GetParam().children[i]) << "child " << i;
}

// In the row and column cases the margin is 3 pixels, and 3 pixels separate neighbours along a
// line unless the gap is set to 0.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Layout,
    ::testing::Values(
        LayoutCase{"RowAtNaturalSizes",
                   [](Kids& k) {
                       // The width adds up as 3 + 40 + 3 + 50 + 3 + 60 + 3 = 162, so the last
                       // column is 161.
                       auto* box = withKids(rowColumn(1, 0), k, {{40, 20}, {50, 20}, {60, 20}});
                       box->layout();
                       return box;
                   },
                   {0, 0, 161, 25},
                   {{3, 3, 42, 22}, {46, 3, 95, 22}, {99, 3, 158, 22}}},
        LayoutCase{"RowInEqualCells",
                   [](Kids& k) {
                       // The widths stay the children's own, while every height becomes that of
                       // the tallest, 24. With both margins the box is 30 high.
                       auto* box = withKids(rowColumn(1, 1), k, {{40, 20}, {50, 24}, {60, 16}});
                       box->layout();
                       return box;
                   },
                   {0, 0, 161, 29},
                   {{3, 3, 42, 26}, {46, 3, 95, 26}, {99, 3, 158, 26}}},
        LayoutCase{"FiveInTwoColumnsTakeTheBottomFromTheFullColumn",
                   [](Kids& k) {
                       // Five children over two columns put three in the first. That full column
                       // ends at 38, so the box ends at 38 + 3 = 41, although the taller children
                       // of the second reach 65. The columns themselves touch: one ends at 22, the
                       // next starts at 23.
                       auto* box = withKids(rowColumn(0, 0, 2), k,
                                            {{20, 10}, {20, 10}, {20, 10}, {20, 30}, {20, 30}});
                       box->layout();
                       return box;
                   },
                   {0, 0, 45, 41},
                   {{3, 3, 22, 12}, {3, 16, 22, 25}, {3, 29, 22, 38}, {23, 3, 42, 32}, {23, 36, 42, 65}}},
        LayoutCase{"SizeDividedIntoEqualCells",
                   [](Kids& k) {
                       auto* box = rowColumn(1, 1);
                       box->setCellGap(0);
                       withKids(box, k, {{10, 10}, {10, 10}, {10, 10}, {10, 10}});
                       // No layout call is needed, as sizing in this mode places the children. The
                       // 200 pixels less two margins leave 194; a quarter, rounded down, is 48,
                       // and the 2 pixels left over stay unused at the right.
                       box->setSize(200, 30);
                       return static_cast<VXComposite*>(box);
                   },
                   {0, 0, 199, 29},
                   {{3, 3, 50, 26}, {51, 3, 98, 26}, {99, 3, 146, 26}, {147, 3, 194, 26}}},
        // Decided: sizing a box of natural sizes neither moves it by its
        // margins nor touches its children.
        LayoutCase{"NaturalSizesResizeTheBoxAlone",
                   [](Kids& k) {
                       auto* box = withKids(rowColumn(1, 0), k, {{40, 20}, {50, 20}});
                       box->layout();
                       box->setSize(300, 100);
                       return box;
                   },
                   {0, 0, 299, 99},
                   {{3, 3, 42, 22}, {46, 3, 95, 22}}},
        // Decided: groups left empty do not shrink the box to its margin;
        // it measures the groups its children fill.
        LayoutCase{"EqualCellsWithGroupsLeftEmptyMeasureTheFilledOnes",
                   [](Kids& k) {
                       // Four children over three columns go two to a column, so the third column
                       // stays empty. The box ends at 65 + 3 = 68, and the 20-pixel child is
                       // widened to its column's 30.
                       auto* box = withKids(rowColumn(0, 1, 3), k, {{30, 10}, {30, 10}, {20, 10}, {30, 10}});
                       box->layout();
                       return box;
                   },
                   {0, 0, 68, 28},
                   {{3, 3, 32, 12}, {3, 16, 32, 25}, {36, 3, 65, 12}, {36, 16, 65, 25}}},
        // "ABCDEFGH" is 48 by 10.
        LayoutCase{"GroupBoxWidensToItsTitle",
                   [](Kids& k) {
                       // The box becomes 80 wide, the title's 48 and 32 more. The child is centred
                       // in it, (80 - 20) / 2 = 30 pixels in, with 10 pixels above it and 4 below.
                       auto* frame = new VXFrame("ABCDEFGH");
                       frame->moveTo(100, 100);
                       frame->add(sized(k, 20, 20));
                       k.back()->moveTo(100, 100);
                       frame->layout();
                       return frame;
                   },
                   {100, 100, 179, 133},
                   {{130, 110, 149, 129}}},
        LayoutCase{"GroupBoxGrowsAndCentresTheChild",
                   [](Kids& k) {
                       auto* frame = new VXFrame("");
                       frame->add(sized(k, 40, 20));
                       frame->layout();
                       // Across, (54 - 40) / 2 = 7. Down, 10 pixels above and 4 below are
                       // reserved, which leaves 26 for a child of 20, so it starts at 10 + 3 = 13.
                       frame->setSize(54, 40);
                       return frame;
                   },
                   {0, 0, 53, 39},
                   {{7, 13, 46, 32}}},
        LayoutCase{"PaneWidensItsChildrenToTheWidest",
                   [](Kids& k) {
                       // The narrower child is stretched from 30 to 50. Each side takes 3 pixels,
                       // and 2 separate the children: the first ends at 12 and the second starts
                       // at 15.
                       auto* pane = withKids(new VXPane(1, 2, 2, 2), k, {{30, 10}, {50, 10}});
                       pane->layout();
                       return pane;
                   },
                   {0, 0, 55, 27},
                   {{3, 3, 52, 12}, {3, 15, 52, 24}}},
        LayoutCase{"BorderGoesWhereTheChildIs",
                   [](Kids& k) {
                       auto* border = new VXBorder(0, 0, 4);
                       border->add(sized(k, 20, 10));
                       // The border follows its child: 4 pixels around 50 to 69 give 46 to 73.
                       k.back()->moveTo(50, 60);
                       border->layout();
                       return border;
                   },
                   {46, 56, 73, 73},
                   {{50, 60, 69, 69}}},
        LayoutCase{"ShadowBorderStaysAndBringsTheChildBack",
                   [](Kids& k) {
                       auto* border = new VXShadowBorder(0, 0, 2);
                       border->add(sized(k, 20, 10));
                       border->moveTo(10, 10);
                       // Moved after the border, so the child is out of place when layout runs.
                       // The border keeps its corner at 10 and puts the child back at 10 + 2 = 12.
                       k.back()->moveTo(50, 60);
                       border->layout();
                       return border;
                   },
                   {10, 10, 33, 23},
                   {{12, 12, 31, 21}}},
        LayoutCase{"CentringBoxNeverShrinksAndCentres",
                   [](Kids& k) {
                       auto* box = new CenteringBox(40, 30);
                       box->add(sized(k, 10, 11));
                       // The size given to the constructor is a minimum, so 10 by 10 leaves the
                       // box at 40 by 30. The child's top is (30 - 11) / 2, rounded down to 9.
                       box->setSize(10, 10);
                       return box;
                   },
                   {0, 0, 39, 29},
                   {{15, 9, 24, 19}}},
        LayoutCase{"CentringBoxGrowsToItsChild",
                   [](Kids& k) {
                       auto* box = new CenteringBox(20, 20);
                       box->add(sized(k, 30, 10));
                       box->layout();
                       // Asking for nothing keeps the width of 30 that the child forced and the
                       // height of 20 from the constructor.
                       box->setSize(0, 0);
                       return box;
                   },
                   {0, 0, 29, 19},
                   {{0, 5, 29, 14}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero and negative counts are ignored without any error, so a caller cannot tell from the call
// that the value was refused.
TEST(RowColumnSetters, AGroupCountOfZeroKeepsThePreviousOne) {
    VXRowColumn box;
    box.setGroupCount(3);
    box.setGroupCount(0);
    box.setGroupCount(-2);
    EXPECT_EQ(box.groups(), 3);
}

using CheckBoxTest = toolkit_test::ControlTest;

TEST_F(CheckBoxTest, CheckBoxValuesAreOneByteAToggle) {
    auto* box = new VXCheckBox;
    CheckToggle* toggles[3];
    for (auto*& toggle : toggles)
        box->add(toggle = new CheckToggle("x"));
    openWith(box, 50, 50);
    toggles[0]->setOn();
    toggles[2]->setOn();
    // Filled with 9, so a byte that getValues did not write would be noticed. The buffer needs
    // valueCount bytes.
    uint8_t values[3] = {9, 9, 9};
    ASSERT_EQ(box->valueCount(), 3);
    box->getValues(values);
    EXPECT_EQ(std::vector<uint8_t>(values, values + 3), (std::vector<uint8_t>{1, 0, 1}));
    // Any non-zero byte turns a toggle on, but getValues reports on as 1, so a value such as 7
    // does not come back unchanged.
    uint8_t next[3] = {0, 7, 0};
    box->setValues(next);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[2]->isOn());
}

// Unlike the check box, the radio box has one byte in all, holding an index and not a flag.
TEST(RadioBoxValues, AreTheIndexOfTheToggleThatIsOn) {
    VXRadioBox box;
    RadioToggle* toggles[3];
    for (auto*& toggle : toggles)
        box.add(toggle = new RadioToggle("x"));
    EXPECT_EQ(box.valueCount(), 1);
    // Nothing has been selected yet, so this is the state that adding the toggles leaves: the
    // first one is on.
    EXPECT_EQ(box.selectedIndex(), 0);
    uint8_t value = 2;
    box.setValues(&value);
    EXPECT_TRUE(toggles[2]->isOn());
    box.selectIndex(1);
    // Selecting another index turns the previous toggle off.
    EXPECT_FALSE(toggles[2]->isOn());
    // Cleared first, so that the 1 checked below must have been written by getValues.
    value = 0;
    box.getValues(&value);
    EXPECT_EQ(value, 1);
}

} // namespace
