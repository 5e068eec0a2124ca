/*
 * Joins folder and name with a slash; an empty CLIENT_BIN_DIR counts as unset.
 */
#include "testing/built_tool.h"

#include <cstdlib>

namespace test_support {

std::string builtTool(const std::string& name) {
    const char* folder = std::getenv("CLIENT_BIN_DIR");
    return std::string(folder && *folder ? folder : CLIENT_TOOL_FOLDER) + "/" + name;
}

} // namespace test_support
