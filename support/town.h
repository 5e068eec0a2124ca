// The scripted host's small world for the demo: a town larger than the
// client's 9 by 9 view in which the player walks, and the player's hands,
// containers, coins, bank deposit and skills, kept so that the demo's
// commands are answered with the letters a game host would send.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace scripted_host {

class Town {
  public:
    // Takes one "@..." line of the town's description (the grammar is in
    // host_framing.h). False when the line is no town directive; a bad
    // town directive is answered true with error set.
    bool directive(std::string_view line, std::string& error);
    bool active() const { return width > 0; }

    // The letters that show the view around the player as the client has
    // not seen it yet: terrain, walls, adornments, items, cell flags,
    // creatures, lights, the ground under the player and the player's figure.
    std::vector<std::string> view();
    // The letters of the player's hands, containers, coins and attributes.
    std::vector<std::string> holdings() const;

    // Answers a command line (without its "\r", the prefix byte removed),
    // each of its commands apart by ';' in turn, the blanks around it left
    // out (a line that begins with a reply's mark is one command, ';' and
    // all): the town's own command, else the answer block whose text begins
    // it (blockAnswers called with the block's number, the letters so far
    // before it), else the session's reply. False when the town answered
    // none of them.
    bool answer(std::string_view line, std::vector<std::string>& letters,
                const std::function<void(size_t block)>& blockAnswers = {});
    // The texts of the session's answer blocks, in file order.
    void leaveToBlocks(std::vector<std::string> triggers) { blockTriggers = std::move(triggers); }
    // The number of the block with the longest text that begins the text as
    // whole words, in any case and whatever the blanks between them, or the
    // number of blocks when none does.
    size_t blockAt(std::string_view text) const;

    int32_t playerColumn() const { return column; }
    int32_t playerRow() const { return row; }

  private:
    struct Cell {
        uint16_t terrain = 9763;
        uint16_t second = 9763;
        uint16_t wall = 0;
        uint16_t adornment = 0;
        uint16_t secondAdornment = 0;
        uint8_t light = 190;
        uint8_t flags = 0x05;
        bool blocked = false;
        bool door = false, open = false;
        std::vector<uint16_t> items;
        int32_t coins = 0;
    };
    struct Creature {
        int32_t column, row;
        std::string letter; // a 'C' letter; its cell byte is set for each view
    };
    enum Hand { right, left };

    Cell* cellAt(int32_t c, int32_t r);
    const Cell* cellAt(int32_t c, int32_t r) const;
    const Creature* creatureAt(int32_t c, int32_t r) const;
    const Creature* creatureOfRecord(int32_t record) const;
    bool isFree(int32_t c, int32_t r) const;
    bool walk(int32_t viewColumn, int32_t viewRow, std::vector<std::string>& letters);
    int32_t doorPart(int32_t c, int32_t r) const;
    std::string partsLetter() const;
    std::string flagsLetter() const;
    bool toggleDoor(int32_t c, int32_t r, int32_t wanted, std::vector<std::string>& letters);
    std::string lights() const;
    std::vector<std::string> ground() const;
    bool counterNear() const;
    // What lies on the counter lies on its cell, so that the map shows it.
    Cell& counterTop() { return *cellAt(counterCell[0], counterCell[1]); }
    const Cell& counterTop() const { return *cellAt(counterCell[0], counterCell[1]); }
    std::vector<std::pair<uint16_t, int32_t>> counterPiles() const;
    std::vector<std::string> counterLetters() const;
    bool lockerNear() const;
    std::string lockerLetter() const;
    bool takeFromPile(Hand hand, std::vector<uint16_t>& items, int32_t& coins, uint16_t code,
                      std::vector<std::string>& letters, int32_t amount = INT32_MAX);
    void takeFromGround(Hand hand, uint16_t code, int32_t amount, std::vector<std::string>& letters);
    void takeFromCounter(Hand hand, uint16_t code, int32_t amount, std::vector<std::string>& letters);
    // The map letters that bring the client's items of cell (c, r) to what
    // lies there: the gone ones taken off, the new ones laid down.
    std::vector<std::string> itemChanges(int32_t c, int32_t r);
    bool answerOne(std::string_view typed, std::vector<std::string>& letters);
    void putOnPile(Hand hand, std::vector<uint16_t>& items, int32_t& coins);
    std::string handLetter(Hand hand) const;
    std::string containerLetter(const std::vector<uint16_t>& list) const;
    std::string inventoryLetter(int32_t slot) const;
    std::string purseLetter() const;
    std::string attributesLetter() const;
    std::string valueLetter(int32_t skill) const;
    std::string skillName(int32_t skill) const;
    // The event's catalogue message; a name byte given follows the event's own.
    std::string say(const std::string& event, int32_t nameByte = 0) const;
    std::vector<uint16_t>* container(char letter);
    void emptyHand(Hand hand);
    bool putFromHand(Hand hand, char target, std::vector<std::string>& letters);
    bool wear(Hand hand, std::vector<std::string>& letters);
    bool takeIntoHand(Hand hand, char source, int32_t slot, std::vector<std::string>& letters);
    bool throwTo(Hand hand, int32_t viewCell, std::vector<std::string>& letters);
    bool trade(std::string_view verb, const std::vector<std::string_view>& words,
               std::vector<std::string>& letters);
    bool train(const std::vector<std::string_view>& words, std::vector<std::string>& letters);
    bool dedicate(std::string_view name, std::vector<std::string>& letters);
    bool describe(const std::vector<std::string_view>& words, std::vector<std::string>& letters);
    bool reply(std::string_view command, std::vector<std::string>& letters) const;
    bool isMark(char c) const;

