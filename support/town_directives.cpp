// The town's directives: the "@..." lines of a session that lay out the
// town, its townsfolk and the player's belongings.
#include "support/town.h"

#include "support/host_framing.h"
#include "support/town_common.h"

#include <algorithm>
#include <cctype>

namespace scripted_host {

using namespace town_detail;

namespace {

// The locker objects, each facing one side, with the cell beside the locker
// from which it is reached.
struct LockerFace {
    // Compared with the third value of "@locker"; an object that matches no row of the table below
    // makes the directive fail.
    uint16_t code;
    // Column and row steps from the locker's cell to the cell the player uses it from: object
    // 0x708b at column 10, row 5 has the steps 0 and 1, so lockerStand becomes column 10, row 6.
    int32_t dc, dr;
};
constexpr LockerFace lockerFaces[] = {{0x708b, 0, 1}, {0x7021, -1, 0}, {0x70f5, 0, -1}, {0x715f, 1, 0}};

// A command word as a reply or a target names it: letters, digits and '_',
// where any other byte would end it, or one mark that begins a line.
bool isCommandWord(std::string_view word) {
    // The cast matters because ispunct is undefined for a negative char, which a byte above 0x7F
    // may be.
    if (word.size() == 1 && std::ispunct(static_cast<unsigned char>(word[0])))
        return true;
    // The empty test is needed because all_of is true for an empty range.
    return !word.empty() && std::all_of(word.begin(), word.end(), isWordCharacter);
}

} // namespace

// The first word picks a branch, and the lambdas below read its values and set error themselves
// when they fail. The branches then add their general message only while error is still empty, so
// that the more exact one survives; error must therefore be empty when the call begins.
bool Town::directive(std::string_view line, std::string& error) {
    // The words are views into line, which the free-text directives below rely on to find where
    // their text starts.
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.empty())
        return false;
    const std::string_view name = words[0];
    std::vector<int32_t> values;
    // Reads exactly count numbers into values, starting at word first. Too few or too many words
    // are both an error, so a directive read this way has no optional values. The count in the
    // message includes the words between the name and the first number.
    const auto numbers = [&](size_t first, size_t count) {
        values.assign(count, 0);
        if (words.size() != first + count) {
            error = std::string(name) + " needs " + std::to_string(count + first - 1) + " values";
            return false;
        }
        for (size_t i = 0; i < count; ++i)
            if (!number(words[first + i], values[i])) {
                error = std::string(name) + ": \"" + std::string(words[first + i]) + "\" is no number";
                return false;
            }
        return true;
    };
    // The directives that touch cells ask this first, so that a missing "@town" is reported before
    // any fault in their values.
    const auto needTown = [&] {
        if (!active())
            error = std::string(name) + " before @town";
        return active();
    };
    // Each cell of a rectangle, or an error when it leaves the town.
    const auto eachCell = [&](int32_t c1, int32_t r1, int32_t c2, int32_t r2, auto&& apply) {
        // With both corners in the town and in order, the whole rectangle is inside it, so the
        // loop can dereference cellAt without a test. A rectangle that fails changes no cell at
        // all.
        if (!cellAt(c1, r1) || !cellAt(c2, r2) || c2 < c1 || r2 < r1) {
            error = std::string(name) + ": the cells lie outside the town";
            return;
        }
        // Both corners belong to the rectangle: columns 3 to 5 and rows 2 to 2 are three cells.
        for (int32_t r = r1; r <= r2; ++r)
            for (int32_t c = c1; c <= c2; ++c)
                apply(*cellAt(c, r));
    };
    uint16_t code = 0;
    // The result goes to the shared variable code, which the next successful call overwrites, so a
    // caller reading several items must store each one before it asks for another.
    const auto item = [&](size_t at) {
        if (words.size() <= at || !itemCode(words[at], code)) {
            error = std::string(name) + " needs a two-character item code";
            return false;
        }
        return true;
    };
    // A slot of one of the player's containers.
    const auto slot = [&](std::vector<uint16_t>& list) {
        int32_t at = 0;
        // The item is read before the slot number, so a bad code gets its own message and a bad or
        // out-of-range slot gets the general one below.
        if (words.size() == 3 && item(2) && number(words[1], at) && at >= 0 &&
            at < static_cast<int32_t>(list.size()))
            list[static_cast<size_t>(at)] = code;
        else if (error.empty())
            error = std::string(name) + " needs a slot and an item code";
    };

