// The recording receiver: one line per call, with a small model of the state
// the parser asks about.
#include "core/host_call_recorder.h"

#include <cstdio>

namespace {

using Arg = HostCallRecorder::Arg;
using Kind = HostCallRecorder::Kind;

// These helpers fill an Arg by position, so their values must follow its field order: kind, value,
// real, text, data. A helper for a later field puts 0 or nullptr in the ones before it. A uint32_t
// widens to int64_t without loss, so 4294967295 stays positive in the line.
Arg number(int64_t value) {
    return {Kind::number, value};
}
// Serves the index kinds, such as cell or sackSlot, which print as plain decimals. The kind itself
// leaves no mark in the line; it is there for a record override that checks the value against its
// range.
Arg of(Kind kind, int64_t value) {
    return {kind, value};
}
Arg code(uint16_t value) {
    return {Kind::code, value};
}
Arg byteArg(uint8_t value) {
    return {Kind::byte, value};
}
Arg flag(bool value) {
    return {Kind::flag, value ? 1 : 0};
}
Arg real(double value) {
    return {Kind::real, 0, value};
}
// Keeps only the pointer. The text must be non-null and zero-terminated, because appendQuoted
// reads up to the first 0, and it must stay alive until record returns.
Arg text(const char* value) {
    return {Kind::text, 0, 0, value};
}
// The size goes into value and the pointer into data. The line shows the size alone; the bytes
// themselves are within reach of a record override.
Arg data(const uint8_t* bytes, int size) {
    return {Kind::data, size, 0, nullptr, bytes};
}
// Packs the four mask bytes into one number with byte 0 lowest: 01 02 03 04 becomes 0x04030201.
// format takes them apart in the same order, so the line reads "mask 01 02 03 04".
Arg mask(const ActionMask& value) {
    int64_t packed = 0;
    // Each byte is widened to int64_t before the shift; as an int, a byte of 0x80 or more shifted
    // by 24 would reach the sign bit.
    for (int index = 0; index < 4; ++index)
        packed |= int64_t{value.byteAt(index)} << (8 * index);
    return {Kind::mask, packed};
}
Arg layer(MapLayer value) {
    return {Kind::layer, static_cast<int64_t>(value)};
}
Arg place(PilePlace value) {
    return {Kind::place, static_cast<int64_t>(value)};
}
Arg hand(Hand value) {
    return {Kind::hand, static_cast<int64_t>(value)};
}

// Escapes the text so that a call stays on one line of printable ASCII and the closing quote can
// be told from a quote inside the text. The bytes A, newline, 0xE9 come out as "A\n\xE9", and an
// empty text as two quotes.
void appendQuoted(std::string& line, const char* value) {
    line += '"';
    for (const char* character = value; *character; ++character) {
        // Where char is signed, 0xE9 would be negative and print through %02X as FFFFFFE9. The
        // unsigned byte keeps both the range tests and the two digits right.
        const auto byte = static_cast<uint8_t>(*character);
        // The backslash is escaped along with the quote; otherwise a backslash followed by n in
        // the text would look the same as an escaped newline.
        if (byte == '"' || byte == '\\') {
            line += '\\';
            line += static_cast<char>(byte);
        } else if (byte == '\r') {
            line += "\\r";
        } else if (byte == '\n') {
            line += "\\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            // One byte gives exactly two digits, so the escape takes four characters and the
            // closing 0, five of the eight.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            line += escape;
        } else {
            line += static_cast<char>(byte);
        }
    }
    line += '"';
}

} // namespace

