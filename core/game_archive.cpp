// Opening the game archive and resolving its record types.
#include "core/game_archive.h"

#include "frontend/services/front_services.h"
#include "platform/diagnostic.h"
#include "platform/dos_path.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"

#include <algorithm>
#include <cstdio>

int32_t archiveTagHandles[archiveTagCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                              -1, -1, -1, -1, -1, -1, -1, -1, -1};
char volumeHome[volumeHomeSize] = {};

bool openGameArchive() {
    // The locator's answer would choose a writable archive when no game disc
    // is found; here the game's data are never written, whatever it answers.
    BXIFindVolume("MORVANE2", volumeHome, volumeHomeSize);
    gameArchive = std::make_unique<ResourceFile>(gameArchiveName, ArchiveAccess::readOnly);
    const bool opened = gameArchive->isOpen() != 0;
    if (!opened || !gameArchive->indexIsOpen()) {
        platform::diagnostic("game archive %s (the game's pictures and sounds are missing)",
                             archiveFailure(gameArchiveName).c_str());
    }
    for (int32_t i = 0; i < archiveTagCount; ++i)
        archiveTagHandles[i] = opened ? gameArchive->findType(archiveTagNames[i]) : -1;
    return opened;
}

void closeGameArchive() {
    gameArchive.reset();
    std::fill(std::begin(archiveTagHandles), std::end(archiveTagHandles), -1);
}
