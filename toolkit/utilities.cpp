// Arithmetic, text and file helpers.
#include "toolkit/utilities.h"

#include "frontend/services/front_services.h"
#include "platform/dos_path.h"

#include <cstring>

namespace {

int16_t menuCascadeFlag = 0;

// 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
bool isWhiteSpace(int byte) {
    return byte == ' ' || (byte >= 9 && byte <= 13);
}

} // namespace

int32_t mulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return 0;
    // The product needs 64 bits: 100000 * 100000 / 1000 is 10000000, though the product alone
    // exceeds 32 bits. Division drops the fraction toward zero, and a quotient too large for 32
    // bits keeps its low 32.
    const int64_t quotient = int64_t{a} * b / c;
    return static_cast<int32_t>(static_cast<uint32_t>(quotient));
}

int32_t percentOf(int32_t part, int32_t whole) {
    return mulDiv(part, 100, whole);
}

// An empty text counts as blank; a tab does not.
bool isBlankText(const char* text) {
    for (; *text; ++text)
        if (*text != ' ')
            return false;
    return true;
}

char* trimTrailingBlanks(char* text) {
    for (size_t end = std::strlen(text); end > 0 && text[end - 1] == ' '; --end)
        text[end - 1] = 0;
    return text;
}

// Answers 1 for a line and 0 at the end of the file. Leading white space is skipped, and with it
// blank lines.
int32_t readTextLine(std::FILE* file, char* buffer, uint32_t capacity) {
    if (capacity < 2)
        return 0;
    int byte;
    do {
        byte = std::fgetc(file);
        if (byte == EOF)
            return 0;
    } while (isWhiteSpace(byte));
    uint32_t length = 0;
    while (byte != EOF && byte != '\r' && byte != '\n') {
        // Two bytes are kept for the two closing zeros. With a capacity of 6, "abcdefg" is stored
        // as "abcd" and the rest of the line is read and dropped.
        if (length < capacity - 2)
            buffer[length++] = static_cast<char>(byte);
        byte = std::fgetc(file);
    }
    buffer[length] = 0;
    buffer[length + 1] = 0;
    return 1;
}

// 0 stands for a file not found as well as for an empty one.
int32_t fileSize(const char* name) {
    FileQueryEntry entry{};
    if (BXIListFiles(name, &entry, 1) < 1)
        return 0;
    return static_cast<int32_t>(entry.size);
}

// Answers 0 on success, 1 for a missing or empty file, 2 when it cannot be opened, and 3 when it
// exceeds the capacity or is read short. No terminator is added.
int32_t readWholeFile(const char* name, void* buffer, uint32_t capacity) {
    const int32_t size = fileSize(name);
    if (size < 1)
        return 1;
    std::FILE* file = std::fopen(platform::hostPath(name).c_str(), "rb");
    if (!file)
        return 2;
    const bool whole = static_cast<uint32_t>(size) <= capacity &&
                       std::fread(buffer, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    std::fclose(file);
    return whole ? 0 : 3;
}

uint32_t availablePhysicalMemory() {
    return BXIGetFreeMemory();
}

// Stops at 0: -2 goes to -1, then 0, and stays there. counterDown() has no such limit.
void counterUp(int32_t* counter) {
    if (*counter < 0)
        ++*counter;
}

void counterDown(int32_t* counter) {
    --*counter;
}

int32_t cascadeFlag() {
    return menuCascadeFlag;
}
void clearCascadeFlag() {
    menuCascadeFlag = 0;
}
void setCascadeFlag() {
    menuCascadeFlag = 1;
}
