// The game's start and the hooks between its parts, the whole client on the
// headless screen against the scripted host: the saved smooth-edges switch
// on the map's lighting, the panel's texture behind its buttons, the status
// panel's lights on the map's redraw, the buttons' click through the sound
// controller, a second host look that replaces the first, a hovered
// creature's name in the message font, and the multi.log switch.
#include "character/character_record.h"
#include "character/counters_panel.h"
#include "character/status_panel.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "frontend/host/game/game_wiring.h"
#include "frontend/host/game/tests/screen_walk.h"
#include "frontend/sound/sound_call_recorder.h"
#include "map/map_lighting.h"
#include "map/map_view.h"
#include "panels/advisor_manager.h"
#include "panels/choice_menu.h"
#include "panels/command_line.h"
#include "panels/main_panel.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "toolkit/font.h"
#include "toolkit/font_text.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "tools/common/picture_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The player on grass and the first map; two looks at creatures, each
// answered with the host's second kind of look (the host adds its ready
// letter to every answer).
const std::string sessionText = game_test::playerOnGrass + game_test::firstMapAndReady + R"(@on look goblin
7\x01\x00\x00a goblin\x00
@end
@on look troll
7\x01\x00\x00a troll\x00
@end
)";

// The player on grass and one creature, a trainer with a sword and a shield,
// on the cell of row 3 and column 5; a figure picture given to the cell of
// row 2 and column 0.
const std::string creatureSessionText = game_test::playerOnGrass + R"(C!A\x13\x8a \x84 wshs  2F\x00!Ysolde\x00
V3\x13\x8b
)" + game_test::firstMapAndReady;
constexpr int32_t creatureRow = 3, creatureColumn = 5;
// The creature's lower icons, the sword's and the shield's, as solid
// squares: their codes, their places in the cell, their colours.
constexpr struct {
    uint16_t code;
    int32_t x;
    uint32_t colour;
} solidIcons[] = {{'h' << 8 | 's', 8, 0x20c040}, {'w' << 8 | 's', 32, 0xc04020}};

// The key colour of the toolkit's ports: pictures drawn in mode 32 leave
// out their pixels of this value.
constexpr uint32_t keyColour = 0x010101;

class GameStart : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game_test::enterRun(run, session(), DEMO_DATA_TOOL, SCRIPTED_HOST_TOOL));
    }
    virtual const char* session() const { return sessionText.c_str(); }
    void TearDown() override { game_test::leaveRun(run.host, run.previous, run.root); }

    static bool runUntil(toolkit_test::ToolkitScreen& screen, const std::function<bool()>& done) {
        return game_test::runUntil(screen, done);
    }
    static bool ready() { return game_test::gameReady(); }
    // A fresh run in place of the last, for the next row of a table.
    void restartRun() {
        game_test::leaveRun(run.host, run.previous, run.root);
        ASSERT_TRUE(game_test::enterRun(run, session(), DEMO_DATA_TOOL, SCRIPTED_HOST_TOOL));
    }

    game_test::GameRun run;
};

TEST_F(GameStart, TheSavedSmoothEdgesSwitchSetsTheLightingWhenThePanelIsBuilt) {
    const struct {
        uint16_t saved;
        bool radiusLimited;
    } rows[] = {{0, true}, {1, false}, {0x176, false}};
    for (const auto& row : rows) {
        if (&row != rows) {
            ASSERT_NO_FATAL_FAILURE(restartRun());
        }
        prefs.setDefaults();
        prefs.smoothEdges = row.saved;
        prefs.save();
        game_test::playGame([&](MainPanel& panel, GameWiring&, toolkit_test::ToolkitScreen&) {
            EXPECT_EQ(panel.mapWidget()->lightingDriver().engine().radiusLimited(), row.radiusLimited)
                << "saved " << row.saved;
        });
    }
}

