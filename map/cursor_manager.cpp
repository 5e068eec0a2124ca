// Cursor modes and the cursor manager: the list keeps the previous cursor
// just before the current one, so restorePrevious goes back one step.
#include "map/cursor_manager.h"

#include "frontend/services/cursors.h"
#include "platform/tick_clock.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"

// Holds the cursor mode and switches, names and animates the cursors. The records form one doubly
// linked list, and select moves the chosen record directly behind the current one, so the current
// record's prev is the cursor shown before it; restorePrevious depends on that. Calls that take a
// name go through find, and select falls back to the default record when given none. While the
// current cursor is animated and running, an idle task steps its frame and applies it again.
uint32_t cursorMode = cursorNormal;
CursorManager* cursorManager = nullptr;

namespace {
constexpr uint32_t frameTicks = 33;
constexpr int32_t frameCount = 3;
} // namespace

const GameCursorName gameCursorNames[48] = {
    {"touch", false},    {"target", false}, {"atkspll", false}, {"fire", false},     {"firestm", false},
    {"blast", false},    {"ice", false},    {"lightng", false}, {"light", false},    {"dark", false},
    {"earth", false},    {"acid", false},   {"spell", false},   {"icebrth", false},  {"firbrth", false},
    {"path", false},     {"door", false},   {"wand", true},     {"wice", true},      {"wfire", true},
    {"wwall", true},     {"wpath", true},   {"wwtr", true},     {"wgras", true},     {"wait", false},
    {"nice", false},     {"xtouch", false}, {"xtarget", false}, {"xatkspll", false}, {"xfire", false},
    {"xfirestm", false}, {"xblast", false}, {"xice", false},    {"xlightng", false}, {"xlight", false},
    {"xdark", false},    {"xearth", false}, {"xacid", false},   {"xspell", false},   {"xicebrth", false},
    {"xfirbrth", false}, {"xwice", true},   {"xwfire", true},   {"xwwall", true},    {"xwpath", true},
    {"xwwtr", true},     {"xwgras", true},  {"xnice", false},
};

// The result refers to shownName, which each call rewrites. Frames count from 0 but names from 1,
// so "wand" at frame 2 gives "wand3".
const std::string& CursorRecord::resourceName() {
    shownName = animated ? name + std::to_string(frame + 1) : name;
    return shownName;
}

CursorManager::CursorManager() {
    // Without an event manager no idle task is made, and frames do not advance by themselves.
    if (eventManager) {
        animationTask = new MemberCallback<CursorManager>(&CursorManager::animateCurrent, this,
                                                          &CursorManager::animationDue);
        eventManager->addIdleTask(animationTask);
    }
    add("default", false);
    defaultRecord = find("default");
    select(defaultRecord);
}

CursorManager::~CursorManager() {
    if (animationTask) {
        // The task leaves the event manager before it is deleted, so no pointer to a dead callback
        // stays registered.
        if (eventManager)
            eventManager->removeIdleTask(animationTask);
        delete animationTask;
    }
    if (cursorManager == this)
        cursorManager = nullptr;
}

void CursorManager::addGameCursors() {
    for (const GameCursorName& cursor : gameCursorNames)
        add(cursor.name, cursor.animated);
}

void CursorManager::add(const char* name, bool animated) {
    // A name already in the list is ignored, and the existing record keeps its animated flag.
    if (!name || (!records.empty() && find(name)))
        return;
    auto record = std::make_unique<CursorRecord>();
    record->name = name;
    record->animated = animated ? 1 : 0;
    record->running = record->animated;
    CursorRecord* added = record.get();
    // The vector owns the records; the list links are plain pointers, which stay valid when the
    // vector grows because each record has its own allocation.
    records.push_back(std::move(record));
    // The first record added becomes both current and default.
    if (!current) {
        current = defaultRecord = added;
        return;
    }
    CursorRecord* last = current;
    while (last->next)
        last = last->next;
    last->next = added;
    added->prev = last;
}

CursorRecord* CursorManager::find(const char* name) {
    if (!name)
        return defaultRecord;
    // The current record can stand anywhere in the list, so the search first walks back to the
    // head.
    CursorRecord* walk = current;
    while (walk && walk->prev)
        walk = walk->prev;
    for (; walk; walk = walk->next)
        if (walk->name == name)
            return walk;
    return nullptr;
}

CursorRecord* CursorManager::setCursor(const char* name) {
    select(find(name));
    return current;
}

void CursorManager::select(CursorRecord* record) {
    if (!record) {
        if (defaultRecord)
            select(defaultRecord);
        return;
    }
    // With the list D, A, B and D current, selecting B gives D, B, A. A record that already
    // follows the current one needs no move.
    if (current && record != current && record != current->next) {
        // Unlink, then link directly after the current record.
        if (record->prev)
            record->prev->next = record->next;
        if (record->next)
            record->next->prev = record->prev;
        record->prev = current;
        record->next = current->next;
        if (current->next)
            current->next->prev = record;
        current->next = record;
    }
    if (current)
        current->current = 0;
    current = record;
    if (record == defaultRecord) {
        BXISetStandardCursor();
    } else {
        apply(*record);
        record->frame = 0;
        if (record->animated)
            record->lastTick = static_cast<uint32_t>(platform::tickCount());
    }
    record->current = 1;
}

void CursorManager::apply(CursorRecord& record) {
    const std::string shown = record.xVariant == 1 ? "x" + record.resourceName() : record.resourceName();
    BXISetUserCursor(shown.c_str());
}

CursorRecord* CursorManager::restorePrevious() {
    // Going back also relinks: from D, B, A with B current, D moves behind B, so a second call
    // returns to B. At the head prev is null and select takes the default.
    if (current)
        select(current->prev);
    return current;
}

void CursorManager::setXVariant(const char* name, uint32_t on) {
    CursorRecord* record = find(name);
    if (!record)
        return;
    record->xVariant = on;
    // The default record shows the standard cursor, so its flag changes nothing on screen.
    if (record == current && record != defaultRecord)
        apply(*record);
}

int32_t CursorManager::animationDue(int32_t now) const {
    if (!current || !current->animated || !current->running)
        return idleNotDue;
    // The extra tick matches the strict comparison in animateCurrent: with lastTick 1000, tick
    // 1033 is too early and 1034 is due.
    return ticksUntil(current->lastTick + frameTicks + 1, now);
}

void CursorManager::animateCurrent() {
    const uint32_t now = static_cast<uint32_t>(platform::tickCount());
    if (!current || !current->animated || !current->running || now <= current->lastTick + frameTicks)
        return;
    current->lastTick = now;
    current->frame = (current->frame + 1) % frameCount;
    apply(*current);
}
