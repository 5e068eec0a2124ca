// What the panel tests share: a game archive written in the test's own
// folder with solid-colour pictures of the record types the widgets read,
// a recorder of the buttons' click sounds, the 6x12 font of xfonts-base as
// the system font, and windows holding one widget on the headless screen.
#pragma once

#include "core/game_archive.h"
#include "panels/click_sound.h"
#include "platform/little_endian.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "resources/tests/archive_test_support.h"
#include "toolkit/tests/controls_fixture.h"
#include "toolkit/tests/font_fixture.h"
#include "toolkit/vx_constraint.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace panels_test {

// Columns from to end - 1 of a 24-bit picture record, in one colour.
inline void paintColumns(std::vector<uint8_t>& record, int32_t from, int32_t end, uint32_t colour) {
    const int32_t height = loadU16(&record[4]), rowBytes = loadU16(&record[8]);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = from; x < end; ++x) {
            uint8_t* p = &record[14 + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3];
            p[0] = static_cast<uint8_t>(colour), p[1] = static_cast<uint8_t>(colour >> 8),
            p[2] = static_cast<uint8_t>(colour >> 16);
        }
}

// A 24-bit picture record of one colour; rows padded to an even width.
inline std::vector<uint8_t> solidPicture(int32_t width, int32_t height, uint32_t colour) {
    const int32_t rowBytes = (width + 1) / 2 * 2 * 3;
    std::vector<uint8_t> record(14 + static_cast<size_t>(rowBytes) * height, 0);
    storeU16(&record[2], static_cast<uint16_t>(width));
    storeU16(&record[4], static_cast<uint16_t>(height));
    storeU16(&record[8], static_cast<uint16_t>(rowBytes));
    storeU16(&record[10], 24);
    storeU16(&record[12], 1);
    paintColumns(record, 0, width, colour);
    return record;
}

// A glyph of a glyph font: a cell of the font's one size whose first `ink`
// columns are the colour, the rest the key colour that text leaves out. The
// glyphs of a font must share one size: the text view loads them all into
// one picture, which keeps its size (and row length) for a record that fits.
inline std::vector<uint8_t> glyphCell(int32_t cellWidth, int32_t ink, int32_t height, uint32_t colour) {
    std::vector<uint8_t> record = solidPicture(cellWidth, height, 0x010101);
    paintColumns(record, 0, ink, colour);
    return record;
}

// The game archive of a test: pictures are put before open(), which makes it
// the game's archive with its record type handles; the destructor closes it.
class TestGameArchive {
  public:
    TestGameArchive() : base(archive_test::freshBase("game")) {
        writer = std::make_unique<ResourceFile>(base, ArchiveAccess::writable);
        for (const char* tag : archiveTagNames)
            writer->addType(tag);
    }
    ~TestGameArchive() { closeGameArchive(); }
    TestGameArchive(const TestGameArchive&) = delete;
    TestGameArchive& operator=(const TestGameArchive&) = delete;

    // A record type beyond the game's own (the menus' "MENU").
    void addType(const char* tag) { writer->addType(tag); }
    void put(const char* tag, uint16_t id, const std::vector<uint8_t>& record) {
        writer->writeRecordByTag(id, record.data(), static_cast<uint32_t>(record.size()), tag,
                                 WriteMode::replaceExisting, 0);
    }
    void putSolid(const char* tag, uint16_t id, int32_t width, int32_t height, uint32_t colour) {
        put(tag, id, solidPicture(width, height, colour));
    }
    void open() {
        writer.reset();
        gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
        for (int32_t tag = 0; tag < archiveTagCount; ++tag)
            archiveTagHandles[tag] = gameArchive->findType(archiveTagNames[tag]);
    }
    static ResourceFile* file() { return gameArchive.get(); }
    static int32_t handle(ArchiveTag tag) { return archiveTagHandle(tag); }

  private:
    std::string base;
    std::unique_ptr<ResourceFile> writer;
};

// While it lives, the working folder is an empty folder of its own under
// the test program's (the game's files are relative to it; programs run
// side by side); the character files written there are read back whole.
class OwnFolder {
  public:
    explicit OwnFolder(const char* name)
        : previous(std::filesystem::current_path()),
          folder(std::string(name) + "-" + std::to_string(::getpid())) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~OwnFolder() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    static std::string bytesOf(const char* path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path previous;
    std::string folder;
};

struct PlayedEffect {
    ResourceFile* archive;
    int32_t tagHandle;
    uint16_t sound;
    int32_t x, y, z;
};

// Collects the click sounds while it lives.
class ClickRecorder final : public SoundEffectPlayer {
  public:
    ClickRecorder() { clickSoundPlayer = this; }
    ~ClickRecorder() override { clickSoundPlayer = nullptr; }
    void playEffect(ResourceFile* archive, int32_t tagHandle, uint16_t sound, int32_t x, int32_t y,
                    int32_t z) override {
        played.push_back({archive, tagHandle, sound, x, y, z});
    }
    std::vector<PlayedEffect> played;
};

// A window on the screen holding the widgets a test adds, at its top-left.
class PanelTest : public toolkit_test::ControlTest {
  protected:
    // The windows go while the font and the archive they use still stand.
    void TearDown() override { shells.clear(); }
    // The 6x12 font as the system font, for the whole test; the test is
    // skipped or failed as REQUIRE_FONT says when there is none.
    void useSixByTwelve() {
        REQUIRE_FONT(path, "6x12");
        font = std::make_unique<toolkit_test::SixByTenSystemFont>(path);
    }
    // A window at (x, y) of a board of width x height with the widget at (atX, atY) on it.
    VXPlainShell* openOnBoard(VXWidget* widget, int32_t atX, int32_t atY, int32_t width, int32_t height,
                              int32_t x, int32_t y) {
        auto* board = new VXBulletinBoard(width, height, 0);
        widget->moveTo(atX, atY);
        board->add(widget);
        return openWith(board, x, y);
    }

    std::unique_ptr<toolkit_test::SixByTenSystemFont> font;
};

#define REQUIRE_SIX_BY_TWELVE()                                                                              \
    useSixByTwelve();                                                                                        \
    if (IsSkipped() || HasFatalFailure())                                                                    \
    return

} // namespace panels_test