// Depends on its arguments alone, so equal calls give equal lines. The name setSackSlot with slot
// 3, code 0x2020 and an all-zero mask gives setSackSlot(3, 0x2020, mask 00 00 00 00); an empty
// list gives the name and a bare pair of parentheses.
std::string HostCallRecorder::format(const char* name, std::initializer_list<Arg> args) {
    std::string line = name;
    line += '(';
    bool first = true;
    for (const Arg& arg : args) {
        // The separator goes before each argument but the first, so no comma is left hanging
        // before the closing parenthesis.
        if (!first)
            line += ", ";
        first = false;
        // Holds only numbers of bounded length; the longest, a negative 64-bit byte count, needs
        // 26 characters. Texts can have any length and therefore go straight into line.
        char buffer[64];
        switch (arg.kind) {
        case Kind::code:
            std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(arg.value));
            line += buffer;
            break;
        case Kind::byte:
            std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned>(arg.value));
            line += buffer;
            break;
        case Kind::flag:
            line += arg.value ? "true" : "false";
            break;
        // %g keeps six significant digits: 0.5 prints as 0.5, but 1234567 as 1.23457e+06. Two
        // values that differ further down give the same line.
        case Kind::real:
            std::snprintf(buffer, sizeof buffer, "%g", arg.real);
            line += buffer;
            break;
        case Kind::text:
            appendQuoted(line, arg.text);
            break;
        case Kind::data:
            std::snprintf(buffer, sizeof buffer, "%lld bytes", static_cast<long long>(arg.value));
            line += buffer;
            break;
        // The shift binds tighter than the &, so value >> 8 & 255 moves byte 1 down first and then
        // cuts off the bytes above it.
        case Kind::mask:
            std::snprintf(buffer, sizeof buffer, "mask %02X %02X %02X %02X",
                          static_cast<unsigned>(arg.value & 255), static_cast<unsigned>(arg.value >> 8 & 255),
                          static_cast<unsigned>(arg.value >> 16 & 255),
                          static_cast<unsigned>(arg.value >> 24 & 255));
            line += buffer;
            break;
        // Only 0 and 1 are tested, and any other value prints as effect. A layer added to MapLayer
        // needs its own branch here to be told apart.
        case Kind::layer:
            line += arg.value == 0 ? "wall" : arg.value == 1 ? "item" : "effect";
            break;
        // PilePlace declares ground first, which makes it 0. Reordering that enum would swap the
        // two words in the lines.
        case Kind::place:
            line += arg.value == 0 ? "ground" : "counter";
            break;
        case Kind::hand:
            line += arg.value == 0 ? "right" : "left";
            break;
        // Kind::number and the index kinds end here. A new kind without a case of its own also
        // prints just its value, so one that carries its content in real, text or data would show
        // a bare number, usually 0.
        default:
            line += std::to_string(arg.value);
            break;
        }
    }
    line += ')';
    return line;
}

// The list, its Args and the texts they point to need not outlive the call, so an override that
// keeps something must copy it; format does that by building a string. calls grows by one line
// each time and is never emptied by this class.
void HostCallRecorder::record(const char* name, std::initializer_list<Arg> args) {
    calls.push_back(format(name, args));
}

