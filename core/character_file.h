// The character files in ".\crts": whole-file reads, and writes that replace
// a file only once its new contents are safely on disc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The path of ".\crts\<name><extension>"; the name is a sanitised file name.
std::string characterFilePath(const char* name, const char* extension);
// The whole file; false when it does not open or cannot be read.
bool readCharacterFile(const char* name, const char* extension, std::vector<uint8_t>& bytes);
// Writes the bytes to a temporary file in the folder (mode 0600) and renames
// it over the old one; a failure leaves the old file, writes one line on
// standard error and answers false.
bool writeCharacterFile(const char* name, const char* extension, const std::vector<uint8_t>& bytes);
