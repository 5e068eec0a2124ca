// The holdings as the host's letters set them through the real parser, their
// sounds, the locker's availability and the commands they send.
#include "containers/tests/holdings_fixture.h"
#include "core/host_call_recorder.h"
#include "core/host_message_sinks.h"
#include "core/host_stream_parser.h"
#include "map/critter_table.h"

#include <functional>

using containers_test::HoldingsTest;
using containers_test::playedSounds;

namespace {

// The holdings behind a real parser; every other receiver records.
class ParsedHoldingsTest : public HoldingsTest {};

// The bytes may hold several listings in a row, which the parser takes in one feed; check then
// looks at the result. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct ListingCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::function<void(const PlayerHoldings&)> check;
};

// Builds an 'O' listing whose value is text: "125" with type 6 becomes 'O', 6, '1', '2', '5', 0.
// The added zero ends the number.
std::vector<uint8_t> numberListing(uint8_t type, const char* text) {
    std::vector<uint8_t> bytes{'O', type};
    for (const char* c = text; *c; ++c)
        bytes.push_back(static_cast<uint8_t>(*c));
    bytes.push_back(0);
    return bytes;
}

// Four bytes with no terminator. The field number is sent as 0x20 + number, so the inventory's
// fields 15 to 29 go out as 0x2F to 0x3D and fill slots 0 to 14.
std::vector<uint8_t> statusField(int number, uint8_t high, uint8_t low) {
    return {'F', static_cast<uint8_t>(0x20 + number), high, low};
}

// The first list is taken by value and serves as the result, so the caller's own copy is left
// alone.
std::vector<uint8_t> concat3(std::vector<uint8_t> a, const std::vector<uint8_t>& b,
                             const std::vector<uint8_t>& c) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

// The code that the bytes 'A', 'B' stand for on the wire: the second character comes first, in 'O'
// listings and 'F' fields alike.
const uint16_t ab = makeItemCode('B', 'A');

// In an 'O' listing, types 1 to 4 are sack, belt, pouch and locker, with slots counted from 1:
// slot 3 lands in sackSlots[2]. Types 5, 6, 9 and 10 carry numbers. The cases use the last valid
// slot of belt, pouch and locker and the first number beyond each container, which must leave
// every slot free.
const ListingCase listingCases[] = {
    {"SpecialSackItemArrivesInSlotTwo",
     {'O', 1, 3, 'x', 'c', 0},
     [](const PlayerHoldings& h) {
         EXPECT_EQ(h.sackSlots[2].itemCode(), specialSackItemCode);
         EXPECT_TRUE(h.specialSackItemHeld());
     }},
    {"SackCodeZeroIsEmpty",
     {'O', 1, 1, 0, 0, 0},
     [](const PlayerHoldings& h) { EXPECT_TRUE(h.sackSlots[0].isEmpty()); }},
    {"LastSlotsOfBeltPouchAndLocker",
     {'O', 2, 5, 'A', 'B', 0, 'O', 3, 5, 'A', 'B', 0, 'O', 4, 20, 'A', 'B', 0},
     [](const PlayerHoldings& h) {
         EXPECT_EQ(h.beltSlots[4].itemCode(), ab);
         EXPECT_EQ(h.pouchSlots[4].itemCode(), ab);
         EXPECT_EQ(h.lockerSlots[19].itemCode(), ab);
         EXPECT_TRUE(h.lockerReachable());
     }},
    {"SlotsPastTheContainersChangeNothing",
     {'O', 1, 31, 'A', 'B', 0, 'O', 2, 6, 'A', 'B', 0, 'O', 3, 6, 'A', 'B', 0, 'O', 4, 21, 'A', 'B', 0},
     [](const PlayerHoldings& h) {
         EXPECT_EQ(h.freeSackSlots(), 30);
         EXPECT_EQ(h.freeBeltSlots(), 5);
         EXPECT_EQ(h.freePouchSlots(), 5);
         EXPECT_EQ(h.freeLockerSlots(), 20);
     }},
    {"GroundCoins", numberListing(5, "42"),
     [](const PlayerHoldings& h) { EXPECT_EQ(h.groundCoinCount(), 42); }},
    {"SackCoins", numberListing(6, "125"),
     [](const PlayerHoldings& h) { EXPECT_EQ(h.sackCoinCount(), 125); }},
    {"CounterCoins", numberListing(9, "3"),
     [](const PlayerHoldings& h) { EXPECT_EQ(h.counterCoinCount(), 3); }},
    {"CorpseCountIsKeptWhole", numberListing(10, "300"),
     [](const PlayerHoldings& h) { EXPECT_EQ(h.corpses(), 300); }},
    {"FirstInventorySlot", statusField(15, 'A', 'B'),
     [](const PlayerHoldings& h) { EXPECT_EQ(h.inventorySlots[0].itemCode(), ab); }},
    {"LastInventorySlot", statusField(29, 'A', 'B'),
     [](const PlayerHoldings& h) { EXPECT_EQ(h.inventorySlots[14].itemCode(), ab); }},
    {"FieldsPastTheInventoryChangeNothing",
     concat3(statusField(30, 'A', 'B'), statusField(31, 'A', 'B'), statusField(32, 'A', 'B')),
     [](const PlayerHoldings& h) { EXPECT_EQ(h.freeInventorySlots(), 15); }},
};

} // namespace

