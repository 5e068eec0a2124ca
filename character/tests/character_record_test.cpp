// The character record: the rank, level and class reminder sounds through
// recording sound services, the death prompt once per death, the figure
// letter through the real parser, skill progress and what a new area clears.
#include "character/character_record.h"

#include "character/tests/character_fixture.h"
#include "core/advisor_commands.h"
#include "core/host_call_recorder.h"
#include "core/host_stream_parser.h"
#include "core/key_set.h"
#include "map/map_view.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "toolkit/button_behavior.h"
#include "toolkit/tests/dialogs_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sounds = std::vector<int32_t>;

class CharacterRecordTest : public character_test::CharacterTest {
  protected:
    CharacterRecord record;
};

TEST_F(CharacterRecordTest, RankSoundsFollowTheNewValueOfTheFourHeardSkills) {
    const struct {
        int attribute;
        uint8_t from, to;
        Sounds heard;
    } cases[] = {
        {18, 5, 6, {20006}},                        // Thievery rises
        {18, 20, 21, {}},                           // 20021 is past Thievery's last sound
        {18, 0, 4, {}},                             // from nothing: the first value after start-up
        {22, 7, 6, {20045}},                        // Streetwise falls: the sound of the new rank
        {17, 3, 20, {20038}},                       // Martial Artist's last sound
        {17, 3, 21, {}},      {21, 1, 19, {20079}}, // Mentalist and Healer
        {22, 9, 9, {}},                             // unchanged
        {10, 2, 3, {}},                             // a skill without rank sounds
    };
    for (const auto& c : cases) {
        record.setAttribute(c.attribute, c.from);
        soundsPlayed();
        record.setAttribute(c.attribute, c.to);
        EXPECT_EQ(soundsPlayed(), c.heard) << c.attribute << ": " << int(c.from) << " -> " << int(c.to);
        EXPECT_EQ(record.attributes[c.attribute], c.to);
    }
}

TEST_F(CharacterRecordTest, TheFirstValueOfAnAttributeAfterStartUpIsSilent) {
    record.setAttribute(18, 9);
    EXPECT_EQ(soundsPlayed(), Sounds{});
    record.setAttribute(47, 3);
    EXPECT_EQ(record.ageIndex, 3u);
}

TEST_F(CharacterRecordTest, LevelChangesPlayUpAndDownSoundsButNotWhileLoading) {
    application.loading = true;
    record.setLevel(4);
    record.setLevel(9);
    EXPECT_EQ(soundsPlayed(), Sounds{});
    application.loading = false;
    record.setLevel(4);
    record.setLevel(5);
    record.setLevel(5);
    record.setLevel(4);
    EXPECT_EQ(soundsPlayed(), (Sounds{10008, 10007, 10008}));
    EXPECT_EQ(record.level, 4u);
}

TEST_F(CharacterRecordTest, WithoutAClassTheReminderPlaysEveryFiveMinutesUntilAClassArrives) {
    PendingCellDraw cellDraw;
    record.pendingCellDraw = &cellDraw;
    screen.runUntilIdle();
    screen.advanceTicks(29999);
    screen.runUntilIdle();
    EXPECT_EQ(soundsPlayed(), Sounds{});
    screen.advanceTicks(1);
    screen.runUntilIdle();
    EXPECT_EQ(soundsPlayed(), Sounds{10000});
    screen.advanceTicks(29999);
    screen.runUntilIdle();
    EXPECT_EQ(soundsPlayed(), Sounds{});
    // While the map's cell draw waits, the reminder is put off 20 seconds at a time.
    cellDraw.arm();
    screen.advanceTicks(1);
    screen.runUntilIdle();
    screen.advanceTicks(999);
    screen.runUntilIdle();
    EXPECT_EQ(soundsPlayed(), Sounds{});
    // The draw done, the reminder still waits out the 20 seconds.
    cellDraw.pending = 0;
    screen.runUntilIdle();
    EXPECT_EQ(soundsPlayed(), Sounds{});
    screen.advanceTicks(1000);
    screen.runUntilIdle();
    EXPECT_EQ(soundsPlayed(), Sounds{});
    screen.advanceTicks(1);
    screen.runUntilIdle();
    EXPECT_EQ(soundsPlayed(), Sounds{10000});

    record.setClassMask(0x08);
    EXPECT_FALSE(record.reminderActive());
    record.reset();
    record.setClassMask(0);
    screen.advanceTicks(100000);
    screen.runUntilIdle();
    EXPECT_EQ(soundsPlayed(), Sounds{});
    EXPECT_FALSE(record.reminderActive());
}

TEST_F(CharacterRecordTest, SkillCountersGrowOnlyForSkillsOneToSixteen) {
    for (uint8_t skill : {1, 1, 17, 0, 16, 255})
        record.bumpSkillCounter(skill);
    EXPECT_EQ(record.skillProgress[1], 2);
    EXPECT_EQ(record.skillProgress[16], 1);
    EXPECT_EQ(record.skillProgress[0], 0);
    for (int i = 0; i < 256; ++i)
        record.bumpSkillCounter(2);
    EXPECT_EQ(record.skillProgress[2], 0); // wraps at 256
}

