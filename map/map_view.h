// The map view: the widget of the main panel that shows the 9 by 9 cells
// around the player. It owns the cells, the 576 by 576 off-screen buffer
// they are drawn into, the picture caches and the host reader, applies the
// host's map letters, derives the computed layers and redraws dirty cells.
#pragma once

#include "core/map_message_sink.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "map/critter_table.h"
#include "map/layer_grid.h"
#include "map/map_cell.h"
#include "map/map_links.h"
#include "map/picture_cache.h"
#include "toolkit/callback.h"
#include "toolkit/vx_constraint.h"

#include <cstdint>
#include <memory>

class Callback;
class CommandSender;
class CoreMessageSink;
class Font;
class MapLightingDriver;
class HostByteSink;
class HostConnection;
class HostReader;
class Picture;
class ResourceFile;
class SafePicture;

// The archive's tag handles the map draws with.
struct MapTags {
    int32_t mv64 = -1, door = -1, dnub = -1, dobs = -1;
    int32_t mskn = -1, mkne = -1, mske = -1, mkse = -1, msks = -1, mksw = -1, mskw = -1, mknw = -1;
};

// The drivers of a redraw pass, for tests and the bench.
struct RedrawReport {
    int32_t drawn = 0;  // cells drawn into the buffer
    int32_t copies = 0; // copies to the shell's port
};

class MapView : public VXBulletinBoard, public MapMessageSink {
  public:
    static constexpr int32_t innerSize = 530;
    static constexpr int32_t bevel = 1;
    static constexpr int32_t visibleOffset = 23; // buffer point shown at the inner top-left
    static constexpr int32_t bufferSize = 576;
    static constexpr int32_t squareCopyLimit = 49;

    // Pictures come from archive (not owned; null: the game archive).
    explicit MapView(ResourceFile* archive = nullptr);
    ~MapView() override;

    void draw(const Rect& area) override;

    // The objects above the map (not owned; null: none).
    void setPanelLink(MapPanelLink* link) { panel = link; }
    void setPlayerSource(PlayerFigureSource* source) { player = source; }
    void setCommandLine(MapCommandLine* line) { commandLine = line; }
    void setLighting(MapLighting* engine) { lighting = engine ? engine : &noLighting; }
    void setCommandSender(CommandSender* commands) { sender = commands; }
    void setHoldingsLink(MapHoldingsLink* link) { holdings = link; }
    void setCharacterLink(MapCharacterLink* link) { character = link; }
    MapPanelLink* panelLink() const { return panel; }
    MapCommandLine* commandLineLink() const { return commandLine; }
    CommandSender* commandSender() const { return sender; }
    MapHoldingsLink* holdingsLink() const { return holdings; }
    MapCharacterLink* characterLink() const { return character; }
    // The map's own lighting (the one it shades with unless another is set).
    MapLightingDriver& lightingDriver() { return *ownLighting; }
    void setDrawBracket(CoreMessageSink* bracket) { drawBracket = bracket; }
    void setNameFont(Font* font) { nameFont = font; }
    // Writes "multi.log" when the figure picture of a cell changes.
    void setMultiLog(bool on) { multiLog = on; }

    // Cells and queries.
    MapCell* cellRecord(int32_t n);
    uint8_t cellFlags(int32_t n) const;
    int32_t cellHasNoCritter(int32_t n) const;
    CritterRecord* firstCritterOnCell(int32_t n) const;
    int32_t cellAt(Point point) const;
    int32_t clickableCellAt(Point point) const;
    int32_t sendCellClick(int32_t n, uint32_t mode);
    void setHovered(int32_t n, uint32_t value);
    void setHighlighted(int32_t n, uint32_t value);

    // Hover and clicks: a shell point in cell n's own coordinates (the
    // buffer pixel drawn under it); the shapes of doors and pointable
    // objects ((-1, -1): whether the cell has one); the door highlight with
    // its other half; the highlight task's step.
    Point cellPoint(Point shellPoint, int32_t n) const;
    int32_t hitsDoor(int32_t n, Point p);
    int32_t hitsObject(int32_t n, Point p);
    int32_t isFacingLocker(int32_t n) const;
    void setDoorHighlight(int32_t n, bool on);
    void highlightTick();
    // The highlight follows the pointer, whose motion wakes the loop, and the
    // cells, which change only in passes: it is never due by the clock.
    int32_t highlightDue(int32_t) const { return idleNotDue; }
    // Markers and the direction path reset after a command.
    void clearMarks();
    // The training, bank or choice window keeps the map from taking clicks.
    bool clicksHeld();
    void attachReader(HostConnection* connection, HostByteSink& parser);
    void detachReader();
    void setLightRadiusLimit();
    void clearLightRadiusLimit();

