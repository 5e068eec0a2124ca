// The buttons' click.
#include "panels/click_sound.h"

#include "resources/record_types.h"
#include "resources/resource_file.h"

// Plays the buttons' click through the player handed in, looking the record type up anew each
// time, with handle -1 when no archive is open.
SoundEffectPlayer* clickSoundPlayer = nullptr;

void playClickSound() {
    if (!clickSoundPlayer)
        return;
    ResourceFile* archive = gameArchive.get();
    const int32_t handle = archive ? archive->findType("SNDS") : -1;
    clickSoundPlayer->playEffect(archive, handle, clickSoundId, listenerPosition, listenerPosition,
                                 listenerPosition);
}
