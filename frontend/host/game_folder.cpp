// Game folder set-up at start.
#include "frontend/host/game_folder.h"

#include "frontend/services/front_trace.h"
#include "frontend/services/registry_settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

// Works out one folder path from the environment, which enterGameFolder then creates, records and
// enters in that order; a failed creation ends it before the registry is touched. An empty
// variable counts as unset: with MORVANE_HOME empty and XDG_DATA_HOME=/d, the folder is
// /d/morvane.
std::string gameFolder() {
    if (const char* home = std::getenv("MORVANE_HOME"); home && *home)
        return home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/morvane";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/morvane";
}

bool enterGameFolder() {
    const std::string folder = gameFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        frontDiagnostic("cannot make the game folder %s: %s", folder.c_str(), error.message().c_str());
        return false;
    }
    char home[registryBufferSize];
    // A home already recorded is kept, even when it differs from the folder entered below.
    if (BXIGetRegStr("FRONTEND", "home", home) != 0)
        BXISetRegStr("FRONTEND", "home", folder.c_str());
    if (::chdir(folder.c_str()) != 0) {
        frontDiagnostic("cannot enter the game folder %s: %s", folder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}
