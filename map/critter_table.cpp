// The creature table: host records linked into the cells' creature lists.
#include "map/critter_table.h"

#include "map/cursor_manager.h"
#include "map/map_view.h"

#include "map/run_time_random.h"
#include "map/target_click.h"

#include <cstring>

// Holds the creatures in a fixed array of slots and keeps the map's per-cell lists pointing at
// those slots. A record's linkedCell names the cell whose list holds it, or -1, and link and
// unlink change list and field together. A pass of moves starts with beginUpdate, which copies all
// slots, and then calls update once per move. The selection is stored as a name and looked up on
// each use, so it follows a creature from slot to slot.
CritterTable* critterTable = nullptr;

namespace {

void copyName(char* target, size_t capacity, const char* name) {
    std::strncpy(target, name ? name : "", capacity - 1);
    // strncpy writes no terminator when the name fills the space, so the last byte is set here.
    target[capacity - 1] = 0;
}

} // namespace

CritterRecord::CritterRecord() {
    cursorMode = cursorNormal;
    reset();
}

void CritterRecord::reset() {
    // The id outlives a reset, so emptying a slot through remove or clear leaves its critterId in
    // place.
    const int32_t keptId = critterId;
    static_cast<CritterData&>(*this) = CritterData{};
    critterId = keptId;
}

CritterTable::CritterTable(MapView* map) : map(map) {}

CritterTable::~CritterTable() {
    // Another table may have taken the global pointer by now; only this table's own entry is
    // cleared.
    if (critterTable == this)
        critterTable = nullptr;
}

// Does not undo an earlier link, so callers unlink first. The record's flags must already be set,
// because a hidden record stays out of the lists.
void CritterTable::link(CritterRecord& record, int32_t cell) {
    if (cell < 0 || cell >= mapcodes::cellCount || record.isHidden())
        return;
    if (map)
        map->addCritterToCell(cell, &record);
    record.linkedCell = cell;
}

void CritterTable::unlink(CritterRecord& record) {
    if (record.linkedCell < 0)
        return;
    if (map)
        map->removeCritterFromCell(record.linkedCell, &record);
    record.linkedCell = -1;
}

void CritterTable::set(int32_t n, int32_t cell, int32_t picture, int32_t secondValue, int32_t health,
                       int32_t flags, const uint32_t equipment[3], uint8_t kind, uint8_t sex,
                       uint16_t flagsWord, const char* name) {
    CritterRecord* r = record(n);
    if (!r)
        return;
    unlink(*r);
    r->cell = cell;
    r->picture = picture;
    r->secondValue = secondValue;
    r->health = health;
    r->flags = static_cast<uint8_t>(flags);
    for (int32_t i = 0; i < 3; ++i)
        r->equipment[i] = equipment[i];
    r->kind = kind;
    r->sex = sex;
    r->flagsWord = flagsWord;
    copyName(r->name, sizeof r->name, name);
    link(*r, cell);
}

void CritterTable::beginUpdate() {
    for (int32_t i = 0; i < recordCount; ++i) {
        // update reads the moved data from this copy, since an earlier move of the pass may have
        // overwritten the slot itself.
        previous[i] = records[i];
        seen[i] = 0;
    }
}

// One move of a pass, against the state at the pass's start: a creature may
// move into a slot that another leaves earlier or later in the same pass.
void CritterTable::update(int32_t from, int32_t to, int32_t cell, int32_t picture, int32_t health,
                          int32_t flags, int32_t secondValue) {
    // Two creatures swapping slots 1 and 2 show the order: the move 1 to 2 unlinks both slots,
    // copies previous[1] into slot 2, marks it seen and resets slot 1. The move 2 to 1 then finds
    // slot 2 seen, leaves it linked and filled, and copies previous[2] into slot 1.
    CritterRecord* source = record(from);
    CritterRecord* target = record(to);
    if (!source || !target)
        return;
    // The creature leaves where it stood when the pass began, unless its
    // slot already took in another creature of this pass.
    if (!seen[from] && source->linkedCell >= 0 && source->linkedCell == previous[from].cell)
        unlink(*source);
    // Must precede the overwriting below, or the old cell's list would go on pointing at a slot
    // that now holds another creature.
    unlink(*target);
    if (from != to) {
        static_cast<CritterData&>(*target) = previous[from];
        seen[to] = 1;
        if (!seen[from])
            source->reset();
    }
    target->cell = cell;
    target->picture = picture;
    target->health = health;
    target->flags = static_cast<uint8_t>(flags);
    target->secondValue = secondValue;
    // Hidden or not by the flags this move brings.
    link(*target, cell);
}

