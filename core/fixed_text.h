// A zero-terminated text in a fixed buffer: bytes past its capacity are
// dropped, and every byte after the text is zero.
#pragma once

#include <cstdint>
#include <cstring>

template <int Capacity> class FixedText {
  public:
    static constexpr int capacity = Capacity;

    // Keeps the first Capacity - 1 bytes; later ones are dropped.
    void append(uint8_t byte) {
        if (count < Capacity - 1)
            bytes[count++] = static_cast<char>(byte);
    }
    void append(const char* text) {
        while (*text)
            append(static_cast<uint8_t>(*text++));
    }
    void clear() {
        if (count == 0)
            return;
        std::memset(bytes, 0, static_cast<size_t>(count));
        count = 0;
    }
    int length() const { return count; }
    const char* text() const { return bytes; }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes); }
    uint8_t at(int index) const { return static_cast<uint8_t>(bytes[index]); }

  private:
    char bytes[Capacity]{};
    int count = 0;
};
