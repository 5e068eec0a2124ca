// The status panel on the headless screen: the figure's pose for the status
// flags, the host-ready lights, the encumbrance button held to its four
// levels, and the effect slots filled from the effect bits with their
// running overlay.
#include "character/status_panel.h"

#include "character/character_record.h"
#include "character/counters_panel.h"
#include "character/effect_slot.h"
#include "character/tests/readout_fixture.h"
#include "core/tests/solid_drag_picture.h"
#include "graphics/grafmap.h"
#include "toolkit/font_text.h"
#include "toolkit/row_column.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where the main panel puts it, clear of the advisors' pop-up in the middle.
constexpr int32_t px = 544, py = 447;
constexpr uint32_t readyColour = 0x00ff00, waitingColour = 0xff0000;
constexpr uint32_t sideReadyColour = 0x00c000, sideWaitingColour = 0xc00000;

uint32_t poseColour(int32_t picture) {
    return 0x300000u + static_cast<uint32_t>(picture - 7000);
}
uint32_t encumbranceColour(int32_t picture) {
    return 0x005000u + static_cast<uint32_t>(picture - 1700);
}
uint32_t discColour(int32_t picture) {
    return 0x000060u + (static_cast<uint32_t>(picture - 2000) << 8);
}

class StatusPanelTest : public character_test::ReadoutTest {
  public:
    void putMorePictures() override {
        putAdvisorPictures();
        for (int32_t picture = 7001; picture <= 7011; ++picture)
            archive.putSolid("DOBS", static_cast<uint16_t>(picture), 80, 80, poseColour(picture));
        archive.putSolid("DOBS", 2204, 12, 10, readyColour);
        archive.putSolid("DOBS", 2205, 12, 10, waitingColour);
        archive.putSolid("DOBS", 2206, 8, 8, sideReadyColour);
        archive.putSolid("DOBS", 2207, 8, 8, sideWaitingColour);
        for (int32_t picture = 1725; picture <= 1740; ++picture)
            archive.putSolid("DOBS", static_cast<uint16_t>(picture), 30, 30, encumbranceColour(picture));
        archive.addType("DISC");
        for (int32_t picture = 2001; picture <= 2049; ++picture)
            archive.putSolid("DISC", static_cast<uint16_t>(picture), 32, 32, discColour(picture));
        // The overlays colour only a corner, so the icon shows beside them.
        for (int32_t picture = 2050; picture <= 2056; ++picture)
            archive.putSolid("DISC", static_cast<uint16_t>(picture), 4, 4, discColour(picture));
    }
    void SetUp() override {
        ReadoutTest::SetUp();
        startAdvisors();
        record = std::make_unique<CharacterRecord>();
        record->advisors = advisors.get();
        openOnBoard(record->statusPanel, 0, 0, StatusPanel::panelWidth, StatusPanel::panelHeight, px, py);
    }
    void TearDown() override {
        record.reset();
        ReadoutTest::TearDown();
        hostReady = 1;
    }
    uint32_t at(int32_t x, int32_t y) {
        screen.runUntilIdle();
        return screen.pixel(px + x, py + y);
    }
    // The effect slots in a row at (100, 50), as the main panel shows them.
    VXRowColumn* showEffectRow() {
        auto* row = new VXRowColumn;
        for (EffectSlot* slot : record->effectSlots)
            row->add(slot);
        openWith(row, 100, 50);
        return row;
    }
    void setEffects(const std::vector<int32_t>& strengths) {
        uint8_t bytes[32] = {};
        for (size_t e = 0; e < strengths.size(); ++e)
            bytes[e / 4] |= static_cast<uint8_t>(strengths[e] << (6 - 2 * (e % 4)));
        for (int i = 0; i < 32; ++i)
            record->setEffectByte(i, bytes[i]);
    }
    // A pixel of slot n, from its top-left corner on the screen.
    uint32_t slotPixel(int32_t n, int32_t x, int32_t y) {
        const Point centre = toolkit_test::centreOnScreen(record->effectSlots[n]);
        return screen.pixel(centre.x - EffectSlot::slotSize / 2 + x, centre.y - EffectSlot::slotSize / 2 + y);
    }
    std::string tip(int32_t slot) const {
        const FontText* text = record->effectSlots[slot]->tipText();
        return text ? text->chars() : "";
    }

    std::unique_ptr<CharacterRecord> record;
};