TEST_F(CharacterRecordTest, ANewAreaClearsTheHostValuesButKeepsAttributesNameAndFigure) {
    record.setName("Aldric");
    record.setAttribute(3, 12);
    record.setLevel(7);
    record.setHealth(40);
    record.setMaxHealth(50);
    record.setEnergy(3);
    record.setMaxEnergy(9);
    record.setCounterValue(1234.5);
    record.setEffectByte(5, 0xC0);
    record.bumpSkillCounter(4);
    record.setFigureVariant(7089);
    record.setFigurePicture(19129);
    record.setStatusFlags(0x10);
    record.reset();
    EXPECT_EQ(record.level, 0u);
    EXPECT_EQ(record.health, 0);
    EXPECT_EQ(record.maxHealth, 0);
    EXPECT_EQ(record.energy, 0);
    EXPECT_EQ(record.maxEnergy, 0);
    EXPECT_EQ(record.counterValue, 0.0);
    EXPECT_EQ(record.effects[5], 0);
    EXPECT_EQ(record.skillProgress[4], 0);
    EXPECT_EQ(record.statusFlags(), 0);
    EXPECT_EQ(record.figureId, CharacterRecord::fallbackFigure);
    EXPECT_EQ(record.attributes[3], 12);
    EXPECT_STREQ(record.name, "Aldric");
    EXPECT_EQ(record.figureValue(), 7089);
}

// The figure letter through the parser: the first chooses the portrait and the
// face, a later one only the map figure, and after the exit letter the next
// one chooses again.
struct FigureSinks final : HostCallRecorder {
    explicit FigureSinks(CharacterRecord& target) : record(target) {}
    void setFigurePicture(int32_t picture) override { record.setFigurePicture(picture); }
    void setFigureVariant(int32_t variant) override { record.setFigureVariant(variant); }
    int32_t figureValue() override { return record.figureValue(); }
    void setAdvisorPicture(int32_t picture) override { record.setAdvisorPicture(picture); }
    void reset() override { record.reset(); }
    CharacterRecord& record;
};

TEST_F(CharacterRecordTest, TheFirstFigureLetterChoosesThePortraitAndFaceUntilTheExit) {
    FigureSinks sinks(record);
    HostStreamParser parser(sinks.sinks());
    const auto figure = [&](uint16_t value) {
        const uint8_t bytes[] = {'P', static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        for (uint8_t byte : bytes)
            parser.feed(byte);
    };
    figure(17593);
    EXPECT_EQ(record.figureVariant, 7089u);
    EXPECT_EQ(record.advisorPicture(), 10020);
    EXPECT_EQ(record.figureId, 19129u);
    figure(17581);
    EXPECT_EQ(record.figureVariant, 7089u);
    EXPECT_EQ(record.figureId, 19117u);
    EXPECT_EQ(record.playerFigure().figureId, 19117);
    parser.feed('e');
    figure(17581);
    EXPECT_EQ(record.figureVariant, 7001u);
    EXPECT_EQ(record.advisorPicture(), 10015);
    figure(123);
    EXPECT_EQ(record.figureVariant, 7001u);
}

// The pending single-cell draw of the map follows bit 0x04 of attribute 49.
TEST_F(CharacterRecordTest, AttributeFortyNineArmsOrRunsTheMapsPendingCellDraw) {
    PendingCellDraw cellDraw;
    record.pendingCellDraw = &cellDraw;
    record.setAttribute(49, 0x04);
    EXPECT_EQ(cellDraw.pending, 1u);
    record.setAttribute(49, 0x00);
    EXPECT_EQ(cellDraw.pending, 0u);
}

TEST_F(CharacterRecordTest, OnlyTheFirstSexFieldCounts) {
    record.setSex(1, 'M');
    EXPECT_EQ(record.sex, 1);
    record.setSex(0, 'F');
    EXPECT_EQ(record.sex, 1);
    record.setSex(1, 'F');
    EXPECT_EQ(record.sex, 0);
}

TEST_F(CharacterRecordTest, TheNameIsCutAtFifteenCharactersAndLoadsTheKeySet) {
    keySet = KeySet();
    record.setName("Morwenna of Vale");
    EXPECT_STREQ(record.name, "Morwenna of Vale");
    record.setName("Morwenna of Vale and more");
    EXPECT_EQ(std::string(record.name).size(), 16u);
    EXPECT_EQ(keySetLoaded, 1);
}

// The death prompt of advisor 9: shown once per death, and its first button
// types the restore command.
class DeathPromptTest : public character_test::CharacterTest {
  protected:
    void putPictures() override { putAdvisorPictures(); }
    void SetUp() override {
        CharacterTest::SetUp();
        startAdvisors();
        record = std::make_unique<CharacterRecord>();
        record->advisors = advisors.get();
    }
    void TearDown() override {
        record.reset();
        CharacterTest::TearDown();
    }

    std::unique_ptr<CharacterRecord> record;
};

TEST_F(DeathPromptTest, ShownOncePerDeathAndItsFirstButtonAsksToBeRestored) {
    const std::string prompt = "You have died.  Would you like to be restored at this time?";
    record->setStatusFlags(0x40);
    EXPECT_EQ(advisorText(advisor::deathPrompt), prompt);
    pressAdvisorButton(1);
    EXPECT_EQ(advisorText(advisor::deathPrompt), "");
    record->setStatusFlags(0x40); // the host repeats the flags: no second prompt
    record->setFigureVariant(7001);
    EXPECT_EQ(advisorText(advisor::deathPrompt), "");
    record->setStatusFlags(0x00);
    record->setStatusFlags(0x40);
    EXPECT_EQ(advisorText(advisor::deathPrompt), prompt);
    pressAdvisorButton(0);
    EXPECT_EQ(typing.typed, "restore\r");
}

} // namespace
