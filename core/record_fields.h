// Field-by-field access to the fixed records that the game stores in files:
// a cursor over a byte buffer reading and writing little-endian fields in
// order, so that no record depends on the compiler's layout.
#pragma once

#include "platform/little_endian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Copies at most size - 1 bytes of the text into a fixed text field and fills
// the rest of the field with zeros, so the text always ends inside it.
inline void copyTextField(char* field, size_t size, const char* text) {
    const size_t length = text ? strnlen(text, size - 1) : 0;
    if (length > 0)
        std::memcpy(field, text, length);
    std::memset(field + length, 0, size - length);
}

// The position in a record of known size. Records are handled by code that
// knows their sizes: a field past the end is a programming error and stops.
class RecordCursor {
  public:
    size_t offset() const { return position; }

  protected:
    explicit RecordCursor(size_t size) : size(size) {}
    size_t take(size_t count) {
        if (count > size - position)
            __builtin_trap();
        const size_t start = position;
        position += count;
        return start;
    }

  private:
    size_t size;
    size_t position = 0;
};

class RecordWriter : public RecordCursor {
  public:
    RecordWriter(uint8_t* bytes, size_t size) : RecordCursor(size), bytes(bytes) {}
    void u8(uint8_t value) { bytes[take(1)] = value; }
    void u16(uint16_t value) { storeU16(bytes + take(2), value); }
    void i16(int16_t value) { u16(static_cast<uint16_t>(value)); }
    void u32(uint32_t value) { storeU32(bytes + take(4), value); }
    void raw(const void* source, size_t count) { std::memcpy(bytes + take(count), source, count); }

  private:
    uint8_t* bytes;
};

class RecordReader : public RecordCursor {
  public:
    RecordReader(const uint8_t* bytes, size_t size) : RecordCursor(size), bytes(bytes) {}
    uint8_t u8() { return bytes[take(1)]; }
    uint16_t u16() { return loadU16(bytes + take(2)); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() { return loadU32(bytes + take(4)); }
    void raw(void* target, size_t count) { std::memcpy(target, bytes + take(count), count); }

  private:
    const uint8_t* bytes;
};