    if (name == "@town") {
        if (numbers(1, 5)) {
            // The least side is side + 2, that is 9 + 2 = 11.
            if (values[0] < side + 2 || values[1] < side + 2 || values[0] > 200 || values[1] > 200)
                error = "@town: the town is from 11 to 200 cells a side";
            else {
                width = values[0];
                height = values[1];
                // All cells start again from the defaults of Cell, so a later "@town" wipes the
                // terrain, walls and items laid out before it.
                cells.assign(static_cast<size_t>(width * height), Cell{});
                column = values[2];
                row = values[3];
                figure = static_cast<uint16_t>(values[4]);
                if (!cellAt(column, row))
                    error = "@town: the player stands outside the town";
            }
        }
    } else if (name == "@ground" || name == "@wall" || name == "@light") {
        // The value comes first and the rectangle after it: "@ground 9763 0 0 4 4" sets the
        // terrain of 25 cells.
        if (needTown() && numbers(1, 5))
            eachCell(values[1], values[2], values[3], values[4], [&](Cell& cell) {
                if (name == "@ground")
                    cell.terrain = static_cast<uint16_t>(values[0]);
                else if (name == "@light")
                    cell.light = static_cast<uint8_t>(values[0]);
                else {
                    cell.wall = static_cast<uint16_t>(values[0]);
                    // A wall blocks its cell as well as showing there, while "@ground" and
                    // "@light" leave blocked as it was.
                    cell.blocked = true;
                }
            });
    } else if (name == "@block") {
        if (needTown() && numbers(1, 4))
            eachCell(values[0], values[1], values[2], values[3], [](Cell& cell) { cell.blocked = true; });
    } else if (name == "@second" || name == "@door" || name == "@adorn" || name == "@coins") {
        // These take one cell, passed to eachCell as both corners so that it gets the same bounds
        // check and message as a rectangle.
        if (needTown() && numbers(1, 3))
            eachCell(values[1], values[2], values[1], values[2], [&](Cell& cell) {
                if (name == "@second")
                    cell.second = static_cast<uint16_t>(values[0]);
                else if (name == "@door") {
                    cell.wall = static_cast<uint16_t>(values[0]);
                    cell.door = true;
                    // Added to the flags the cell has: the default 0x05 becomes 0x25.
                    cell.flags |= highlights;
                } else if (name == "@coins")
                    cell.coins = values[0];
                else
                    cell.adornment = static_cast<uint16_t>(values[0]);
            });
    } else if (name == "@tree") { // an adornment that stands in the way
        if (needTown() && numbers(1, 3))
            eachCell(values[1], values[2], values[1], values[2], [&](Cell& cell) {
                cell.adornment = static_cast<uint16_t>(values[0]);
                cell.blocked = true;
            });
    } else if (name == "@item") {
        if (needTown() && item(1) && words.size() == 4) {
            const uint16_t lying = code;
            // Items are appended, so several "@item" lines for one cell pile up in the order of
            // the lines.
            if (numbers(2, 2))
                eachCell(values[0], values[1], values[0], values[1],
                         [&](Cell& cell) { cell.items.push_back(lying); });
        } else if (error.empty())
            error = "@item needs an item code, a column and a row";
    } else if (name == "@counter") { // its cell, then the items lying on it
        int32_t c = 0, r = 0;
        bool good =
            needTown() && words.size() >= 3 && number(words[1], c) && number(words[2], r) && cellAt(c, r);
        std::vector<uint16_t> lying;
        // The assignment inside the condition both skips a bad code and ends the loop through
        // good, so the counter is changed only when all its codes could be read.
        for (size_t at = 3; good && at < words.size(); ++at)
            if ((good = item(at)))
                lying.push_back(code);
        if (good) {
            // The cell must be set before counterTop is called, since that looks it up. The list
            // replaces whatever earlier lines laid on the cell.
            counterCell = {c, r};
            counterTop().items = lying;
        } else if (error.empty())
            error = "@counter needs a column and a row in the town, then item codes";
    } else if (name == "@locker") { // its cell, its object, then what it holds
        int32_t c = 0, r = 0, object = 0;
        const LockerFace* face = nullptr;
        // Four words are the name, column, row and object; the locker's 20 slots allow up to 24 in
        // all.
        bool good = needTown() && words.size() >= 4 && words.size() <= 4 + locker.size() &&
                    number(words[1], c) && number(words[2], r) && number(words[3], object) && cellAt(c, r);
        for (const LockerFace& f : lockerFaces)
            if (good && f.code == object && cellAt(c + f.dc, r + f.dr))
                face = &f;
        good = good && face;
        for (size_t at = 4; good && at < words.size(); ++at)
            if ((good = item(at)))
                locker[at - 4] = code;
        if (good) {
            Cell& cell = *cellAt(c, r);
            // The locker goes in the second adornment, so an "@adorn" on the same cell keeps its
            // own.
            cell.secondAdornment = static_cast<uint16_t>(object);
            cell.blocked = true;
            lockerStand = {c + face->dc, r + face->dr};
        } else if (error.empty())
            error = "@locker needs a column and a row in the town, a locker object that faces a cell "
                    "of the town, then at most 20 item codes";
    } else if (name == "@lamp") {
        if (needTown() && numbers(1, 2))
            lamps.push_back({values[0], values[1]});
    } else if (name == "@occluder") {
        if (needTown() && numbers(1, 4))
            occluders.push_back({values[0], values[1], values[2], values[3]});
    } else if (name == "@creature") {
        std::string letter;
        int32_t c = 0, r = 0;
        // The letter must be long enough to hold its kind byte, at least 15 bytes, because trade,
        // train and dedicate read that byte without a length test. Four words exactly means the
        // encoded letter can hold no plain blank.
        if (needTown() && words.size() == 4 && number(words[1], c) && number(words[2], r) && cellAt(c, r) &&
            decodeLine(words[3], letter) && letter.size() > kindByte && letter[0] == 'C')
            creatures.push_back({c, r, letter});
        else if (error.empty())
            error = "@creature needs a column, a row and a 'C' letter (with escapes, no blanks)";
    } else if (name == "@say") {
        // The message's number, then the bytes of its name slots.
        std::vector<int32_t> message(words.size() > 2 ? words.size() - 2 : 0);
        // The message number is required, while the name bytes after it may be left out.
        bool good = !message.empty();
        for (size_t i = 0; good && i < message.size(); ++i)
            good = number(words[i + 2], message[i]) && message[i] > 0 && message[i] < 256;
        if (good)
            texts[std::string(words[1])] = message;
        else if (error.empty())
            error = "@say needs an event, a catalogue message number and its name bytes (1 to 255)";
    } else if (name == "@describe") {
        // The item, then the rest of the line as its description.
        const size_t text = words.size() > 2 ? static_cast<size_t>(words[2].data() - line.data()) : 0;
        // The description is cut from the line itself and not joined from words, so its inner
        // blanks stay: in "@describe ab a red  gem" it starts at offset 13 and keeps both blanks
        // before "gem".
        if (words.size() > 2 && item(1))
            descriptions[code] = std::string(line.substr(text));
        else if (error.empty())
            error = "@describe needs an item code and its description";
    } else if (name == "@skill") {
        // A trainer's skill number, then the rest of the line as its name.
        int32_t skill = 0;
        const size_t text = words.size() > 2 ? static_cast<size_t>(words[2].data() - line.data()) : 0;
        // The name may hold blanks, as a description may. A skill left without a name is shown by
        // skillName as "skill " and its number.
        if (words.size() > 2 && number(words[1], skill) && skill >= 1 && skill <= skillCount)
            skillNames[skill] = std::string(line.substr(text));
        else
            error = "@skill needs a skill number (1 to 16) and its name";
    } else if (name == "@reply") {
        // A command word, then the rest of the line as the message-window
        // line that answers it; "%s" in it stands for what follows the word,
        // and a word written "WORD..." is answered when more words follow it.
        const size_t text = words.size() > 2 ? static_cast<size_t>(words[2].data() - line.data()) : 0;
        constexpr std::string_view more = "...";
        std::string_view word = words.size() > 1 ? words[1] : std::string_view();
        // The word must be longer than the dots, so "..." alone is not taken as a word with an
        // ending. The dots come off before isCommandWord looks at it, which would refuse them.
        const bool followed = word.size() > more.size() && word.substr(word.size() - more.size()) == more;
        if (followed)
            word.remove_suffix(more.size());
        // The word is tested without its dots, and keyed in capitals so that the case in the
        // session does not matter.
        if (needTown() && words.size() > 2 && isCommandWord(word)) {
            const std::string reply(line.substr(text));
            const size_t slot = reply.find("%s");
            if (slot != std::string::npos && reply.find("%s", slot + 2) != std::string::npos)
                error = "@reply: its answer holds \"%s\" (the words after the command word) at most once";
            // Both forms share one entry: "@reply wave You wave." fills alone of WAVE, and "@reply
            // wave... You wave at them." or an answer holding "%s" fills saying. A second line of
            // the same form replaces the first.
            Reply& replies = repliesTo[capitals(word)];
            (followed || slot != std::string::npos ? replies.saying : replies.alone) = reply;
        } else if (error.empty())
            error = "@reply needs a command word (letters, digits and '_', or one mark) and its answer";
    } else if (name == "@target") {
        // The command words that take a target: a click on a creature or
        // a cell completes them ("form heal at #4104", "form fire bolt  #39").
        bool good = needTown() && words.size() > 1;
        // Unlike "@reply", a single mark other than '_' is refused here.
        for (size_t at = 1; good && at < words.size(); ++at)
            good = std::all_of(words[at].begin(), words[at].end(), isWordCharacter);
        // The words are stored in a second pass, after all have been checked, so a bad word adds
        // none of them. Repeated words are harmless in a set.
        for (size_t at = 1; good && at < words.size(); ++at)
            targetWords.insert(capitals(words[at]));
        if (!good && error.empty())
            error = "@target needs the command words (letters, digits and '_') that take a target";
    } else if (name == "@hand") {
        // The letter must be a capital R or L, and picks the index into hands.
        if (words.size() == 3 && (words[1] == "R" || words[1] == "L") && item(2))
            hands[words[1] == "R" ? right : left] = code;
        else if (error.empty())
            error = "@hand needs R or L and an item code";
    } else if (name == "@sack") {
        slot(sack);
    } else if (name == "@belt") {
        slot(belt);
    } else if (name == "@pouch") {
        slot(pouch);
    } else if (name == "@inventory") {
        slot(inventory);
    } else if (name == "@wear") { // an item, then the inventory slots where it is worn
        std::vector<int32_t> places(words.size() > 2 ? words.size() - 2 : 0);
        // At least one slot must follow the item, and item is asked last so that code holds this
        // item when the slots are stored.
        bool good = !places.empty() && item(1);
        for (size_t i = 0; good && i < places.size(); ++i)
            good = number(words[i + 2], places[i]) && places[i] >= 0 &&
                   places[i] < static_cast<int32_t>(inventory.size());
        // The slots keep the order they were given in, and a later line for the same item replaces
        // them.
        if (good)
            wornAt[code] = places;
        else if (error.empty())
            error = "@wear needs an item code and the inventory slots (0 to 14) where it is worn";
    } else if (name == "@purse" || name == "@deposit") {
        // This needs no town; a negative amount becomes 0.
        if (numbers(1, 1))
            (name == "@purse" ? purse : deposit) = std::max(0, values[0]);
    } else if (name == "@stock") {
        int32_t price = 0;
        if (words.size() == 3 && item(1) && number(words[2], price))
            stock.push_back({code, price});
        else if (error.empty())
            error = "@stock needs an item code and a price";
    } else if (name == "@attributes") {
        // All 50 bytes must be given on one line. Those at indexes 10 to 25 are the levels of
        // trainer skills 1 to 16, so the eleventh value is the level of skill 1.
        if (numbers(1, attributes.size()))
            for (size_t i = 0; i < attributes.size(); ++i)
                attributes[i] = static_cast<uint8_t>(values[i]);
    } else {
        // An unknown name leaves error untouched, so the caller can tell it from a town directive
        // that failed.
        return false;
    }
    // Reached after failures too; error is what tells them from success.
    return true;
}

} // namespace scripted_host
