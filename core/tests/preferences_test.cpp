// The preferences record against files made by Python's struct module: the
// default record byte for byte, a valid file kept, foreign files replaced.
#include "core/preferences.h"

#include "persistence_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using persistence_test::fileBytes;
using persistence_test::runPython;
using persistence_test::writeFileBytes;

namespace {

// The default record as the format describes it, packed by struct.
constexpr const char* defaultRecordProgram = R"(
import struct
words = [0] * 63
def put(offset, value):
    words[(offset - 8) // 2] = value
for offset, value in [(0x0c, 1), (0x0e, 1), (0x26, 15), (0x28, 400), (0x5e, 127), (0x60, 127),
                      (0x62, 1), (0x64, 1), (0x66, 3), (0x6a, 2), (0x72, 1)]:
    put(offset, value)
body = struct.pack('<8s56H', b'3', *words[:56])
record = body + struct.pack('<12sH', b'UNTITLED', 0)
assert len(record) == 134
open('default.prm', 'wb').write(record)
)";

// A record of version "3" whose every word holds its own offset.
constexpr const char* valuedRecordProgram = R"(
import struct
words = [0x100 + offset for offset in range(8, 0x78, 2)]
record = struct.pack('<8s56H12sH', b'3', *words, b'Harald', 0x84)
assert len(record) == 134
open('morvane.prm', 'wb').write(record)
)";

// Tests how the preferences record travels between the global prefs object, its byte form and the
// file morvane.prm. The expected bytes are packed by Python, so the C++ layout is not checked
// against itself, and recordBytes turns a record back into bytes for whole-record comparison. The
// controls class stands in for the status display: saving reads its three values and reloading
// writes them back. The last two tests need no file and work on local objects.
class RecordingControls final : public StatusDisplayControls {
  public:
    uint16_t countersDisplay() const override { return counters; }
    uint16_t healthGaugeDisplay() const override { return health; }
    uint16_t energyGaugeDisplay() const override { return energy; }
    void setCountersDisplay(uint16_t value) override { counters = value; }
    void setHealthGaugeDisplay(uint16_t value) override { health = value; }
    void setEnergyGaugeDisplay(uint16_t value) override { energy = value; }
    uint16_t counters = 0, health = 0, energy = 0;
};

// Starts each test with a fresh global record and the packed default bytes.
class PreferencesFile : public persistence_test::InOwnFolder {
  protected:
    void SetUp() override {
        // The base class must change into the test's own folder first, because the Python program
        // writes default.prm into the working folder.
        InOwnFolder::SetUp();
        prefs = Preferences{};
        ASSERT_TRUE(runPython(defaultRecordProgram));
        defaults = fileBytes("default.prm");
        // The tests index and slice these bytes, so a wrong size stops here, before any test body
        // runs.
        ASSERT_EQ(defaults.size(), preferencesRecordSize);
    }
    std::vector<uint8_t> defaults;
};

std::vector<uint8_t> recordBytes(const Preferences& record) {
    uint8_t bytes[preferencesRecordSize];
    record.toBytes(bytes);
    // The braces choose the vector's range constructor, as pointers cannot become uint8_t
    // elements.
    return {bytes, bytes + preferencesRecordSize};
}

} // namespace

TEST_F(PreferencesFile, ValidFileIsAcceptedUnchangedAndSavedBackIdentical) {
    ASSERT_TRUE(runPython(valuedRecordProgram));
    const std::vector<uint8_t> original = fileBytes("morvane.prm");
    prefs.load();
    // Each word in this file holds 0x100 plus its own offset, so a field read from the wrong place
    // gives a wrong number. The window's x lies at 0x22 and must read 0x122.
    EXPECT_EQ(prefs.inventoryWindow.x, 0x100 + 0x22);
    EXPECT_EQ(prefs.commandBarPosition[1], 0x100 + 0x28);
    EXPECT_EQ(prefs.smoothEdges, 0x100 + 0x76);
    EXPECT_STREQ(prefs.characterName, "Harald");
    // The words end at 0x78 and the name takes 12 bytes, which puts this last field at 0x84.
    EXPECT_EQ(prefs.allowNonHostileTargetting, 0x84);
    EXPECT_EQ(recordBytes(prefs), original);
    prefs.save();
    EXPECT_EQ(fileBytes("morvane.prm"), original);
}