// The button's new pictures leave out their left half: a lone redraw must
// show the panel's texture there, as a repaint of the whole panel does, and
// not what the old picture left.
TEST_F(GameStart, AButtonRedrawnAloneShowsThePanelTextureWhereItsPictureIsClear) {
    const std::string base = (run.root / "clear").string();
    {
        ResourceFile writer(base, ArchiveAccess::writable);
        writer.addType("DOBS");
        for (uint16_t id = 1; id <= 4; ++id) {
            // The left half is left out when drawn.
            const std::vector<uint8_t> record = tools_common::pictureRecord(
                32, 32, [](int32_t x, int32_t) { return x < 16 ? keyColour : 0x20c040u; });
            writer.writeRecordByTag(id, record.data(), static_cast<uint32_t>(record.size()), "DOBS",
                                    WriteMode::replaceExisting, 0);
        }
    }
    ResourceFile clear(base, ArchiveAccess::readOnly);
    game_test::playGame([&](MainPanel& panel, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        ASSERT_TRUE(runUntil(screen, ready));
        PanelPictureButton* encumbrance = wiring.character()->encumbranceIndicator;
        for (PanelPictureButton* button : {panel.button(ContainerButton::pouch), encumbrance}) {
            ASSERT_NE(button, nullptr);
            const Rect area = game_test::screenRect(*button);
            const Rect leftHalf{area.left, area.top, static_cast<int16_t>(area.left + 15), area.bottom};
            const std::vector<uint32_t> oldPicture = screen.pixelsIn(leftHalf);
            button->setAllPictures(&clear, clear.findType("DOBS"), 1);
            screen.runUntilIdle();
            const std::vector<uint32_t> alone = screen.pixelsIn(area);
            panel.board()->refresh();
            panel.board()->draw(Rect{});
            screen.runUntilIdle();
            EXPECT_EQ(alone, screen.pixelsIn(area)) << "the lone redraw differs from the panel's";
            EXPECT_NE(screen.pixelsIn(leftHalf), oldPicture) << "the old picture stays";
            const uint32_t right = screen.pixel(area.right - 1, area.bottom - 1);
            EXPECT_EQ(right, 0x20c040u) << "the new picture's own half";
        }
    });
}

// The host-ready flag changed behind the lights' back: the map's next
// redraw shows it on all three, and the lights come back with the flag.
TEST_F(GameStart, TheMapsRedrawShowsTheHostReadyFlagOnTheStatusLights) {
    game_test::playGame([&](MainPanel& panel, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        ASSERT_TRUE(runUntil(screen, ready));
        StatusPanel& status = *wiring.character()->statusPanel;
        // Each of the three lights' pixels.
        const auto shown = [&] {
            std::vector<std::vector<uint32_t>> pixels;
            for (VXWidget* light :
                 {static_cast<VXWidget*>(status.readyLight), static_cast<VXWidget*>(status.firstSideLight),
                  static_cast<VXWidget*>(status.secondSideLight)})
                pixels.push_back(screen.pixelsIn(game_test::screenRect(*light)));
            return pixels;
        };
        const std::vector<std::vector<uint32_t>> readyLook = shown();
        const auto lights = [&status] {
            return std::vector<int32_t>{status.readyLight->currentState(),
                                        status.firstSideLight->currentState(),
                                        status.secondSideLight->currentState()};
        };
        // No pass between the change and the look: the host's ready
        // letters may still come.
        hostReady = 0;
        panel.mapWidget()->redrawDirty(true);
        EXPECT_EQ(lights(), (std::vector<int32_t>{0, 0, 0}));
        const std::vector<std::vector<uint32_t>> waiting = shown();
        for (size_t light = 0; light < readyLook.size(); ++light)
            EXPECT_NE(waiting[light], readyLook[light]) << "light " << light << " still shows ready";
        hostReady = 1;
        panel.mapWidget()->redrawDirty(true);
        EXPECT_EQ(lights(), (std::vector<int32_t>{1, 1, 1}));
        EXPECT_EQ(shown(), readyLook);
    });
}