// The parameter comes in through WithParamInterface because the fixture already derives from a
// test class of its own; TestWithParam would bring in a second one.
class ListingTest : public ParsedHoldingsTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingTest, SetsTheHoldings) {
    feed(GetParam().bytes);
    GetParam().check(*holdings);
}

// Uses the case's name as the test's suffix in place of a running index.
INSTANTIATE_TEST_SUITE_P(HostLetters, ListingTest, ::testing::ValuesIn(listingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParsedHoldingsTest, InventoryCodeZeroEmptiesTheSlot) {
    feed(statusField(15, 'A', 'B'));
    feed(statusField(15, 0, 0));
    EXPECT_TRUE(holdings->inventorySlots[0].isEmpty());
}

// The sound marks the change from held to gone, not the empty slot: the first zero code plays
// 10009, the second finds nothing left to lose.
TEST_F(ParsedHoldingsTest, SpecialItemLeavingTheSackSoundsOnce) {
    feed({'O', 1, 3, 'x', 'c', 0});
    EXPECT_TRUE(playedSounds.empty());
    feed({'O', 1, 3, 0, 0, 0});
    feed({'O', 1, 3, 0, 0, 0});
    EXPECT_EQ(playedSounds, std::vector<int32_t>{10009});
    EXPECT_FALSE(holdings->specialSackItemHeld());
}

TEST_F(ParsedHoldingsTest, AFullSackSoundsAtEveryListing) {
    std::vector<uint8_t> fill{'O', 1};
    // Slots 1 to 29 leave one of the 30 free, so this listing is silent. Slot 30 then fills the
    // sack, and repeating it sounds again although nothing changes.
    for (uint8_t slot = 1; slot <= 29; ++slot)
        fill.insert(fill.end(), {slot, 'A', 'B'});
    fill.push_back(0);
    feed(fill);
    EXPECT_TRUE(playedSounds.empty());
    feed({'O', 1, 30, 'A', 'B', 0});
    feed({'O', 1, 30, 'A', 'B', 0});
    EXPECT_EQ(playedSounds, (std::vector<int32_t>{10010, 10010}));
}

namespace {

// A run of sack listings and the sounds each one plays, nothing more.
struct SackSoundStep {
    std::vector<uint8_t> listing;
    std::vector<int32_t> sounds;
};

// The steps share one set of holdings, so each listing meets the sack as the ones before it left
// it. An empty sound list means that the step must be silent.
struct SackSoundCase {
    const char* name;
    std::vector<SackSoundStep> steps;
};

// A sack listing of slots first to last (one-based), each holding the code
// whose bytes are given as the host sends them (second character first).
std::vector<uint8_t> sackListing(uint8_t first, uint8_t last, uint8_t low, uint8_t high) {
    std::vector<uint8_t> bytes{'O', 1};
    // The slot counter is a byte, so last must stay below 255 or the loop would never end; the
    // sack's slots go up to 30.
    for (uint8_t slot = first; slot <= last; ++slot)
        bytes.insert(bytes.end(), {slot, low, high});
    bytes.push_back(0);
    return bytes;
}

// The last case also frees slot 30 again: with 29 of 30 slots taken the sack is no longer full and
// the listing plays nothing.
const SackSoundCase sackSoundCases[] = {
    {"SpecialItemGoingSoundsOnceAndNotAgain",
     {{sackListing(3, 3, 'x', 'c'), {}}, {sackListing(3, 3, 0, 0), {10009}}, {sackListing(3, 3, 0, 0), {}}}},
    // The item's going is the only sound of that listing though the sack is
    // full; the next listing of the full sack sounds full again.
    {"SpecialItemLeavingAFullSackSoundsOnlyItsGoing",
     {{sackListing(1, 29, 'B', 'A'), {}},
      {sackListing(30, 30, 'x', 'c'), {10010}},
      {sackListing(30, 30, 'B', 'A'), {10009}},
      {sackListing(30, 30, 'B', 'A'), {10010}}}},
    {"FillingTheLastSlotSoundsFullEveryListing",
     {{sackListing(1, 29, 'B', 'A'), {}},
      {sackListing(30, 30, 'B', 'A'), {10010}},
      {sackListing(30, 30, 'B', 'A'), {10010}},
      {sackListing(30, 30, 0, 0), {}}}},
};

} // namespace

class SackSoundTest : public ParsedHoldingsTest, public ::testing::WithParamInterface<SackSoundCase> {};

TEST_P(SackSoundTest, EachListingPlaysItsOwnSounds) {
    for (size_t step = 0; step < GetParam().steps.size(); ++step) {
        // Cleared before each listing so that a sound is charged to the step that played it; the
        // failure message counts the steps from 1.
        playedSounds.clear();
        feed(GetParam().steps[step].listing);
        EXPECT_EQ(playedSounds, GetParam().steps[step].sounds) << "listing " << step + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Listings, SackSoundTest, ::testing::ValuesIn(sackSoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Once drawing has begun, the same bytes would play 10009 for the item leaving. While the first
// redraw is awaited, the slots may be filled and emptied in silence.
TEST_F(ParsedHoldingsTest, NoSackSoundBeforeTheFirstRedraw) {
    application.awaitingRedraw = true;
    feed({'O', 1, 3, 'x', 'c', 0, 'O', 1, 3, 0, 0, 0});
    EXPECT_TRUE(playedSounds.empty());
}

// A locker listing also makes the locker available. The first one changes that and redraws the
// button; the second only fills another slot, so the count stays at 1 until availability is taken
// away.
TEST_F(ParsedHoldingsTest, LockerListingsRedrawTheButtonOnlyWhenItChanges) {
    feed({'O', 4, 1, 'A', 'B', 0, 'O', 4, 2, 'A', 'B', 0});
    EXPECT_TRUE(application.lockerButton);
    EXPECT_EQ(application.lockerButtonRedraws, 1);
    holdings->setLockerAvailable(false);
    EXPECT_FALSE(application.lockerButton);
    EXPECT_EQ(application.lockerButtonRedraws, 2);
}

TEST_F(ParsedHoldingsTest, ANewAreaEmptiesEverythingButTheCorpses) {
    // Gives each kind of state something to lose: sack, locker and inventory slots, coins and a
    // pending look. Otherwise the zero and empty checks after 'N' would pass without any clearing.
    // The corpse count of 4 must survive.
    feed(concat3({'O', 1, 1, 'A', 'B', 0, 'O', 4, 1, 'A', 'B', 0}, numberListing(6, "9"),
                 numberListing(10, "4")));
    feed(statusField(15, 'A', 'B'));
    holdings->setGroundLookPending();
    feed({'N'});
    EXPECT_EQ(holdings->freeSackSlots(), 30);
    EXPECT_EQ(holdings->freeLockerSlots(), 20);
    EXPECT_EQ(holdings->freeInventorySlots(), 15);
    EXPECT_EQ(holdings->sackCoinCount(), 0);
    EXPECT_FALSE(holdings->lockerReachable());
    EXPECT_FALSE(holdings->lookPending(PilePlace::ground));
    EXPECT_EQ(holdings->corpses(), 4);
}

// The text is what should follow the prefix byte. A slot of -1 means that the command carries no
// number; slot 0 is a real slot and is sent, as in "LTOR 0".
struct MoveCase {
    char source;
    char target;
    int16_t slot;
    const char* text;
};

class MoveCommandTest : public HoldingsTest, public ::testing::WithParamInterface<MoveCase> {};

// Moves are formed as source, T, target. The source 'K' is the exception: it is written as L
// followed by TO, so 'K' to 'L' with slot 12 gives "LTOL 12". Prefix and text go out as one send
// here, while the looks use two.
TEST_P(MoveCommandTest, IsOneSendBeginningWithThePrefix) {
    sendMoveCommand(GetParam().source, GetParam().target, GetParam().slot);
    EXPECT_EQ(sender.sends, std::vector<std::string>{std::string("\x02") + GetParam().text});
}

INSTANTIATE_TEST_SUITE_P(Letters, MoveCommandTest,
                         ::testing::Values(MoveCase{'S', 'R', 4, "STR 4\r"},
                                           MoveCase{'K', 'L', 12, "LTOL 12\r"},
                                           MoveCase{'K', 'R', 0, "LTOR 0\r"}, MoveCase{'R', 'P', -1, "RTP\r"},
                                           MoveCase{'L', 'G', -1, "LTG\r"}, MoveCase{'U', 'L', -1, "UTL\r"},
                                           MoveCase{'R', 's', -1, "RTs\r"}));

// Both windows are closed, so each toggle asks the host and waits. Nothing opens until a listing
// answers.
TEST_F(HoldingsTest, LooksSendThePrefixAndTheTextAndWaitForTheListing) {
    holdings->toggleCounterView();
    holdings->toggleGroundView();
    EXPECT_EQ(sender.sends, (std::vector<std::string>{"\x02", "look c\r", "\x02", "look g\r"}));
    EXPECT_TRUE(holdings->lookPending(PilePlace::counter));
    EXPECT_TRUE(holdings->lookPending(PilePlace::ground));
    EXPECT_FALSE(holdings->pileWindowOpen(PilePlace::counter));
}

TEST_F(HoldingsTest, DiscussionNeedsASelectedCreatureAndNoChoiceDialog) {
    CritterTable critters;
    // The table is local to this test, so the shared pointer is set back to null at the end,
    // before the table goes out of scope.
    critterTable = &critters;
    holdings->discussWith();
    EXPECT_TRUE(sender.sends.empty());
    const uint32_t equipment[3] = {};
    critters.set(40, 40, 1, 0, 100, 0, equipment, 10, 0, 0, "Mara");
    critters.select("Mara");
    // The creature stays selected, so the open dialog alone holds the command back; closing it
    // lets the next call through, in four separate sends.
    application.choiceOpen = true;
    holdings->discussWith();
    EXPECT_TRUE(sender.sends.empty());
    application.choiceOpen = false;
    holdings->discussWith();
    EXPECT_EQ(sender.sends, (std::vector<std::string>{"\x02", "DISCUSS ", "40", "\r"}));
    critterTable = nullptr;
}

// One full hand is allowed and leaves no message. With both full, the call returns true and also
// reports the refusal itself, so a caller only has to stop.
TEST_F(HoldingsTest, OnlyTwoFullHandsRefuse) {
    hands.left = ab;
    EXPECT_FALSE(holdings->refuseWhenHandsFull());
    EXPECT_TRUE(application.refusals.empty());
    hands.right = ab;
    EXPECT_TRUE(holdings->refuseWhenHandsFull());
    EXPECT_EQ(application.refusals, std::vector<std::string>{"You can't do that with your hands full!"});
}
