// The decoded area track, copied into the mixer's stream round after round.
#include "frontend/sound/looped_track.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

LoopedTrack::LoopedTrack(const uint8_t* samples, uint32_t length, uint32_t frameBytes)
    : samples_(samples), length_(frameBytes ? length - length % frameBytes : 0), volume_(MIX_MAX_VOLUME) {}

void LoopedTrack::mix(uint8_t* stream, uint32_t length) {
    if (length_ == 0)
        return;
    const int volume = volume_.load();
    while (length > 0) {
        const uint32_t part = std::min(length, length_ - position_);
        // At full volume the mixer's own sum with silence is the sample itself.
        if (volume >= MIX_MAX_VOLUME)
            std::memcpy(stream, samples_ + position_, part);
        else if (volume > 0)
            SDL_MixAudioFormat(stream, samples_ + position_, AUDIO_S16SYS, part, volume);
        stream += part;
        length -= part;
        position_ = position_ + part == length_ ? 0 : position_ + part;
    }
}

void LoopedTrack::mixHook(void* track, uint8_t* stream, int length) {
    if (track && stream && length > 0)
        static_cast<LoopedTrack*>(track)->mix(stream, static_cast<uint32_t>(length));
}
