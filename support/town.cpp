// The demo town's world and the player's state, and the letters that answer
// the client's commands. Kept small on purpose: one player, one view, items
// as two-character codes, and the keepers found by the kind byte of their
// creature letters. The directives, the map, the holdings and the commerce
// each have a file of their own (town_*.cpp); here are the lookups, the
// holdings' letters and the answer to a command line.
#include "support/town.h"

#include "support/town_common.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace scripted_host {

namespace town_detail {

std::string notice(int32_t number) {
    return Letter('6').word(number).bytes;
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = std::min(line.find_first_of(blanks, at), line.size());
        if (end > at)
            words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

std::string_view trimmed(std::string_view text) {
    const size_t from = text.find_first_not_of(blanks);
    return from == std::string_view::npos ? std::string_view()
                                          : text.substr(from, text.find_last_not_of(blanks) + 1 - from);
}

bool isWordCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x7f || std::isalnum(byte) || c == '_';
}

char capital(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Windows-1252: à to þ (less ÷) lie 0x20 above À to Þ; š, œ, ž 0x10
    // above Š, Œ, Ž; ÿ's capital is Ÿ.
    if (byte >= 0xe0 && byte != 0xf7 && byte != 0xff)
        return static_cast<char>(byte - 0x20);
    if (byte == 0x9a || byte == 0x9c || byte == 0x9e)
        return static_cast<char>(byte - 0x10);
    if (byte == 0xff)
        return static_cast<char>(0x9f);
    return static_cast<char>(std::toupper(byte));
}

std::string capitals(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = capital(c);
    return upper;
}

size_t wordsBegin(std::string_view text, std::string_view start) {
    const auto isBlank = [](char c) { return blanks.find(c) != std::string_view::npos; };
    size_t at = 0;
    for (size_t from = 0; from < start.size();) {
        if (at == text.size() || isBlank(start[from]) != isBlank(text[at]))
            return std::string_view::npos;
        if (isBlank(start[from])) {
            from = std::min(start.find_first_not_of(blanks, from), start.size());
            at = std::min(text.find_first_not_of(blanks, at), text.size());
        } else if (capital(start[from++]) != capital(text[at++]))
            return std::string_view::npos;
    }
    if (start.empty() || (at < text.size() && isWordCharacter(start.back()) && isWordCharacter(text[at])))
        return std::string_view::npos;
    return at;
}

bool sameWords(std::string_view one, std::string_view other) {
    return wordsBegin(one, other) == one.size() && wordsBegin(other, one) == other.size();
}

bool number(std::string_view word, int32_t& value) {
    const std::string text(word);
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end || parsed < -0x7fffffffL || parsed > 0x7fffffffL)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool itemCode(std::string_view word, uint16_t& code) {
    if (word == "-") {
        code = emptyCode;
        return true;
    }
    if (word.size() != 2)
        return false;
    code = static_cast<uint16_t>(static_cast<uint8_t>(word[0]) | static_cast<uint8_t>(word[1]) << 8);
    return true;
}

} // namespace town_detail

using namespace town_detail;

Town::Cell* Town::cellAt(int32_t c, int32_t r) {
    return c < 0 || r < 0 || c >= width || r >= height ? nullptr : &cells[static_cast<size_t>(r * width + c)];
}
const Town::Cell* Town::cellAt(int32_t c, int32_t r) const {
    return const_cast<Town*>(this)->cellAt(c, r);
}

const Town::Creature* Town::creatureAt(int32_t c, int32_t r) const {
    for (const Creature& creature : creatures)
        if (creature.column == c && creature.row == r)
            return &creature;
    return nullptr;
}

const Town::Creature* Town::creatureOfRecord(int32_t record) const {
    for (const Creature& creature : creatures)
        if (static_cast<uint8_t>(creature.letter[1]) == 0x21 + record)
            return &creature;
    return nullptr;
}

std::string Town::handLetter(Hand hand) const {
    return Letter('f').small(hand == right ? 1 : 2).word(hands[hand]).bytes;
}