// A file that is not a complete version 3 record is replaced as a whole, both in memory and on
// disk; none of its fields are kept. The "3x" case shows that the version text must match beyond
// its first character.
TEST_F(PreferencesFile, ForeignOrShortFilesGiveTheDefaultRecordWrittenBack) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> versionTwo = defaults;
    versionTwo[0] = '2';
    const Case cases[] = {
        {"version 2", versionTwo},
        {"short by one byte", std::vector<uint8_t>(defaults.begin(), defaults.end() - 1)},
        {"empty", {}},
        {"version text 3x",
         [&] {
             std::vector<uint8_t> bytes = defaults;
             bytes[1] = 'x';
             return bytes;
         }()},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        writeFileBytes("morvane.prm", each.file);
        // Clears what the previous case loaded, so the defaults found below come from this load.
        prefs = Preferences{};
        prefs.load();
        EXPECT_EQ(recordBytes(prefs), defaults);
        EXPECT_EQ(fileBytes("morvane.prm"), defaults);
    }
}

TEST_F(PreferencesFile, MissingFileGivesDefaultsAndCreatesIt) {
    prefs.load();
    EXPECT_EQ(recordBytes(prefs), defaults);
    EXPECT_EQ(fileBytes("morvane.prm"), defaults);
}

TEST_F(PreferencesFile, SaveCopiesTheDisplayWordsAndReloadPushesThemBack) {
    RecordingControls controls;
    controls.counters = 1;
    controls.health = 7;
    controls.energy = 9;
    prefs.load();
    // Attached only after the load, so the values set above are still there for the save to
    // collect.
    prefs.controls = &controls;
    prefs.save();
    const std::vector<uint8_t> saved = fileBytes("morvane.prm");
    // The words are stored low byte first, and 1, 7 and 9 each fit in that byte.
    EXPECT_EQ(saved[0x0a], 1);
    EXPECT_EQ(saved[0x0c], 7);
    EXPECT_EQ(saved[0x0e], 9);

    RecordingControls fresh;
    prefs.controls = &fresh;
    prefs.reloadIntoControls();
    EXPECT_EQ(fresh.counters, 1);
    EXPECT_EQ(fresh.health, 7);
    EXPECT_EQ(fresh.energy, 9);
    // After a save and a successful reload the name reads "temp", while the next test, where the
    // reload is refused, still finds "UNTITLED".
    EXPECT_STREQ(prefs.characterName, "temp");
    // prefs is global and outlives the local controls, so the pointer must not stay behind.
    prefs.controls = nullptr;
}

TEST_F(PreferencesFile, ReloadOfAMissingOrForeignFileChangesNothing) {
    prefs.load();
    // The load above created the file, so it has to be removed to test a missing one.
    std::filesystem::remove("morvane.prm");
    RecordingControls controls;
    prefs.controls = &controls;
    prefs.reloadIntoControls();
    EXPECT_STREQ(prefs.characterName, "UNTITLED");
    EXPECT_EQ(controls.health, 0);

    std::vector<uint8_t> foreign = defaults;
    foreign[0] = '2';
    foreign[0x0c] = 5;
    writeFileBytes("morvane.prm", foreign);
    prefs.reloadIntoControls();
    // The refused file held 5, but the record keeps its default of 1. The controls stay at 0, so
    // not even the value already in memory was pushed to them.
    EXPECT_EQ(prefs.healthGaugeDisplay, 1);
    EXPECT_EQ(controls.health, 0);
    prefs.controls = nullptr;
}

// The name field has 12 bytes, one of them for the closing zero, so "Fifteen-Letters" is cut to
// the 11 characters "Fifteen-Let". The field after it is set to 1 beforehand, so a name running
// over its end would show at 0x84.
TEST(PreferencesRecord, LongCharacterNameKeepsElevenCharactersAndTheNextField) {
    Preferences record;
    record.setDefaults();
    record.allowNonHostileTargetting = 1;
    record.setCharacterName("Fifteen-Letters");
    EXPECT_STREQ(record.characterName, "Fifteen-Let");
    uint8_t bytes[preferencesRecordSize];
    record.toBytes(bytes);
    EXPECT_EQ(bytes[0x78 + 11], 0);
    EXPECT_EQ(bytes[0x84], 1);
}

TEST(HostPrefsLatch, KeepsTheFirstMaskOfferedSinceTheReset) {
    HostPrefsLatch latch;
    latch.reset();
    latch.offer(5);
    latch.offer(2);
    // Later masks are neither taken nor merged: 5 combined with 2 would give 7.
    EXPECT_EQ(latch.get(), 5u);
    latch.offer(7); // the game options dialog's confirmation
    EXPECT_EQ(latch.get(), 5u);
    latch.reset();
    latch.offer(7);
    EXPECT_EQ(latch.get(), 7u);
}
