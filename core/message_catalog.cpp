// The message catalogue: its files and the expansion of numbered messages.
#include "core/message_catalog.h"

#include "core/draw_bracket.h"
#include "core/preferences.h"
#include "platform/diagnostic.h"
#include "toolkit/utilities.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint8_t classSuppressedWhenAbridged = 1;
constexpr uint8_t slotMarkerBit = 0x80;
constexpr uint8_t unnamedParameter = 255;
// A catalogue file is small; anything far larger is not one.
constexpr int32_t fileLimit = 16 << 20;

// The whole file and a terminating zero; false when it cannot be read.
bool readCatalogFile(const char* dosPath, std::vector<char>& buffer) {
    buffer.clear();
    const int32_t size = fileSize(dosPath);
    if (size < 1 || size > fileLimit)
        return false;
    // The extra zero byte ends the contents as a C string; callers take size() - 1 as the file's
    // length.
    buffer.assign(static_cast<size_t>(size) + 1, 0);
    if (readWholeFile(dosPath, buffer.data(), static_cast<uint32_t>(size)) != 0) {
        buffer.clear();
        return false;
    }
    return true;
}

uint32_t colourOfValue(long value) {
    switch (value) {
    case 0:
        return 0x000000;
    case 1:
        return 0x008800;
    case 2:
        return 0xff0000;
    case 3:
    case 4:
        return 0xc03f92;
    default:
        // Other numbers are the colour itself, so 255 gives 0x0000ff.
        return static_cast<uint32_t>(value);
    }
}

} // namespace

// The results are not looked at: a scrambled file that cannot be read leaves its table with null
// lines, a colour file that cannot be read leaves the colours and classes as they were, and the
// remaining files are still read.
void MessageCatalog::load() {
    readScrambledFile(messageTextFile, messageTexts);
    readColourFile(messageColourFile);
    readScrambledFile(objectNameFile, objectNames);
    readScrambledFile(otherNameFile, otherNames);
}

bool MessageCatalog::readScrambledFile(const char* dosPath, CatalogTable& table) {
    table = CatalogTable{};
    if (!readCatalogFile(dosPath, table.buffer)) {
        platform::diagnostic("Error loading message file");
        return false;
    }
    const size_t size = table.buffer.size() - 1;
    // The key varies with the low eight bits of the offset in the file, and line feeds cannot be
    // recognised until it is undone, so this runs over the whole buffer before splitLines. A plain
    // 'A' (0x41) at offset 2 is stored as 0x9e: 0x9e ^ 2 is 0x9c, and 0x9c - 0x5b is 0x41 again.
    for (size_t i = 0; i < size; ++i) {
        const uint8_t stored = static_cast<uint8_t>(table.buffer[i]);
        table.buffer[i] = static_cast<char>(unscrambleMessageByte(stored, i));
    }
    splitLines(table);
    return true;
}

void MessageCatalog::splitLines(CatalogTable& table) {
    std::fill(std::begin(table.lines), std::end(table.lines), nullptr);
    if (table.buffer.empty())
        return;
    const size_t size = table.buffer.size() - 1; // the last byte is the terminator
    int32_t line = 0;
    size_t start = 0;
    for (size_t i = 0; i <= size && line < catalogEntries; ++i) {
        if (i == size) {
            // A last line without a line feed ends at the end of the file.
            if (start < size)
                table.lines[line] = &table.buffer[start];
            break;
        }
        if (table.buffer[i] == '\n') {
            table.buffer[i] = 0;
            table.lines[line++] = &table.buffer[start];
            start = i + 1;
        }
    }
}

bool MessageCatalog::readColourFile(const char* dosPath) {
    std::vector<char> text;
    if (!readCatalogFile(dosPath, text))
        return false;
    const char* cursor = text.data();
    const char* const end = text.data() + text.size() - 1;
    for (int32_t line = 0; line < catalogEntries && cursor < end; ++line) {
        const char* lineEnd = cursor;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        char number[32] = {};
        // Leading blanks are skipped before the copy so that they do not use up the 31 characters
        // that fit. A blank line leaves number empty, which strtol turns into 0.
        const char* digits = cursor;
        while (digits < lineEnd && std::isspace(static_cast<unsigned char>(*digits)))
            ++digits;
        std::memcpy(number, digits,
                    std::min<size_t>(static_cast<size_t>(lineEnd - digits), sizeof number - 1));
        const long value = std::strtol(number, nullptr, 10);
        // The class keeps the low eight bits while the colour is chosen from the whole number: 3
        // gives class 3 and colour 0xc03f92, 257 gives class 1 and colour 0x000101.
        messageClasses[line] = static_cast<uint8_t>(value);
        messageColours[line] = colourOfValue(value);
        // A carriage return and line feed end one line.
        cursor = lineEnd;
        if (cursor < end && *cursor == '\r')
            ++cursor;
        if (cursor < end && *cursor == '\n')
            ++cursor;
    }
    return true;
}

