// The client's settings: one fixed 134-byte record stored as "morvane.prm" in
// the working folder, and the latch of the host's game-preference mask.
#pragma once

#include "core/host_prefs_latch.h"

#include <cstddef>
#include <cstdint>

constexpr size_t preferencesRecordSize = 134;
constexpr size_t characterNameSize = 12; // 11 characters and the terminator
inline constexpr const char* preferencesFileName = "morvane.prm";
inline constexpr const char* preferencesVersion = "3";

// The status panel's counters switch and the two gauges' display words, which
// the record copies on every save and pushes back when it is re-read. The
// status panel implements it; without one the record keeps its own words.
class StatusDisplayControls {
  public:
    virtual ~StatusDisplayControls() = default;
    virtual uint16_t countersDisplay() const = 0;
    virtual uint16_t healthGaugeDisplay() const = 0;
    virtual uint16_t energyGaugeDisplay() const = 0;
    virtual void setCountersDisplay(uint16_t value) = 0;
    // Sets the gauge's display word and re-applies its maximum (repaints it).
    virtual void setHealthGaugeDisplay(uint16_t value) = 0;
    virtual void setEnergyGaugeDisplay(uint16_t value) = 0;
};

// Open flag and position of one container window.
struct WindowPlacement {
    uint16_t open = 0;
    uint16_t x = 0;
    uint16_t y = 0;
};

struct Preferences {
    char version[8] = {};
    uint16_t unused08 = 0;
    uint16_t countersDisplay = 0;
    uint16_t healthGaugeDisplay = 0;
    uint16_t energyGaugeDisplay = 0;
    uint16_t showCritterEquipment = 0;
    uint16_t unused12[4] = {};
    uint16_t abridgedCombatMessages = 0;
    uint16_t showCritterNames = 0;
    uint16_t showHealthBars = 0;
    WindowPlacement inventoryWindow;
    int16_t commandBarPosition[2] = {};
    WindowPlacement sackWindow;
    uint16_t sackColumns = 0;
    WindowPlacement pouchWindow;
    WindowPlacement beltWindow;
    WindowPlacement groundWindow;
    WindowPlacement counterWindow;
    WindowPlacement lockerWindow;
    uint16_t unused50[2] = {};
    uint16_t exitMark = 0; // cleared by the game's main at every exit
    uint16_t disciplinesWindow[2] = {};
    uint16_t advertisementWindow[2] = {};
    uint16_t soundEffects = 0;
    uint16_t music = 0;
    uint16_t tooltips = 0;
    uint16_t fontSize = 0;
    uint16_t animationLevel = 0;
    uint16_t advertisementsOn = 0;
    uint16_t inputMode = 0;
    uint16_t switchLeftRightButtons = 0;
    uint16_t unused6e[2] = {};
    uint16_t lightingMode = 0;
    uint16_t unused74 = 0;
    uint16_t smoothEdges = 0;
    char characterName[characterNameSize] = {};
    uint16_t allowNonHostileTargetting = 0;

    // Fills the record from "morvane.prm"; a missing, short or foreign file
    // gives the defaults, which are written back at once.
    void load();
    // Copies the display words from the controls and writes the record.
    void save();
    // Re-reads the file (as load checks it) and pushes the display words into
    // the controls; the name becomes "temp".
    void reloadIntoControls();

    // The default record.
    void setDefaults();
    // Stores at most 11 characters of the name and the terminator.
    void setCharacterName(const char* name);

    // The file's bytes, field by field.
    void toBytes(uint8_t (&bytes)[preferencesRecordSize]) const;
    void fromBytes(const uint8_t (&bytes)[preferencesRecordSize]);
    // True when the bytes are a whole record of this version.
    static bool isValidRecord(const uint8_t* bytes, size_t size);

    // The status panel's controls, set by the application; may be null.
    StatusDisplayControls* controls = nullptr;
};

extern Preferences prefs;

// The host's game-preference masks since the last reset.
extern HostPrefsLatch hostPrefsLatch;
