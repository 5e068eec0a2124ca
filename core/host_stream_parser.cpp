// The host stream parser's machine and every letter of the host protocol.
#include "core/host_stream_parser.h"

#include "core/services/game_memory.h"
#include "core/sound_controller.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

// Decodes the host's byte stream one byte at a time and turns it into calls on the receivers in
// sinks. A byte read while idle names a letter: dispatchCommand runs its immediate effects and
// looks up its first field state, and feed sends later bytes to the current state until finish
// ends the letter. Half-read fields live in shared members such as step, highByte, wordValue,
// longValue, count and the text buffers, so a letter may be split at any byte. Letters that share
// a state are told apart by the saved letter, fieldCode or containerType. Field lengths must be
// honoured even for data that is dropped, because a leftover byte would be read as the next
// letter.
HostStreamParser* hostParser = nullptr;

namespace {

// Replaces a container slot code of 0; slotEntry makes the swap before any slot setter is called.
constexpr uint16_t emptyItemCode = 0x2020;
constexpr uint16_t itemLayerMarker = 0x2F20;
// Marks that no cell has been named yet. It has to fail isCell, because terrainByte relies on that
// to detect a run that comes before any cell.
constexpr int noCell = 255;

// Field encodings of the stream.
int smallOf(uint8_t byte) {
    // A blank stands for 0 and 0x2E for 14. Bytes below 0x20 give negative numbers, so a result
    // used as an index needs a range test.
    return byte - 0x20;
}
int indexOf(uint8_t byte) {
    // Counts from '!', so 0x21 is index 0 and 0x2B is index 10. A blank gives -1 and a zero byte
    // -33, which the range tests below reject.
    return byte - 0x21;
}
bool isCell(int cell) {
    // Both ends are tested because indexOf and smallOf can return negative numbers for low bytes.
    return cell >= 0 && cell < mapranges::viewCellCount;
}
bool isGrid(int grid) {
    return grid >= 0 && grid < mapranges::layerGridCount;
}
bool isRecord(int record) {
    return record >= 0 && record < mapranges::critterRecordCount;
}

// The view cell of a layer-grid position, -1 on the ring around the view.
int cellOfGrid(int grid) {
    // The layer grid is 11 wide and the view is the 9 by 9 block inside its outer ring. Grid 12 is
    // row 1, column 1 and gives cell 0; grid 108 is row 9, column 9 and gives cell 80.
    const int row = grid / 11;
    const int column = grid % 11;
    // Grid 21 is row 1, column 10, so it lies on the ring and has no cell. Callers must test for
    // the negative result before using it as a cell.
    if (row < 1 || row > 9 || column < 1 || column > 9)
        return -1;
    return 9 * (row - 1) + column - 1;
}
int gridOfCell(int cell) {
    // The inverse of cellOfGrid: 12 skips the top ring row and the first ring column, and each
    // further view row skips two ring columns. Cell 9 becomes 9 + 12 + 2 = 23, which is row 2,
    // column 1.
    return cell + 12 + 2 * (cell / 9);
}

// A creature's second host value: a blank is 0, any other byte counts from 0x40.
int secondValueOf(uint8_t byte) {
    // So 0x41 gives 1 and 0x3F gives -1; the blank needs its own case because the subtraction
    // would make it -32.
    return byte == 0x20 ? 0 : byte - 0x40;
}

// The run-time's decimal conversion: blanks, a sign, digits up to the first
// other character; no digits gives 0. Values beyond 32 bits are held at the limit.
int32_t decimalValue(const char* text) {
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    // One sign is accepted. In "+-5" the second sign stops the digit loop at once and the result
    // is 0.
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    // The running value is capped at 2147483648 after each digit, so a text of any length cannot
    // overflow 64 bits. The cap is one above INT32_MAX so that -2147483648 can still be reached.
    for (; *text >= '0' && *text <= '9'; ++text)
        value = std::min<int64_t>(value * 10 + (*text - '0'), int64_t{INT32_MAX} + 1);
    if (negative)
        value = -value;
    // A positive value that hit the cap comes down to 2147483647 here, while the negated cap is
    // exactly INT32_MIN and passes unchanged.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The walls that join their neighbours, auto-tiled on the wall layer.
constexpr std::array<uint16_t, 24> joiningWallCodes{
    0x3D21, 0x3DD5, 0x3D35, 0x3B21, 0x3C21, 0x3CD5, 0x3E21, 0x3ED5, 0x3E35, 0x4121, 0x4221, 0x4321,
    0x3F21, 0x3FD5, 0x3F35, 0x4021, 0x40D5, 0x3621, 0x3721, 0x3821, 0x3749, 0x3921, 0x3A21, 0x3E5D};
bool isJoiningWall(uint16_t code) {
    // A linear search over the 24 codes. gridEntry passes the answer on as the last argument of
    // setLayerEntry when a wall is placed, so 0x3D21 sets that flag and an unlisted code does not.
    return std::find(joiningWallCodes.begin(), joiningWallCodes.end(), code) != joiningWallCodes.end();
}

// The sounds of combat results, by the host's sound index.
constexpr std::array<int16_t, 107> combatSounds{
    0,    3041, 3041, 3023, 3042, 3044, 3013, 3017, 3027, 3017, 3017, 3052, 3003, 3038, 3056, 3038,
    3013, 3018, 3015, 3000, 3043, 3018, 3023, 3045, 3018, 3049, 3041, 3062, 3023, 3017, 3023, 3012,
    3059, 3045, 3054, 3053, 3003, 3058, 3039, 3017, 0,    0,    3005, 3001, 3003, 3050, 3034, 3055,
    3057, 3042, 3011, 3023, 3023, 3046, 3061, 3041, 3042, 3047, 3042, 3042, 3042, 3055, 3048, 3051,
    3046, 3046, 3039, 3060, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    3020, 3040, 3040, 3006, 0,    0,    3033,
    3033, 3033, 3033, 3033, 3033, 3033, 3033, 3033, 3019, 0,    3033};

// The advisor's canned notices, by the host's notice number.
constexpr std::array<const char*, 45> cannedNotices{
    " ",
    "You have been trained",
    "That corpse disappears",
    "Your hands are full",
    "You can't wear that",
    "You are already wearing something there",
    "That item does not fit you",
    "You feel an electric shock!",
    "You feel dizzy, as if a tornado had grabbed you!",
    "Your sack is full",
    "You can't put that item in your sack",
    "The contents of that item spill out",
    "Your right hand must be free",
    "Your left hand must be free",
    "Your belt is full",
    "You can't put that item on your belt",
    "Thank you for your purchase!",
    "Nice doing business with you!",
    "Proper monetary compensation is required",
    "You can't carry any more gold!",
    "Please move next to the counter",
    "Have a nice day!",
    "You are not a student of my teachings",
    "Your combat skills have been improved",
    "Use your new disciplines wisely",
    "You must practice more before I can train you",
    "You are more skilled than I, my friend",
    "Thank you for the business, practice your new training wisely",
    "You are already in a party",
    "There is no party by that name",
    "The party creator must be nearby",
    "That party is full",
    "Morvane is not yet available for adventuring",
    "Your hide is broken",
    "You can't put that item in your locker",
    "Your locker is full",
    "Please store your coins in the bank",
    "The discipline fails",
    "The discipline fails, your right hand must be empty",
    "Your hands are jarred",
    "There is a wall there",
    "You impact into solid rock",
    "You have fallen!",
    "You can't put that item in your pouch",
    "Your pouch is full"};

// Trainers' faces by the first set bit of the selected creature's flags word.
constexpr std::array<int32_t, 8> trainerFaces{10009, 10012, 10011, 10010, 10014, 10013, 10008, 10014};

constexpr const char* advisorPictures = "ADVS";
// Picture set for the look texts of advisor 8; the texts of advisor 1 take their faces from the
// set above.
constexpr const char* portraitPictures = "MV64";
constexpr const char* lookPrefix = "You are looking at ";

// Highest field number of a status message.
constexpr int lastStatusField = 40;
// The longest coin or count text accepted, not counting the zero byte that ends it.
constexpr int numberTextLimit = 80;

// What the trace lines name: a byte of the stream in a given role.
enum class Traced : uint8_t { letter, critterId, combat, container, effectGrid, effectCode };
// Indexed by the numeric value of Traced, so the order must match the enumerators.
constexpr const char* tracedNames[] = {"letter",    "critter id",  "combat",
                                       "container", "effect grid", "effect code"};
// Has to equal both the number of Traced enumerators and the number of names, since it sizes the
// table and bounds the loop that fills it.
constexpr int tracedKinds = 6;
// The longest names have 11 characters; with " 0x", two digits and the closing zero a line takes
// 17, so 20 is enough. A longer name needs this checked again.
constexpr int traceLength = 20;

// Every trace line ready made, so that tracing a byte costs no formatting.
struct TraceLines {
    // Indexed by kind, then by byte value, which takes 6 x 256 x 20 = 30720 bytes of constant
    // data.
    char lines[tracedKinds][256][traceLength];
};
// Evaluated at compile time through the constexpr table below, so a name too long for its line
// stops the build rather than overwriting the neighbouring line.
constexpr TraceLines makeTraceLines() {
    TraceLines table{};
    const char* digits = "0123456789abcdef";
    for (int kind = 0; kind < tracedKinds; ++kind) {
        for (int byte = 0; byte < 256; ++byte) {
            char* line = table.lines[kind][byte];
            int length = 0;
            for (const char* name = tracedNames[kind]; *name; ++name)
                line[length++] = *name;
            line[length++] = ' ';
            line[length++] = '0';
            line[length++] = 'x';
            // The high half of the byte comes first: 0x4D uses digits[4] and digits[13], giving
            // "letter 0x4d" for the letter role.
            line[length++] = digits[byte >> 4];
            line[length++] = digits[byte & 15];
            line[length] = 0;
        }
    }
    return table;
}
constexpr TraceLines traceLines = makeTraceLines();

void traceByte(Traced what, uint8_t byte) {
    // No range check is needed on the byte, as each of its 256 values has a line.
    gameLog(traceLines.lines[static_cast<int>(what)][byte]);
}

} // namespace

// Registers the new parser as the global one, replacing an earlier registration, and fills in the
// action masks. These masks are handed over with each sack, locker, inventory, shop or pile entry,
// so they must be complete before the first byte is fed.
HostStreamParser::HostStreamParser(const HostMessageSinks& receivers) : sinks(receivers) {
    hostParser = this;
    masks.sack.setByteAt(0, 0x4D);
    masks.sack.setByteAt(1, 0x81);
    masks.groundEntry.setByteAt(0, 0x4D);
    masks.groundEntry.setByteAt(1, 0x20);
    masks.counterEntry.setByteAt(0, 0x4D);
    masks.counterEntry.setByteAt(1, 0x20);
    masks.locker.setByteAt(0, 0x4D);
    masks.shop.setByteAt(0, 0x81);
    masks.shop.setByteAt(1, 0x08);
    masks.inventory.setByteAt(0, 0x15);
}

HostStreamParser::~HostStreamParser() {
    // The pointer is cleared only if it still refers to this parser; otherwise destroying an older
    // parser would unregister one constructed after it.
    if (hostParser == this)
        hostParser = nullptr;
}

// Collects a two-byte field over two calls, high byte first. It returns false for the first byte
// and true for the second, when wordValue is ready.
bool HostStreamParser::takeWord(uint8_t byte) {
    return takeWordAfter(byte, 0);
}

// The general form of takeWord, for a word that follows other bytes of the same state. start is
// the step at which the high byte is expected; any other step is treated as the low byte.
bool HostStreamParser::takeWordAfter(uint8_t byte, int start) {
    if (step == start) {
        highByte = byte;
        step = start + 1;
        return false;
    }
    // The bytes 0x3D and 0x21 give 0x3D21, which is 15649.
    wordValue = highByte * 256 + byte;
    // Going back to 0 rather than to start lets a state that repeats its whole field begin the
    // next one without a change of state.
    step = 0;
    return true;
}

// The first state of each letter with fields; every other byte leaves the machine idle.
constexpr std::array<HostStreamParser::State, 256> HostStreamParser::makeFirstStates() {
    std::array<State, 256> states{};
    // Unlisted bytes stay idle, so an unknown letter takes no fields and the byte after it is read
    // as a letter again.
    states.fill(State::idle);
    const std::pair<char, State> letters[] = {
        {'T', State::terrainCode},   {'U', State::terrainCode},    {'A', State::cellCode},
        {'G', State::cellCode},      {'V', State::cellCode},       {'a', State::cellClearList},
        {'g', State::cellClearList}, {'v', State::cellClearList},  {'W', State::layerCode},
        {'X', State::layerCode},     {'w', State::gridList},       {'x', State::gridList},
        {'o', State::multiCell},     {'I', State::itemCell},       {'i', State::removeCell},
        {'h', State::cellFlags},     {'9', State::lightData},      {'C', State::critterRecord},
        {'M', State::moverStart},    {'m', State::idRecord},       {'c', State::combat},
        {'P', State::figure},        {'F', State::fieldNumber},    {'f', State::hand},
        {'O', State::containerType}, {'L', State::pileEntryPlace}, {'l', State::pileItemPlace},
        {'p', State::shopRow},       {'0', State::handPrice},      {'2', State::skillsWindow},
        {'3', State::trainerValue},  {'Q', State::choice},         {'n', State::ignoredUpdate},
        {'D', State::messageText},   {'d', State::catalog},        {'1', State::advisorNotice},
        {'5', State::advisorLength}, {'6', State::cannedNotice},   {'7', State::advisorKind},
        {'8', State::adFlagsByte},   {'S', State::sound},          {'4', State::ignoredBytes},
    };
    // The cast keeps the index within 0 to 255 where plain char is signed.
    for (const auto& [letter, first] : letters)
        states[static_cast<uint8_t>(letter)] = first;
    return states;
}

const std::array<HostStreamParser::State, 256> HostStreamParser::firstStates =
    HostStreamParser::makeFirstStates();

// Collects three bytes: the first goes to scratch, the next two form wordValue. After the letter
// A, the bytes 0x23 0x30 0x21 give scratch 0x23, which is cell 2, and the code 0x3021.
bool HostStreamParser::takeByteAndWord(uint8_t byte) {
    if (step == 0) {
        scratch = byte;
        step = 1;
        return false;
    }
    return takeWordAfter(byte, 1);
}

// Starts a letter. The letter is saved because several share states and are told apart later, and
// textA is emptied so that text left by an abandoned message cannot lead the new one.
void HostStreamParser::dispatchCommand(uint8_t command) {
    letter = command;
    traceByte(Traced::letter, command);
    textA.clear();
    // What a letter does before its fields, or all it does when it has none.
    switch (command) {
    case 'T':
        // A new terrain closes the windows of the place the player left.
        dirtyFlags.terrain = true;
        sinks.holdings.closeGroundWindow();
        sinks.holdings.setLockerAvailable(false);
        sinks.character.closeServiceWindows();
        // Forces the cell list to name a cell before it may use a run.
        smallValue = noCell;
        break;
    // Shares the terrain states with T, but leaves the windows and the locker as they are and does
    // not mark the terrain dirty.
    case 'U':
        gameLog("got second terrain");
        smallValue = noCell;
        break;
    case 'G':
        gameLog("got second adorn");
        break;
    // These letters change or clear walls or multi-part cells, so the wall layer is marked before
    // their lists are read, even if a list turns out empty.
    case 'W':
    case 'w':
    case 'o':
        sinks.map.markLayerDirty(MapLayer::wall);
        break;
    case 'r':
        // The flags collected since the last redraw are passed on before they are cleared;
        // swapping the two steps would lose the terrain or light change.
        sinks.map.redrawDirty(dirtyFlags.terrain || dirtyFlags.light);
        dirtyFlags = {};
        // Runs once, at the first redraw awaited: the panel buttons and the light timer start when
        // there is something to show. Clearing the mark also lets applyAdTexts pass its own test
        // on it.
        if (sinks.core.awaitingFirstRedraw()) {
            sinks.panel.enablePanelButtons();
            sinks.map.startLightTimer();
            sinks.core.clearAwaitingFirstRedraw();
        }
        break;
    // Empties the area, the creatures, the character and the holdings slots; exitGame makes the
    // same four calls.
    case 'N':
        sinks.map.clearArea();
        sinks.map.clearCritters();
        sinks.character.reset();
        sinks.holdings.resetSlots();
        break;
    case 'M':
        sinks.map.beginCritterUpdate();
        break;
    case 'p':
        sinks.character.clearShopStock();
        // count numbers the shop rows as they arrive, so it must start from 0 for each list.
        count = 0;
        break;
    case 'D':
        // Starts the message on a new line, except while the trainer window is open. The text
        // itself follows in the messageText state.
        if (!sinks.character.trainerWindowOpen())
            sinks.panel.appendMessageChar('\r');
        break;
    case 'B':
        hostReady();
        break;
    case 'b':
        sinks.character.setHostReady(false);
        break;
    case 'e':
        exitGame();
        break;
    default:
        break;
    }
    // Comes last, after the immediate effects. A letter without fields has idle in the table, so
    // the next byte is dispatched as a letter.
    go(firstStates[command]);
}

// Takes the next byte of the stream. One state handles each byte and none looks ahead, so callers
// may pass data in pieces of any size. Where a zero ends a list, it does so only at the start of
// an entry; inside an entry it is ordinary data.
void HostStreamParser::feed(uint8_t byte) {
    switch (state) {
    case State::idle:
        dispatchCommand(byte);
        break;

    // Map letters.
    case State::terrainCode:
        // takeWord has already put step back to 0, so the state is changed directly. smallValue is
        // left alone, as it holds the last cell named or noCell.
        if (takeWord(byte))
            state = State::terrainList;
        break;
    case State::terrainList:
        terrainByte(byte);
        break;
    case State::cellCode:
        // The cell arrives before its code, so nothing can be applied until the third byte.
        if (takeByteAndWord(byte)) {
            smallValue = indexOf(static_cast<uint8_t>(scratch));
            applyCellCode();
            finish();
        }
        break;
    case State::cellClearList:
        if (byte == 0) {
            finish();
            break;
        }
        smallValue = indexOf(byte);
        // A cell outside the view is passed over and the list goes on; only a zero byte ends it.
        if (isCell(smallValue)) {
            if (letter == 'a')
                sinks.map.setAdornment(smallValue, 0);
            else if (letter == 'g')
                sinks.map.setSecondAdornment(smallValue, 0);
            else
                sinks.map.setCellId(smallValue, 0);
        }
        break;
    case State::layerCode:
        // W and X give one code and then the grid positions that receive it. Their lower-case
        // forms clear positions and need no code, so they start at the list directly.
        if (takeWord(byte))
            go(State::gridList);
        break;
    case State::gridList:
        if (byte == 0)
            finish();
        else
            gridEntry(indexOf(byte));
        break;
    case State::multiCell:
        if (byte == 0) {
            finish();
            break;
        }
        // This letter counts cells from a blank, so 0x21 is cell 1 here, while it is cell 0 in the
        // letters that use indexOf.
        smallValue = smallOf(byte);
        go(State::multiPart);
        break;
    case State::multiPart:
        // The part byte may be 0, because a zero ends the list only where a cell is expected. The
        // byte is consumed even if the cell is out of range.
        if (isCell(smallValue))
            sinks.map.setMultiPart(smallValue, byte);
        go(State::multiCell);
        break;
    case State::itemCell:
        // One cell is given for the whole letter; the codes after it are added to that cell until
        // a zero.
        smallValue = indexOf(byte);
        go(State::itemCode);
        break;
    case State::itemCode:
        // A zero counts as the end only in the high-byte position, so a code such as 0x2F00 is
        // read whole. In the next test takeWord must stay before isCell, or the bytes of a cell
        // outside the view would not be collected.
        if (step == 0 && byte == 0) {
            finish();
        } else if (takeWord(byte) && isCell(smallValue)) {
            const auto code = static_cast<uint16_t>(wordValue);
            if (code == itemLayerMarker)
                sinks.map.setLayerEntry(MapLayer::item, gridOfCell(smallValue), itemLayerMarker, true);
            else
                sinks.map.addCellItem(smallValue, code);
        }
        break;
    case State::removeCell:
        if (byte == 0) {
            finish();
            break;
        }
        // Unlike the letter I, each code here has its own cell, so the machine returns to
        // removeCell after every pair.
        smallValue = indexOf(byte);
        go(State::removeCode);
        break;
    case State::removeCode:
        // A zero where the code should start ends the letter too, leaving the named cell
        // unchanged.
        if (step == 0 && byte == 0) {
            finish();
        } else if (takeWord(byte)) {
            if (isCell(smallValue)) {
                const auto code = static_cast<uint16_t>(wordValue);
                if (code == itemLayerMarker)
                    sinks.map.setLayerEntry(MapLayer::item, gridOfCell(smallValue), 0, false);
                else
                    sinks.map.removeCellItem(smallValue, code);
            }
            go(State::removeCell);
        }
        break;
    case State::cellFlags:
        // A fixed block with one byte per view cell and step as the cell number. It has no end
        // mark, since 0 is a possible flags value.
        sinks.map.setCellFlags(step, byte);
        if (++step == mapranges::viewCellCount)
            finish();
        break;
    case State::lightData:
        lightByte(byte);
        break;

    // Creature and figure letters.
    case State::critterRecord:
        critter.record = indexOf(byte);
        go(State::critterCell);
        break;
    case State::critterCell:
        // A zero in place of the cell means that the record is removed, and no further fields
        // follow. indexOf makes a used cell byte at least 0x21, so the two cannot be confused.
        if (byte == 0) {
            if (isRecord(critter.record))
                sinks.map.removeCritter(critter.record);
            finish();
            break;
        }
        critter.cell = indexOf(byte);
        go(State::critterBody);
        break;
    case State::critterBody:
        critterByte(byte);
        break;
    case State::critterName:
        if (byte == 0) {
            // The creature is handed over once its name is complete, and before textA is emptied,
            // because the name is taken from that buffer.
            critter.name = textA.text();
            if (isRecord(critter.record) && isCell(critter.cell))
                sinks.map.setCritter(critter);
            textA.clear();
            finish();
        } else if (textA.length() == characterranges::nameLength) {
            // A 16th character: the record is dropped and what follows is read as letters.
            textA.clear();
            finish();
        } else {
            textA.append(byte);
        }
        break;
    case State::moverStart:
        // The accepted range gives source records 0 to 25. Any other byte, not just zero, ends the
        // list and is consumed.
        if (byte < 0x21 || byte > 0x3A) {
            finish();
            break;
        }
        // Kept apart from moverTarget, as a mover names both the record it comes from and the
        // record it goes to.
        secondScratch = indexOf(byte);
        go(State::moverBody);
        break;
    case State::moverBody:
        moverByte(byte);
        break;
    case State::idRecord:
        traceByte(Traced::critterId, byte);
        // The list ends with 0xFF because the record number is used as sent, so 0 is a valid
        // record.
        if (byte == 0xFF) {
            finish();
            break;
        }
        smallValue = byte;
        longValue = 0;
        go(State::idValue);
        break;
    case State::idValue:
        traceByte(Traced::critterId, byte);
        // The id arrives low byte first: 01 02 00 00 gives 0x201, which is 513. longValue must
        // have been cleared for each record, since the bytes are only or-ed in.
        longValue |= uint32_t{byte} << (8 * step);
        if (++step == 4) {
            if (isRecord(smallValue))
                sinks.map.setCritterId(smallValue, longValue);
            go(State::idRecord);
        }
        break;
    case State::combat:
        combatByte(byte);
        break;
    case State::figure:
        if (takeWord(byte)) {
            applyFigure(static_cast<uint16_t>(wordValue));
            finish();
        }
        break;

    // Character status letters.
    case State::fieldNumber:
        fieldNumberByte(byte);
        break;
    // Both kinds gather text up to a zero byte; applyFieldText chooses the conversion from
    // fieldCode.
    case State::fieldDecimal:
    case State::fieldReal:
        if (byte == 0)
            applyFieldText();
        else
            textA.append(byte);
        break;
    case State::fieldByte:
        applyFieldByte(byte);
        finish();
        break;
    case State::fieldWord:
        if (takeWord(byte))
            applyFieldWord();
        break;
    case State::fieldBytes:
        // Fields 14, 36 and 37 have fixed lengths and no end mark. The first two are applied byte
        // by byte with step as the index, while the name waits until it is whole.
        if (fieldCode == 14) {
            sinks.character.setAttribute(step, byte);
            if (++step == characterranges::attributeCount)
                finish();
        } else if (fieldCode == 36) {
            sinks.character.setEffectByte(step, byte);
            if (++step == characterranges::effectByteCount)
                finish();
        } else {
            textA.append(byte);
            if (++step == characterranges::nameLength) {
                sinks.character.setName(textA.text());
                textA.clear();
                finish();
            }
        }
        break;
    case State::skillCount:
        count = byte;
        // A count of 0 has to end here, because skillBytes lowers the count before testing it and
        // would otherwise take the following letters as skills.
        if (count == 0)
            finish();
        else
            go(State::skillBytes);
        break;
    case State::skillBytes:
        sinks.character.bumpSkillCounter(byte);
        if (--count == 0)
            finish();
        break;
    case State::prefsLength:
        if (takeWord(byte)) {
            count = wordValue;
            // An empty block leaves the host preferences untouched; the reset happens only when
            // data follows.
            if (count == 0) {
                finish();
            } else {
                sinks.core.resetHostPrefs();
                longValue = 0;
                go(State::prefsBytes);
            }
        }
        break;
    case State::prefsBytes:
        // Four bytes, low byte first, make one value. With a length of 10, two values are offered
        // and the last two bytes are read without being used.
        longValue |= uint32_t{byte} << (8 * step);
        if (++step == 4) {
            sinks.core.offerHostPrefs(longValue);
            longValue = 0;
            // The next value must begin at shift 0; letting step run on would shift by 32 bits or
            // more.
            step = 0;
        }
        if (--count == 0)
            finish();
        break;
    case State::abilityName:
        // A blank or control byte ends the list only before a name has begun. Once step is 1,
        // blanks belong to the name, which runs up to the first '-'.
        if (step == 0 && byte <= 0x20) {
            sinks.core.endAbilitiesList();
            finish();
        } else if (byte == '-') {
            go(State::abilityLevel);
        } else {
            textA.append(byte);
            step = 1;
        }
        break;
    case State::abilityLevel:
        if (byte <= 0x20) {
            // A broken level ends the message without closing the list.
            textA.clear();
            textB.clear();
            finish();
        } else {
            textB.append(byte);
            if (byte == ':') {
                // Remembers where the level text ends, counting the ':', so "12:" gives 3.
                // abilityTailByte subtracts it to find how many bytes followed.
                scratch = textB.length();
                go(State::abilityTail);
            }
        }
        break;
    case State::abilityTail:
        abilityTailByte(byte);
        break;
    case State::hand:
        if (takeByteAndWord(byte)) {
            // 0x21 is the right hand and 0x22 the left. For another value the code is read and
            // dropped.
            const int hand = smallOf(static_cast<uint8_t>(scratch));
            const auto code = static_cast<uint16_t>(wordValue);
            if (hand == 1)
                sinks.character.setHeldItem(Hand::right, code);
            else if (hand == 2)
                sinks.character.setHeldItem(Hand::left, code);
            finish();
        }
        break;

    // Container, pile, shop, trainer and dialog letters.
    case State::containerType:
        if (byte < 1 || byte > 10)
            break; // not a type: the next byte is read as the type
        traceByte(Traced::container, byte);
        containerType = byte;
        // These four types carry one decimal number as text; the remaining types carry a list of
        // slots and codes.
        if (byte == 5 || byte == 6 || byte == 9 || byte == 10) {
            textA.clear();
            go(State::numberText);
        } else {
            go(State::slotList);
        }
        break;
    case State::slotList:
        if (byte == 0) {
            // slotEntry sets this mark for each sack slot it fills, so the sounds are checked once
            // after the whole list instead of once per slot.
            if (sackChanged) {
                sackChanged = 0;
                sinks.holdings.checkSackSounds();
            }
            finish();
            break;
        }
        // Slots count from 1 on the wire, which frees 0 to end the list; byte 1 is slot 0.
        scratch = byte - 1;
        go(State::slotCode);
        break;
    case State::slotCode:
        if (takeWord(byte)) {
            slotEntry();
            go(State::slotList);
        }
        break;
    case State::numberText:
        // The end is tested before the length, so a text of exactly 80 characters followed by its
        // zero is still applied.
        if (byte == 0) {
            applyNumberText();
            finish();
        } else if (textA.length() == numberTextLimit) {
            // An 81st character: nothing is applied and what follows is read as letters.
            textA.clear();
            finish();
        } else {
            textA.append(byte);
        }
        break;
    case State::pileEntryPlace:
        // Byte 1 means the ground and any other value the counter. The drawn strip is cleared only
        // if that window is open, but the entries are cleared either way so the new list does not
        // add to the old.
        place = byte == 1 ? PilePlace::ground : PilePlace::counter;
        if (sinks.holdings.pileWindowOpen(place))
            sinks.holdings.clearEntryStrip(place);
        sinks.holdings.clearPileEntries(place);
        go(State::pileEntry);
        break;
    case State::pileEntry:
        // An entry is four bytes: its number counted from 1, the code with the high byte first,
        // and one more byte passed on as it is. After the fourth, step returns to 0, where a zero
        // can end the list.
        if (step == 0) {
            if (byte == 0) {
                pileListEnd(false);
                break;
            }
            scratch = byte - 1;
            step = 1;
        } else if (step == 1) {
            highByte = byte;
            step = 2;
        } else if (step == 2) {
            wordValue = highByte * 256 + byte;
            step = 3;
        } else {
            const ActionMask& mask = place == PilePlace::ground ? masks.groundEntry : masks.counterEntry;
            sinks.holdings.appendPileEntry(place, scratch, static_cast<uint16_t>(wordValue), byte, mask);
            step = 0;
        }
        break;
    case State::pileItemPlace:
        startPileItems(byte);
        break;
    case State::pileItemNumber:
        // The number is taken from the stream even when the listing is being passed over, so the
        // items behind it stay aligned.
        if (applyPileItems)
            sinks.holdings.setPileNumber(place, byte);
        go(State::pileItem);
        break;
    case State::pileItem:
        // An item is three bytes, the code and one further byte. A zero in the high-byte position
        // ends the list, so a zero in either of the other two does not.
        if (step == 0) {
            if (byte == 0) {
                pileListEnd(true);
                break;
            }
            highByte = byte;
            step = 1;
        } else if (step == 1) {
            wordValue = highByte * 256 + byte;
            step = 2;
        } else {
            if (applyPileItems)
                sinks.holdings.addPileItem(place, static_cast<uint16_t>(wordValue), byte);
            step = 0;
        }
        break;
    case State::shopRow:
        // The service window opens once the list is complete, when the rows are already in place.
        if (step == 0 && byte == 0) {
            sinks.holdings.openServiceWindow();
            finish();
        } else if (step < 2) {
            if (takeWord(byte)) {
                // takeWord leaves step at 0, so the move to the value bytes has to be made by
                // hand, and longValue cleared for the new row.
                longValue = 0;
                step = 2;
            }
        } else {
            // This value comes high byte first, unlike most four-byte values here: 00 00 01 2C
            // gives 300.
            longValue = longValue << 8 | byte;
            if (++step == 6) {
                // Rows beyond the limit are still read and counted, but not added.
                if (count < characterranges::shopRowCount)
                    sinks.character.addShopRow(static_cast<uint16_t>(wordValue), longValue, masks.shop);
                ++count;
                step = 0;
            }
        }
        break;
    case State::handPrice:
        handPriceByte(byte);
        break;
    case State::skillsWindow:
        // The first four of the eight bytes are ignored. longValue is cleared when the fifth
        // arrives, and the last four build the value with the high byte first.
        if (step == 4)
            longValue = 0;
        if (step >= 4)
            longValue = longValue << 8 | byte;
        if (++step == 8) {
            sinks.holdings.openSkillsWindow(longValue);
            finish();
        }
        break;
    case State::trainerValue:
        if (step == 0) {
            scratch = byte;
        } else if (step == 1) {
            smallValue = byte;
        } else {
            // Three bytes: the index, the whole part and the hundredths, so 3 and 25 give 3.25.
            // With the window closed they are read and dropped.
            if (sinks.character.trainerWindowOpen())
                sinks.character.setTrainerValue(static_cast<uint8_t>(scratch),
                                                static_cast<float>(smallValue + byte * 0.01));
            finish();
            break;
        }
        ++step;
        break;
    case State::choice:
        choiceByte(byte);
        break;
    case State::choiceBody:
        // The body stays in textA and the leave text goes to textB, since choiceTextEnd needs both
        // when it opens the dialog.
        if (byte == 0)
            go(State::choiceLeave);
        else
            textA.append(byte);
        break;
    case State::choiceLeave:
    case State::choiceOption:
        // Both states end a text with a zero. choiceTextEnd reads the current state to know which
        // text ended, so the state must not change before that call.
        if (byte == 0)
            choiceTextEnd();
        else
            (state == State::choiceLeave ? textB : textA).append(byte);
        break;
    case State::ignoredUpdate:
        ignoredUpdateByte(byte);
        break;
    case State::ignoredEntry:
        // Each entry is three bytes, and count says how many entries follow. They must be consumed
        // whether or not they are passed on.
        if (step == 0) {
            scratch = byte;
            step = 1;
        } else if (step == 1) {
            highByte = byte;
            step = 2;
        } else {
            if (secondScratch == 0)
                sinks.holdings.noOpUpdate3(static_cast<uint8_t>(scratch),
                                           static_cast<uint16_t>(highByte * 256 + byte));
            step = 0;
            if (--count == 0)
                finish();
        }
        break;

    // Message, advisor, sound and control letters.
    case State::messageText:
        if (byte == 0) {
            // Characters went to the panel as they arrived; the zero byte only flushes them,
            // inside one begin and end of drawing.
            sinks.core.beginDraw();
            sinks.panel.flushMessages();
            sinks.core.endDraw();
            finish();
        } else {
            sinks.panel.appendMessageChar(byte);
        }
        break;
    case State::catalog:
        if (step == 0) {
            if (byte == 0) {
                // There is no message 0: nothing to emit the parameters to.
                finish();
                break;
            }
            // Message numbers count from 1 on the wire. The bytes that follow are parameters, and
            // emitCatalogByte returns false when the message wants no more, which ends the letter.
            sinks.core.startCatalogMessage(byte - 1);
            step = 1;
        } else if (!sinks.core.emitCatalogByte(byte)) {
            finish();
        }
        break;
    case State::advisorNotice:
        if (byte == 0) {
            sinks.panel.showAdvisorMessage(5, textA.text());
            textA.clear();
            finish();
        } else if (byte >= 0x20 && byte <= 0x7E) {
            textA.append(byte);
        }
        break;
    case State::advisorLength:
        if (takeWord(byte)) {
            count = wordValue;
            textA.clear();
            // The length comes first, so this text has no end mark. Zero must finish at once,
            // because advisorBytes takes a byte before it tests the count.
            if (count == 0)
                finish();
            else
                go(State::advisorBytes);
        }
        break;
    case State::advisorBytes:
        textA.append(byte);
        if (--count == 0) {
            // The face is set before the message is shown, the same order as in the other advisor
            // letters that choose a face.
            sinks.panel.setAdvisorFace(1, 10006, advisorPictures);
            sinks.panel.showAdvisorMessage(1, textA.text());
            textA.clear();
            finish();
        }
        break;
    case State::cannedNotice:
        if (takeWord(byte)) {
            applyCannedNotice(static_cast<uint16_t>(wordValue));
            finish();
        }
        break;
    case State::advisorKind:
        if (takeByteAndWord(byte)) {
            // The face number moves to smallValue and the kind stays in scratch for
            // showAdvisorText. Kinds other than 0 and 1 carry no text and end after three bytes.
            smallValue = wordValue;
            textA.clear();
            if (scratch == 0 || scratch == 1)
                go(State::advisorText);
            else
                finish();
        }
        break;
    case State::advisorText:
        if (byte == 0) {
            // The letter is ended before the receivers are called, so finish must leave scratch,
            // smallValue and textA as they are; showAdvisorText reads them and clears the text
            // itself.
            finish();
            showAdvisorText();
        } else {
            textA.append(byte);
        }
        break;
    case State::adFlagsByte:
        adFlags = byte;
        adTexts[0].clear();
        adTexts[1].clear();
        adTextIndex = 0;
        go(State::adText);
        break;
    case State::adText:
        // Two texts follow, each ended by a zero. The first zero switches to the second text and
        // the next one completes the letter.
        if (byte != 0) {
            adTexts[adTextIndex].append(byte);
        } else if (adTextIndex == 0) {
            adTextIndex = 1;
        } else {
            finish();
            applyAdTexts();
        }
        break;
    case State::sound:
        soundByte(byte);
        break;
    case State::ignoredBytes:
        // Swallows a fixed 14 bytes so that the next letter is found in the right place.
        if (++step == 14)
            finish();
        break;
    }
}

// Reads one byte of a cell list for the code in wordValue: 0 ends it, 0x21 to 0x7F name a cell,
// 0x80 to 0xFE extend the last cell into a run, and 0xFF brings a new code.
void HostStreamParser::terrainByte(uint8_t byte) {
    const bool second = letter == 'U';
    auto apply = [&](int cell) {
        if (second)
            sinks.map.setSecondTerrain(cell, static_cast<uint16_t>(wordValue));
        else
            sinks.map.setTerrain(cell, static_cast<uint16_t>(wordValue));
    };
    if (byte == 0) {
        finish();
    } else if (byte <= 0x20) {
        // skipped
    } else if (byte <= 0x7F) {
        // The cell is remembered even when it is outside the view; a run after it then fails
        // isCell and ends the message.
        smallValue = indexOf(byte);
        if (isCell(smallValue))
            apply(smallValue);
    } else if (byte < 0xFF) {
        if (!isCell(smallValue)) {
            // A run before any cell: the message is abandoned.
            finish();
            return;
        }
        // The length includes the cell already set. After 0x2B, which is cell 10, the byte 0xA5
        // gives length 5 and fills cells 11 to 14. Bytes up to 0xA1 give 1 or less and fill
        // nothing.
        const int runLength = (byte & 0x7F) - 0x20;
        // A run that reaches past the end of the view stops at the last cell. smallValue is not
        // moved, so another run starts from the same cell.
        const int last = std::min(smallValue + runLength - 1, mapranges::viewCellCount - 1);
        for (int cell = smallValue + 1; cell <= last; ++cell)
            apply(cell);
    } else {
        // The list goes on with the next code; the cell last named is still remembered.
        go(State::terrainCode);
    }
}

void HostStreamParser::applyCellCode() {
    // The three bytes have been read by now, so returning here drops the code without disturbing
    // the stream.
    if (!isCell(smallValue))
        return;
    const auto code = static_cast<uint16_t>(wordValue);
    if (letter == 'A')
        sinks.map.setAdornment(smallValue, code);
    else if (letter == 'G')
        sinks.map.setSecondAdornment(smallValue, code);
    else
        sinks.map.setCellId(smallValue, code);
}

// Applies one position of a W, w, X or x list. wordValue stays as layerCode left it and so serves
// every position in the list.
void HostStreamParser::gridEntry(int grid) {
    if (!isGrid(grid))
        return;
    const auto code = static_cast<uint16_t>(wordValue);
    if (letter == 'X') {
        // A word is traced as two bytes because the ready-made lines cover a single byte each.
        traceByte(Traced::effectGrid, static_cast<uint8_t>(grid));
        traceByte(Traced::effectCode, static_cast<uint8_t>(code >> 8));
        traceByte(Traced::effectCode, static_cast<uint8_t>(code));
        sinks.map.setLayerEntry(MapLayer::effect, grid, code, true);
    } else if (letter == 'x') {
        sinks.map.setLayerEntry(MapLayer::effect, grid, 0, false);
    } else {
        // Placing and clearing a wall both reset the cell's multi-part value to -1. Positions on
        // the ring have no cell, but their wall entry is still set.
        const int cell = cellOfGrid(grid);
        if (cell >= 0)
            sinks.map.setMultiPart(cell, -1);
        if (letter == 'W')
            sinks.map.setLayerEntry(MapLayer::wall, grid, code, isJoiningWall(code));
        else
            sinks.map.setLayerEntry(MapLayer::wall, grid, 0, false);
    }
}

void HostStreamParser::lightByte(uint8_t byte) {
    // Every byte goes into text A: 81 cell bytes, n, 4 x n bytes, m, 6 x m bytes.
    textA.append(byte);
    // The number of bytes stored is the only position kept, so textA must be empty at the start
    // and must hold the whole block.
    const int stored = textA.length();
    bool complete = false;
    // Byte 82 is the first count and byte 83 + 4n the second. With n = 2 and m = 1 the second
    // count is byte 91 and the block ends at byte 97. A count left from an earlier block cannot
    // match too soon, as 83 + 4n lies beyond 82.
    if (stored == 82) {
        lightFirstCount = byte;
    } else if (stored == 83 + 4 * lightFirstCount) {
        lightSecondCount = byte;
        // With no second-part entries the block ends on the count itself, as no later byte would
        // complete it.
        complete = lightSecondCount == 0;
    } else if (stored > 83 + 4 * lightFirstCount) {
        complete = stored == 83 + 4 * lightFirstCount + 6 * lightSecondCount;
    }
    if (complete) {
        sinks.map.applyLightData(textA.data(), stored);
        // Remembered until the next redraw letter, which passes it on and clears it.
        dirtyFlags.light = true;
        textA.clear();
        finish();
    }
}

// Collects the 15 fixed bytes between a creature's cell and its name, with step as the position.
// Nothing is sent to the map here; the name state does that.
void HostStreamParser::critterByte(uint8_t byte) {
    switch (step) {
    case 0:
        highByte = byte;
        break;
    case 1:
        critter.firstValue = static_cast<uint16_t>(highByte * 256 + byte);
        break;
    case 2:
        critter.secondValue = secondValueOf(byte);
        break;
    case 3:
        critter.health = smallOf(byte);
        break;
    case 4:
        critter.flags = smallOf(byte);
        break;
    case 5:
    case 7:
    case 9:
        highByte = byte;
        break;
    case 6:
    case 8:
    case 10: {
        // The record keeps the wire's second code first, then the first and the third.
        static constexpr int slotOfWireCode[3] = {1, 0, 2};
        // Steps 6, 8 and 10 give wire codes 0, 1 and 2, which go to slots 1, 0 and 2.
        critter.equipment[slotOfWireCode[(step - 6) / 2]] = static_cast<uint16_t>(highByte * 256 + byte);
        break;
    }
    case 11:
        critter.kind = byte;
        break;
    case 12:
        critter.sex = byte;
        break;
    case 13:
        // The top bit is dropped before the word is built, so 0x81 0x02 gives 0x0102, which is
        // 258.
        highByte = byte & 0x7F;
        break;
    case 14:
        critter.flagsWord = static_cast<uint16_t>(highByte * 256 + byte);
        textA.clear();
        go(State::critterName);
        // Returns past the increment below, so the name state does not start with a step already
        // counted.
        return;
    }
    ++step;
}

// Collects the seven bytes that follow a mover's source record: target record, cell, a word,
// health, flags and the second value.
void HostStreamParser::moverByte(uint8_t byte) {
    switch (step) {
    case 0:
        moverTarget = indexOf(byte);
        break;
    case 1:
        moverCell = indexOf(byte);
        break;
    case 2:
        highByte = byte;
        break;
    case 3:
        wordValue = highByte * 256 + byte;
        break;
    case 4:
        moverHealth = smallOf(byte);
        break;
    case 5:
        moverFlags = smallOf(byte);
        break;
    case 6:
        // The target and the cell are tested here, after the entry has been read whole. The source
        // was already limited to 0 to 25 by moverStart.
        if (isRecord(moverTarget) && isCell(moverCell))
            sinks.map.updateCritter(secondScratch, moverTarget, moverCell, static_cast<uint16_t>(wordValue),
                                    moverHealth, moverFlags, secondValueOf(byte));
        // More movers may follow, so the machine goes back for the next source record instead of
        // ending.
        go(State::moverStart);
        return;
    }
    ++step;
}

void HostStreamParser::combatByte(uint8_t byte) {
    traceByte(Traced::combat, byte);
    // Byte positions: kind; then for kind 1 the sound, A, B and two ignored
    // bytes; for other kinds A alone; the code always last.
    const bool full = step > 0 && scratch == 1;
    if (step == 0) {
        scratch = byte;
        // Other kinds have no sound byte and go straight to A at step 2. Kind 1 takes 13 bytes in
        // total, the others 6: with kind 2, the bytes 02 05 00 00 00 09 report the values 2, 5 and
        // 9.
        step = scratch == 1 ? 1 : 2;
        longValue = 0;
        return;
    }
    if (step == 1) {
        smallValue = byte;
    } else if (step >= 2 && step <= 5) {
        longValue |= uint32_t{byte} << (8 * (step - 2));
        if (step == 5) {
            // A moves to wordValue because longValue is needed again for B in the long form.
            wordValue = static_cast<int32_t>(longValue);
            longValue = 0;
            // The increment at the end turns 11 into 12, the step at which the code is read.
            if (!full)
                step = 11; // straight to the code
        }
    } else if (step >= 6 && step <= 9) {
        longValue |= uint32_t{byte} << (8 * (step - 6));
    } else if (step == 12) {
        if (full) {
            // The size test comes first so that the table is not read past its end. Entries of 0
            // fall below 3000 and stay silent.
            if (smallValue < static_cast<int>(combatSounds.size()) && combatSounds[smallValue] >= 3000)
                sinks.core.playEffect(combatSounds[smallValue], 7, 7, 7);
            // Kind 1 reports B with a fixed 18 and takes no value from the last byte; the other
            // kinds report A and the code.
            sinks.map.noteCombatResult(1, static_cast<int32_t>(longValue), 18);
        } else {
            sinks.map.noteCombatResult(scratch, wordValue, byte);
        }
        finish();
        return;
    }
    ++step;
}

void HostStreamParser::applyFigure(uint16_t figure) {
    sinks.character.setFigurePicture(figure);
    sinks.map.markDirty(mapranges::playerCell);
    if (sinks.character.figureValue() == 0) {
        // Defaults for figures outside both ranges. The variant equals the one that 17596 gives,
        // but the picture 0 means that applyCannedNotice has no picture here to fall back on.
        int32_t variant = 7122;
        int32_t picture = 0;
        // Two runs of six figures with interleaved pictures: 17583 gives variant 7023 and picture
        // 10019, while 17593 gives 7089 and 10020.
        if (figure >= 17581 && figure <= 17586) {
            variant = 7001 + 11 * (figure - 17581);
            picture = 10015 + 2 * (figure - 17581);
        } else if (figure >= 17591 && figure <= 17596) {
            variant = 7067 + 11 * (figure - 17591);
            picture = 10016 + 2 * (figure - 17591);
        }
        sinks.character.setFigureVariant(variant);
        sinks.character.setAdvisorPicture(picture);
    }
    // The picture number left in place is the raised one, so 17581 ends as 19117.
    sinks.character.setFigurePicture(figure + 1536);
}

// Chooses how the rest of a status field is read. Both texts are cleared, as the ability states
// fill both.
void HostStreamParser::fieldNumberByte(uint8_t byte) {
    fieldCode = smallOf(byte);
    textA.clear();
    textB.clear();
    switch (fieldCode) {
    case 0:
    case 9:
    case 10:
    case 11:
    case 12:
        go(State::fieldDecimal);
        break;
    case 7:
        go(State::fieldReal);
        break;
    case 1:
    case 8:
    case 33:
    case 34:
    case 38:
        go(State::fieldByte);
        break;
    case 13:
        // Opens the list before the first entry; abilityName closes it when a blank or control
        // byte stands where a name would begin.
        sinks.core.beginAbilitiesList();
        go(State::abilityName);
        break;
    case 14:
    case 36:
    case 37:
        go(State::fieldBytes);
        break;
    case 35:
        go(State::fieldWord);
        break;
    case 39:
        go(State::skillCount);
        break;
    case lastStatusField:
        go(State::prefsLength);
        break;
    default:
        // Fields 15 to 32 are 18 words for inventory slots, which applyFieldWord numbers from 0.
        if (fieldCode >= 15 && fieldCode <= 32) {
            go(State::fieldWord);
        } else {
            // The length of an unknown field cannot be told, so nothing is skipped and the next
            // byte is read as a letter.
            std::printf("\ngot invalid field number (%d)", fieldCode);
            std::fflush(stdout);
            finish();
        }
        break;
    }
}

void HostStreamParser::applyFieldText() {
    CharacterMessageSink& character = sinks.character;
    if (fieldCode == 7) {
        // Field 7 alone keeps a fraction; the others go through decimalValue, which stops at the
        // first character that is not a digit.
        character.setCounterValue(std::strtod(textA.text(), nullptr));
    } else {
        const int32_t value = decimalValue(textA.text());
        switch (fieldCode) {
        case 0:
            character.setHealth(value);
            break;
        case 9:
            character.setEnergy(value);
            break;
        case 10:
            character.setLevel(value);
            break;
        case 11:
            character.setMaxHealth(value);
            break;
        // Field 12 arrives here, as fieldNumberByte lets no other number through to the decimal
        // state.
        default:
            character.setMaxEnergy(value);
            break;
        }
    }
    textA.clear();
    finish();
}

void HostStreamParser::applyFieldByte(uint8_t byte) {
    CharacterMessageSink& character = sinks.character;
    switch (fieldCode) {
    case 1:
        character.setStatusFlags(byte);
        // The player's own cell is marked for drawing after the status flags change.
        sinks.map.markDirty(mapranges::playerCell);
        break;
    case 8:
        character.setEncumbrance(smallOf(byte));
        break;
    case 33:
        character.setSex(1, byte);
        break;
    case 34:
        character.setSex(0, byte);
        break;
    // Field 38, the one remaining field that fieldNumberByte sends here.
    default:
        character.setFigureFrame(byte);
        break;
    }
}

void HostStreamParser::applyFieldWord() {
    const auto word = static_cast<uint16_t>(wordValue);
    if (fieldCode == 35) {
        sinks.character.setClassMask(word);
    } else {
        const int slot = fieldCode - 15;
        // Field 15 is slot 0 and field 32 slot 17; a slot beyond the inventory is dropped after
        // its word has been read.
        if (slot < holdingsranges::inventorySlotCount)
            sinks.holdings.setInventorySlot(slot, word, masks.inventory);
    }
    finish();
}

// Gathers the bytes after an ability's ':' up to 0xFF, then reads the entry from textA and textB
// and goes back for the next name.
void HostStreamParser::abilityTailByte(uint8_t byte) {
    if (byte != 0xFF) {
        textB.append(byte);
        return;
    }
    // The flags and the ability number are the last two bytes after the ':'.
    const int tail = textB.length() - scratch;
    // With "12:" in textB, scratch is 3; two more bytes make the length 5 and the tail 2. A
    // shorter tail would take the ':' or a digit for the flags, so that entry is dropped.
    if (tail >= 2) {
        // Conversion stops at the ':', so the bytes behind it do not disturb the level.
        const int levelValue = decimalValue(textB.text());
        const uint8_t flags = textB.at(textB.length() - 2);
        // Abilities count from 1 on the wire: byte 5 is ability 4, and byte 0 gives -1, which the
        // test below drops.
        const int ability = textB.at(textB.length() - 1) - 1;
        if (ability >= 0 && ability < coreranges::abilityCount)
            sinks.core.addLearnedAbility(textA.text(), static_cast<uint8_t>(levelValue & 0xFF), flags,
                                         ability);
    }
    textA.clear();
    textB.clear();
    go(State::abilityName);
}

void HostStreamParser::slotEntry() {
    // The slot cannot be negative, as a zero byte would have ended the list; only the upper limit
    // of each container is tested.
    const int slot = scratch;
    const auto code = static_cast<uint16_t>(wordValue == 0 ? emptyItemCode : wordValue);
    HoldingsMessageSink& holdings = sinks.holdings;
    switch (containerType) {
    case 1:
        if (slot < holdingsranges::sackSlotCount) {
            // Noted for the end of the list, where the sack sounds are checked.
            sackChanged = 1;
            holdings.setSackSlot(slot, code, masks.sack);
        }
        break;
    case 2:
        if (slot < holdingsranges::beltSlotCount)
            holdings.setBeltSlot(slot, code);
        break;
    case 3:
        if (slot < holdingsranges::pouchSlotCount)
            holdings.setPouchSlot(slot, code);
        break;
    case 4:
        if (slot < holdingsranges::lockerSlotCount) {
            holdings.setLockerSlot(slot, code, masks.locker);
            // Any valid locker slot makes the locker available again, after the letter T has
            // withdrawn it.
            holdings.setLockerAvailable(true);
        }
        break;
    default:
        // Types 7 and 8: read, not applied.
        break;
    }
}

// Applies the number of a coin or corpse message once its text is complete. An empty text counts
// as 0.
void HostStreamParser::applyNumberText() {
    const int32_t value = decimalValue(textA.text());
    textA.clear();
    HoldingsMessageSink& holdings = sinks.holdings;
    switch (containerType) {
    case 5:
        holdings.setGroundCoins(value);
        break;
    case 6:
        holdings.setSackCoins(value);
        // The new sum is stored before these windows are refreshed, so that they can show it.
        if (sinks.character.bankDialogOpen())
            sinks.character.refreshBankWelcome();
        if (sinks.character.trainerWindowOpen())
            sinks.character.refreshTrainerGold();
        break;
    case 9:
        holdings.setCounterCoins(value);
        break;
    // Type 10, the last of the four types that carry a number.
    default:
        holdings.setCorpseCount(value);
        break;
    }
}

// Ends both kinds of pile list; items tells whether entries or items were read. An item list that
// was passed over changes no window.
void HostStreamParser::pileListEnd(bool items) {
    HoldingsMessageSink& holdings = sinks.holdings;
    if (!items || applyPileItems) {
        // The window opens if a look was waiting for this list or it is already open. Otherwise
        // the data is kept and nothing appears.
        if (holdings.lookPending(place) || holdings.pileWindowOpen(place)) {
            holdings.clearLookPending(place);
            holdings.openPileWindow(place);
            if (items)
                holdings.refreshItems(place);
            else
                holdings.refreshEntries(place);
        }
    }
    finish();
}

void HostStreamParser::startPileItems(uint8_t byte) {
    HoldingsMessageSink& holdings = sinks.holdings;
    place = byte == 1 ? PilePlace::ground : PilePlace::counter;
    if (holdings.pileWindowOpen(place))
        holdings.clearItemStrip(place);
    // Zero means that no particular pile was waited for, so the listing is taken as it comes.
    const uint32_t pending = holdings.lastPileNumber();
    applyPileItems = pending == 0;
    if (!applyPileItems) {
        // The client asks for the pile it acted on instead; this listing is
        // read to its end without being applied, so the stream stays in step.
        char command[32];
        // For pile 7 on the ground this sends "pile g 7" and a carriage return. The longest form
        // needs 19 characters with the closing zero, well within the buffer.
        std::snprintf(command, sizeof command, "pile %c %lu\r", place == PilePlace::ground ? 'g' : 'c',
                      static_cast<unsigned long>(pending));
        sinks.commands.sendByte(sinks.commandPrefix).sendString(command);
        // Cleared once the request is sent, so the listing that comes next is applied and not
        // asked for again.
        holdings.clearLastPileNumber();
    } else {
        holdings.clearPileItems(place);
    }
    // Both cases read on through the same states; applyPileItems decides whether what they read is
    // stored.
    go(State::pileItemNumber);
}

void HostStreamParser::handPriceByte(uint8_t byte) {
    if (step == 0) {
        scratch = byte;
        longValue = 0;
    } else {
        // The first byte was the hand, so the shift counts from step 1. The value is low byte
        // first and printed as signed: four bytes of 0xFF show -1.
        longValue |= uint32_t{byte} << (8 * (step - 1));
    }
    if (++step == 5) {
        char text[64];
        std::snprintf(text, sizeof text, "\nprice(%ld) of hand(%c)",
                      static_cast<long>(static_cast<int32_t>(longValue)), static_cast<char>(scratch));
        sinks.core.beginDraw();
        sinks.panel.appendMessageText(text);
        sinks.core.endDraw();
        finish();
    }
}

void HostStreamParser::choiceByte(uint8_t byte) {
    if (step == 0) {
        dialogCount = byte;
        dialogValues[0] = dialogValues[1] = 0;
    } else {
        // Steps 1 to 4 fill the first value and 5 to 8 the second, low byte first. At step 6 the
        // index is 1 and the shift 8.
        const int value = (step - 1) / 4;
        dialogValues[value] |= uint32_t{byte} << (8 * ((step - 1) % 4));
    }
    if (++step == 9) {
        textA.clear();
        textB.clear();
        go(State::choiceBody);
    }
}

void HostStreamParser::choiceTextEnd() {
    CharacterMessageSink& character = sinks.character;
    if (state == State::choiceLeave) {
        // The dialog is told of no more options than it can hold, while dialogCount keeps the
        // host's number so that each option text is still read.
        character.openChoiceDialog(std::min(dialogCount, characterranges::choiceOptionCount), dialogValues[0],
                                   dialogValues[1], textA.text(), textB.text());
        textA.clear();
        textB.clear();
        dialogOptions = 0;
    } else {
        // Options beyond the limit are counted and dropped.
        if (dialogOptions < characterranges::choiceOptionCount)
            character.addChoiceOption(textA.text());
        textA.clear();
        ++dialogOptions;
    }
    // Tested after the leave text as well, so a dialog with no options is shown at once.
    if (dialogOptions == dialogCount) {
        character.showChoiceDialog();
        finish();
    } else {
        go(State::choiceOption);
    }
}

void HostStreamParser::applyCannedNotice(uint16_t notice) {
    // An unknown notice number changes nothing; the number is unsigned, so one test is enough.
    if (notice >= cannedNotices.size())
        return;
    int32_t face = 0;
    if (notice == 16 || notice == 17 || notice == 18 || notice == 20) {
        face = sinks.map.shopKeeperPicture();
    } else if (notice == 21) {
        face = 10005;
    } else if (notice == 1 || (notice >= 22 && notice <= 27)) {
        const uint16_t flags = sinks.map.selectedCritterFlags();
        face = trainerFaces[0];
        // The lowest set bit among the first eight decides: flags 0x000C give bit 2 and face
        // 10011. With none of them set, the first face stays.
        for (int bit = 0; bit < 8; ++bit) {
            if (flags >> bit & 1) {
                face = trainerFaces[static_cast<size_t>(bit)];
                break;
            }
        }
    }
    // Covers notices without a face of their own and a shopkeeper picture of 0.
    if (face == 0)
        face = sinks.character.advisorPicture();
    sinks.panel.setAdvisorFace(1, face, advisorPictures);
    sinks.panel.showAdvisorMessage(1, cannedNotices[notice]);
}

void HostStreamParser::showAdvisorText() {
    PanelMessageSink& panel = sinks.panel;
    sinks.core.beginDraw();
    if (scratch == 0) {
        panel.setAdvisorTimeout(1, 4);
        // A face of 0 from the host is replaced by 10001 for advisor 1; the portrait below is used
        // as sent.
        panel.setAdvisorFace(1, smallValue == 0 ? 10001 : smallValue, advisorPictures);
        panel.showAdvisorMessage(1, textA.text());
    } else {
        // A look text closes advisor 1 and appears in advisor 8 with its own timeout and picture
        // set.
        panel.closeAdvisor(1);
        panel.setAdvisorTimeout(8, 8);
        panel.setAdvisorFace(8, smallValue, portraitPictures);
        textB.clear();
        textB.append(lookPrefix);
        // The prefix and the host's text are joined in textB, because textA can only be added to
        // at its end.
        textB.append(textA.text());
        panel.showAdvisorMessage(8, textB.text());
        textB.clear();
    }
    sinks.core.endDraw();
    textA.clear();
}

void HostStreamParser::applyAdTexts() {
    const int adState = sinks.character.adWindowState();
    // The texts are taken only in these two window states, so an advertisement on view is not
    // replaced.
    const bool noAdShowing = adState == 3 || adState == 4;
    // Bit 0 of the flags puts the texts through even when advertisements are turned off, though
    // not before the first redraw.
    if (noAdShowing && (sinks.core.advertisementsOn() || (adFlags & 1) != 0) &&
        !sinks.core.awaitingFirstRedraw())
        sinks.character.setAdTexts(adTexts[0].text(), adTexts[1].text());
}

// Reads six bytes: a selector, a word, an unused byte and two more values. The letter completes on
// the sixth whichever sound setting is on.
void HostStreamParser::soundByte(uint8_t byte) {
    switch (step) {
    case 0:
        scratch = byte;
        break;
    case 1:
        highByte = byte;
        break;
    case 2:
        wordValue = highByte * 256 + byte;
        break;
    case 3:
        break; // x: not used
    case 4:
        smallValue = byte;
        break;
    default:
        if (scratch == 0) {
            if (sinks.core.soundEffectsOn())
                sinks.core.playEffect(wordValue, smallValue, byte, 7);
        } else {
            // The area is recorded even with music off; only playing depends on the setting and on
            // the area having a track.
            sinks.core.setAreaCode(wordValue);
            if (sinks.core.musicOn() && areaTrack(wordValue))
                sinks.core.playMusic(areaTrack(wordValue));
        }
        finish();
        return;
    }
    ++step;
}

void HostStreamParser::ignoredUpdateByte(uint8_t byte) {
    // flag, two bytes, a count; with the flag 0 the bytes reach operations that do nothing.
    if (step == 0)
        secondScratch = byte;
    else if (step == 1)
        scratch = byte;
    else if (step == 2)
        smallValue = byte;
    // The first three bytes are stored; the fourth goes on below as the number of entries.
    if (++step < 4)
        return;
    count = byte;
    if (secondScratch == 0) {
        sinks.holdings.noOpUpdate1(static_cast<uint8_t>(scratch));
        sinks.holdings.noOpUpdate2(static_cast<uint8_t>(smallValue));
    }
    // Zero entries must end the letter here, since ignoredEntry lowers the count only after
    // reading an entry.
    if (count == 0)
        finish();
    else
        go(State::ignoredEntry);
}

void HostStreamParser::hostReady() {
    // While bit 0 of the status flags is set the ready signal is ignored, so queued commands stay
    // queued and the ready mark does not change.
    if (sinks.character.statusFlags() & 1)
        return;
    sinks.character.setHostReady(true);
    // A running corpse search takes this turn, and queued commands wait for a ready signal that
    // finds no search running.
    if (sinks.holdings.corpseSearchRunning())
        sinks.holdings.stepCorpseSearch();
    else
        sinks.panel.sendQueuedCommands();
}

// Stops the sound, posts the quit message and then empties the same state as the letter N. The
// figure variant is zeroed as well.
void HostStreamParser::exitGame() {
    sinks.core.stopSound();
    gameLog("exit: posting quit to the application");
    sinks.core.postQuitMessage();
    sinks.character.setFigureVariant(0);
    sinks.map.clearArea();
    sinks.map.clearCritters();
    sinks.character.reset();
    sinks.holdings.resetSlots();
    gameLog("exit: area, creatures, character and holdings reset");
}