// A press on a panel button plays the click: "SNDS" record 201 of the game
// archive, centred on the listener; nothing before the press.
TEST_F(GameStart, AButtonPressPlaysTheClickThroughTheSoundController) {
    SoundCallRecorder sound;
    game_test::playGame([&](MainPanel& panel, GameWiring&, toolkit_test::ToolkitScreen& screen) {
        ASSERT_TRUE(runUntil(screen, ready));
        const auto effects = [&sound] {
            return std::count_if(sound.calls.begin(), sound.calls.end(), [](const std::string& call) {
                return call.rfind("BXIPlayEffect(", 0) == 0;
            });
        };
        EXPECT_EQ(effects(), 0);
        const Rect area = game_test::screenRect(*panel.button(ContainerButton::sack));
        screen.press((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        screen.runUntilIdle();
        ASSERT_EQ(effects(), 1);
        std::vector<uint8_t> click(gameArchive->locateByTag(201, "SNDS"));
        ASSERT_FALSE(click.empty());
        gameArchive->readRecordByTag(201, click.data(), static_cast<uint32_t>(click.size()), "SNDS");
        EXPECT_EQ(sound.lastImage, click);
        EXPECT_EQ(sound.calls.back(), "BXIPlayEffect(" + std::to_string(click.size()) + " bytes, 0, 0, 0)");
        screen.release((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        screen.runUntilIdle();
        EXPECT_EQ(effects(), 1) << "the release plays nothing";
    });
}

// Two looks 400 ms apart: the second closes the first's timed message at
// once and shows in its place; nothing waits behind it. The clock moves a
// tick at a time and at most a second, far short of the first look's 8.
TEST_F(GameStart, ASecondLookReplacesTheFirstAtOnce) {
    game_test::playGame([&](MainPanel&, GameWiring&, toolkit_test::ToolkitScreen& screen) {
        ASSERT_TRUE(runUntil(screen, ready));
        const auto shown = [] {
            const AdvisorMessage* message = advisorManager->head();
            return message && advisorManager->popup() && advisorManager->popup()->isMapped() ? message->text
                                                                                             : "";
        };
        const auto showsWithin = [&](const std::string& text, int32_t ticks) {
            for (int32_t tick = 0; tick < ticks && shown() != text; ++tick) {
                screen.advanceTicks(1);
                screen.runUntilIdle();
            }
            return shown() == text;
        };
        // The host's answers come while the clock stands still.
        const auto received = [](const std::string& text) {
            return [text] {
                for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
                    if (text == m->text)
                        return true;
                return false;
            };
        };
        commandLine->typeText("*look goblin\r");
        ASSERT_TRUE(runUntil(screen, received("You are looking at a goblin")));
        ASSERT_TRUE(showsWithin("You are looking at a goblin", 10));
        screen.advanceTicks(40);
        commandLine->typeText("*look troll\r");
        ASSERT_TRUE(runUntil(screen, received("You are looking at a troll")));
        EXPECT_TRUE(showsWithin("You are looking at a troll", 100)) << "shown: " << shown();
        EXPECT_EQ(advisorManager->queued(), 1);
    });
}

class CreatureSquare : public GameStart {
  protected:
    const char* session() const override { return creatureSessionText.c_str(); }
};

// A hovered creature's name box is in the first message font, mtext.fon:
// its height and 4 rows (the system font's taller box pushed the lower
// icons past the cell's bottom, where the cell's clip cut them). The icons
// show whole, and the box goes with the hover.
TEST_F(CreatureSquare, AHoveredCreaturesNameIsInTheMessageFontAndItsLowerIconsShowWhole) {
    // The demo's icons leave their lowest rows out; these fill all 24.
    {
        ResourceFile archive((run.game / "data" / "morvane").string(), ArchiveAccess::writable);
        for (const auto& icon : solidIcons) {
            const std::vector<uint8_t> record =
                tools_common::pictureRecord(24, 24, [&icon](int32_t, int32_t) { return icon.colour; });
            ASSERT_EQ(archive.writeRecordByTag(icon.code, record.data(), static_cast<uint32_t>(record.size()),
                                               "MV24", WriteMode::replaceExisting, 0),
                      1);
        }
    }
    game_test::playGame([&](MainPanel& panel, GameWiring&, toolkit_test::ToolkitScreen& screen) {
        ASSERT_TRUE(runUntil(screen, ready));
        const Font nameFont((run.game / "data" / "mtext.fon").c_str());
        ASSERT_TRUE(nameFont.hasData());
        ASSERT_NE(nameFont.lineHeight(), FontText("Ysolde").height())
            << "mtext.fon is the system font's height";
        const Point middle = game_test::cellPoint(creatureRow, creatureColumn);
        const int32_t left = middle.x - 32, top = middle.y - 32;
        const auto yellowFrom = [&](int32_t x, int32_t y) {
            int32_t rows = 0;
            while (y + rows < top + 64 && screen.pixel(x, y + rows) == 0xffff00u)
                ++rows;
            return rows;
        };
        // The box's yellow ring, inside its black edge, from its left column.
        const auto ringColumn = [&] {
            for (int32_t x = left; x < left + 32; ++x)
                if (screen.pixel(x, top + 1) == 0xffff00u)
                    return x;
            return -1;
        };
        ASSERT_EQ(ringColumn(), -1) << "a name box before the hover";

        screen.movePointer(middle.x, middle.y);
        screen.runUntilIdle();
        screen.advanceTicks(50);
        screen.runUntilIdle();
        ASSERT_NE(panel.mapWidget()->cells[creatureRow * 9 + creatureColumn].hovered, 0u);
        const int32_t ring = ringColumn();
        ASSERT_GE(ring, left + 1);
        const int32_t boxHeight = yellowFrom(ring, top + 1) + 2;
        EXPECT_EQ(boxHeight, nameFont.lineHeight() + 4);
        EXPECT_EQ(screen.pixel(ring, top + boxHeight - 1), 0u) << "the box's lower edge";

        // The sword and the shield, 10 rows for the health bar and 17 more
        // below the box, each its 24 rows down its middle column and no more.
        const int32_t iconsTop = top + boxHeight + 10 + 17;
        const auto iconRows = [&](int32_t x, uint32_t colour) {
            int32_t rows = 0;
            while (rows < 64 && screen.pixel(left + x + 12, iconsTop + rows) == colour)
                ++rows;
            return rows;
        };
        for (const auto& icon : solidIcons)
            EXPECT_EQ(iconRows(icon.x, icon.colour), 24) << "the icon at " << icon.x;

        // The hover left: no box and no icons.
        const Point elsewhere = game_test::cellPoint(creatureRow + 2, creatureColumn - 2);
        screen.movePointer(elsewhere.x, elsewhere.y);
        screen.runUntilIdle();
        screen.advanceTicks(50);
        screen.runUntilIdle();
        EXPECT_EQ(yellowFrom(ring, top + 1), 0) << "the name box stays after the hover";
        for (const auto& icon : solidIcons)
            EXPECT_EQ(iconRows(icon.x, icon.colour), 0) << "the icon at " << icon.x << " stays";
    });
}

// MORVANE_MULTI_LOG=1 at the start: each change of a cell's figure is a line
// of "multi.log" in the game folder; without the switch there is no file.
TEST_F(CreatureSquare, TheMultiLogSwitchWritesTheFigureChangesToMultiLog) {
    const struct {
        const char* setting;
        const char* expected; // null: no file
    } rows[] = {{nullptr, nullptr}, {"0", nullptr}, {"1", "Hex 18 Id 5003\n"}, {"on", "Hex 18 Id 5003\n"}};
    for (const auto& row : rows) {
        if (&row != rows) {
            ASSERT_NO_FATAL_FAILURE(restartRun());
        }
        if (row.setting)
            ::setenv("MORVANE_MULTI_LOG", row.setting, 1);
        else
            ::unsetenv("MORVANE_MULTI_LOG");
        game_test::playGame([&](MainPanel& panel, GameWiring&, toolkit_test::ToolkitScreen& screen) {
            ASSERT_TRUE(runUntil(screen, ready));
            EXPECT_EQ(panel.mapWidget()->cells[18].id, 5003);
        });
        ::unsetenv("MORVANE_MULTI_LOG");
        const std::filesystem::path log = run.game / "multi.log";
        const char* shown = row.setting ? row.setting : "unset";
        if (!row.expected) {
            EXPECT_FALSE(std::filesystem::exists(log)) << shown;
            continue;
        }
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), row.expected) << shown;
    }
}

} // namespace
