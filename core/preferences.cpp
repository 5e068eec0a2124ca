// The preferences record: its defaults, its file and the host mask latch.
#include "core/preferences.h"

#include "core/record_fields.h"
#include "platform/dos_path.h"

#include <cstdio>
#include <cstring>

Preferences prefs;
HostPrefsLatch hostPrefsLatch;

namespace {

void writePlacement(RecordWriter& out, const WindowPlacement& placement) {
    out.u16(placement.open);
    out.u16(placement.x);
    out.u16(placement.y);
}

void readPlacement(RecordReader& in, WindowPlacement& placement) {
    placement.open = in.u16();
    placement.x = in.u16();
    placement.y = in.u16();
}

// Up to 134 bytes of the file over the buffer: the count read, -1 when the
// file does not open.
long readRecordFile(uint8_t (&bytes)[preferencesRecordSize]) {
    std::FILE* file = std::fopen(platform::hostPath(preferencesFileName).c_str(), "rb");
    if (!file)
        return -1;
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
    out.raw(version, sizeof version);
    out.u16(unused08);
    out.u16(countersDisplay);
    out.u16(healthGaugeDisplay);
    out.u16(energyGaugeDisplay);
    out.u16(showCritterEquipment);
    for (uint16_t word : unused12)
        out.u16(word);
    out.u16(abridgedCombatMessages);
    out.u16(showCritterNames);
    out.u16(showHealthBars);
    writePlacement(out, inventoryWindow);
    out.i16(commandBarPosition[0]);
    out.i16(commandBarPosition[1]);
    writePlacement(out, sackWindow);
    out.u16(sackColumns);
    writePlacement(out, pouchWindow);
    writePlacement(out, beltWindow);
    writePlacement(out, groundWindow);
    writePlacement(out, counterWindow);
    writePlacement(out, lockerWindow);
    for (uint16_t word : unused50)
        out.u16(word);
    out.u16(exitMark);
    for (uint16_t word : disciplinesWindow)
        out.u16(word);
    for (uint16_t word : advertisementWindow)
        out.u16(word);
    out.u16(soundEffects);
    out.u16(music);
    out.u16(tooltips);
    out.u16(fontSize);
    out.u16(animationLevel);
    out.u16(advertisementsOn);
    out.u16(inputMode);
    out.u16(switchLeftRightButtons);
    for (uint16_t word : unused6e)
        out.u16(word);
    out.u16(lightingMode);
    out.u16(unused74);
    out.u16(smoothEdges);
    out.raw(characterName, sizeof characterName);
    out.u16(allowNonHostileTargetting);
}

void Preferences::fromBytes(const uint8_t (&bytes)[preferencesRecordSize]) {
    RecordReader in(bytes, preferencesRecordSize);
    in.raw(version, sizeof version);
    unused08 = in.u16();
    countersDisplay = in.u16();
    healthGaugeDisplay = in.u16();
    energyGaugeDisplay = in.u16();
    showCritterEquipment = in.u16();
    for (uint16_t& word : unused12)
        word = in.u16();
    abridgedCombatMessages = in.u16();
    showCritterNames = in.u16();
    showHealthBars = in.u16();
    readPlacement(in, inventoryWindow);
    commandBarPosition[0] = in.i16();
    commandBarPosition[1] = in.i16();
    readPlacement(in, sackWindow);
    sackColumns = in.u16();
    readPlacement(in, pouchWindow);
    readPlacement(in, beltWindow);
    readPlacement(in, groundWindow);
    readPlacement(in, counterWindow);
    readPlacement(in, lockerWindow);
    for (uint16_t& word : unused50)
        word = in.u16();
    exitMark = in.u16();
    for (uint16_t& word : disciplinesWindow)
        word = in.u16();
    for (uint16_t& word : advertisementWindow)
        word = in.u16();
    soundEffects = in.u16();
    music = in.u16();
    tooltips = in.u16();
    fontSize = in.u16();
    animationLevel = in.u16();
    advertisementsOn = in.u16();
    inputMode = in.u16();
    switchLeftRightButtons = in.u16();
    for (uint16_t& word : unused6e)
        word = in.u16();
    lightingMode = in.u16();
    unused74 = in.u16();
    smoothEdges = in.u16();
    in.raw(characterName, sizeof characterName);
    allowNonHostileTargetting = in.u16();
    // Whatever the file held, the texts end inside their fields.
    version[sizeof version - 1] = 0;
    characterName[sizeof characterName - 1] = 0;
}

bool Preferences::isValidRecord(const uint8_t* bytes, size_t size) {
    return size == preferencesRecordSize &&
           std::strncmp(reinterpret_cast<const char*>(bytes), preferencesVersion, sizeof version) == 0;
}

void Preferences::setDefaults() {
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
    copyTextField(characterName, sizeof characterName, name);
}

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
    if (controls) {
        energyGaugeDisplay = controls->energyGaugeDisplay();
        healthGaugeDisplay = controls->healthGaugeDisplay();
        countersDisplay = controls->countersDisplay();
    }
    writeRecordFile(*this);
}

void Preferences::reloadIntoControls() {
    uint8_t bytes[preferencesRecordSize] = {};
    const long count = readRecordFile(bytes);
    // A foreign or short file never replaces the record in memory.
    if (count < 0 || !isValidRecord(bytes, static_cast<size_t>(count)))
        return;
    fromBytes(bytes);
    setCharacterName("temp");
    if (controls) {
        controls->setEnergyGaugeDisplay(energyGaugeDisplay);
        controls->setHealthGaugeDisplay(healthGaugeDisplay);
        controls->setCountersDisplay(countersDisplay);
    }
}
