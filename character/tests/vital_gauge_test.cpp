// The health and energy gauges on the headless screen: the bar's layout for
// a table of values and maxima (64-bit shares included), the numbers with the
// last change shown for two seconds, the click that switches the display, the
// tooltip and what a reset leaves showing.
#include "character/vital_gauge.h"

#include "character/character_record.h"
#include "character/tests/readout_fixture.h"
#include "core/tests/solid_drag_picture.h"
#include "toolkit/font_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace {

constexpr int32_t gx = 200, gy = 100;

class VitalGaugeTest : public character_test::ReadoutTest {
  protected:
    void SetUp() override {
        ReadoutTest::SetUp();
        record = std::make_unique<CharacterRecord>();
    }
    void TearDown() override {
        record.reset();
        ReadoutTest::TearDown();
    }
    // Both gauges side by side, as the main panel places them.
    void show() {
        auto* board = new VXBulletinBoard(240, 19, 0);
        record->healthGauge->moveTo(0, 0);
        record->energyGauge->moveTo(120, 0);
        board->add(record->healthGauge);
        board->add(record->energyGauge);
        openWith(board, gx, gy);
    }
    // The colour of each column of row y of the gauge at x.
    std::vector<uint32_t> gaugeRow(int32_t x, int32_t y) const {
        std::vector<uint32_t> row;
        for (int32_t column = 0; column < VitalGauge::gaugeWidth; ++column)
            row.push_back(screen.pixel(gx + x + column, gy + y));
        return row;
    }
    std::string tip(VXWidget* widget) const { return widget->tipText() ? widget->tipText()->chars() : ""; }

    std::unique_ptr<CharacterRecord> record;
};

// The bar's row: left end, body up to the share, right end after it,
// texture beyond.
std::vector<uint32_t> barRow(int32_t percentage, int32_t set) {
    std::vector<uint32_t> row(VitalGauge::gaugeWidth, character_test::textureColour);
    for (int32_t x = 0; x < 10; ++x)
        row[x] = character_test::leftEndColour(set);
    if (percentage == 0) {
        for (int32_t x = 10; x < 20; ++x)
            row[x] = character_test::rightEndColour(set);
        return row;
    }
    for (int32_t x = 10; x < percentage + 10; ++x)
        row[x] = character_test::bodyColour(set);
    for (int32_t x = percentage + 10; x < percentage + 20 && x < VitalGauge::gaugeWidth; ++x)
        row[x] = character_test::rightEndColour(set);
    return row;
}

TEST_F(VitalGaugeTest, TheBarShowsTheShareOfTheMaximumInTheSetOfItsFill) {
    show();
    const struct {
        int32_t value, maximum, percentage, set;
    } cases[] = {
        {37, 100, 37, 0},           // body from x 10 to 46, right end at 47
        {0, 100, 0, 2},             // nothing yet: empty
        {1, 100, 1, 0},             // the smallest bar
        {1, 101, 0, 2},             // under one percent is truncated to none
        {99, 100, 99, 0},           // one short of full: still partly filled
        {100, 100, 100, 1},         // full
        {150, 100, 100, 1},         // above the maximum: full
        {-5, 100, 0, 2},            // negative: empty
        {5, 0, 0, 2},               // no maximum: empty
        {INT_MAX, INT_MAX, 100, 1}, // value x 100 needs 64 bits
        {INT_MAX / 2, INT_MAX, 49, 0},
        {INT_MIN, INT_MAX, 0, 2},
    };
    for (const auto& c : cases) {
        record->setMaxHealth(c.maximum);
        record->setHealth(c.value);
        record->setMaxEnergy(c.maximum);
        record->setEnergy(c.value);
        screen.runUntilIdle();
        EXPECT_EQ(barPercentage(c.value, c.maximum), c.percentage);
        for (int32_t y : {0, 9, 18}) {
            EXPECT_EQ(gaugeRow(0, y), barRow(c.percentage, c.set))
                << c.value << "/" << c.maximum << " row " << y;
            EXPECT_EQ(gaugeRow(120, y), barRow(c.percentage, c.set + 3))
                << "energy " << c.value << "/" << c.maximum;
        }
    }
}

TEST_F(VitalGaugeTest, TheBarGrowsUnderTheDraggedPictureAndItsDropLeavesTheBarAsARepaintShowsIt) {
    show();
    record->setMaxHealth(100);
    record->setHealth(20);
    screen.advanceTicks(300);
    screen.runUntilIdle();
    // Over the bar from 20 to 50 per cent, its top half.
    core_test::SolidDragPicture picture(Rect::fromOriginSize(gx + 30, gy - 10, 30, 20), 0xff00ff);
    picture.start();
    record->setHealth(80);
    screen.advanceTicks(300);
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(gx + 40, gy + 5), 0xff00ffu) << "the bar lies over the dragged picture";
    picture.drop();
    const std::vector<uint32_t> dropped = gaugeRow(0, 5);
    record->healthGauge->refresh();
    record->healthGauge->draw(emptyRect);
    EXPECT_EQ(dropped, gaugeRow(0, 5)) << "the saved patch put the old bar back";
}

