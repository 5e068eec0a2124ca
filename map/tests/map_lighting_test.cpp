// The lighting driver on a drawn map: cells are shaded as they are drawn,
// full light before the host's first light data, and the relighting task
// relights and redraws every 25 ticks in the "Dynamic" mode only.
#include "core/preferences.h"
#include "map/map_lighting.h"
#include "map/tests/map_fixture.h"
#include "toolkit/event_manager.h"

#include <vector>

namespace {

using namespace map_test;

// Paints one grey picture on the 81 cells, then checks how bright the lighting driver makes them
// and when it relights. The fixture connects the driver, draws the whole map and sets lighting
// mode 0, which the dynamic tests rely on. Tests pass levels and a light to applyLightData, arm
// the task with startLightTimer and then redrawDirty, and move the clock before runUntilIdle does
// the due work. The count from the last redraw tells whether a relight took place.
constexpr uint16_t groundPicture = 100;

class MapLightingScene : public MapScreen {
  protected:
    MapLightingScene() {
        archive.put("MV64", groundPicture, solidCell(0xc8c8c8));
        openMap();
        map->setLighting(&map->lightingDriver());
        for (int32_t n = 0; n < 81; ++n)
            map->setTerrain(n, groundPicture);
        map->redrawDirty(true);
        prefs.lightingMode = 0;
    }
    // The preferences outlive the test, so a mode of 1 set by a test must not reach the next one.
    ~MapLightingScene() override { prefs.lightingMode = 0; }

    // Base level for every cell, one light of the given flicker at (36, 36).
    static std::vector<uint8_t> lightData(uint8_t level, uint16_t flicker) {
        std::vector<uint8_t> data(81, level);
        // No walls, then one light: 52 is 36 + 16, the strength is 100, and the flicker goes low
        // byte first, so 300 becomes 0x2c, 0x01.
        data.insert(data.end(), {0, 1, 52, 52, 100, 0, static_cast<uint8_t>(flicker & 0xff),
                                 static_cast<uint8_t>(flicker >> 8)});
        return data;
    }
    int32_t redraws() const { return map->lastRedraw().drawn; }

    MapLightingDriver& driver() { return map->lightingDriver(); }
};

TEST_F(MapLightingScene, CellsShowAsDrawnBeforeTheFirstLightData) {
    map->redrawDirty(true);
    EXPECT_EQ(bufferPixel(100, 100), 0xc8c8c8u);
}

TEST_F(MapLightingScene, LightDataShadesTheCellsAtTheirLevels) {
    const std::vector<uint8_t> data = lightData(0x40, 0);
    map->applyLightData(data.data(), static_cast<int>(data.size()));
    map->redrawDirty(true);
    const LightEngine& engine = driver().engine();
    // Eight pixels make one sample: (290, 290) is sample (36, 36), right on the light, while (4,
    // 4) is sample (0, 0).
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{290, 290}, std::pair{500, 100}}) {
        const int32_t level = engine.intensity(x / 8, y / 8) >> 8;
        const uint32_t shade = engine.levelTable(0xc8, level);
        EXPECT_EQ(bufferPixel(x, y), shade << 16 | shade << 8 | shade) << x << ", " << y;
    }
    EXPECT_LT(bufferPixel(4, 4) & 0xff, bufferPixel(290, 290) & 0xff);
}

TEST_F(MapLightingScene, DynamicModeRelightsEvery25TicksAfterTheFirstRedraw) {
    const std::vector<uint8_t> data = lightData(0x40, 300);
    // Nothing relights before the host's first redraw arms the task.
    map->applyLightData(data.data(), static_cast<int>(data.size()));
    screen.advanceTicks(30);
    screen.runUntilIdle();
    EXPECT_FALSE(driver().relightArmed());
    map->startLightTimer();
    map->redrawDirty(false);
    ASSERT_TRUE(driver().relightArmed());
    screen.runUntilIdle();
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 25) << "the loop sleeps until the relight";
    // One tick short of 25, so the report still holds the 0 cells of the last pass.
    screen.advanceTicks(24);
    screen.runUntilIdle();
    EXPECT_EQ(redraws(), 0);
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), 1);
    screen.advanceTicks(1);
    screen.runUntilIdle();
    EXPECT_EQ(redraws(), 81);
    // This pass sets the report back to 0; otherwise the 81 of the relight would still stand
    // below.
    map->redrawDirty(false);
    screen.advanceTicks(10);
    screen.runUntilIdle();
    EXPECT_EQ(redraws(), 0);
}

TEST_F(MapLightingScene, StaticModeNeverRelights) {
    prefs.lightingMode = 1;
    const std::vector<uint8_t> data = lightData(0x40, 300);
    map->applyLightData(data.data(), static_cast<int>(data.size()));
    map->startLightTimer();
    map->redrawDirty(false);
    // Four samples from the light, where a relight with new flicker could show.
    const int32_t before = driver().engine().intensity(40, 36);
    screen.advanceTicks(100);
    screen.runUntilIdle();
    EXPECT_EQ(redraws(), 0);
    EXPECT_EQ(eventManager->lastIdleWaitTicks(), idleNotDue) << "nothing to relight: no wake";
    EXPECT_EQ(driver().engine().intensity(40, 36), before);
}

TEST_F(MapLightingScene, DynamicModeWaitsForTheFirstLightData) {
    map->startLightTimer();
    map->redrawDirty(false);
    screen.advanceTicks(100);
    screen.runUntilIdle();
    EXPECT_EQ(redraws(), 0);
}

} // namespace
