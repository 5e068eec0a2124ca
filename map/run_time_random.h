// The run-time's pseudo-random numbers (0..32767): flicker of the lights, the
// shop keeper's picture at selection and the player's idle poses draw from it.
#pragma once

#include <cstdint>

class RunTimeRandom {
  public:
    static constexpr int32_t maximum = 32767;

    explicit RunTimeRandom(uint32_t seed = 1) : state(seed) {}
    void seed(uint32_t value) { state = value; }
    // The next number, 0..32767.
    int32_t next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7fff);
    }

  private:
    uint32_t state;
};

// The generator the map's parts share, as they shared the run-time's.
RunTimeRandom& runTimeRandom();