TEST_F(StatusPanelTest, TheFigureShowsThePoseOfTheFirstStatusBitElseTheIdlePose) {
    EXPECT_EQ(at(124, 49), character_test::textureColour); // no figure chosen yet: nothing drawn
    record->setFigureVariant(7001);
    const struct {
        uint8_t flags, idle, pose;
    } cases[] = {
        {0x41, 3, 6}, {0x40, 3, 0}, {0x02, 8, 4}, {0x0a, 3, 4},   {0x08, 3, 5},
        {0x18, 3, 5}, {0x10, 3, 7}, {0x20, 9, 9}, {0x80, 10, 10}, {0x00, 8, 8},
    };
    for (const auto& c : cases) {
        record->setState(c.idle);
        record->setStatusFlags(c.flags);
        EXPECT_EQ(figurePose(c.flags, c.idle), c.pose);
        for (const auto& [x, y] : {std::pair{84, 9}, std::pair{163, 88}})
            EXPECT_EQ(at(x, y), poseColour(7001 + c.pose)) << std::hex << int(c.flags);
        EXPECT_EQ(at(83, 9), character_test::textureColour);
    }
}

TEST_F(StatusPanelTest, TheThreeLightsFollowTheHostReadyFlag) {
    const auto lights = [&] { return std::vector<uint32_t>{at(117, 1), at(75, 45), at(166, 45)}; };
    EXPECT_EQ(lights(), (std::vector<uint32_t>{readyColour, sideReadyColour, sideReadyColour}));
    record->setHostReady(false);
    EXPECT_EQ(hostReady, 0);
    EXPECT_FALSE(record->statusPanel->hostReady());
    EXPECT_EQ(lights(), (std::vector<uint32_t>{waitingColour, sideWaitingColour, sideWaitingColour}));
    EXPECT_EQ(at(129, 11), character_test::textureColour);
    record->statusPanel->setHostReady(true);
    EXPECT_EQ(lights(), (std::vector<uint32_t>{readyColour, sideReadyColour, sideReadyColour}));
}

// The map's redraw shows the current value on every pass: that draws the
// three lights again and leaves the rest of the panel as it stands, while a
// new value repaints the panel whole.
TEST_F(StatusPanelTest, TheCurrentHostReadyValueDrawsTheLightsAloneANewOneThePanel) {
    record->setFigureVariant(7001);
    record->setState(0);
    constexpr uint32_t marker = 0x123456;
    const struct {
        int32_t x, y;
        uint32_t drawn; // what the panel draws there with the host ready
        bool isLight;
    } spots[] = {
        {117, 1, readyColour, true},
        {75, 45, sideReadyColour, true},
        {166, 45, sideReadyColour, true},
        {124, 49, poseColour(7001), false},             // the figure, inside the lights' span
        {78, 5, character_test::textureColour, false},  // between the lights, off the figure
        {2, 100, character_test::textureColour, false}, // the panel's far corner
    };
    const auto markAll = [&] {
        at(0, 0);
        for (const auto& spot : spots) {
            uint8_t* pixel = screenGrafmap->rows[py + spot.y] + (px + spot.x) * 3;
            pixel[0] = marker & 0xff, pixel[1] = (marker >> 8) & 0xff, pixel[2] = marker >> 16;
        }
    };

    markAll();
    record->setHostReady(true);
    for (const auto& spot : spots)
        EXPECT_EQ(at(spot.x, spot.y), spot.isLight ? spot.drawn : marker) << spot.x << "," << spot.y;

    record->setHostReady(false);
    markAll();
    record->setHostReady(true);
    for (const auto& spot : spots)
        EXPECT_EQ(at(spot.x, spot.y), spot.drawn) << spot.x << "," << spot.y;
}