// MapMessageSink
void HostCallRecorder::setTerrain(int cell, uint16_t value) {
    // Parameter names differ from the header on purpose: one called code, mask, layer, place, hand
    // or text would hide the helper of that name, and one called record would hide the method.
    record("setTerrain", {of(Kind::cell, cell), code(value)});
}
void HostCallRecorder::setSecondTerrain(int cell, uint16_t value) {
    record("setSecondTerrain", {of(Kind::cell, cell), code(value)});
}
void HostCallRecorder::setAdornment(int cell, uint16_t value) {
    record("setAdornment", {of(Kind::cell, cell), code(value)});
}
void HostCallRecorder::setSecondAdornment(int cell, uint16_t value) {
    record("setSecondAdornment", {of(Kind::cell, cell), code(value)});
}
void HostCallRecorder::setCellId(int cell, uint16_t value) {
    record("setCellId", {of(Kind::cell, cell), code(value)});
}
void HostCallRecorder::setMultiPart(int cell, int part) {
    record("setMultiPart", {of(Kind::cell, cell), number(part)});
}
// The position is passed as grid, not cell, so a range check can hold layer entries to a different
// limit from the map cells used by the calls above.
void HostCallRecorder::setLayerEntry(MapLayer which, int grid, uint16_t value, bool autoTile) {
    record("setLayerEntry", {layer(which), of(Kind::grid, grid), code(value), flag(autoTile)});
}
void HostCallRecorder::markLayerDirty(MapLayer which) {
    record("markLayerDirty", {layer(which)});
}
void HostCallRecorder::addCellItem(int cell, uint16_t value) {
    record("addCellItem", {of(Kind::cell, cell), code(value)});
}
void HostCallRecorder::removeCellItem(int cell, uint16_t value) {
    record("removeCellItem", {of(Kind::cell, cell), code(value)});
}
void HostCallRecorder::setCellFlags(int cell, uint8_t flags) {
    record("setCellFlags", {of(Kind::cell, cell), byteArg(flags)});
}
// Two payloads of equal length give the same line, since only the size is printed. To compare the
// light data itself, a record override must read the bytes during the call.
void HostCallRecorder::applyLightData(const uint8_t* bytes, int size) {
    record("applyLightData", {data(bytes, size)});
}
void HostCallRecorder::markDirty(int cell) {
    record("markDirty", {of(Kind::cell, cell)});
}
void HostCallRecorder::redrawDirty(bool forceAll) {
    record("redrawDirty", {flag(forceAll)});
}
void HostCallRecorder::startLightTimer() {
    record("startLightTimer", {});
}
void HostCallRecorder::clearArea() {
    record("clearArea", {});
}
void HostCallRecorder::clearCritters() {
    record("clearCritters", {});
}
void HostCallRecorder::removeCritter(int critterRecord) {
    record("removeCritter", {of(Kind::record, critterRecord)});
}
// Flattens the struct into thirteen arguments, with the three equipment codes one by one. The
// order of this list is the order in the line, so moving an entry changes the text that a reader
// of the lines sees.
void HostCallRecorder::setCritter(const CritterFields& critter) {
    record("setCritter",
           {of(Kind::record, critter.record), of(Kind::cell, critter.cell), code(critter.firstValue),
            number(critter.secondValue), number(critter.health), number(critter.flags),
            code(critter.equipment[0]), code(critter.equipment[1]), code(critter.equipment[2]),
            byteArg(critter.kind), byteArg(critter.sex), code(critter.flagsWord), text(critter.name)});
}
void HostCallRecorder::beginCritterUpdate() {
    record("beginCritterUpdate", {});
}
// The source has the kind movableRecord and the target the kind record, so the two can be checked
// against different ranges. Here health and flags come before secondValue, whereas in setCritter
// secondValue comes first.
void HostCallRecorder::updateCritter(int source, int target, int cell, uint16_t firstValue, int health,
                                     int flags, int secondValue) {
    record("updateCritter", {of(Kind::movableRecord, source), of(Kind::record, target), of(Kind::cell, cell),
                             code(firstValue), number(health), number(flags), number(secondValue)});
}
void HostCallRecorder::setCritterId(int critterRecord, uint32_t id) {
    record("setCritterId", {of(Kind::record, critterRecord), number(id)});
}
void HostCallRecorder::noteCombatResult(int kind, int32_t value, int resultCode) {
    record("noteCombatResult", {number(kind), number(value), number(resultCode)});
}

