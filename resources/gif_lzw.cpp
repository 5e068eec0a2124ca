// GIF LZW decoding. Every string of the table was written to the output once
// already, so an entry is kept as (position, length) in the output and a code
// becomes a copy from earlier output instead of a walk down a prefix chain.
#include "resources/gif_lzw.h"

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

// Copies a string that lies wholly before target in the same buffer.
inline void copyEarlier(uint8_t* target, const uint8_t* source, size_t length, size_t room) {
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
    uint32_t offsets[gifLzwMaxCodes];
    uint16_t lengths[gifLzwMaxCodes];

    CodeReader reader(data, dataSize);
    int32_t width = minimumCodeSize + 1;
    int32_t nextFree = clearCode + 2;
    bool havePrevious = false;
    size_t previousPosition = 0;
    size_t previousLength = 0;
    size_t position = 0;

    while (position < pixelCount) {
        const int32_t code = reader.read(width);
        if (code < 0 || code == endCode)
            break;
        if (code == clearCode) {
            width = minimumCodeSize + 1;
            nextFree = clearCode + 2;
            havePrevious = false;
            continue;
        }
        const size_t room = pixelCount - position;
        uint8_t* target = pixels + position;
        size_t length;
        if (code < clearCode) {
            length = 1;
            *target = static_cast<uint8_t>(code);
        } else if (code < nextFree) {
            // Codes past the end code exist only once a string came before them.
            length = lengths[code];
            copyEarlier(target, pixels + offsets[code], length, room);
        } else if (code == nextFree && havePrevious) {
            // The string being defined: the previous one and its own first byte.
            length = previousLength + 1;
            copyEarlier(target, pixels + previousPosition, previousLength, room);
            if (previousLength < room)
                target[previousLength] = pixels[previousPosition];
        } else {
            break;
        }
        if (length >= room) {
            position = pixelCount;
            break;
        }
        if (havePrevious && nextFree < gifLzwMaxCodes) {
            offsets[nextFree] = static_cast<uint32_t>(previousPosition);
            lengths[nextFree] = static_cast<uint16_t>(previousLength + 1);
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
