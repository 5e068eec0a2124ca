// What the host reader hands each unscrambled payload byte to: the host stream
// parser, or a recording or discarding stand-in in tests and benches.
#pragma once

#include <cstdint>

class HostByteSink {
  public:
    virtual ~HostByteSink() = default;
    // One byte of the host stream, in arrival order.
    virtual void feed(uint8_t byte) = 0;
    // A packet's payload, fed byte by byte in order.
    virtual void feedBytes(const uint8_t* bytes, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            feed(bytes[i]);
    }
};

// Feeds any object that has feed(uint8_t), the host stream parser among them
// (not owned), with one call per payload rather than one per byte.
template <typename Parser> class HostByteSinkFor final : public HostByteSink {
  public:
    explicit HostByteSinkFor(Parser& target) : parser(target) {}
    void feed(uint8_t byte) override { parser.feed(byte); }
    void feedBytes(const uint8_t* bytes, int32_t count) override {
        for (int32_t i = 0; i < count; ++i)
            parser.feed(bytes[i]);
    }

  private:
    Parser& parser;
};
