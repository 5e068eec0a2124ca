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
std::string hostPath(std::string_view dosPath);

} // namespace platform
