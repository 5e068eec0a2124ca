// The listing of files that match a pattern, for the toolkit's file dialog and
// the advertisement cache.
#pragma once

#include <cstdint>

// The longest name a listed record holds (Linux names are at most 255 bytes);
// Linux has no short 8.3 names, so every name is listed whole.
constexpr int32_t fileQueryNameSize = 256;

// One listed file.
struct FileQueryEntry {
    uint16_t time;                // DOS time of the last write, local time
    uint16_t date;                // DOS date of the last write, local time
    uint32_t size;                // low 32 bits of the size
    uint8_t attributes;           // fileAttribute bits
    char name[fileQueryNameSize]; // zero-terminated
};
constexpr uint8_t fileAttributeReadOnly = 0x01;
constexpr uint8_t fileAttributeHidden = 0x02;
constexpr uint8_t fileAttributeFolder = 0x10;
constexpr uint8_t fileAttributeArchive = 0x20;

// Counts every file of the pattern's folder whose name matches the pattern's
// last component and fills at most capacity entries, in the order the folder
// gives them; entries may be null with capacity 0. The wildcards * and ? match
// without regard to case, and a pattern ending in ".*" also matches names
// without a dot ("*.*" matches every name). No match, no folder: 0.
int32_t BXIFileQuery(const char* pattern, FileQueryEntry* entries, int32_t capacity);
int32_t BXIListFiles(const char* pattern, FileQueryEntry* entries, int32_t capacity);

// Whether name matches a DOS wildcard pattern, as BXIFileQuery matches.
bool matchesDosPattern(const char* pattern, const char* name);