void CritterTable::setCritterId(int32_t n, int32_t id) {
    if (CritterRecord* r = record(n))
        r->critterId = id;
}

void CritterTable::remove(int32_t n) {
    if (CritterRecord* r = record(n)) {
        // Unlinking first keeps an emptied record from staying in a cell's list.
        unlink(*r);
        r->reset();
    }
}

void CritterTable::clear() {
    selectedName[0] = 0;
    for (CritterRecord& r : records) {
        unlink(r);
        r.reset();
    }
}

// Tells the map nothing, so it fits only when the cells' lists no longer hold these records:
// afterwards unlink returns early and would leave them there.
void CritterTable::forgetLinks() {
    for (CritterRecord& r : records)
        r.linkedCell = -1;
}

int32_t CritterTable::indexOf(const CritterRecord* r) const {
    // Compares addresses, so a copy of a record is not found.
    for (int32_t i = 0; i < recordCount; ++i)
        if (&records[i] == r)
            return i;
    return -1;
}

// Goes by the cell field, not linkedCell, so a hidden record can be found too; with several in one
// cell the lowest slot wins.
CritterRecord* CritterTable::findByCell(int32_t cell) {
    for (CritterRecord& r : records)
        if (r.cell == cell)
            return &r;
    return nullptr;
}

const CritterData* CritterTable::findDataByCell(int32_t cell) {
    return findByCell(cell);
}

CritterRecord* CritterTable::firstHidden() {
    for (CritterRecord& r : records)
        if (r.isHidden())
            return &r;
    return nullptr;
}

int32_t CritterTable::findByName(const char* text) const {
    for (int32_t i = 0; i < recordCount; ++i)
        if (std::strcmp(records[i].name, text) == 0)
            return i;
    return -1;
}

int32_t CritterTable::selectedIndex() const {
    // Without the test for an empty name, no selection would match the first record whose name is
    // empty.
    return selectedName[0] ? findByName(selectedName) : -1;
}

CritterRecord* CritterTable::selectedRecord() {
    return record(selectedIndex());
}

int32_t CritterTable::selectedKind() {
    const CritterRecord* r = selectedRecord();
    return r ? r->kind : -1;
}

int32_t CritterTable::selectedSex() {
    const CritterRecord* r = selectedRecord();
    return r ? r->sex : -1;
}

int32_t CritterTable::selectedFlags() {
    const CritterRecord* r = selectedRecord();
    // set stores an unsigned 16-bit value here, so -1 cannot be mistaken for real flags.
    return r ? r->flagsWord : -1;
}

void CritterTable::select(const char* name) {
    copyName(selectedName, sizeof selectedName, name);
    const CritterRecord* selected = selectedRecord();
    // Keepers of a price list and trainers (kind 10, 15, 18, 50).
    if (!selected || !(selected->kind & 10))
        return;
    const bool female = selected->sex == 'F';
    const bool first = runTimeRandom().next() > RunTimeRandom::maximum / 2;
    // The draw picks one of two pictures per sex, and the keeper's follows from it: 2003 gives
    // 10003.
    windowPicture = first ? (female ? 2001 : 2003) : (female ? 2002 : 2004);
    keeperPicture = windowPicture + 8000;
}

void CritterTable::cursorForCritter(CritterRecord* r) {
    if (r && map)
        TargetClick::cursorForMode(*map, *r);
}
