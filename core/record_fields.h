// Field-by-field access to the fixed records that the game stores in files:
// a cursor over a byte buffer reading and writing little-endian fields in
// order, so that no record depends on the compiler's layout. A record lists
// its fields once, in file order, as a function template calling field(member)
// for each: the writer and the reader walk that one list.
#pragma once

#include "platform/little_endian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

    // The encoding of a member by its type: fixed-width integers little-endian,
    // arrays of bytes or characters as they stand, other arrays element by element.
    template <typename T> static constexpr bool isByteArray() {
        using Element = std::remove_cv_t<std::remove_extent_t<T>>;
        return std::is_array_v<T> && sizeof(Element) == 1;
    }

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

    template <typename T> void field(const T& value) {
        if constexpr (isByteArray<T>()) {
            raw(value, sizeof value);
        } else if constexpr (std::is_array_v<T>) {
            for (const auto& each : value)
                field(each);
        } else if constexpr (std::is_same_v<T, uint8_t>) {
            u8(value);
        } else if constexpr (std::is_same_v<T, uint16_t>) {
            u16(value);
        } else if constexpr (std::is_same_v<T, int16_t>) {
            i16(value);
        } else {
            static_assert(std::is_same_v<T, uint32_t>, "a record field is a fixed-width integer or an array");
            u32(value);
        }
    }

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

    template <typename T> void field(T& value) {
        if constexpr (isByteArray<T>()) {
            raw(value, sizeof value);
        } else if constexpr (std::is_array_v<T>) {
            for (auto& each : value)
                field(each);
        } else if constexpr (std::is_same_v<T, uint8_t>) {
            value = u8();
        } else if constexpr (std::is_same_v<T, uint16_t>) {
            value = u16();
        } else if constexpr (std::is_same_v<T, int16_t>) {
            value = i16();
        } else {
            static_assert(std::is_same_v<T, uint32_t>, "a record field is a fixed-width integer or an array");
            value = u32();
        }
    }

  private:
    const uint8_t* bytes;
};
