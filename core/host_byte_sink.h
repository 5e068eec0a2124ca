// What the host reader hands each unscrambled payload byte to: the host stream
// parser, or a recording or discarding stand-in in tests and benches.
#pragma once

#include <cstdint>

class HostByteSink {
  public:
    virtual ~HostByteSink() = default;
    // One byte of the host stream, in arrival order.
    virtual void feed(uint8_t byte) = 0;
};