std::string Town::containerLetter(const std::vector<uint16_t>& list) const {
    Letter m('O');
    m.raw(&list == &sack ? 1 : &list == &belt ? 2 : &list == &pouch ? 3 : lockerType);
    for (size_t slot = 0; slot < list.size(); ++slot)
        m.raw(static_cast<int32_t>(slot) + 1).word(list[slot]);
    return m.raw(0).bytes;
}

std::string Town::inventoryLetter(int32_t slot) const {
    return Letter('F').raw(firstInventoryField + slot).word(inventory[static_cast<size_t>(slot)]).bytes;
}

std::string Town::purseLetter() const {
    return Letter('O').raw(6).text(std::to_string(purse)).bytes;
}

std::string Town::attributesLetter() const {
    Letter m('F');
    m.raw(attributesField);
    for (uint8_t value : attributes)
        m.raw(value);
    return m.bytes;
}

std::vector<std::string> Town::holdings() const {
    std::vector<std::string> letters = {handLetter(right),     handLetter(left),       containerLetter(sack),
                                        containerLetter(belt), containerLetter(pouch), purseLetter()};
    for (size_t slot = 0; slot < inventory.size(); ++slot)
        letters.push_back(inventoryLetter(static_cast<int32_t>(slot)));
    letters.push_back(attributesLetter());
    return letters;
}

std::string Town::say(const std::string& event, int32_t nameByte) const {
    const auto found = texts.find(event);
    if (found == texts.end())
        return {};
    Letter m('d');
    for (int32_t byte : found->second)
        m.raw(byte);
    if (nameByte > 0)
        m.raw(nameByte);
    return m.raw(0).bytes;
}

namespace {

// A trade, a lesson or a discussion that names its keeper by number.
bool namesKeeper(const std::vector<std::string_view>& words) {
    constexpr std::string_view verbs[] = {"PRICES", "BUY", "SELLR", "SELLL", "TRAIN", "ASSESS", "DISCUSS"};
    int32_t keeper = 0;
    return words.size() > 1 && number(words[1], keeper) &&
           std::find(std::begin(verbs), std::end(verbs), capitals(words[0])) != std::end(verbs);
}

// The words of a command less the target that a click on the map completed
// it with ("fire bolt at #4104", "fire bolt  #39": "fire bolt"; "at #4104"
// and "AT #4104": none), so that a reply names what was asked, not the creature's or the
// cell's number.
std::string_view withoutTarget(std::string_view words) {
    const size_t mark = words.rfind('#');
    if (mark == std::string_view::npos || mark + 1 == words.size() ||
        words.find_first_not_of("0123456789", mark + 1) != std::string_view::npos ||
        (mark > 0 && blanks.find(words[mark - 1]) == std::string_view::npos))
        return words;
    std::string_view before = trimmed(words.substr(0, mark));
    const size_t atFrom = before.size() >= 2 ? before.size() - 2 : 0;
    if (capitals(before.substr(atFrom)) == "AT" &&
        (atFrom == 0 || blanks.find(before[atFrom - 1]) != std::string_view::npos))
        before = trimmed(before.substr(0, atFrom));
    return before;
}

} // namespace

size_t Town::blockAt(std::string_view text) const {
    // Of the texts that begin it, the longest answers: "yes please" before
    // "yes", whatever their order.
    size_t found = blockTriggers.size(), longest = 0;
    for (size_t block = 0; block < blockTriggers.size(); ++block)
        if (const size_t reach = wordsBegin(text, blockTriggers[block]);
            reach != std::string_view::npos && (found == blockTriggers.size() || reach > longest)) {
            found = block;
            longest = reach;
        }
    return found;
}

