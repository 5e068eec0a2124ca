// A bounded reader over bytes in memory: a read of n bytes fails, and moves
// nothing, when fewer than n remain.
#pragma once

#include "platform/little_endian.h"

#include <cstdint>
#include <cstring>

// Hands out bytes from a caller's buffer, copying them with the read methods or passing over them
// with skip. position stays between 0 and size, so remaining is never negative and a count checked
// against it cannot overflow position. The buffer is borrowed and must outlive the reader; a copy
// of the reader moves on its own.
class GifByteReader {
  public:
    // Null data or a negative size gives an empty reader, and a start beyond the end is cut to the
    // end.
    GifByteReader(const uint8_t* data, int32_t size, int32_t position = 0)
        : data(data), size(size > 0 && data ? size : 0), position(position < 0 ? 0 : position) {
        if (this->position > this->size)
            this->position = this->size;
    }

    int32_t remaining() const { return size - position; }
    int32_t offset() const { return position; }
    const uint8_t* here() const { return data + position; }

    bool read(void* target, int32_t count) {
        if (count < 0 || count > remaining())
            return false;
        if (count > 0)
            std::memcpy(target, data + position, static_cast<size_t>(count));
        position += count;
        return true;
    }
    bool skip(int32_t count) {
        if (count < 0 || count > remaining())
            return false;
        position += count;
        return true;
    }
    bool readU8(uint8_t& value) { return read(&value, 1); }
    bool readU16(uint16_t& value) {
        uint8_t bytes[2];
        if (!read(bytes, 2))
            return false;
        value = loadU16(bytes);
        return true;
    }
    bool readU32(uint32_t& value) {
        uint8_t bytes[4];
        if (!read(bytes, 4))
            return false;
        value = loadU32(bytes);
        return true;
    }

  private:
    const uint8_t* data;
    int32_t size;
    int32_t position;
};
