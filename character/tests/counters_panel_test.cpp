// The counters readout: its texts for values and changes (thousands with
// "K"), the change shown in the gain or loss font until four seconds after
// the first change, the level with its icon, and the click that switches
// every counters readout.
#include "character/counters_panel.h"

#include "character/character_record.h"
#include "character/tests/readout_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t px = 300, py = 200;
constexpr uint32_t faceColour = 0x705010;
constexpr uint32_t iconColour = 0x10e0e0;
constexpr int32_t iconWidth = 16;

TEST(CounterText, ThousandsAboveTheirLimitsAndChangesWithTheirSign) {
    const struct {
        double value, change;
        const char* text;
    } cases[] = {
        {100000.0, 0.0, "100000"},
        {100001.0, 0.0, "100K"},
        {2500000.0, 0.0, "2500K"},
        {42.4, 0.0, "42"},
        {0.0, 10000.0, "+10000"},
        {0.0, 10000.9, "+10001"}, // truncated it is not above the limit: printed in full
        {0.0, 10001.0, "+10K"},
        {0.0, -10000.0, "-10000"},
        {0.0, -25000.0, "-25K"},
        {0.0, 1e300, nullptr}, // any size: thousands and "K", no overflow
    };
    for (const auto& c : cases) {
        const std::string text = counterText(c.value, c.change);
        if (c.text)
            EXPECT_EQ(text, c.text) << c.value << " " << c.change;
        else
            EXPECT_EQ(text.substr(0, 2) + text.substr(text.size() - 1), "+1K");
    }
}

class CountersPanelTest : public character_test::ReadoutTest {
  protected:
    void putMorePictures() override {
        archive.putSolid("DOBS", CountersPanel::levelIcon, iconWidth, 19, iconColour);
        archive.putSolid("DOBS", 2203, 248, 111, faceColour);
    }
    void SetUp() override {
        ReadoutTest::SetUp();
        countersPanelMode = 0;
        face = std::make_unique<SafePicture>(panels_test::TestGameArchive::file(),
                                             panels_test::TestGameArchive::handle(ArchiveTag::dobs), 2203);
        record = std::make_unique<CharacterRecord>();
        panel = new CountersPanel(face.get());
        record->countersPanel = panel;
        openOnBoard(panel, 0, 0, CountersPanel::panelWidth, CountersPanel::panelHeight, px, py);
    }
    void TearDown() override {
        record.reset();
        ReadoutTest::TearDown();
        face.reset();
        countersPanelMode = 0;
    }
    std::string shown(int32_t* font = nullptr, int32_t* column = nullptr) {
        screen.runUntilIdle();
        return spelled(px, py + 8, CountersPanel::panelWidth, font, column);
    }

    std::unique_ptr<Picture> face;
    std::unique_ptr<CharacterRecord> record;
    CountersPanel* panel = nullptr;
};

TEST_F(CountersPanelTest, AChangeShowsInItsFontUntilFourSecondsAfterTheFirst) {
    int32_t font = 0;
    record->setCounterValue(2500);
    EXPECT_EQ(shown(&font), "+2500");
    EXPECT_EQ(font, 12);
    EXPECT_EQ(screen.pixel(px + 1, py + 1), faceColour);
    screen.advanceTicks(400);
    EXPECT_EQ(shown(&font), "2500");
    EXPECT_EQ(font, 9);
    record->setCounterValue(2400);
    EXPECT_EQ(shown(&font), "-100");
    EXPECT_EQ(font, 11);
    // A second change within the four seconds shows, but does not move the clear.
    screen.advanceTicks(300);
    record->setCounterValue(2700);
    EXPECT_EQ(shown(&font), "+300");
    screen.advanceTicks(100);
    EXPECT_EQ(shown(&font), "2700");
    EXPECT_EQ(font, 9);
    // The next change has a clear of its own: nothing left of the one before
    // ends it early.
    record->setCounterValue(2800);
    screen.advanceTicks(350);
    EXPECT_EQ(shown(), "+100");
    screen.advanceTicks(50);
    EXPECT_EQ(shown(), "2800");
    record->setCounterValue(250000.0);
    screen.advanceTicks(400);
    EXPECT_EQ(shown(), "250K");
}

TEST_F(CountersPanelTest, AClickShowsTheLevelBesideItsIconAndDropsChangesMeanwhile) {
    record->setCounterValue(12);
    screen.advanceTicks(400);
    record->setLevel(23);
    screen.click(px + 50, py + 9);
    EXPECT_EQ(countersPanelMode, 1);
    int32_t font = 0, column = 0;
    EXPECT_EQ(shown(&font, &column), "23");
    EXPECT_EQ(font, 9);
    EXPECT_EQ(column, iconWidth + 18); // the text starts past the icon's width and 18
    for (int32_t x : {13, 13 + iconWidth - 1})
        EXPECT_EQ(screen.pixel(px + x, py + 9), iconColour);
    EXPECT_EQ(screen.pixel(px + 12, py + 9), faceColour);
    record->setCounterValue(90);
    EXPECT_EQ(shown(), "23");
    EXPECT_EQ(panel->shownChange(), 0.0);
    record->setLevel(24);
    EXPECT_EQ(shown(), "24");
    screen.click(px + 50, py + 9);
    EXPECT_EQ(countersPanelMode, 0);
    EXPECT_EQ(shown(&font), "90");
    EXPECT_EQ(font, 9);
}

TEST_F(CountersPanelTest, AResetClearsValueLevelAndAPendingChange) {
    record->setCounterValue(77);
    record->setLevel(5);
    record->reset();
    EXPECT_EQ(panel->currentValue(), 0.0);
    EXPECT_EQ(panel->shownChange(), 0.0);
    EXPECT_EQ(shown(), "0");
    countersPanelMode = 1;
    panel->update();
    EXPECT_EQ(shown(), "0");
}

} // namespace
