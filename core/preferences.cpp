// The preferences record: its defaults, its file and the host mask latch.
#include "core/preferences.h"

#include "core/record_fields.h"
#include "platform/dos_path.h"

#include <cstdio>
#include <cstring>

Preferences prefs;
HostPrefsLatch hostPrefsLatch;

namespace {

// Every field of the record in file order; toBytes and fromBytes both walk it.
template <typename Record, typename Fields> void placementFields(Record& placement, Fields& io) {
    io.field(placement.open);
    io.field(placement.x);
    io.field(placement.y);
}

// The order of these calls is the file layout: moving, adding or dropping a field shifts the ones
// after it, and existing files would be misread. Record is const when writing and mutable when
// reading, so a single list serves both directions.
template <typename Record, typename Fields> void preferenceFields(Record& p, Fields& io) {
    io.field(p.version);
    // Fields named unused are still carried through, which keeps the offsets of the later ones and
    // the values read from the file.
    io.field(p.unused08);
    io.field(p.countersDisplay);
    io.field(p.healthGaugeDisplay);
    io.field(p.energyGaugeDisplay);
    io.field(p.showCritterEquipment);
    io.field(p.unused12);
    io.field(p.abridgedCombatMessages);
    io.field(p.showCritterNames);
    io.field(p.showHealthBars);
    placementFields(p.inventoryWindow, io);
    io.field(p.commandBarPosition);
    placementFields(p.sackWindow, io);
    io.field(p.sackColumns);
    placementFields(p.pouchWindow, io);
    placementFields(p.beltWindow, io);
    placementFields(p.groundWindow, io);
    placementFields(p.counterWindow, io);
    placementFields(p.lockerWindow, io);
    io.field(p.unused50);
    io.field(p.exitMark);
    io.field(p.disciplinesWindow);
    io.field(p.advertisementWindow);
    io.field(p.soundEffects);
    io.field(p.music);
    io.field(p.tooltips);
    io.field(p.fontSize);
    io.field(p.animationLevel);
    io.field(p.advertisementsOn);
    io.field(p.inputMode);
    io.field(p.switchLeftRightButtons);
    io.field(p.unused6e);
    io.field(p.lightingMode);
    io.field(p.unused74);
    io.field(p.smoothEdges);
    io.field(p.characterName);
    io.field(p.allowNonHostileTargetting);
}

// Up to 134 bytes of the file over the buffer: the count read, -1 when the
// file does not open.
long readRecordFile(uint8_t (&bytes)[preferencesRecordSize]) {
    std::FILE* file = std::fopen(platform::hostPath(preferencesFileName).c_str(), "rb");
    if (!file)
        return -1;
    // At most one record is read, so a 200-byte file reports 134 and can still be valid, while a
    // 100-byte file reports 100 and fails the size test. An empty file gives 0, distinct from the
    // -1 for one that does not open.
    const size_t count = std::fread(bytes, 1, preferencesRecordSize, file);
    std::fclose(file);
    return static_cast<long>(count);
}

// A file that cannot be created is skipped: the record in memory stays valid.
void writeRecordFile(const Preferences& record) {
    uint8_t bytes[preferencesRecordSize];
    record.toBytes(bytes);
    std::FILE* file = std::fopen(platform::hostPath(preferencesFileName).c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes, 1, preferencesRecordSize, file);
    std::fclose(file);
}

} // namespace

void Preferences::toBytes(uint8_t (&bytes)[preferencesRecordSize]) const {
    RecordWriter out(bytes, preferencesRecordSize);
    preferenceFields(*this, out);
}

// Does not check the version itself; load and reloadIntoControls call isValidRecord first, so a
// rejected file leaves the record untouched.
void Preferences::fromBytes(const uint8_t (&bytes)[preferencesRecordSize]) {
    RecordReader in(bytes, preferencesRecordSize);
    preferenceFields(*this, in);
    // Whatever the file held, the texts end inside their fields.
    version[sizeof version - 1] = 0;
    characterName[sizeof characterName - 1] = 0;
}

// The size is tested first, so a short buffer is never compared. The comparison stops at the
// version text's terminator, and bytes after it in the field do not matter.
bool Preferences::isValidRecord(const uint8_t* bytes, size_t size) {
    return size == preferencesRecordSize &&
           std::strncmp(reinterpret_cast<const char*>(bytes), preferencesVersion, sizeof version) == 0;
}

void Preferences::setDefaults() {
    // The controls pointer is not part of the file, and assigning a fresh record would lose it, so
    // it is carried across the reset. Fields not set below take the values of their member
    // initialisers.
    StatusDisplayControls* const keptControls = controls;
    *this = Preferences{};
    controls = keptControls;
    std::strcpy(version, preferencesVersion);
    healthGaugeDisplay = 1;
    energyGaugeDisplay = 1;
    commandBarPosition[0] = 15;
    commandBarPosition[1] = 400;
    soundEffects = 127;
    music = 127;
    tooltips = 1;
    fontSize = 1;
    animationLevel = 3;
    inputMode = 2;
    lightingMode = 1;
    setCharacterName("UNTITLED");
}

void Preferences::setCharacterName(const char* name) {
    // The field's size goes along as the limit for the copy, so that a long name cannot run into
    // the field after it.
    copyTextField(characterName, sizeof characterName, name);
}

// A missing, short or foreign file is replaced at once by a file of defaults, so whatever it held
// is lost. When that file can be written, reloadIntoControls later finds a valid record.
void Preferences::load() {
    uint8_t bytes[preferencesRecordSize] = {};
    const long count = readRecordFile(bytes);
    if (count >= 0 && isValidRecord(bytes, static_cast<size_t>(count))) {
        fromBytes(bytes);
        return;
    }
    setDefaults();
    writeRecordFile(*this);
}

void Preferences::save() {
    // The three displays are owned by the controls while these exist, so their settings are
    // fetched before writing. Without controls the values already in the record are written.
    if (controls) {
        energyGaugeDisplay = controls->energyGaugeDisplay();
        healthGaugeDisplay = controls->healthGaugeDisplay();
        countersDisplay = controls->countersDisplay();
    }
    writeRecordFile(*this);
}

// Replaces the whole record in memory, so changes made since the last save are lost. The controls
// are updated only after a valid read; with none set, the record is still reloaded.
void Preferences::reloadIntoControls() {
    uint8_t bytes[preferencesRecordSize] = {};
    const long count = readRecordFile(bytes);
    // A foreign or short file never replaces the record in memory.
    if (count < 0 || !isValidRecord(bytes, static_cast<size_t>(count)))
        return;
    fromBytes(bytes);
    // Changes the name in memory only; the file keeps its own until the next save.
    setCharacterName("temp");
    if (controls) {
        controls->setEnergyGaugeDisplay(energyGaugeDisplay);
        controls->setHealthGaugeDisplay(healthGaugeDisplay);
        controls->setCountersDisplay(countersDisplay);
    }
}