TEST_F(StatusPanelTest, EncumbranceIsHeldToItsFourLevelsAndAClickTellsIt) {
    openOnBoard(record->encumbranceIndicator, 0, 0, 30, 30, 700, 400);
    // Until the host's first redraw enables it with the panel's buttons, the
    // button shows its disabled picture and takes no click.
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(715, 415), encumbranceColour(1728));
    screen.click(715, 415);
    EXPECT_EQ(advisorText(advisor::notice), "");
    EXPECT_EQ(screen.pixel(715, 415), encumbranceColour(1728));
    record->encumbranceIndicator->setSensitive(1);
    const struct {
        int32_t level, shown;
        const char* text;
    } cases[] = {
        {2, 2, "You are moderately encumbered"},
        {7, 3, "You are heavily encumbered"}, // beyond the table: the last entry
        {-1, 0, "You are unencumbered"},
        {1, 1, "You are lightly encumbered"},
    };
    for (const auto& c : cases) {
        record->setEncumbrance(c.level);
        EXPECT_EQ(record->encumbrance, c.shown);
        screen.runUntilIdle();
        EXPECT_EQ(screen.pixel(715, 415), encumbranceColour(1725 + 4 * c.shown)) << c.level;
        screen.click(715, 415);
        EXPECT_EQ(advisorText(advisor::notice), c.text);
        advisors->closeCurrent(AdvisorManager::always);
    }
    // A reset keeps the look of the last level, but a click tells the new one.
    record->reset();
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(715, 415), encumbranceColour(1729));
    screen.click(715, 415);
    EXPECT_EQ(advisorText(advisor::notice), "You are unencumbered");
}

TEST_F(StatusPanelTest, ALevelBringsAllFourPicturesOfTheButton) {
    openOnBoard(record->encumbranceIndicator, 0, 0, 30, 30, 700, 400);
    record->encumbranceIndicator->setSensitive(1);
    record->setEncumbrance(2);
    screen.press(715, 415);
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(715, 415), encumbranceColour(1734)); // down
    screen.release(715, 415);
    screen.runUntilIdle();
    advisors->closeCurrent(AdvisorManager::always);
    record->encumbranceIndicator->setSensitive(0);
    record->setEncumbrance(3);
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(715, 415), encumbranceColour(1740)); // the fourth picture of level 3
    record->encumbranceIndicator->setSensitive(1);
    record->setEncumbrance(3);
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(715, 415), encumbranceColour(1737)); // up
}

TEST_F(StatusPanelTest, EffectSlotsTakeTheNamedActiveEffectsInOrder) {
    showEffectRow();
    // effect 0 has no name; 3 protfire animated, 4 liminv still, 10 respirate
    // of strength 2 keeps the slot's empty icon.
    std::vector<int32_t> strengths(11, 0);
    strengths[0] = 1, strengths[3] = 3, strengths[4] = 1, strengths[10] = 2;
    setEffects(strengths);
    EXPECT_EQ(record->effectSlots[0]->icon(), 2001);
    EXPECT_TRUE(record->effectSlots[0]->animating());
    EXPECT_EQ(record->effectSlots[1]->icon(), 2019);
    EXPECT_FALSE(record->effectSlots[1]->animating());
    EXPECT_EQ(record->effectSlots[2]->icon(), 0);
    EXPECT_EQ(tip(2), "respirate");
    EXPECT_EQ(record->effectSlots[3]->icon(), 0);
    screen.runUntilIdle();
    EXPECT_EQ(slotPixel(0, 20, 20), discColour(2001));
    EXPECT_EQ(slotPixel(0, 1, 1), discColour(2050));

    // Only effect 0: no slot.
    setEffects({1});
    for (EffectSlot* slot : record->effectSlots)
        EXPECT_EQ(slot->icon(), 0);

    // Twenty named effects: the first fifteen show.
    std::vector<int32_t> many(107, 0);
    const int32_t named[] = {3, 4, 10, 15, 18, 22, 26, 28, 29, 30, 33, 39, 48, 50, 51, 52, 53, 57, 59, 63};
    for (int32_t effect : named)
        many[effect] = 1;
    setEffects(many);
    EXPECT_EQ(tip(14), "energyshield");
    EXPECT_EQ(record->effectSlots[14]->icon(), 2018);
}

TEST_F(StatusPanelTest, TheOverlayRunsUpAndBackEverySixteenTicks) {
    showEffectRow();
    EffectSlot* slot = record->effectSlots[0];
    slot->set(2013, 1);
    std::vector<int32_t> frames;
    for (int i = 0; i < 14; ++i) {
        frames.push_back(slot->frame());
        screen.advanceTicks(15);
        screen.runUntilIdle();
        EXPECT_EQ(slot->frame(), frames.back());
        screen.advanceTicks(1);
        screen.runUntilIdle();
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, 1}));
    EXPECT_EQ(slotPixel(0, 1, 1), discColour(2050 + slot->frame()));
    // The same again keeps it running; without animation the overlay goes.
    slot->set(2013, 1);
    EXPECT_EQ(slot->frame(), 2);
    slot->set(2013, 0);
    EXPECT_FALSE(slot->animating());
    screen.runUntilIdle();
    EXPECT_EQ(slotPixel(0, 1, 1), discColour(2013));
}