    // MapMessageSink.
    void setTerrain(int cell, uint16_t code) override;
    void setSecondTerrain(int cell, uint16_t code) override;
    void setAdornment(int cell, uint16_t code) override;
    void setSecondAdornment(int cell, uint16_t code) override;
    void setCellId(int cell, uint16_t code) override;
    void setMultiPart(int cell, int part) override;
    void setLayerEntry(MapLayer layer, int grid, uint16_t code, bool autoTile) override;
    void markLayerDirty(MapLayer layer) override;
    void addCellItem(int cell, uint16_t code) override;
    void removeCellItem(int cell, uint16_t code) override;
    void setCellFlags(int cell, uint8_t flags) override;
    void applyLightData(const uint8_t* data, int size) override;
    void markDirty(int cell) override;
    void redrawDirty(bool forceAll) override;
    void startLightTimer() override;
    void clearArea() override;
    void clearCritters() override;
    void removeCritter(int record) override;
    void setCritter(const CritterFields& critter) override;
    void beginCritterUpdate() override;
    void updateCritter(int source, int target, int cell, uint16_t firstValue, int health, int flags,
                       int secondValue) override;
    void setCritterId(int record, uint32_t id) override;
    void noteCombatResult(int kind, int32_t value, int code) override;
    uint16_t selectedCritterFlags() override;
    int32_t shopKeeperPicture() override;

    // Creature links, from the creature table.
    void addCritterToCell(int32_t n, CritterRecord* record);
    void removeCritterFromCell(int32_t n, CritterRecord* record);

    // Derived layer setters.
    void setDrawID(int32_t n, uint16_t tile);
    void setItemGridTile(int32_t n, uint16_t tile);
    void setEffect(int32_t n, uint16_t object);
    void setMultiPartTile(int32_t n, uint16_t tile);

    // Neighbours and edges.
    static int32_t edgeClass(int32_t n);
    static int32_t neighbourCell(int32_t n, int32_t direction);
    int32_t isVoid(int32_t n, int32_t direction) const;
    int32_t voidSides(int32_t n) const;
    void markNeighboursDirty(int32_t n);
    void markWalledNeighboursDirty(int32_t n);
    int32_t drawCellEdges(MapCell& cell);

    // Derived layers.
    using TileSetter = void (MapView::*)(int32_t, uint16_t);
    void autoTileWalls(LayerGrid& grid, TileSetter setter);
    int32_t wallVariantAt(const LayerGrid& grid, int32_t row, int32_t column) const;
    void applyLayerGrid(LayerGrid& grid, TileSetter setter);
    void applyMultiPartTiles();

    // Drawing and redraw.
    void drawCell(MapCell& cell);
    void drawWall(MapCell& cell);
    void tickAnimations();
    // The ticks until tickAnimations has a beat to make (idleNotDue: none).
    int32_t ticksUntilNextAnimation(int32_t now) const;
    void restartAnimations();
    void redrawCritterCells();
    int32_t hasCounterAt(int32_t n) const;
    int32_t isLocker(int32_t n, uint16_t object) const;
    // Draws cell n at once, with overlay (if any) drawn over it, and copies it to the shell.
    void drawCellNow(int32_t n, Picture* overlay = nullptr);
    const RedrawReport& lastRedraw() const { return report; }
    // Both caches emptied, as at start-up (for measuring a cold first redraw).
    void emptyCaches();

    grafport* offscreen() { return &offscreenPort; }
    grafmap* offscreenBuffer() { return &offscreenMap; }
    PictureCache& pictures() { return *pictureCache; }
    ResourceFile* archiveFile() const { return archive; }
    IconCache& icons() { return *iconCache; }
    CritterTable& critterRecords() { return critters; }
    const MapTags& tags() const { return tagHandles; }
    LayerGrid wLayerGrid;
    LayerGrid itemLayerGrid;
    LayerGrid effectLayerGrid;
    MapCell cells[mapcodes::cellCount];

  private:
    template <typename Offset> void deriveGrid(LayerGrid& grid, TileSetter setter, Offset offset);
    void drawLayer(const ObjectAnimation& layer, int32_t x, int32_t y, uint32_t colour);
    void drawPictureAt(uint16_t number, int32_t x, int32_t y, int32_t tag, uint32_t colour, bool openSide,
                       const MapCell& cell);
    void drawAnnotations(MapCell& cell, const CritterData& data);
    void setCursorForCell(MapCell& cell);
    void updateButtons();
    LayerGrid* grid(MapLayer layer);
    Rect innerRect() const;
    int32_t maskTag(int32_t direction) const;

    grafmap offscreenMap{};
    grafport offscreenPort{};
    ResourceFile* archive;
    MapTags tagHandles;
    std::unique_ptr<PictureCache> pictureCache;
    std::unique_ptr<IconCache> iconCache;
    CritterTable critters;
    std::unique_ptr<Picture> healthBarHostile, healthBarService, healthBarNeutral;
    std::unique_ptr<SafePicture> statusPicture1, statusPicture2, statusPicture8, statusPicture16;
    std::unique_ptr<HostReader> hostReader;
    MapPanelLink* panel = nullptr;
    PlayerFigureSource* player = nullptr;
    MapCommandLine* commandLine = nullptr;
    MapLighting noLighting;
    MapLighting* lighting = &noLighting;
    std::unique_ptr<MapLightingDriver> ownLighting;
    std::unique_ptr<Callback> highlightTask;
    CommandSender* sender = nullptr;
    MapHoldingsLink* holdings = nullptr;
    MapCharacterLink* character = nullptr;
    CoreMessageSink* drawBracket = nullptr;
    Font* nameFont = nullptr;
    bool multiLog = false;
    RedrawReport report;
};

// The one map view.
extern MapView* mapView;

// Draws one pending cell (the player's) at once when armed.
class PendingCellDraw {
  public:
    void arm() { pending = 1; }
    void drawNow();

    int32_t cell = mapcodes::playerCell;
    uint32_t pending = 0;
};