    // The world.
    int32_t width = 0, height = 0;
    std::vector<Cell> cells;
    std::vector<Creature> creatures;
    std::vector<std::array<int32_t, 2>> lamps;
    std::vector<std::array<int32_t, 4>> occluders;
    int32_t lampStrength = 9000;
    uint16_t figure = 0;
    std::map<std::string, std::vector<int32_t>> texts; // event -> catalogue message and its name bytes
    std::map<uint16_t, std::string> descriptions;      // item -> what a look at it tells
    std::map<uint16_t, std::vector<int32_t>> wornAt;   // item -> the inventory slots it is worn in
    std::map<int32_t, std::string> skillNames;         // trainer skill -> the name its cell shows
    // The lines that answer a command word (in capitals), or a mark that
    // begins a line ('"' chat, '@' a yell): said to the word alone, and to
    // the word with more words after it ("%s" in it standing for them).
    struct Reply {
        std::string alone, saying;
    };
    std::map<std::string, Reply> repliesTo;
    // The command words (in capitals) that take a target, whose replies
    // leave the target out of the words they repeat.
    std::set<std::string> targetWords;
    std::vector<std::string> blockTriggers;

    // The player.
    int32_t column = 0, row = 0;
    std::array<uint16_t, 2> hands{0x2020, 0x2020};
    std::array<int32_t, 2> handCoins{0, 0};
    std::vector<uint16_t> sack = std::vector<uint16_t>(30, 0x2020);
    std::vector<uint16_t> belt = std::vector<uint16_t>(5, 0x2020);
    std::vector<uint16_t> pouch = std::vector<uint16_t>(5, 0x2020);
    std::vector<uint16_t> inventory = std::vector<uint16_t>(15, 0x2020);
    int32_t purse = 0, deposit = 0;
    std::array<uint8_t, 50> attributes{};
    uint16_t classMask = 0;                          // the classes the character is dedicated to
    std::vector<std::pair<uint16_t, int32_t>> stock; // the shop's rows: item and price
    std::array<int32_t, 2> counterCell{-1, -1};      // the shop's counter, reached from beside it
    std::vector<uint16_t> locker = std::vector<uint16_t>(20, 0x2020);
    std::array<int32_t, 2> lockerStand{-1, -1}; // the cell the locker is reached from

    // What the client was last shown.
    std::vector<std::vector<uint16_t>> shownItems;
    std::set<uint8_t> shownCreatures;
    bool viewShown = false;
};

} // namespace scripted_host
