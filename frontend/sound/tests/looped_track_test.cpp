// The decoded area track against a plain model of the loop and against SDL's
// own mixing of the same samples into silence.
#include "frontend/sound/looped_track.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t frameBytes = 4; // 16-bit stereo

// A stereo track of distinct samples, so that any misplaced stretch shows.
std::vector<int16_t> distinctTrack(int frames) {
    std::vector<int16_t> samples(2 * frames);
    for (int i = 0; i < 2 * frames; ++i)
        samples[i] = static_cast<int16_t>((i * 37) % 60000 - 30000);
    return samples;
}

const uint8_t* bytesOf(const std::vector<int16_t>& samples) {
    return reinterpret_cast<const uint8_t*>(samples.data());
}

// Stretches as the audio thread asks for them, in frames: a device buffer,
// one that ends exactly on the seam, one longer than the whole track, a
// single frame.
TEST(LoopedTrack, PlaysTheTrackRoundAfterRoundAcrossEveryStretch) {
    const int trackFrames = 1000;
    const std::vector<int16_t> track = distinctTrack(trackFrames);
    LoopedTrack looped(bytesOf(track), static_cast<uint32_t>(track.size() * 2), frameBytes);
    std::vector<int16_t> played;
    for (int frames : {1024, 976, 2500, 1, 333, 166}) {
        std::vector<int16_t> stretch(2 * frames, 0);
        looped.mix(reinterpret_cast<uint8_t*>(stretch.data()), frames * frameBytes);
        played.insert(played.end(), stretch.begin(), stretch.end());
    }
    ASSERT_EQ(played.size(), 2u * 5000);
    for (size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], track[i % track.size()]) << "sample " << i;
}

// Below full volume the stretch is what SDL's mixing of the samples into
// silence gives; at full volume the samples themselves; at 0 silence stays.
TEST(LoopedTrack, VolumeScalesAsTheMixerDoes) {
    const std::vector<int16_t> track = distinctTrack(600);
    const uint32_t bytes = static_cast<uint32_t>(track.size() * 2);
    for (int volume : {MIX_MAX_VOLUME, 100, 40, 1, 0}) {
        SCOPED_TRACE(volume);
        LoopedTrack looped(bytesOf(track), bytes, frameBytes);
        looped.setVolume(volume);
        std::vector<int16_t> mixed(track.size(), 0), expected(track.size(), 0);
        looped.mix(reinterpret_cast<uint8_t*>(mixed.data()), bytes);
        SDL_MixAudioFormat(reinterpret_cast<uint8_t*>(expected.data()), bytesOf(track), AUDIO_S16SYS, bytes,
                           volume);
        EXPECT_EQ(mixed, expected);
        if (volume == MIX_MAX_VOLUME) {
            EXPECT_EQ(mixed, track);
        }
    }
}

// A trailing part of a frame is never played; a track of less than a frame
// leaves the stream as it was.
TEST(LoopedTrack, OnlyWholeFramesPlay) {
    const std::vector<int16_t> track = distinctTrack(3);
    LoopedTrack partial(bytesOf(track), 10, frameBytes); // two frames and half of one
    std::vector<int16_t> stretch(8, 0);
    partial.mix(reinterpret_cast<uint8_t*>(stretch.data()), 16);
    EXPECT_EQ(stretch, (std::vector<int16_t>{track[0], track[1], track[2], track[3], track[0], track[1],
                                             track[2], track[3]}));

    LoopedTrack empty(bytesOf(track), 3, frameBytes);
    std::vector<int16_t> silent(8, 7);
    empty.mix(reinterpret_cast<uint8_t*>(silent.data()), 16);
    LoopedTrack::mixHook(&empty, reinterpret_cast<uint8_t*>(silent.data()), 16);
    EXPECT_EQ(silent, std::vector<int16_t>(8, 7));
}

} // namespace
