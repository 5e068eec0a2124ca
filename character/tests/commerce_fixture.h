// What the commerce window tests share: the commerce windows wired as the
// application wires them (the character record passes the host's letters,
// the holdings open the trainer), the host stream fed through the real
// parser, every byte sent to the host recorded, a creature table with one
// selectable creature, and the pictures of the windows in the test archive.
#pragma once

#include "character/character_record.h"
#include "character/commerce_windows.h"
#include "character/tests/character_fixture.h"
#include "containers/player_holdings.h"
#include "containers/tests/holdings_fixture.h"
#include "core/host_call_recorder.h"
#include "core/host_stream_parser.h"
#include "map/critter_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace character_test {

// Colours of the test pictures.
constexpr uint32_t dialogColour = 0xE0D0B0, faceColour = 0x2050A0, cornerColour = 0x806020;
constexpr uint32_t arrowColour = 0x406040;

// The host's stream as bytes: letters, raw bytes and zero-terminated texts.
class HostBytes {
  public:
    HostBytes& letter(char c) { return byte(static_cast<uint8_t>(c)); }
    HostBytes& byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    HostBytes& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            byte(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    HostBytes& text(const std::string& t) {
        bytes.insert(bytes.end(), t.begin(), t.end());
        return byte(0);
    }
    std::vector<uint8_t> bytes;
};

// A question of the host: 'Q', count, two values, body, leave, the options.
inline HostBytes question(const std::string& body, const std::string& leave,
                          const std::vector<std::string>& options, uint32_t value1 = 0, uint32_t value2 = 0) {
    HostBytes q;
    q.letter('Q').byte(static_cast<uint8_t>(options.size())).u32(value1).u32(value2).text(body).text(leave);
    for (const std::string& option : options)
        q.text(option);
    return q;
}

class CommerceTest : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        holdingsCommands = {&sender, 2};
        critters = std::make_unique<CritterTable>();
        critterTable = critters.get();
        holdings = std::make_unique<PlayerHoldings>();
        playerHoldings = holdings.get();
        record = std::make_unique<CharacterRecord>();
        commerce = std::make_unique<CommerceWindows>();
        record->commerce = commerce.get();
        serviceWindows = commerce.get();
    }
    void TearDown() override {
        serviceWindows = nullptr;
        commerce.reset();
        record.reset();
        playerHoldings = nullptr;
        holdings.reset();
        critterTable = nullptr;
        critters.reset();
        holdingsCommands = {};
        CharacterTest::TearDown();
    }
    void putPictures() override {
        archive.putSolid("ADVS", 2005, 570, 570, dialogColour);
        for (uint16_t id = 2006; id <= 2021; ++id)
            archive.putSolid("ADVS", id, 40, 24, arrowColour + id - 2006);
        for (uint16_t id = 10001; id <= 10014; ++id)
            archive.putSolid("ADVS", id, 84, 84, faceColour + id - 10001);
        archive.putSolid("DOBS", 40005, 14, 14, cornerColour);
        archive.putSolid("DOBS", 40006, 14, 14, cornerColour + 1);
        putMorePictures();
    }
    virtual void putMorePictures() {}

    // The bytes through the real parser; the character and the holdings
    // letters reach the record and the holdings, the rest is recorded.
    void feed(const HostBytes& stream) {
        HostCallRecorder others;
        HostStreamParser parser(HostMessageSinks{others, *holdings, *record, others, others, sender});
        for (uint8_t b : stream.bytes)
            parser.feed(b);
    }
    // A creature in record n, selected.
    void selectCreature(int32_t n, const char* name, uint16_t flagsWord = 0, uint8_t kind = 0) {
        const uint32_t equipment[3] = {0x2020, 0x2020, 0x2020};
        critters->set(n, n, 1, 0, 100, 0, equipment, kind, 0, flagsWord, name);
        critters->select(name);
    }
    std::string sent() {
        std::string bytes = sender.bytes();
        sender.sends.clear();
        return bytes;
    }
    void clickOn(VXWidget* widget) {
        const Point at = toolkit_test::centreOnScreen(widget);
        screen.click(at.x, at.y);
        screen.runUntilIdle();
    }

    containers_test::RecordingSender sender;
    std::unique_ptr<CritterTable> critters;
    std::unique_ptr<PlayerHoldings> holdings;
    std::unique_ptr<CharacterRecord> record;
    std::unique_ptr<CommerceWindows> commerce;
};

} // namespace character_test