TEST_F(StatusPanelTest, AnEmptiedSlotMovesToTheEndOfAShowingRow) {
    VXRowColumn* row = showEffectRow();
    record->effectSlots[0]->set(2001, 0);
    record->effectSlots[1]->set(2002, 0);
    record->effectSlots[0]->set(0, 0);
    PtrListIter<VXWidget> walk(row->children());
    EXPECT_EQ(walk.lastItem(), record->effectSlots[0]);
    // Hidden, a slot keeps its place.
    auto* hidden = new EffectSlot;
    hidden->set(2001, 0);
    hidden->set(0, 0);
    EXPECT_EQ(hidden->icon(), 0);
    delete hidden;
}

struct PanelOutputRow {
    const char* name;
    std::function<void(StatusPanelTest&)> arrange;
    // The dragged picture's place, relative to the panel.
    Rect place;
    // The host's letter.
    std::function<void(StatusPanelTest&)> letter;
    // A point under the picture (relative to the panel) and what the letter
    // puts there.
    Point under;
    uint32_t shown;
};

const PanelOutputRow panelOutputRows[] = {
    {"TheHostReadyLetterRepaintsTheLights", [](StatusPanelTest&) {}, Rect::fromOriginSize(100, -10, 30, 16),
     [](StatusPanelTest& t) { t.record->setHostReady(false); }, Point(117, 1), waitingColour},
    {"TheStatusFlagsRedrawTheFigure", [](StatusPanelTest& t) { t.record->setFigureVariant(7001); },
     Rect::fromOriginSize(60, 0, 40, 40), [](StatusPanelTest& t) { t.record->setStatusFlags(0x02); },
     Point(90, 20), poseColour(7001 + 4)},
};

class PanelOutputUnderDrag : public StatusPanelTest, public ::testing::WithParamInterface<PanelOutputRow> {
  protected:
    void SetUp() override {
        StatusPanelTest::SetUp();
        if (!IsSkipped())
            screen.runUntilIdle();
    }
};

TEST_P(PanelOutputUnderDrag, ThePictureStaysOnTopAndItsDropShowsTheNewLook) {
    const PanelOutputRow& row = GetParam();
    row.arrange(*this);
    screen.runUntilIdle();
    const Rect place =
        Rect::fromOriginSize(px + row.place.left, py + row.place.top, row.place.width(), row.place.height());
    core_test::SolidDragPicture picture(place, 0xff00ff);
    picture.start();
    row.letter(*this);
    for (const auto& [x, y] :
         {std::pair<int32_t, int32_t>{place.left, place.top}, std::pair{place.right - 1, place.bottom - 1},
          std::pair{px + row.under.x, py + row.under.y}})
        EXPECT_EQ(screen.pixel(x, y), 0xff00ffu)
            << "the panel lies over the dragged picture at " << x << ", " << y;
    picture.drop();
    EXPECT_EQ(screen.pixel(px + row.under.x, py + row.under.y), row.shown)
        << "the saved patch put the old look back";
}

INSTANTIATE_TEST_SUITE_P(Letters, PanelOutputUnderDrag, ::testing::ValuesIn(panelOutputRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusPanelTest, AnEffectSlotDrawsUnderTheDraggedPicture) {
    showEffectRow();
    setEffects({0, 0, 0, 1});
    screen.runUntilIdle();
    // Over the slot's top left quarter; the next effect takes the same slot.
    const Point centre = toolkit_test::centreOnScreen(record->effectSlots[0]);
    core_test::SolidDragPicture picture(Rect::fromOriginSize(centre.x - 30, centre.y - 30, 24, 24), 0xff00ff);
    picture.start();
    setEffects({0, 0, 0, 0, 1});
    EXPECT_EQ(screen.pixel(centre.x - 10, centre.y - 10), 0xff00ffu)
        << "the slot lies over the dragged picture";
    EXPECT_EQ(screen.pixel(centre.x + 4, centre.y + 4), discColour(2019));
    picture.drop();
    EXPECT_EQ(screen.pixel(centre.x - 10, centre.y - 10), discColour(2019));
}

} // namespace
