// The map's tick task.
#include "map/map_tick.h"

#include "core/host_stream_parser.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "map/map_view.h"
#include "map/run_time_random.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "toolkit/event_manager.h"
#include "toolkit/picture.h"

#include <algorithm>
#include <chrono>

namespace {

// Runs on idle passes and drives three paces from one tick: cell animations on their own beats,
// the flash every 9 ticks, and the figure's pose when the calendar second changes. ticksUntilDue
// tells the idle loop how long it may wait for the next of these, so its conditions must follow
// those in tick. The flash and the animations draw through the map view, while a new pose only
// marks the player's cell for a later redraw.
constexpr int32_t standing = 3;
constexpr int32_t firstIdlePose = 10;

uint32_t now() {
    return static_cast<uint32_t>(platform::tickCount());
}

// The ticks of waiting that reach past the calendar's next second.
int32_t ticksToNextSecond() {
    using namespace std::chrono;
    const auto left = seconds(1) - system_clock::now().time_since_epoch() % seconds(1);
    const auto toNextTick = platform::timeToNextTick();
    if (left <= toNextTick)
        return 1;
    constexpr nanoseconds tick = platform::tickLength;
    // Rounds up, so the wait doesn't end before the second does: 2.5 ticks left after the next
    // tick give 1 + 3 = 4, and exactly 2 give 1 + 2 = 3.
    return 1 + static_cast<int32_t>((left - toNextTick + tick - nanoseconds(1)) / tick);
}

// The game's parser holds the host's terrain change until its redraw letter.
bool gameHasUndrawnTerrain() {
    const HostStreamParser* parser = morvaneApp ? morvaneApp->streamParser() : nullptr;
    return parser && parser->mapDirtyFlags().terrain;
}

} // namespace

// Starts disarmed: pending is cleared, so no flash comes until the owner is armed.
MapTickTimer* MapTickTimer::install(PendingCellDraw& owner, int32_t cell, ResourceFile* archive) {
    owner.cell = cell;
    owner.pending = 0;
    auto* task = new MapTickTimer(owner, archive);
    if (eventManager)
        eventManager->addIdleTask(task);
    return task;
}

void MapTickTimer::remove(MapTickTimer* task) {
    if (!task)
        return;
    // Taken off the idle list before the delete, so the list never holds a dead task.
    if (eventManager)
        eventManager->removeIdleTask(task);
    delete task;
}

MapTickTimer::MapTickTimer(PendingCellDraw& drawOwner, ResourceFile* archive)
    : seconds([] { return std::time(nullptr); }), hostChangesPending(gameHasUndrawnTerrain),
      nextTime(now() + interval), owner(drawOwner) {
    ResourceFile* source = archive ? archive : gameArchive.get();
    const int32_t tag = source ? source->findType("DOBS") : -1;
    for (int32_t i = 0; i < 3; ++i)
        pictures[i] =
            std::make_unique<SafePicture>(source, tag, static_cast<uint16_t>(firstFlashPicture + i));
    // Starts from the present second, so the first pose roll waits for the next one.
    lastSecond = seconds();
}

// Defined here because the header only declares SafePicture, and deleting the pictures needs the
// full type.
MapTickTimer::~MapTickTimer() = default;

int32_t MapTickTimer::ticksUntilDue(int32_t time) const {
    if (!mainPanelBuilt || !mapView)
        return idleNotDue;
    int32_t due = prefs.animationLevel != 0 ? mapView->ticksUntilNextAnimation(time) : idleNotDue;
    if (owner.pending)
        due = std::min(due, ticksUntil(nextTime, time));
    if (mapView->characterLink())
        due = std::min(due, ticksToNextSecond());
    return due;
}

void MapTickTimer::tick() {
    if (!mainPanelBuilt || !mapView)
        return;
    if (prefs.animationLevel != 0)
        mapView->tickAnimations();
    const uint32_t time = now();
    if (time >= nextTime) {
        flash();
        // Counted from now, not from the missed time: a flash due at 109 that runs at 120 is next
        // due at 129, so a late pass brings no burst.
        nextTime = time + interval;
    }
    const std::time_t second = seconds();
    if (second == lastSecond)
        return;
    lastSecond = second;
    MapCharacterLink* character = mapView->characterLink();
    if (!character)
        return;
    const int32_t state = character->figureState();
    // Rolled once for each new second. Pose 10 lasts one second, as either branch returns it to
    // standing; poses 8 and 9 stay until a roll gives 2.
    if (runTimeRandom().next() % 4 == 2) {
        if (state != standing) {
            character->setFigureState(standing);
        } else {
            const int32_t pose = runTimeRandom().next() % 10;
            // 0 to 7 give pose 10, 8 gives pose 8 and 9 gives pose 9.
            character->setFigureState(pose < 8 ? firstIdlePose : pose == 8 ? 8 : 9);
        }
        mapView->markDirty(mapcodes::playerCell);
    } else if (state == firstIdlePose) {
        character->setFigureState(standing);
        mapView->markDirty(mapcodes::playerCell);
    }
}

void MapTickTimer::flash() {
    // Only the host's undrawn terrain holds the flash; cells that the map
    // marked itself, as the idle pose marks the player's, do not.
    if (!owner.pending || !mapView || (hostChangesPending && hostChangesPending()))
        return;
    MapView& map = *mapView;
    bool hostile = false;
    // Indexes cells directly, so owner.cell must be 0 to 80.
    const MapCell& cell = map.cells[owner.cell];
    PtrQueueIter<CritterRecord> walk(cell.critters);
    for (CritterRecord* critter = walk.currentItem(); critter; critter = walk.nextItem())
        hostile = hostile || critter->isHostile();
    map.drawCellNow(owner.cell, hostile ? pictures[frame].get() : nullptr);
    // Moves on without a hostile creature too. pending stays set, so the flash repeats until the
    // owner is disarmed.
    frame = (frame + 1) % 3;
}
