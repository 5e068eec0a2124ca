// The game's sound: the one SoundController over the front end's sound
// services, the effect and music switches of the preferences, and the area
// music the host announces.
#pragma once

#include <cstdint>
#include <memory>

class ResourceFile;

class SoundController {
  public:
    // Starts the front end's sound; without it every request is ignored.
    SoundController();
    ~SoundController();
    SoundController(const SoundController&) = delete;
    SoundController& operator=(const SoundController&) = delete;

    // Stops all sound; the destructor's work.
    void shutdown();
    // Plays a music track ("town"...), looped by the front end.
    void playMusic(const char* track);
    // Plays one sound record of the archive at the map position (x, z), where
    // 7, 7 is the listener; the third position value is not used. A missing
    // record plays nothing.
    void playEffect(ResourceFile* archive, uint16_t id, int32_t type, int x, int z, int ignored);
    // 0 (off) or 127 (on).
    void setEffectsVolume(uint32_t volume);
    void setMusicVolume(uint32_t volume);
    // The host's exit letter calls it; there is nothing to stop.
    void stop() {}

    uint32_t enabled = 0;
    uint32_t effectsVolume = 0;
    uint32_t musicVolume = 0;
    // The front end's positioned effects are up; otherwise effects go to its
    // plain sample output.
    uint32_t directSound = 0;
};

// The controller's enabled flag; 0 without a controller.
uint32_t soundAvailable(const SoundController* controller);

// The game's one controller, made by the application's initialisation.
extern std::unique_ptr<SoundController> soundController;
// Set by the first playMusic that plays, for the rest of the run.
extern bool musicStarted;
// The current area's music code from the host: 1 "town", 2 "dungeon",
// 3 "fight", 4 "forest"; 0 none.
extern int32_t areaCode;

// The area's track, or null for a code without one.
const char* areaTrack(int32_t code);

// The "Sound Effects" and "Music" switches: the preferences record and the
// controller (when there is one) both follow them. Music switched on plays
// the current area's track.
void setSoundEffects(int on);
void setMusic(int on);

// Plays sound record sound ("SNDS") of the game's archive through the game's
// controller at (x, z), as every game sound does; interface sounds pass 7, 7, 7.
void playGameSound(int32_t sound, int x, int z, int ignored);
