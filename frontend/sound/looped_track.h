// An area track held decoded in the device's format and played in an endless
// loop through the mixer's music hook: each of the audio thread's wakes copies
// the next stretch instead of decoding and converting it anew.
#pragma once

#include <atomic>
#include <cstdint>

class LoopedTrack {
  public:
    // A view of samples in the device's format (16-bit frames of the given
    // size); the owner keeps them while the track is hooked.
    LoopedTrack(const uint8_t* samples, uint32_t length, uint32_t frameBytes);

    // Writes the next length bytes into a stream that holds silence, from the
    // loop's start again past its end, at the volume set (0 to the mixer's
    // 128), as the mixer writes its own music.
    void mix(uint8_t* stream, uint32_t length);
    // The mixer's hook: the data is the track.
    static void mixHook(void* track, uint8_t* stream, int length);

    // From any thread; the next stretch mixed takes it.
    void setVolume(int volume) { volume_.store(volume); }
    int volume() const { return volume_.load(); }

  private:
    const uint8_t* samples_;
    uint32_t length_;
    uint32_t position_ = 0;
    std::atomic<int> volume_;
};
