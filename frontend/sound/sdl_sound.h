// The front end's sound on SDL2_mixer: ten mixer channels for the effect
// slots, an eleventh for the plain sample output, and the mixer's music for
// the looped area track.
#pragma once

#include "frontend/sound/sound_services.h"

#include <cstdint>

struct Mix_Chunk;

// The one SDL mixer sound, which the BXI calls use unless a test installs
// services of its own.
SoundServices& sdlSoundServices();

// Decodes a whole MP3 or wave image into a chunk in the open device's format;
// null when it does not decode or no device is open. The caller frees it
// with Mix_FreeChunk.
Mix_Chunk* decodeSoundImage(const void* image, uint32_t size);

// Tests: the most that an area track may take decoded to be looped from
// memory (0: the default of 4 MiB); a longer one is streamed.
void setLoopedTrackLimit(uint64_t bytes);

// The settings that keep the device closed: MORVANE_SOUND=off in the
// environment, or the value "sound" = "off" under "FRONTEND" (also "0").
bool soundTurnedOff();
