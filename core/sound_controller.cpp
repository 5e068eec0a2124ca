// The game's sound controller over the front end's BXI sound calls; of their
// answers it uses only those of the start-up and the initialisation.
#include "core/sound_controller.h"

#include "core/game_archive.h"
#include "core/preferences.h"
#include "frontend/services/registry_settings.h"
#include "frontend/sound/sound_services.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"

#include <string>
#include <vector>

// Turns the game's sound requests into BXI calls along one of two output paths, chosen once in the
// constructor and kept in directSound. playMusic and playEffect pass two gates: enabled, set only
// after a successful initialisation, and a volume other than zero. The two switches write prefs as
// well as the controller, so a choice reaches the record even while no controller exists.
std::unique_ptr<SoundController> soundController;
bool musicStarted = false;
int32_t areaCode = 0;

namespace {

constexpr uint32_t volumeOn = 127;
constexpr int listenerPosition = 7;
constexpr int unitsPerCell = 30;
constexpr const char* areaTracks[] = {"town", "dungeon", "fight", "forest"};

} // namespace

SoundController::SoundController() {
    if (BXISoundStartup() != 0)
        directSound = 1;
    // With positioned effects the sample output is left out, since playEffect then goes through
    // BXIPlayEffect instead of BXISoundPlayBuffer.
    const int32_t kinds = directSound ? soundKindMusic : soundKindMusic | soundKindSamples;
    // An answer of 0 is the failure here, the reverse of BXISoundStartup; enabled and both volumes
    // then stay 0.
    if (BXISoundInit(kinds) == 0)
        return;
    char home[frontendCacheSize] = {};
    if (BXIGetHomePath("FRONTEND", home) != 0)
        home[0] = 0;
    BXISetMusicPath((std::string(home) + "\\games\\morvane2\\music\\").c_str());
    BXISetSamplePath((std::string(home) + "\\games\\morvane2\\samples\\").c_str());
    effectsVolume = volumeOn;
    musicVolume = volumeOn;
    enabled = 1;
}

SoundController::~SoundController() {
    shutdown();
}

void SoundController::shutdown() {
    // Makes a second call harmless, such as the destructor's after an explicit shutdown.
    if (!enabled)
        return;
    if (directSound) {
        BXIAAPlayCleanupWait();
        BXISoundRelease();
    } else {
        BXISoundShutdown();
    }
    enabled = 0;
}

void SoundController::playMusic(const char* track) {
    if (!enabled || musicVolume == 0)
        return;
    if (!musicStarted) {
        BXIPlayMusic(nullptr);
        musicStarted = true;
    }
    BXIPlayMusic(track);
}

void SoundController::playEffect(ResourceFile* archive, uint16_t id, int32_t type, int x, int z, int) {
    if (!enabled || effectsVolume == 0 || !archive)
        return;
    const uint32_t size = archive->locate(id, type);
    if (size == 0)
        return;
    std::vector<uint8_t> record(size);
    const int32_t read = archive->readRecord(id, record.data(), size, type);
    if (read <= 0)
        return;
    // The bytes actually read count, not the located size, so the unread tail of the buffer is not
    // played.
    const uint32_t length = static_cast<uint32_t>(read);
    if (directSound) {
        // Cells become offsets from the listener: x = 9 gives (9 - 7) * 30 = 60, and 7, 7 gives 0,
        // 0.
        BXIPlayEffect(record.data(), length, (x - listenerPosition) * unitsPerCell, 0,
                      (z - listenerPosition) * unitsPerCell);
    } else {
        BXISoundPlayBuffer(record.data(), length, soundKindSamples);
    }
}

void SoundController::setEffectsVolume(uint32_t volume) {
    // Cuts off samples still sounding; with directSound that output was not initialised.
    if (volume == 0 && !directSound)
        BXISoundKill(soundKindSamples);
    effectsVolume = volume;
}

void SoundController::setMusicVolume(uint32_t volume) {
    musicVolume = volume;
    if (volume == 0)
        BXIPlayMusic(nullptr);
    else
        BXISetMusicVolume(static_cast<int32_t>(volume));
}

uint32_t soundAvailable(const SoundController* controller) {
    return controller ? controller->enabled : 0;
}

const char* areaTrack(int32_t code) {
    // Code 1 reads entry 0, "town", and code 4 entry 3, "forest"; 0 and 5 give null.
    return code >= 1 && code <= 4 ? areaTracks[code - 1] : nullptr;
}

void setSoundEffects(int on) {
    const uint32_t volume = on ? volumeOn : 0;
    prefs.soundEffects = static_cast<uint16_t>(volume);
    if (soundController)
        soundController->setEffectsVolume(volume);
}

void setMusic(int on) {
    if (!on) {
        if (soundController)
            soundController->setMusicVolume(0);
        prefs.music = 0;
        return;
    }
    // The volume must be set before the track starts, because playMusic returns at once while
    // musicVolume is 0.
    if (soundController)
        soundController->setMusicVolume(volumeOn);
    prefs.music = volumeOn;
    if (const char* track = areaTrack(areaCode); track && soundController)
        soundController->playMusic(track);
}

void playGameSound(int32_t sound, int x, int z, int ignored) {
    if (soundController)
        soundController->playEffect(gameArchive.get(), static_cast<uint16_t>(sound),
                                    archiveTagHandle(ArchiveTag::snds), x, z, ignored);
}