// HoldingsMessageSink
void HostCallRecorder::setSackSlot(int slot, uint16_t value, const ActionMask& actions) {
    record("setSackSlot", {of(Kind::sackSlot, slot), code(value), mask(actions)});
}
void HostCallRecorder::setBeltSlot(int slot, uint16_t value) {
    record("setBeltSlot", {of(Kind::beltSlot, slot), code(value)});
}
void HostCallRecorder::setPouchSlot(int slot, uint16_t value) {
    record("setPouchSlot", {of(Kind::pouchSlot, slot), code(value)});
}
void HostCallRecorder::setLockerSlot(int slot, uint16_t value, const ActionMask& actions) {
    record("setLockerSlot", {of(Kind::lockerSlot, slot), code(value), mask(actions)});
}
void HostCallRecorder::setInventorySlot(int slot, uint16_t value, const ActionMask& actions) {
    record("setInventorySlot", {of(Kind::inventorySlot, slot), code(value), mask(actions)});
}
void HostCallRecorder::setLockerAvailable(bool available) {
    record("setLockerAvailable", {flag(available)});
}
void HostCallRecorder::setGroundCoins(int32_t count) {
    record("setGroundCoins", {number(count)});
}
void HostCallRecorder::setSackCoins(int32_t count) {
    record("setSackCoins", {number(count)});
}
void HostCallRecorder::setCounterCoins(int32_t count) {
    record("setCounterCoins", {number(count)});
}
void HostCallRecorder::setCorpseCount(int32_t count) {
    record("setCorpseCount", {number(count)});
}
void HostCallRecorder::checkSackSounds() {
    record("checkSackSounds", {});
}
void HostCallRecorder::resetSlots() {
    record("resetSlots", {});
}
// The client ignores this update and the two below, but they still leave a line, so a recorded
// session shows that the host sent them.
void HostCallRecorder::noOpUpdate1(uint8_t value) {
    record("noOpUpdate1", {byteArg(value)});
}
void HostCallRecorder::noOpUpdate2(uint8_t value) {
    record("noOpUpdate2", {byteArg(value)});
}
void HostCallRecorder::noOpUpdate3(uint8_t value, uint16_t word) {
    record("noOpUpdate3", {byteArg(value), code(word)});
}
void HostCallRecorder::clearPileEntries(PilePlace where) {
    record("clearPileEntries", {place(where)});
}
// pileNumber is a kind of its own, which lets a record override check it against 0..254. The count
// is a plain decimal: a uint8_t of 12 prints as 12, not 0x0C.
void HostCallRecorder::appendPileEntry(PilePlace where, int pileNumber, uint16_t value, uint8_t count,
                                       const ActionMask& actions) {
    record("appendPileEntry",
           {place(where), of(Kind::pileNumber, pileNumber), code(value), number(count), mask(actions)});
}
void HostCallRecorder::clearPileItems(PilePlace where) {
    record("clearPileItems", {place(where)});
}
void HostCallRecorder::setPileNumber(PilePlace where, uint8_t pileNumber) {
    record("setPileNumber", {place(where), number(pileNumber)});
}
void HostCallRecorder::addPileItem(PilePlace where, uint16_t value, uint8_t count) {
    record("addPileItem", {place(where), code(value), number(count)});
}
void HostCallRecorder::clearEntryStrip(PilePlace where) {
    record("clearEntryStrip", {place(where)});
}
void HostCallRecorder::clearItemStrip(PilePlace where) {
    record("clearItemStrip", {place(where)});
}
void HostCallRecorder::refreshEntries(PilePlace where) {
    record("refreshEntries", {place(where)});
}
void HostCallRecorder::refreshItems(PilePlace where) {
    record("refreshItems", {place(where)});
}
// The model changes before the line is recorded, so a record override already sees the window as
// open, as does the next pileWindowOpen question. Opening it a second time leaves the flag true
// and adds another line.
void HostCallRecorder::openPileWindow(PilePlace where) {
    answers.pileWindowOpen[placeIndex(where)] = true;
    record("openPileWindow", {place(where)});
}
// Clears the flag of this place only; a look pending for the other one stays. No call in this
// class sets the flag, so whoever owns the recorder sets it through answers.
void HostCallRecorder::clearLookPending(PilePlace where) {
    answers.lookPending[placeIndex(where)] = false;
    record("clearLookPending", {place(where)});
}
// Index 0 is the ground, as in placeIndex. The counter's flag is left alone, and the call is
// recorded even when no ground window was open.
void HostCallRecorder::closeGroundWindow() {
    answers.pileWindowOpen[0] = false;
    record("closeGroundWindow", {});
}
void HostCallRecorder::openServiceWindow() {
    record("openServiceWindow", {});
}
void HostCallRecorder::openSkillsWindow(uint32_t value) {
    record("openSkillsWindow", {number(value)});
}
void HostCallRecorder::stepCorpseSearch() {
    record("stepCorpseSearch", {});
}
// Goes back to 0, the value for no pile. A number other than 0 gets there only through answers.
void HostCallRecorder::clearLastPileNumber() {
    answers.lastPileNumber = 0;
    record("clearLastPileNumber", {});
}