bool Town::answer(std::string_view line, std::vector<std::string>& letters,
                  const std::function<void(size_t block)>& blockAnswers) {
    // A line that begins with a mark is said, not commanded: answered whole.
    const std::string_view whole = trimmed(line);
    const bool said = !whole.empty() && isMark(whole.front());
    bool known = false;
    for (size_t at = line.find_first_not_of(blanks); at < line.size();
         at = line.find_first_not_of(blanks, at)) {
        size_t end = said ? line.size() : std::min(line.find(';', at), line.size());
        const std::string_view command = trimmed(line.substr(at, end - at));
        if (!said && answerOne(command, letters))
            known = true;
        else if (const size_t block = blockAt(line.substr(at)); block < blockTriggers.size()) {
            if (blockAnswers)
                blockAnswers(block);
            // The block takes the line as far as its text reaches, and the
            // rest of the command where it ends.
            const std::string& trigger = blockTriggers[block];
            const size_t reach = at + wordsBegin(line.substr(at), trigger);
            if (!said)
                end = trigger.back() == ';' ? reach - 1 : std::min(line.find(';', reach), line.size());
        } else
            known = reply(command, letters) || known;
        if (end >= line.size())
            break;
        at = end + 1;
    }
    return known;
}

bool Town::isMark(char c) const {
    return std::ispunct(static_cast<unsigned char>(c)) && repliesTo.count(std::string(1, c));
}

// A command the session gives a line to ("who", "say hello", a chat line
// "\"hello"): that line in the message window, the words after the command
// word or the mark in place of "%s", each control byte of theirs a blank so
// that the letter holds only text. The words are repeated as the player
// sent them; only a command that takes a target leaves out the target that
// a click completed it with, and one left with only that target asks its
// word's own question. A trade, a lesson or a discussion that names
// someone is the town's or that one's answer block's: no line answers it.
bool Town::reply(std::string_view command, std::vector<std::string>& letters) const {
    const bool marked = !command.empty() && isMark(command.front());
    size_t wordEnd = marked ? 1 : 0;
    while (!marked && wordEnd < command.size() && isWordCharacter(command[wordEnd]))
        ++wordEnd;
    const std::string word =
        marked ? std::string(command.substr(0, 1)) : capitals(command.substr(0, wordEnd));
    const auto found = repliesTo.find(word);
    if (wordEnd == 0 || found == repliesTo.end() || namesKeeper(wordsOf(command)))
        return false;
    std::string words(command.substr(wordEnd));
    for (char& c : words)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    const std::string_view said = trimmed(words);
    const std::string_view rest = !marked && targetWords.count(word) ? withoutTarget(said) : said;
    // The word alone gets its own line when it has one; so does a word
    // whose line repeats the words and is left with none. A target is what
    // a line that repeats no words acts on ("attack #4104").
    const Reply& replies = found->second;
    const bool repeats = replies.saying.find("%s") != std::string::npos;
    const bool asked = said.empty() || (rest.empty() && repeats);
    std::string text = asked && !replies.alone.empty() ? replies.alone
                       : replies.saying.empty()        ? replies.alone
                                                       : replies.saying;
    if (const size_t slot = text.find("%s"); slot != std::string::npos) {
        if (!rest.empty())
            text.replace(slot, 2, rest);
        else if (slot > 0 && text[slot - 1] == ' ')
            text.erase(slot - 1, 3); // "You wave %s." said alone: "You wave."
        else
            text.erase(slot, slot + 2 < text.size() && text[slot + 2] == ' ' ? 3 : 2);
    }
    letters.push_back(Letter('D').text(text).bytes);
    return true;
}