// Asked again for each parameter byte, so a change of the preference takes effect within a
// message.
bool MessageCatalog::suppressed() const {
    return prefs.abridgedCombatMessages != 0 && currentClass == classSuppressedWhenAbridged;
}

// The state is cleared first, so a number out of range or without a text leaves position null, and
// emitMessage then takes the parameters without showing anything. The class has to be set before
// suppressed() is asked.
void MessageCatalog::startMessage(int32_t n) {
    position = startAfterFirst = nullptr;
    currentColour = 0;
    currentClass = 0;
    if (n < 0 || n >= catalogEntries || !messageTexts.lines[n])
        return;
    currentColour = messageColours[n];
    currentClass = messageClasses[n];
    position = messageTexts.lines[n];
    startAfterFirst = position + 1;
    if (!suppressed() && messageWindow)
        messageWindow->appendChar('\r', currentColour);
}

void MessageCatalog::appendFiller(const char* text) {
    if (text && messageWindow)
        messageWindow->appendText(text, currentColour);
}

// Each non-zero parameter copies the text up to the next marker and fills that slot; zero writes
// the rest and flushes. For "You take ", a marker, 'O' and ".", the bytes 3 and 0 append "You take
// ", objectNames.lines[2], then ".". The result depends on the parameter alone, so a hidden or
// missing message uses up the same bytes as a shown one.
int32_t MessageCatalog::emitMessage(uint8_t parameter) {
    if (!position || suppressed())
        return parameter == 0 ? 0 : 1;
    if (parameter == 0) {
        if (*position && messageWindow)
            messageWindow->appendText(position, currentColour);
        // Left on the terminator, so a further zero byte appends no text.
        position += std::strlen(position);
        if (messageWindow) {
            // The whole screen: the catalogue does not know where the window lies.
            beginDraw(Rect::empty());
            messageWindow->flush();
            endDraw();
        }
        return 0;
    }
    while (*position && !(static_cast<uint8_t>(*position) & slotMarkerBit)) {
        if (messageWindow)
            messageWindow->appendChar(*position, currentColour);
        ++position;
    }
    if (!*position)
        return 1;
    // A marker that is the text's last byte has no code letter.
    const char* const code = position + 1;
    if (!*code) {
        position = code;
        return 1;
    }
    // The code letter stands right after the first byte only when the marker opens the message,
    // and then the word takes a capital.
    const char* const someone = code == startAfterFirst ? "Someone" : "someone";
    switch (*code) {
    case 'O':
        // Parameters count from 1 because 0 ends the message; with 255 set apart, 1 to 254 reach
        // entries 0 to 253. A null entry adds nothing.
        appendFiller(parameter == unnamedParameter ? "something" : objectNames.lines[parameter - 1]);
        break;
    case 'C':
        appendFiller(parameter == unnamedParameter ? someone : otherNames.lines[parameter - 1]);
        break;
    case 'N':
        appendFiller(parameter == unnamedParameter ? someone : critterName(creatures, parameter - 1));
        break;
    default:
        break;
    }
    // An unknown code letter is passed over too, its parameter used up without any text.
    position = code + 1;
    return 1;
}

// The caller's text is changed even when nothing matches. Table entries are compared as they
// stand, so one with capitals cannot match, and the lowest index wins among equal names. The index
// counts from 0, one less than the parameter emitMessage takes for the same name.
int32_t MessageCatalog::findObjectName(char* text) const {
    for (char* c = text; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    for (int32_t i = 0; i < catalogEntries; ++i) {
        if (objectNames.lines[i] && std::strcmp(objectNames.lines[i], text) == 0)
            return i;
    }
    return catalogEntries;
}

const char* MessageCatalog::critterName(const CreatureNames* table, int32_t index) const {
    if (!table || index < 0 || index >= table->critterCount())
        return nullptr;
    return table->critterName(index);
}
