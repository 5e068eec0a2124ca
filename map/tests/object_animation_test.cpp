// Object animation over a set clock: the picture sets shown, the detail
// level, the frame ratio, the beat and the phase shared by a group.
#include "core/preferences.h"
#include "map/tests/map_fixture.h"

namespace {

using map_test::solidCell;

// Steps object animations by hand through chosen ticks and checks the frames, picture tags and
// beats they give. SetUp writes range lines that say which object types animate, and frame sets
// that hold their pictures; both must be in the archive before openMap. The first tests drive
// single animations, the later ones the animations held by map cells, where setters share a phase
// and tickAnimations redraws what has beat. The detail level is a global preference, set to 3
// before each test and restored after it.
class Animation : public map_test::MapScreen {
  protected:
    void SetUp() override {
        savedLevel = prefs.animationLevel;
        prefs.animationLevel = 3;
        // A line starts with its first and last type. The lines differ further in the third
        // number, the group, the fourth, the sequence, and the last, the detail level needed.
        archive.putText("OANM", 1, "100 199 0 0 0 0");
        archive.putText("OANM", 2, "200 299 7 0 0 2");
        archive.putText("OANM", 3, "300 399 0 1 0 0");
        archive.putText("OANM", 4, "700 799 0 0 0 0");
        // A line of zeros ends the list, so the one after it is not used although 950 has
        // pictures.
        archive.putText("OANM", 5, "0 0 0 0 0 0");
        archive.putText("OANM", 6, "900 999 0 0 0 0"); // after the end line
        for (int32_t set = 2; set <= 8; ++set) {
            const std::string tag = "OAN" + std::to_string(set);
            // These types get pictures in OAN2 and OAN3 only, so they have two frame sets; 750 is
            // put in all of OAN2 to OAN8 and has seven.
            for (uint16_t type : {150, 250, 350, 950, 699, 700, 799, 800})
                if (set <= 3)
                    archive.put(tag, type, solidCell(0x010203));
            archive.put(tag, 750, solidCell(0x010203));
        }
        openMap();
    }
    ~Animation() override { prefs.animationLevel = savedLevel; }

    int32_t tag(const char* name) const { return archiveFile()->findType(name); }
    const ResourceFile* archiveFile() const { return animationDefinitions().archive; }
    // The tags shown at four beats, 50 ticks apart from ticks.
    std::vector<int32_t> beats(ObjectAnimation& animation, uint32_t& ticks) {
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < 4; ++i) {
            // Exactly one beat further, so each step must report a beat. The caller's ticks move
            // on too.
            ticks += 50;
            EXPECT_EQ(animation.tick(ticks), 1);
            shown.push_back(animation.pictureTag());
        }
        return shown;
    }

    uint16_t savedLevel = 0;
};

TEST_F(Animation, BlankAndZeroObjectsNeverAnimate) {
    // 0x2020 is the blank object; tick 100000 is far past any first beat, so a 0 means no
    // animation.
    for (uint16_t type : {0, 0x2020}) {
        ObjectAnimation animation;
        animation.init(type);
        EXPECT_EQ(animation.frame(), 0);
        EXPECT_EQ(animation.pictureTag(), tag("MV64"));
        EXPECT_EQ(animation.tick(100000), 0);
    }
}

TEST_F(Animation, TwoFrameSetsCycleThroughTheBaseAndBothSets) {
    ObjectAnimation animation;
    animation.init(150);
    EXPECT_EQ(animation.frameSetCount(), 2);
    // The start lies between 1000 and 1049, so the first beat is due by 1099 at the latest, and
    // the first step, at 1150, is sure to beat.
    uint32_t ticks = 1100; // past the random first beat
    EXPECT_EQ(beats(animation, ticks),
              (std::vector<int32_t>{tag("OAN2"), tag("OAN3"), tag("OAN2"), tag("MV64")}));
}

TEST_F(Animation, SevenFrameSetsUseTheFloatRatioSoTheEighthIsNeverShown) {
    ObjectAnimation animation;
    animation.init(750);
    EXPECT_EQ(animation.frameSetCount(), 7);
    // 0.7f is slightly less than 0.7, so the top of the cycle is cut down to frame 6. With the
    // base picture as frame 0, the eighth would be frame 7.
    EXPECT_EQ(animation.ratio(), 0.7f);
    uint32_t ticks = 1100;
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < 4; ++i) {
        ticks += 50;
        animation.tick(ticks);
        frames.push_back(animation.frame());
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{3, 6, 3, 0}));
}

TEST_F(Animation, DetailLevelBelowTheLineNeedsNoAnimationUntilRaised) {
    prefs.animationLevel = 1;
    ObjectAnimation animation;
    animation.init(250);
    EXPECT_EQ(animation.tick(5000), 0);
    prefs.animationLevel = 2;
    // The same tick beats now without a new init: the refused call above did not use up the beat.
    EXPECT_EQ(animation.tick(5000), 1);
    prefs.animationLevel = 0;
    ObjectAnimation off;
    off.init(150);
    prefs.animationLevel = 3;
    EXPECT_EQ(off.tick(5000), 0); // set up at level 0: never until the next init
}

