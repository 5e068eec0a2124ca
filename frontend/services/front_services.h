// Small synchronous services of the front end: settings, client size, help and
// cursor requests, file listing, free memory and exit.
#pragma once

#include <cstdint>

// String values under the maker's key. The buffer holds 500 bytes.
constexpr int32_t registryBufferSize = 500;
int32_t BXISetRegStr(const char* section, const char* name, const char* text);
int32_t BXIGetRegStr(const char* section, const char* name, char* buffer);

// The main window's client area as right - left + 1 and bottom - top + 1
// (an 800 by 600 area answers 801 and 601). The window host sets the size.
int32_t BXIGetClientWidth();
int32_t BXIGetClientHeight();
void setClientAreaSize(int32_t width, int32_t height);

// Help and cursor requests; the window host applies the cursor.
enum class FrontCursor { standardArrow, helpSelect, user };
void BXIShowHelpPopup(const char* helpFile, int32_t context);
void BXISetHelpCursor();
void BXISetStandardCursor();
FrontCursor currentFrontCursor();
const char* lastHelpFileName();
int32_t lastHelpContext();

// One listed file, as the toolkit's file dialog reads it.
struct FileQueryEntry {
    uint16_t time;      // DOS time of the last write, local time
    uint16_t date;      // DOS date of the last write, local time
    uint32_t size;      // low 32 bits of the size
    uint8_t attributes; // 0x10 folder, 0x01 read-only, 0x20 archive
    char name[14];      // zero-terminated; an 8.3 form for names over 12 characters
    uint8_t spare;
};
constexpr uint8_t fileAttributeReadOnly = 0x01;
constexpr uint8_t fileAttributeFolder = 0x10;
constexpr uint8_t fileAttributeArchive = 0x20;

// Counts the files matching pattern (wildcards * and ? in the last component)
// and fills at most capacity entries; entries may be null with capacity 0.
int32_t BXIFileQuery(const char* pattern, FileQueryEntry* entries, int32_t capacity);
int32_t BXIListFiles(const char* pattern, FileQueryEntry* entries, int32_t capacity);

// Free physical memory in bytes at the moment of the call.
uint32_t BXIGetFreeMemory();

// No character of a text is highlighted.
int32_t noHighlightIndex();

// Ends the process with code; does not return.
[[noreturn]] void BXIExit(int32_t code);
