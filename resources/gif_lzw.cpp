// GIF LZW decoding. Every string of the table was written to the output once
// already, so an entry is kept as (where, length) in the output and a code
// becomes a copy from earlier output instead of a walk down a prefix chain.
#include "resources/gif_lzw.h"

#include <array>
#include <cstring>

namespace {

constexpr int32_t maxCodeBits = 12;
// Copies may write this many bytes past a string; they are cleared at the end.
constexpr size_t copySpill = 8;

class CodeReader {
  public:
    CodeReader(const uint8_t* data, size_t size) : next(data), end(data + size) {}

    // The next code of width bits, or -1 when the data runs out.
    int32_t read(int32_t width) {
        if (bitCount < width) {
            refill();
            if (bitCount < width)
                return -1;
        }
        const auto code = static_cast<int32_t>(bits & ((uint64_t{1} << width) - 1));
        bits >>= width;
        bitCount -= width;
        return code;
    }

  private:
    void refill() {
        if (end - next >= 8) {
            uint64_t word;
            std::memcpy(&word, next, sizeof word);
            // Whole bytes are counted; the bits of the byte cut in half are the
            // same ones the next load puts in the same place.
            bits |= word << bitCount;
            next += (63 - bitCount) >> 3;
            bitCount |= 56;
            return;
        }
        while (bitCount <= 56 && next < end) {
            bits |= uint64_t{*next++} << bitCount;
            bitCount += 8;
        }
    }

    const uint8_t* next;
    const uint8_t* end;
    uint64_t bits = 0;
    int32_t bitCount = 0;
};

// A string of the table: where it was written (or, for the single-byte
// strings, its byte in rootBytes) and its length; 0 marks the clear and end codes.
struct TableString {
    const uint8_t* source;
    uint32_t length;
};

// Every byte value, and room behind them for the copies' spill.
constexpr std::array<uint8_t, 256 + copySpill> makeRootBytes() {
    std::array<uint8_t, 256 + copySpill> bytes{};
    for (size_t value = 0; value < 256; ++value)
        bytes[value] = static_cast<uint8_t>(value);
    return bytes;
}
constexpr std::array<uint8_t, 256 + copySpill> rootBytes = makeRootBytes();

// Copies a string that lies wholly before target (or in rootBytes); with room
// to spare it goes eight bytes at a time and may write up to copySpill bytes past it.
inline void copyString(uint8_t* target, const uint8_t* source, size_t length, size_t room) {
    if (length + copySpill <= room) {
        for (size_t offset = 0; offset < length; offset += 8) {
            uint64_t word;
            std::memcpy(&word, source + offset, sizeof word);
            std::memcpy(target + offset, &word, sizeof word);
        }
        return;
    }
    std::memcpy(target, source, length < room ? length : room);
}

} // namespace

size_t decodeGifLzw(int32_t minimumCodeSize, const uint8_t* data, size_t dataSize, uint8_t* pixels,
                    size_t pixelCount) {
    if (minimumCodeSize < gifLzwMinimumCodeSizeLow || minimumCodeSize > gifLzwMinimumCodeSizeHigh)
        return 0;
    const int32_t clearCode = 1 << minimumCodeSize;
    const int32_t endCode = clearCode + 1;
    TableString table[gifLzwMaxCodes];
    for (int32_t code = 0; code < clearCode; ++code)
        table[code] = {rootBytes.data() + code, 1};
    table[clearCode] = {nullptr, 0};
    table[endCode] = {nullptr, 0};

    CodeReader reader(data, dataSize);
    int32_t width = minimumCodeSize + 1;
    int32_t nextFree = clearCode + 2;
    bool havePrevious = false;
    size_t previousPosition = 0;
    size_t previousLength = 0;
    size_t position = 0;

    while (position < pixelCount) {
        const int32_t code = reader.read(width);
        if (code < 0)
            break;
        const size_t room = pixelCount - position;
        uint8_t* target = pixels + position;
        size_t length;
        if (code < nextFree) {
            const TableString string = table[code];
            if (string.length == 0) {
                if (code == endCode)
                    break;
                width = minimumCodeSize + 1;
                nextFree = clearCode + 2;
                havePrevious = false;
                continue;
            }
            length = string.length;
            copyString(target, string.source, length, room);
        } else if (code == nextFree && havePrevious) {
            // The string being defined: the previous one and its own first byte.
            length = previousLength + 1;
            copyString(target, pixels + previousPosition, previousLength, room);
            if (previousLength < room)
                target[previousLength] = pixels[previousPosition];
        } else {
            // Past the table, or a new code with no string before it to build on.
            break;
        }
        if (length >= room) {
            position = pixelCount;
            break;
        }
        if (havePrevious && nextFree < gifLzwMaxCodes) {
            table[nextFree] = {pixels + previousPosition, static_cast<uint32_t>(previousLength + 1)};
            ++nextFree;
            if (nextFree == 1 << width && width < maxCodeBits)
                ++width;
        }
        havePrevious = true;
        previousPosition = position;
        previousLength = length;
        position += length;
    }
    const size_t spill = pixelCount - position < copySpill ? pixelCount - position : copySpill;
    std::memset(pixels + position, 0, spill);
    return position;
}
