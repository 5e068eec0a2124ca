// The whole demo game folder: the archives, fonts, catalogue files,
// pictures, music, the character's files, the first preferences and the demo
// session.
#pragma once

#include <string>

namespace demo {

struct FolderSources {
    std::string fontFolder;  // the misc-fixed BDF fonts
    std::string soundFolder; // the committed MP3 samples
    std::string commLibrary; // the communication library to copy, or empty
};

// Writes the folder under out (created when missing), keeping a
// "morvane.prm" already there; throws on a failure.
void writeGameFolder(const std::string& out, const FolderSources& sources);

} // namespace demo