TEST_F(Animation, OneBeatPerFiftyTicksAndCopyPhaseBeatsInStep) {
    ObjectAnimation first, second;
    first.init(150);
    second.init(150);
    EXPECT_GE(first.lastBeat(), 1000u);
    EXPECT_LT(first.lastBeat(), 1050u);
    // The first beat comes 50 ticks after the start; the next is counted from that beat, so beat +
    // 49 is still too early.
    const uint32_t beat = first.lastBeat() + 50;
    EXPECT_EQ(first.tick(beat - 1), 0);
    EXPECT_EQ(first.tick(beat), 1);
    EXPECT_EQ(first.tick(beat + 49), 0);
    // Each init picks its own random start, so without this the two could beat at different ticks.
    second.copyPhase(first);
    EXPECT_EQ(second.tick(beat + 50), first.tick(beat + 50));
    EXPECT_EQ(second.pictureTag(), first.pictureTag());
}

// A line's first and last object types animate, the types just outside it
// do not, though every one of them has its frame sets.
TEST_F(Animation, ALinesRangeHoldsBothItsEndsAndNothingBeside) {
    for (const auto& [type, sets] : {std::pair<uint16_t, int32_t>{699, 0}, {700, 2}, {799, 2}, {800, 0}}) {
        ObjectAnimation animation;
        animation.init(type);
        EXPECT_EQ(animation.frameSetCount(), sets) << type;
        EXPECT_EQ(animation.tick(100000), sets ? 1 : 0) << type;
    }
}

TEST_F(Animation, OtherSequencesAndLinesAfterTheEndDoNotAnimate) {
    // 350 belongs to a line with sequence 1 and 950 to the line after the end. Both have pictures
    // in two sets, so the count of 0 comes from the lines.
    for (uint16_t type : {350, 950}) {
        ObjectAnimation animation;
        animation.init(type);
        EXPECT_EQ(animation.frameSetCount(), 0) << type;
        EXPECT_EQ(animation.tick(100000), 0);
    }
}

TEST_F(Animation, TerrainOfOneGroupTakesOverTheLowestOtherCellsPhase) {
    map->setTerrain(5, 250);
    map->setTerrain(9, 250);
    // The lowest other cell is 5, so cell 3 takes that phase even though its own index is lower.
    map->setTerrain(3, 250);
    EXPECT_EQ(map->cells[9].terrainAnimation.lastBeat(), map->cells[5].terrainAnimation.lastBeat());
    EXPECT_EQ(map->cells[3].terrainAnimation.lastBeat(), map->cells[5].terrainAnimation.lastBeat());
}

// The second terrain and the effect take over their group's phase the same
// way, each among the animations of its own layer.
TEST_F(Animation, SecondTerrainAndEffectsOfOneGroupAnimateInStep) {
    using Setter = void (MapView::*)(int32_t, uint16_t);
    // Pointers to members let one loop run the same check on both layers.
    const struct {
        const char* layer;
        Setter set;
        ObjectAnimation MapCell::*animation;
    } layers[] = {{"second terrain", &MapView::setSecondTerrain, &MapCell::secondTerrainAnimation},
                  {"effect", &MapView::setEffect, &MapCell::effectAnimation}};
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.layer);
        // The clock starts again at 2000 for each layer, so both go through the same steps.
        uint32_t ticks = 2000;
        platform::setTickCount(static_cast<int32_t>(ticks));
        (map->*layer.set)(5, 250);
        // Later, so that a phase of its own would differ.
        ticks += 17;
        platform::setTickCount(static_cast<int32_t>(ticks));
        (map->*layer.set)(9, 250);
        EXPECT_EQ((map->cells[9].*layer.animation).lastBeat(), (map->cells[5].*layer.animation).lastBeat());
    }
}

TEST_F(Animation, TheMapIsDueAtTheEarliestBeatOfItsCells) {
    EXPECT_EQ(map->ticksUntilNextAnimation(1000), idleNotDue) << "nothing animates";
    map->setTerrain(10, 150);
    // 101 is inside the first line's range but has no picture in any set, so cell 11 never beats
    // and cell 10 alone decides the wait.
    map->setTerrain(11, 101);
    const uint32_t beat = map->cells[10].terrainAnimation.lastBeat() + 50;
    EXPECT_EQ(map->ticksUntilNextAnimation(1000), static_cast<int32_t>(beat) - 1000);
    platform::setTickCount(static_cast<int32_t>(beat));
    map->tickAnimations();
    // The beat has just been used, so a full interval of 50 ticks remains.
    EXPECT_EQ(map->ticksUntilNextAnimation(static_cast<int32_t>(beat)), 50);
    prefs.animationLevel = 0;
    EXPECT_EQ(map->ticksUntilNextAnimation(static_cast<int32_t>(beat)), idleNotDue) << "animation off";
}

TEST_F(Animation, MapTickMarksOnlyCellsWhoseAnimationBeat) {
    map->setTerrain(10, 150);
    map->setTerrain(11, 101);
    map->redrawDirty(false);
    screen.setTicks(1200);
    // 1200 is past the latest possible first beat of 1099, so cell 10 is sure to beat in the next
    // call.
    platform::setTickCount(1200);
    map->tickAnimations();
    EXPECT_EQ(map->lastRedraw().drawn, 1);
    map->tickAnimations();
    EXPECT_EQ(map->lastRedraw().drawn, 1); // no beat: no pass, the last report stays
}

} // namespace