TEST_F(VitalGaugeTest, NumbersShowTheLastChangeForTwoSecondsThenTheMaximum) {
    record->healthGauge->setMode(VitalGauge::numbers);
    show();
    record->setMaxHealth(100);
    record->setHealth(45);
    screen.advanceTicks(300);
    screen.runUntilIdle();
    int32_t font = 0, column = 0;
    record->setHealth(50);
    screen.runUntilIdle();
    EXPECT_EQ(spelled(gx, gy + 8, 62, &font, &column), "50 /");
    EXPECT_EQ(font, 9);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(spelled(gx + 62, gy + 8, 58, &font, &column), "+5");
    EXPECT_EQ(font, 12);
    EXPECT_EQ(column, 2);
    // A second change within the two seconds shows only itself, and moves the clear on.
    screen.advanceTicks(150);
    record->setHealth(40);
    screen.runUntilIdle();
    EXPECT_EQ(spelled(gx + 62, gy + 8, 58, &font), "-10");
    EXPECT_EQ(font, 11);
    screen.advanceTicks(199);
    screen.runUntilIdle();
    EXPECT_EQ(spelled(gx + 62, gy + 8, 58), "-10");
    screen.advanceTicks(1);
    screen.runUntilIdle();
    EXPECT_EQ(spelled(gx + 62, gy + 8, 58, &font), "100");
    EXPECT_EQ(font, 9);
    EXPECT_FALSE(record->healthGauge->clearPending());
    // Changes too far apart for 32 bits.
    record->setHealth(INT_MIN);
    record->setHealth(INT_MAX);
    screen.runUntilIdle();
    EXPECT_EQ(record->healthGauge->shownChange(), int64_t{INT_MAX} - INT_MIN);
    EXPECT_EQ(spelled(gx + 62, gy + 8, 58, &font), "+4294"); // as much as the view's 62 pixels hold
    EXPECT_EQ(font, 12);
}

TEST_F(VitalGaugeTest, AClickSwitchesBetweenBarAndNumbersWithoutShowingAChange) {
    show();
    record->setMaxEnergy(80);
    record->setEnergy(20);
    screen.advanceTicks(300);
    screen.runUntilIdle();
    EXPECT_EQ(gaugeRow(120, 9), barRow(25, 3));
    screen.click(gx + 130, gy + 9);
    screen.runUntilIdle();
    EXPECT_EQ(record->energyGauge->mode(), VitalGauge::numbers);
    EXPECT_EQ(spelled(gx + 120, gy + 8, 62), "20 /");
    EXPECT_EQ(spelled(gx + 182, gy + 8, 58), "80");
    EXPECT_FALSE(record->energyGauge->clearPending());
    screen.click(gx + 130, gy + 9);
    screen.runUntilIdle();
    EXPECT_EQ(gaugeRow(120, 9), barRow(25, 3));
    EXPECT_EQ(record->healthGauge->mode(), VitalGauge::bar);
}

TEST_F(VitalGaugeTest, TheTooltipFollowsTheValuesAndAResetKeepsThePicture) {
    show();
    record->setMaxHealth(100);
    record->setHealth(37);
    screen.movePointer(gx + 5, gy + 5);
    screen.runUntilIdle();
    EXPECT_EQ(tip(record->healthGauge), "Health Display (  37/ 100)");
    record->setHealth(12);
    EXPECT_EQ(tip(record->healthGauge), "Health Display (  12/ 100)");
    record->reset();
    screen.runUntilIdle();
    EXPECT_EQ(tip(record->healthGauge), "Health Display (   0/   0)");
    EXPECT_EQ(gaugeRow(0, 9), barRow(12, 0));
    EXPECT_EQ(record->healthGauge->currentMaximum(), 0);
}

TEST_F(VitalGaugeTest, AResetClearsAPendingChangeAtOnce) {
    record->healthGauge->setMode(VitalGauge::numbers);
    show();
    record->setMaxHealth(60);
    record->setHealth(30);
    screen.runUntilIdle();
    EXPECT_TRUE(record->healthGauge->clearPending());
    record->reset();
    EXPECT_FALSE(record->healthGauge->clearPending());
    EXPECT_EQ(record->healthGauge->shownChange(), 0);
    screen.runUntilIdle();
    EXPECT_EQ(spelled(gx + 62, gy + 8, 58), "60"); // the old maximum, drawn by the clear
}

} // namespace
