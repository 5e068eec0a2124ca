// The message catalogue of the demo folder: the messages the demo session
// sends by number, their colours, and the two name tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// Host message numbers (counted from 1) of the demo's catalogue messages.
enum DemoMessage : uint8_t {
    welcomeMessage = 1, // plain welcome line
    marketMessage,      // the market's hours
    waveMessage,        // "C" slot: someone waves
    growlMessage,       // "N" slot: a creature come into sight growls (a combat message)
    seeItemMessage,     // "O" slot: an item lies here
    shopMessage,        // "C" slot greets you at the shop
    warningMessage,     // a warning in red
    // The host's answers to the player's actions, each in a colour that
    // reads on the message window's light background.
    blockedMessage, // a walk onto a cell in the way
    boughtMessage,
    soldMessage,
    depositMessage,
    withdrawMessage,
    poorMessage,  // too few coins
    fullMessage,  // no room for the item
    handsMessage, // no free hand
    roomMessage,  // the innkeeper's three answers
    newsMessage,
    aleMessage,
    farewellMessage,
    refusedMessage,  // an item held out to a townsperson who keeps no shop
    searchedMessage, // a corpse searched
};

// Numbers (counted from 1) of the other names' table, which the 'C' slots
// name.
enum DemoOtherName : uint8_t {
    shopkeeperName = 1,
    trainerName,
    innkeeperName,
};

// The character of the demo session and its files in ".\crts".
inline constexpr const char* demoCharacterName = "Aldric";

struct CatalogFile {
    std::string name;  // in ".\data"
    std::string plain; // one entry per line
    bool scrambled;
    std::vector<uint8_t> bytes() const;
};

const std::vector<CatalogFile>& catalogFiles();

} // namespace demo
