// Where a test finds a program of this build that it runs (bdf2fnt, resarc,
// the host probe...): the folder CLIENT_BIN_DIR names when it is set, else
// the build's own bin folder, so that a test program run alone finds them.
#pragma once

#include <string>

namespace test_support {

// The path of the built program name.
std::string builtTool(const std::string& name);

} // namespace test_support
