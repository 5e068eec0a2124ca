// The creatures of the view: one record per host record number 0..80, each
// linked into the creature list of the cell it stands on, with the queries
// the cell drawing and the map's input need.
#pragma once

#include <cstdint>

class MapView;

struct CritterData {
    int32_t cell = -1;
    int32_t picture = 0;
    int32_t critterId = 0;
    int32_t secondValue = 0;
    int32_t health = 0;
    uint16_t flagsWord = 0;
    uint8_t flags = 0;
    uint32_t equipment[3] = {0x2020, 0x2020, 0x2020};
    uint8_t kind = 0;
    uint8_t sex = 0;
    char name[18] = {};
};

// Bits of a creature's flags.
enum : uint8_t {
    critterMark1 = 0x1,
    critterMark2 = 0x2,
    critterHostile = 0x4,
    critterMark8 = 0x8,
    critterMark16 = 0x10,
    critterHidden = 0x40,
};

struct CritterRecord : CritterData {
    CritterRecord();
    // Empty: cell -1, no equipment, no name; the creature id is kept.
    void reset();

    bool isHostile() const { return (flags & critterHostile) != 0; }
    bool isHidden() const { return (flags & critterHidden) != 0; }
    bool offersService() const { return kind == 10 || kind == 15 || kind == 50 || kind == 18; }

    // The cell whose creature list holds the record, -1 when none: kept
    // apart from the flags, so a record hidden after it was linked still
    // leaves its cell.
    int32_t linkedCell = -1;
};

class CritterTable {
  public:
    static constexpr int32_t recordCount = 81;

    // The cells' creature lists are the map's (not owned; null: no links).
    explicit CritterTable(MapView* map = nullptr);
    ~CritterTable();
    CritterTable(const CritterTable&) = delete;
    CritterTable& operator=(const CritterTable&) = delete;

    void set(int32_t n, int32_t cell, int32_t picture, int32_t secondValue, int32_t health, int32_t flags,
             const uint32_t equipment[3], uint8_t kind, uint8_t sex, uint16_t flagsWord, const char* name);
    void beginUpdate();
    void update(int32_t from, int32_t to, int32_t cell, int32_t picture, int32_t health, int32_t flags,
                int32_t secondValue);
    void setCritterId(int32_t n, int32_t id);
    void noteCombatResult(int32_t, int32_t, int32_t) {}
    void remove(int32_t n);
    void clear();

    int32_t indexOf(const CritterRecord* record) const;
    CritterRecord* findByCell(int32_t cell);
    const CritterData* findDataByCell(int32_t cell);
    CritterRecord* firstHidden();
    int32_t findByName(const char* text) const;
    int32_t selectedIndex() const;
    void select(const char* name);
    CritterRecord* record(int32_t n) { return n >= 0 && n < recordCount ? &records[n] : nullptr; }
    // Puts up the cursor for the creature under the pointer, as the
    // targeting mode asks; nothing yet.
    void cursorForCritter(CritterRecord*) {}
    // Every record unlinked (the map emptied the cells' lists).
    void forgetLinks();

  private:
    void link(CritterRecord& record, int32_t cell);
    void unlink(CritterRecord& record);

    MapView* map;
    CritterRecord records[recordCount];
    CritterData previous[recordCount];
    uint8_t seen[recordCount] = {};
    char selectedName[16] = {};
};

// The one table, built with the map.
extern CritterTable* critterTable;