bool Town::answerOne(std::string_view typed, std::vector<std::string>& letters) {
    if (!active())
        return false;
    // In capitals, as the client's own commands are mostly written, so that
    // "LOOK G" and "look g" are one command.
    const std::string upper = capitals(typed);
    const std::string_view command = upper;
    const std::vector<std::string_view> words = wordsOf(command);
    if (words.empty())
        return false;
    const std::string_view first = words[0];
    constexpr std::string_view dedication = ",DEDICATE";
    const auto handOf = [](char letter) { return letter == 'R' ? right : left; };
    const auto isHand = [](char letter) { return letter == 'R' || letter == 'L'; };
    int32_t a = 0, b = 0;
    const size_t before = letters.size();
    bool known = false;
    if (command.size() > dedication.size() &&
        command.substr(command.size() - dedication.size()) == dedication &&
        dedicate(command.substr(0, command.size() - dedication.size()), letters))
        // Said to a trainer, by the name the client shows.
        known = true;
    else if (first == "M" && words.size() == 3 && number(words[1], a) && number(words[2], b))
        known = walk(a, b, letters);
    else if (first == "A" && words.size() == 4 && number(words[1], a) && number(words[2], b))
        known = toggleDoor(column - reach + a, row - reach + b, -1, letters); // a click on a door
    else if ((first == "OPEN" || first == "CLOSE") && words.size() == 2 && words[1].size() == 1 &&
             std::string_view("NESWnesw").find(words[1][0]) != std::string_view::npos) {
        // The direction as a player types it, in either case.
        const char d = static_cast<char>(std::toupper(static_cast<unsigned char>(words[1][0])));
        known = toggleDoor(column + (d == 'E') - (d == 'W'), row + (d == 'S') - (d == 'N'),
                           first == "OPEN" ? 1 : 0, letters);
    } else if (words.size() == 2 && first == "LOOK" && words[1] == "G") {
        for (std::string& letter : ground())
            letters.push_back(std::move(letter));
        known = true;
    } else if (first == "PILE" && words.size() == 3 && words[1] == "G" && number(words[2], a)) {
        const Cell& here = *cellAt(column, row);
        if (a >= 1 && a <= static_cast<int32_t>(here.items.size()))
            letters.push_back(
                Letter('l').raw(1).raw(a).word(here.items[static_cast<size_t>(a - 1)]).raw(1).raw(0).bytes);
        known = true;
    } else if (first.size() == 3 && first.substr(0, 2) == "IT" && isHand(first[2]) && words.size() == 4 &&
               words[1] == "G" && words[3].size() > 1 && words[3][0] == '*' &&
               number(words[3].substr(1), a)) {
        // An item of the ground under the player into a hand: the item, or
        // all the coins with their pile.
        takeFromGround(handOf(first[2]), static_cast<uint16_t>(a), INT32_MAX, letters);
        known = true;
    } else if (first.size() == 3 && first.substr(0, 2) == "IT" && isHand(first[2]) && words.size() == 4 &&
               words[1] == "C" && words[3].size() > 1 && words[3][0] == '*' &&
               number(words[3].substr(1), a) && counterCell[0] >= 0) {
        // An item of the counter into a hand.
        takeFromCounter(handOf(first[2]), static_cast<uint16_t>(a), INT32_MAX, letters);
        known = true;
    } else if (words.size() == 2 && first == "LOOK" && words[1] == "C" && counterCell[0] >= 0) {
        for (std::string& letter : counterLetters())
            letters.push_back(std::move(letter));
        known = true;
    } else if (first == "PILE" && words.size() == 3 && words[1] == "C" && number(words[2], a) &&
               counterCell[0] >= 0) {
        const std::vector<std::pair<uint16_t, int32_t>> list = counterPiles();
        if (counterNear() && a >= 1 && a <= static_cast<int32_t>(list.size()))
            letters.push_back(Letter('l')
                                  .raw(2)
                                  .raw(a)
                                  .word(list[static_cast<size_t>(a - 1)].first)
                                  .raw(list[static_cast<size_t>(a - 1)].second)
                                  .raw(0)
                                  .bytes);
        known = true;
    } else if (words.size() == 1 && first.size() == 3 && first[1] == 'T' && isHand(first[0]))
        known = putFromHand(handOf(first[0]), first[2], letters);
    else if (words.size() == 1 && first.size() == 3 && first[0] == 'U' && first[1] == 'T' && isHand(first[2]))
        known = putFromHand(handOf(first[2]), 'U', letters);
    else if (words.size() == 2 && first.size() == 3 && first[1] == 'T' && isHand(first[2]) &&
             number(words[1], a))
        known = takeIntoHand(handOf(first[2]), first[0], a, letters);
    else if (words.size() == 2 && first.size() == 4 &&
             (first.substr(0, 3) == "INV" || first.substr(0, 3) == "LTO") && isHand(first[3]) &&
             number(words[1], a))
        // An inventory slot, or the locker's (written LTO), into a hand.
        known = takeIntoHand(handOf(first[3]), first[0] == 'I' ? 'I' : 'K', a, letters);
    else if (words.size() == 1 && first == "SWAP") {
        std::swap(hands[right], hands[left]);
        std::swap(handCoins[right], handCoins[left]);
        letters.push_back(handLetter(right));
        letters.push_back(handLetter(left));
        known = true;
    } else if (first == "TAKE" && words.size() == 5 && words[2] == "COINS" && words[3] == "FROM" &&
               (words[4] == "GROUND" || (words[4] == "COUNTER" && counterCell[0] >= 0)) &&
               number(words[1], a)) {
        // Coins of the ground or the counter into the free hand; the pile
        // shrinks, and goes with its last coin.
        const Hand hand = hands[right] == emptyCode ? right : left;
        if (words[4] == "GROUND")
            takeFromGround(hand, coinCode, a, letters);
        else
            takeFromCounter(hand, coinCode, a, letters);
        known = true;
    } else if (words.size() == 4 && first == "PUT" && words[1] == "COINS" && words[2] == "IN" &&
               words[3] == "SACK") {
        // The coins in a hand (the right one first) into the sack.
        const Hand hand = hands[right] == coinCode ? right : left;
        if (hands[hand] == coinCode)
            putFromHand(hand, 'S', letters);
        known = true;
    } else if (first == "TAKE" && words.size() == 5 && words[2] == "COINS" && words[3] == "FROM" &&
               words[4] == "SACK" && number(words[1], a)) {
        // Coins from the sack into the free hand, for the move that follows.
        const Hand hand = hands[right] == emptyCode ? right : left;
        a = std::min(a, purse);
        if (hands[hand] != emptyCode)
            letters.push_back(say("hands"));
        else if (a > 0) {
            hands[hand] = coinCode;
            handCoins[hand] = a;
            purse -= a;
            letters.push_back(handLetter(hand));
            letters.push_back(purseLetter());
        }
        known = true;
    } else if (first == "THROW" && words.size() == 3 && (words[1] == "RIGHT" || words[1] == "LEFT") &&
               words[2].size() > 1 && words[2][0] == '#' && number(words[2].substr(1), a) && a >= 0 &&
               a < side * side)
        known = throwTo(words[1] == "RIGHT" ? right : left, a, letters);
    // A trade or a lesson names its keeper by number; without one it is
    // left to the replies. A discussion is the answer blocks'.
    else if (namesKeeper(words) && (first == "TRAIN" || first == "ASSESS"))
        known = train(words, letters);
    else if (namesKeeper(words) && first != "DISCUSS")
        known = trade(first, words, letters);
    else if (first == "DESCRIBE")
        known = describe(words, letters);
    else if (first == "SEARCH" && words.size() == 3 && words[2] == "CORPSE" && number(words[1], a)) {
        // The town's corpses hold nothing: each search says so.
        letters.push_back(say("searched"));
        known = true;
    }
    if (!known)
        letters.resize(before);
    // Item letters only mark the map's cells; as a game host does, the
    // redraw letter follows them so that the map shows the change at once.
    const auto itemLetter = [](const std::string& letter) {
        return !letter.empty() && (letter[0] == 'I' || letter[0] == 'i');
    };
    if (std::any_of(letters.begin() + static_cast<std::ptrdiff_t>(before), letters.end(), itemLetter) &&
        std::find(letters.begin() + static_cast<std::ptrdiff_t>(before), letters.end(), "r") == letters.end())
        letters.push_back("r");
    // Events without a catalogue message leave no letter.
    letters.erase(std::remove(letters.begin(), letters.end(), std::string()), letters.end());
    return known;
}

} // namespace scripted_host
