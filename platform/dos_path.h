// The system names its files with DOS paths (".\data\morvane", "\qelgfx.log");
// this is the one place where they become Linux paths.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Turns a DOS-style path into a Linux path: backslashes become slashes, a
// drive letter or a leading backslash (the current drive's root) means the
// working folder, and each component that exists on disc is matched without
// regard to case, so ".\DATA\Morvane.dat" finds "./data/morvane.dat".
// Components that do not exist yet are kept as given (for files to create).
// A path that begins with a forward slash is a Linux folder handed over by the
// host system (the front end's home) and keeps its root. A library's Windows
// file name ("BXICom.dll") becomes its shared object's name ("libbxicom.so").
std::string hostPath(std::string_view dosPath);

// The shared object's file name for a library's Windows file name:
// "BXICom.dll" gives "libbxicom.so"; other names are returned unchanged.
std::string sharedLibraryName(std::string_view fileName);

} // namespace platform
