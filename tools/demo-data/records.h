// Makes the bytes of each checklist entry and writes the archives.
#pragma once

#include "tools/demo-data/fonts.h"
#include "tools/demo-data/manifest.h"

#include <string>
#include <vector>

namespace demo {

// The record of one entry; sounds come from the folder of sound samples.
std::vector<uint8_t> makeRecord(const ManifestEntry& entry, FontSources& fonts,
                                const std::string& soundFolder);

// Writes the archive BASE.dat and BASE.ndx afresh with every entry, its
// record types added in the order they first appear.
void writeArchive(const std::string& baseName, const std::vector<ManifestEntry>& entries, FontSources& fonts,
                  const std::string& soundFolder);

} // namespace demo
