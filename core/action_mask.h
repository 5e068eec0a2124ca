// The allowed actions of one listed item: one bit per item action.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Bit i (byte i / 8, bit i % 8, least significant first) allows item action i.
class ActionMask {
  public:
    static constexpr int byteCount = 16;

    void clear() { bytes.fill(0); }
    // Sets byte index (0..15); other indexes are ignored.
    void setByteAt(int index, uint8_t value) {
        if (index >= 0 && index < byteCount)
            bytes[static_cast<std::size_t>(index)] = value;
    }
    uint8_t byteAt(int index) const {
        return index >= 0 && index < byteCount ? bytes[static_cast<std::size_t>(index)] : 0;
    }
    bool allows(int action) const {
        return action >= 0 && action < byteCount * 8 && (byteAt(action / 8) >> (action % 8) & 1) != 0;
    }

  private:
    std::array<uint8_t, byteCount> bytes{};
};