// CharacterMessageSink
void HostCallRecorder::setHealth(int32_t value) {
    record("setHealth", {number(value)});
}
void HostCallRecorder::setMaxHealth(int32_t value) {
    record("setMaxHealth", {number(value)});
}
void HostCallRecorder::setEnergy(int32_t value) {
    record("setEnergy", {number(value)});
}
void HostCallRecorder::setMaxEnergy(int32_t value) {
    record("setMaxEnergy", {number(value)});
}
void HostCallRecorder::setLevel(int32_t value) {
    record("setLevel", {number(value)});
}
void HostCallRecorder::setEncumbrance(int32_t value) {
    record("setEncumbrance", {number(value)});
}
void HostCallRecorder::setCounterValue(double value) {
    record("setCounterValue", {real(value)});
}
// Kept as well as recorded, because statusFlags answers with the last value set: after 0x05 it
// returns 5 until the next set or a reset.
void HostCallRecorder::setStatusFlags(uint8_t flags) {
    answers.statusFlags = flags;
    record("setStatusFlags", {byteArg(flags)});
}
void HostCallRecorder::setAttribute(int index, uint8_t value) {
    record("setAttribute", {of(Kind::attribute, index), byteArg(value)});
}
void HostCallRecorder::setEffectByte(int index, uint8_t value) {
    record("setEffectByte", {of(Kind::effectByte, index), byteArg(value)});
}
// The 16-bit value prints as four hex digits through Kind::code. Kind::mask is only for the four
// bytes of an ActionMask.
void HostCallRecorder::setClassMask(uint16_t value) {
    record("setClassMask", {code(value)});
}
void HostCallRecorder::setSex(int form, uint8_t value) {
    record("setSex", {number(form), byteArg(value)});
}
void HostCallRecorder::setName(const char* name) {
    record("setName", {text(name)});
}
// The skill prints in hex here but in decimal in setTrainerValue: skill 16 is 0x10 in one line and
// 16 in the other.
void HostCallRecorder::bumpSkillCounter(uint8_t skill) {
    record("bumpSkillCounter", {byteArg(skill)});
}
void HostCallRecorder::setFigurePicture(int32_t picture) {
    record("setFigurePicture", {number(picture)});
}
void HostCallRecorder::setFigureFrame(uint8_t frame) {
    record("setFigureFrame", {byteArg(frame)});
}
void HostCallRecorder::setFigureVariant(int32_t variant) {
    record("setFigureVariant", {number(variant)});
}
void HostCallRecorder::setAdvisorPicture(int32_t picture) {
    answers.advisorPicture = picture;
    record("setAdvisorPicture", {number(picture)});
}
// Of the modelled state only the status flags go back to 0. Windows, pictures and pending looks
// keep their values, and the lines recorded so far stay.
void HostCallRecorder::reset() {
    answers.statusFlags = 0;
    record("reset", {});
}
void HostCallRecorder::setHeldItem(Hand which, uint16_t value) {
    record("setHeldItem", {hand(which), code(value)});
}
void HostCallRecorder::setHostReady(bool ready) {
    record("setHostReady", {flag(ready)});
}
void HostCallRecorder::clearShopStock() {
    record("clearShopStock", {});
}
void HostCallRecorder::addShopRow(uint16_t value, uint32_t price, const ActionMask& actions) {
    record("addShopRow", {code(value), number(price), mask(actions)});
}
// The float widens to double exactly; digits are lost only when %g prints it.
void HostCallRecorder::setTrainerValue(uint8_t skill, float value) {
    record("setTrainerValue", {number(skill), real(value)});
}
void HostCallRecorder::refreshTrainerGold() {
    record("refreshTrainerGold", {});
}
void HostCallRecorder::refreshBankWelcome() {
    record("refreshBankWelcome", {});
}
// Both flags fall together, so the next trainerWindowOpen and bankDialogOpen answer false
// whichever of the two was open. The pile windows are not touched.
void HostCallRecorder::closeServiceWindows() {
    answers.trainerWindowOpen = false;
    answers.bankDialogOpen = false;
    record("closeServiceWindows", {});
}
// optionCount is only written down. The options come in separate addChoiceOption calls, and
// nothing here compares their number with it.
void HostCallRecorder::openChoiceDialog(int optionCount, uint32_t firstValue, uint32_t secondValue,
                                        const char* body, const char* leaveText) {
    record("openChoiceDialog", {of(Kind::optionCount, optionCount), number(firstValue), number(secondValue),
                                text(body), text(leaveText)});
}
void HostCallRecorder::addChoiceOption(const char* option) {
    record("addChoiceOption", {text(option)});
}
void HostCallRecorder::showChoiceDialog() {
    record("showChoiceDialog", {});
}
// Moves the ad window's state to 0 from its starting 3, so a later adWindowState question gets a
// different answer once texts have arrived.
void HostCallRecorder::setAdTexts(const char* first, const char* second) {
    answers.adWindowState = 0;
    record("setAdTexts", {text(first), text(second)});
}

// PanelMessageSink
void HostCallRecorder::appendMessageChar(uint8_t character) {
    // Makes a one-character text so that the byte gets the same quoting as longer ones: 0x41 shows
    // as "A" and 0x0A as "\n". A character of 0 ends the text at once and shows as an empty pair
    // of quotes.
    const char single[2] = {static_cast<char>(character), 0};
    record("appendMessageChar", {text(single)});
}
void HostCallRecorder::flushMessages() {
    record("flushMessages", {});
}
void HostCallRecorder::appendMessageText(const char* message) {
    record("appendMessageText", {text(message)});
}
void HostCallRecorder::setAdvisorTimeout(int advisor, int timeout) {
    record("setAdvisorTimeout", {of(Kind::advisor, advisor), number(timeout)});
}
void HostCallRecorder::setAdvisorFace(int advisor, int32_t picture, const char* type) {
    record("setAdvisorFace", {of(Kind::advisor, advisor), number(picture), text(type)});
}
void HostCallRecorder::showAdvisorMessage(int advisor, const char* message) {
    record("showAdvisorMessage", {of(Kind::advisor, advisor), text(message)});
}
void HostCallRecorder::closeAdvisor(int advisor) {
    record("closeAdvisor", {of(Kind::advisor, advisor)});
}
void HostCallRecorder::sendQueuedCommands() {
    record("sendQueuedCommands", {});
}
void HostCallRecorder::enablePanelButtons() {
    record("enablePanelButtons", {});
}

// CoreMessageSink
void HostCallRecorder::playEffect(int32_t sound, int x, int y, int z) {
    record("playEffect", {number(sound), number(x), number(y), number(z)});
}
void HostCallRecorder::playMusic(const char* track) {
    record("playMusic", {text(track)});
}
void HostCallRecorder::stopSound() {
    record("stopSound", {});
}
void HostCallRecorder::setAreaCode(int32_t value) {
    record("setAreaCode", {number(value)});
}
void HostCallRecorder::startCatalogMessage(int message) {
    record("startCatalogMessage", {of(Kind::catalogMessage, message)});
}
// Answers whether more parameter bytes are wanted. For the bytes 5, 7, 0 it returns true, true,
// false, and the closing 0 gets a line too. No catalogue is looked up, so the end depends on the 0
// alone.
bool HostCallRecorder::emitCatalogByte(uint8_t parameter) {
    record("emitCatalogByte", {byteArg(parameter)});
    return parameter != 0;
}
void HostCallRecorder::beginAbilitiesList() {
    record("beginAbilitiesList", {});
}
void HostCallRecorder::addLearnedAbility(const char* name, uint8_t level, uint8_t flags, int ability) {
    record("addLearnedAbility", {text(name), number(level), byteArg(flags), of(Kind::ability, ability)});
}
void HostCallRecorder::endAbilitiesList() {
    record("endAbilitiesList", {});
}
void HostCallRecorder::resetHostPrefs() {
    record("resetHostPrefs", {});
}
void HostCallRecorder::offerHostPrefs(uint32_t value) {
    record("offerHostPrefs", {number(value)});
}
// The rectangle goes in as four plain numbers: left, top, right, bottom. Nothing is drawn, and
// nothing here checks that an endDraw follows.
void HostCallRecorder::beginDraw(const Rect& area) {
    record("beginDraw", {number(area.left), number(area.top), number(area.right), number(area.bottom)});
}
void HostCallRecorder::endDraw() {
    record("endDraw", {});
}
// Leaves only a line. No quit message is posted, so the recorder goes on taking calls afterwards.
void HostCallRecorder::postQuitMessage() {
    record("postQuitMessage", {});
}
// Once this has run, awaitingFirstRedraw answers false until the owner sets the field again.
void HostCallRecorder::clearAwaitingFirstRedraw() {
    answers.awaitingFirstRedraw = false;
    record("clearAwaitingFirstRedraw", {});
}

// CommandSender
CommandSender& HostCallRecorder::sendByte(uint8_t value) {
    // Nothing is sent. The byte lands among the other lines, so the reply can be seen in its place
    // between the calls around it.
    record("sendByte", {byteArg(value)});
    // Returning the recorder itself lets a chain such as sendByte(1).sendString("a") arrive here
    // call by call, giving two lines in that order.
    return *this;
}
CommandSender& HostCallRecorder::sendString(const char* value) {
    record("sendString", {text(value)});
    return *this;
}
