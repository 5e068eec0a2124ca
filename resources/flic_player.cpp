// The FLIC player: chunk decoders on clipped line primitives, the file-based
// frame reader and the playback loops over the credits frame source.
#include "resources/flic_player.h"

#include "platform/dos_path.h"
#include "platform/little_endian.h"
#include "resources/codec_file.h"
#include "resources/credits_frame.h"
#include "resources/image_limits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Turns FLIC frames into pixels and palette changes, and steps through frames from an open file or
// from the credits source. A frame's header is checked, its body is read into a heap buffer, and
// flicDecodeFrame walks the chunks, giving each decoder a ChunkReader bounded by its chunk. Pixel
// writes all pass through clipRun, so the decoders do not test coordinates themselves. Delta
// chunks change only the pixels they name, so frames must be decoded in order into the same
// screen. The file reader keeps its place in the handle, the play loops in creditsFrameOffset.
constexpr int32_t flicPaletteColors = 256;

// The bytes of one chunk; a read past its end yields 0 and marks it ended,
// after which the decoders stop.
class ChunkReader {
  public:
    ChunkReader(const uint8_t* bytes, size_t size) : cursor(bytes), left(size) {}

    bool ended() const { return overrun; }
    size_t remaining() const { return left; }
    uint8_t byte() {
        if (left == 0) {
            overrun = true;
            return 0;
        }
        --left;
        return *cursor++;
    }
    int8_t signedByte() { return static_cast<int8_t>(byte()); }
    uint16_t word() {
        const uint8_t* bytes = take(2);
        return bytes ? loadU16(bytes) : 0;
    }
    // The next count bytes, or null (and ended) when fewer are left.
    const uint8_t* take(size_t count) {
        // Too large a request also drops the bytes that are left, so no later read starts in the
        // middle of a broken item. A request for 0 bytes succeeds even at the end.
        if (count > left) {
            overrun = true;
            left = 0;
            return nullptr;
        }
        const uint8_t* bytes = cursor;
        cursor += count;
        left -= count;
        return bytes;
    }

  private:
    const uint8_t* cursor;
    size_t left;
    bool overrun = false;
};

// Clips the run of count pixels from (x, y) to the screen: the first pixel
// drawn, how many, and how many were cut at its start.
struct ClippedRun {
    uint8_t* target;
    int64_t length;
    int64_t skipped;
};

// Works in 64 bits so that x + count cannot wrap. With x = -3, count = 10 and a width of 64, start
// is 0 and end is 7: length 7, skipped 3. On false nothing is visible and run is not filled in.
bool clipRun(const flicScreen* screen, int64_t x, int64_t y, int64_t count, ClippedRun* run) {
    if (!screen->pixels || y < 0 || y >= screen->height || count <= 0)
        return false;
    const int64_t start = std::max<int64_t>(x, 0);
    const int64_t end = std::min<int64_t>(x + count, screen->width);
    if (start >= end)
        return false;
    *run = ClippedRun{screen->pixels + y * screen->width + start, end - start, start - x};
    return true;
}

void putRun(flicScreen* screen, int64_t x, int64_t y, int64_t count, uint8_t value) {
    ClippedRun run;
    if (clipRun(screen, x, y, count, &run))
        std::memset(run.target, value, static_cast<size_t>(run.length));
}

// The source must hold the whole unclipped run; the pixels cut at the left edge are stepped over
// in it so the rest stay in their columns.
void copyRun(flicScreen* screen, int64_t x, int64_t y, int64_t count, const uint8_t* source) {
    ClippedRun run;
    if (clipRun(screen, x, y, count, &run))
        std::memcpy(run.target, source + run.skipped, static_cast<size_t>(run.length));
}

// Words are low byte first; the pixels keep their place in the word however
// the run is cut.
void putWordRun(flicScreen* screen, int64_t x, int64_t y, int64_t words, uint16_t word) {
    ClippedRun run;
    if (!clipRun(screen, x, y, words * 2, &run))
        return;
    uint8_t bytes[2];
    storeU16(bytes, word);
    // Parity is counted from the unclipped start. For word 0x1234 with 3 pixels cut, the first
    // visible pixel takes bytes[1], 0x12, and the next 0x34.
    for (int64_t index = 0; index < run.length; ++index)
        run.target[index] = bytes[(run.skipped + index) & 1];
}

void putPixel(flicScreen* screen, int64_t x, int64_t y, uint8_t value) {
    putRun(screen, x, y, 1, value);
}

// Colours past entry 255 are dropped.
void setColors(flicScreen* screen, int64_t first, int32_t count, const uint8_t* colours, int32_t levels) {
    if (!screen->colorSetter || first >= flicPaletteColors)
        return;
    // With first = 250 and count = 10, only 6 colours are passed on.
    const int32_t kept = static_cast<int32_t>(std::min<int64_t>(count, flicPaletteColors - first));
    screen->colorSetter(screen->colorContext, static_cast<int32_t>(first), kept, colours, levels);
}

// Each packet is a skip byte, a count byte and count colour triples; the skip counts from the end
// of the previous packet. Packets (skip 2, count 3) and (skip 5, count 1) set entries 2 to 4 and
// then entry 10. A count byte of 0 stands for 256, which a byte cannot hold.
void decodeColorMap(ChunkReader& data, flicScreen* screen, int32_t levels) {
    const uint16_t packets = data.word();
    int64_t index = 0;
    for (uint32_t packet = 0; packet < packets && !data.ended(); ++packet) {
        index += data.byte();
        int32_t count = data.byte();
        if (count == 0)
            count = flicPaletteColors;
        const uint8_t* colours = data.take(size_t(count) * 3);
        if (!colours)
            return;
        setColors(screen, index, count, colours, levels);
        index += count;
    }
}

// The packets of one delta line in units of one byte (line deltas) or two
// (word deltas): x moves by a skip byte, then a signed count n copies n units
// from the data when n >= 0, else repeats the next unit -n times. False when
// the data ends.
bool decodeDeltaPackets(ChunkReader& data, flicScreen* screen, int64_t x, int64_t y, uint32_t packets,
                        int32_t unit) {
    for (uint32_t packet = 0; packet < packets; ++packet) {
        x += data.byte();
        const int8_t count = data.signedByte();
        // Tested before the values are used: missing bytes read as 0 and would pass for a valid
        // empty packet.
        if (data.ended())
            return false;
        const int64_t units = count >= 0 ? count : -int64_t{count};
        if (count >= 0) {
            const uint8_t* source = data.take(size_t(units * unit));
            if (!source)
                return false;
            copyRun(screen, x, y, units * unit, source);
        } else {
            const uint16_t value = unit == 2 ? data.word() : data.byte();
            if (data.ended())
                return false;
            if (unit == 2)
                putWordRun(screen, x, y, units, value);
            else
                putRun(screen, x, y, units, static_cast<uint8_t>(value));
        }
        // The next skip counts from the end of this run. With unit 2, a skip of 4 and a count of
        // -3, one word is painted 3 times over 6 pixels and x ends 10 past where it began.
        x += units * unit;
    }
    return true;
}

void decodeWordDelta(ChunkReader& data, const flicFile* flic, flicScreen* screen) {
    const uint16_t lines = data.word();
    int64_t y = flic->y;
    for (uint32_t line = 0; line < lines && !data.ended(); ++line, ++y) {
        // Skip and last-byte words come before the line's packet count.
        uint16_t word = data.word();
        // The top two bits tell the words apart. With both set, the word is a negative line skip:
        // 0xFFFD is -3, so y grows by 3. With only the top bit set, its low byte is the pixel of
        // the flic's last column, which two-pixel units cannot reach alone when the width is odd.
        // A clear top bit makes it the packet count and ends the loop. Skipped lines do not count
        // towards lines.
        for (; !data.ended() && (word & 0x8000); word = data.word()) {
            if (word & 0x4000)
                y -= static_cast<int16_t>(word);
            else
                putPixel(screen, int64_t{flic->x} + flic->header.width - 1, y, static_cast<uint8_t>(word));
        }
        if (data.ended() || !decodeDeltaPackets(data, screen, flic->x, y, word, 2))
            return;
    }
}

// The chunk opens with the first changed line, relative to the flic's top, and the number of lines
// that follow. An unchanged line among them has 0 packets and just moves y on.
void decodeLineDelta(ChunkReader& data, const flicFile* flic, flicScreen* screen) {
    int64_t y = int64_t{flic->y} + data.word();
    const uint16_t lines = data.word();
    for (uint32_t line = 0; line < lines && !data.ended(); ++line, ++y) {
        const uint8_t packets = data.byte();
        if (data.ended() || !decodeDeltaPackets(data, screen, flic->x, y, packets, 1))
            return;
    }
}

// Clears only the flic's own rectangle to colour index 0, not the whole screen.
void decodeBlack(const flicFile* flic, flicScreen* screen) {
    for (int64_t row = 0; row < flic->header.height; ++row)
        putRun(screen, flic->x, int64_t{flic->y} + row, flic->header.width, 0);
}

// The sign of a count means the reverse of the delta packets: positive repeats one byte, negative
// copies that many. A row ends once width pixels are done, so the packet count at its start is not
// needed. A count of 0 draws nothing but still uses up two bytes, so the loop ends with the data
// at the latest.
void decodeByteRun(ChunkReader& data, const flicFile* flic, flicScreen* screen) {
    for (int64_t row = 0; row < flic->header.height; ++row) {
        const int64_t y = int64_t{flic->y} + row;
        data.byte(); // the old packet count
        int64_t x = flic->x;
        for (int64_t done = 0; done < flic->header.width;) {
            const int8_t count = data.signedByte();
            if (count >= 0) {
                const uint8_t value = data.byte();
                if (data.ended())
                    return;
                putRun(screen, x, y, count, value);
            } else {
                const uint8_t* source = data.take(size_t(-int32_t{count}));
                if (!source)
                    return;
                copyRun(screen, x, y, -int64_t{count}, source);
            }
            const int64_t pixels = count >= 0 ? count : -int64_t{count};
            x += pixels;
            done += pixels;
        }
    }
}

void decodeLiteral(ChunkReader& data, const flicFile* flic, flicScreen* screen) {
    for (int64_t row = 0; row < flic->header.height; ++row) {
        // Short data still draws what it holds: at width 64, 150 bytes give two full rows and 22
        // pixels of a third. Limiting the length also means take cannot fail here.
        const size_t length = std::min<size_t>(flic->header.width, data.remaining());
        copyRun(screen, flic->x, int64_t{flic->y} + row, static_cast<int64_t>(length), data.take(length));
        if (length < flic->header.width)
            return;
    }
}

void decodeChunk(uint16_t type, ChunkReader& data, const flicFile* flic, flicScreen* screen) {
    switch (type) {
    case flicChunkColor256:
        decodeColorMap(data, screen, 256);
        break;
    case flicChunkColor64:
        decodeColorMap(data, screen, 64);
        break;
    case flicChunkWordDelta:
        decodeWordDelta(data, flic, screen);
        break;
    case flicChunkLineDelta:
        decodeLineDelta(data, flic, screen);
        break;
    case flicChunkBlack:
        decodeBlack(flic, screen);
        break;
    case flicChunkByteRun:
        decodeByteRun(data, flic, screen);
        break;
    case flicChunkLiteral:
        decodeLiteral(data, flic, screen);
        break;
    // Other types draw nothing; the caller steps by the chunk's size, so the next chunk is still
    // found.
    default:
        break;
    }
}

// Reads count bytes, however many calls it takes: the bytes read, or the
// read's negative result.
int32_t readFully(int32_t handle, uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(handle, bytes + done, count - done);
        if (got < 0)
            return static_cast<int32_t>(got);
        // End of file: the caller gets a short count rather than an error and must compare it with
        // what it asked for.
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int32_t>(done);
}

// The bytes between the file's position and its end.
int64_t bytesLeft(int32_t handle) {
    struct stat info {};
    const off_t position = ::lseek(handle, 0, SEEK_CUR);
    // Without a known position or size the answer is 0, which makes flicReadFrame refuse a frame
    // that has a body.
    if (position < 0 || ::fstat(handle, &info) != 0)
        return 0;
    return std::max<int64_t>(int64_t{info.st_size} - position, 0);
}

} // namespace

uint8_t flicColorComponent(uint8_t value, int32_t levels) {
    if (levels != 64)
        return value;
    // The top bits of the 6-bit level fill the two low bits: 63 gives 252 | 3 = 255, and 32 gives
    // 128 | 2 = 130.
    const uint8_t level = value & 63;
    return static_cast<uint8_t>(level << 2 | level >> 4);
}

// The whole struct is reset, colour setter included, so a caller that wants colour maps sets
// colorSetter after this call. The pixels must hold width * height bytes.
int32_t flicScreenInit(flicScreen* screen, uint8_t* pixels, int32_t width, int32_t height) {
    *screen = flicScreen{};
    screen->pixels = pixels;
    screen->width = width;
    screen->height = height;
    screen->flag = 1;
    return 0;
}

void flicScreenClose(flicScreen*) {}

int32_t flicScreenWidth(const flicScreen* screen) {
    return screen->width;
}

int32_t flicScreenHeight(const flicScreen* screen) {
    return screen->height;
}

// The fields are stored before they are checked, so a refused header is still overwritten.
int32_t flicParseHeader(const uint8_t* bytes, flicHeader* header) {
    header->size = loadU32(bytes);
    header->magic = loadU16(bytes + 4);
    header->frameCount = loadU16(bytes + 6);
    header->width = loadU16(bytes + 8);
    header->height = loadU16(bytes + 10);
    header->depth = loadU16(bytes + 12);
    header->flags = loadU16(bytes + 14);
    header->speed = loadU32(bytes + 16);
    header->firstFrameOffset = loadU32(bytes + 80);
    header->secondFrameOffset = loadU32(bytes + 84);
    if (header->magic != flicMagicFli && header->magic != flicMagicFlc)
        return flicNotFlic;
    if (!imageSizeAllowed(header->width, header->height, 1))
        return flicNotFlic;
    if (header->magic == flicMagicFli) {
        header->firstFrameOffset = flicFliFirstFrame;
        // The product is taken in 64 bits because the speed comes from the file. A speed of 7
        // ticks becomes 7 * 1000 / 70 = 100 ms.
        header->speed = static_cast<uint32_t>(uint64_t{header->speed} * 1000 / flicFliTicksPerSecond);
    } else if (header->firstFrameOffset < uint32_t(flicHeaderSize)) {
        // A first-frame offset inside the header cannot be right: the frame follows it.
        header->firstFrameOffset = flicHeaderSize;
    }
    return 0;
}

void flicParseFrameHeader(const uint8_t* bytes, flicFrameHeader* frame) {
    frame->size = loadU32(bytes);
    frame->magic = loadU16(bytes + 4);
    frame->chunkCount = loadU16(bytes + 6);
}

bool flicReadCheckedFrameHeader(const uint8_t* bytes, int32_t got, flicFrameHeader* frame) {
    if (got < flicFrameHeaderSize)
        return false;
    flicParseFrameHeader(bytes, frame);
    // The size test lets callers subtract the 16 header bytes without the unsigned value wrapping.
    return frame->magic == flicFrameMagic && frame->size >= uint32_t(flicFrameHeaderSize);
}

int32_t flicDecodeFrame(const flicFile* flic, const flicFrameHeader* frame, const uint8_t* chunks,
                        flicScreen* screen) {
    const size_t dataLength =
        frame->size > uint32_t(flicFrameHeaderSize) ? frame->size - flicFrameHeaderSize : 0;
    size_t offset = 0;
    for (uint32_t chunk = 0; chunk < frame->chunkCount; ++chunk) {
        // The offset never passes dataLength, so this subtraction cannot wrap. Bytes too few for a
        // chunk header end the frame quietly, and what was already drawn stays.
        if (dataLength - offset < size_t(flicChunkHeaderSize))
            break;
        const uint32_t size = loadU32(chunks + offset);
        const uint16_t type = loadU16(chunks + offset + 4);
        // A chunk that passes the frame's end, or overlaps its own header, ends the frame.
        if (size < uint32_t(flicChunkHeaderSize) || size > dataLength - offset)
            break;
        ChunkReader data(chunks + offset + flicChunkHeaderSize, size - flicChunkHeaderSize);
        decodeChunk(type, data, flic, screen);
        offset += size;
    }
    return 0;
}

// The object is overwritten without closing a handle it holds, so close an open one first. The
// drawing position is reset too: set x and y after opening.
int32_t flicOpenFile(flicFile* flic, const char* fileName) {
    *flic = flicFile{};
    if (!fileName)
        return flicSystemError;
    const int32_t handle = ::open(platform::hostPath(fileName).c_str(), O_RDONLY);
    if (handle < 0)
        return flicSystemError;
    uint8_t bytes[flicHeaderSize];
    const int32_t got = readFully(handle, bytes, sizeof bytes);
    int32_t result = got < 0                ? got
                     : got < flicHeaderSize ? flicNotFlic
                                            : flicParseHeader(bytes, &flic->header);
    if (result == 0 && ::lseek(handle, flic->header.firstFrameOffset, SEEK_SET) < 0)
        result = flicSystemError;
    if (result != 0) {
        ::close(handle);
        *flic = flicFile{};
        return result;
    }
    flic->handle = handle;
    flic->name = fileName;
    return 0;
}

// The reset puts the handle back to -1, so a second call closes nothing.
void flicClose(flicFile* flic) {
    if (flic->handle >= 0)
        ::close(flic->handle);
    *flic = flicFile{};
}

int32_t flicReadFrame(flicFile* flic, flicScreen* screen) {
    if (flic->handle < 0)
        return flicUnspecifiedError;
    uint8_t bytes[flicFrameHeaderSize];
    const int32_t got = readFully(flic->handle, bytes, sizeof bytes);
    if (got < 0)
        return got;
    flicFrameHeader frame;
    if (!flicReadCheckedFrameHeader(bytes, got, &frame))
        return flicBadFrame;
    const int64_t bodySize = int64_t{frame.size} - flicFrameHeaderSize;
    // The stated size is checked against the file before memory is requested, so a damaged header
    // cannot cause a huge allocation.
    if (bodySize > bytesLeft(flic->handle))
        return flicBadFrame;
    if (bodySize == 0)
        return flicFrameSkipped;
    std::unique_ptr<uint8_t[]> body = codecBuffer(static_cast<size_t>(bodySize));
    if (!body) {
        ::lseek(flic->handle, bodySize, SEEK_CUR);
        return flicFrameSkipped;
    }
    const int32_t bodyRead = readFully(flic->handle, body.get(), static_cast<size_t>(bodySize));
    if (bodyRead < 0)
        return bodyRead;
    // After a short read the frame is cut to the bytes that arrived, which keeps the decoder off
    // the unfilled part of the buffer.
    frame.size = static_cast<uint32_t>(flicFrameHeaderSize + bodyRead);
    return flicDecodeFrame(flic, &frame, body.get(), screen);
}

// Starts wherever creditsFrameOffset stands, unlike flicPlayLoop, which sets it. With a frame
// count of 0 nothing is read and the answer is 0.
int32_t flicPlayOnce(flicFile* flic, flicScreen* screen) {
    int32_t result = 0;
    for (uint32_t frame = 0; frame < flic->header.frameCount; ++frame) {
        result = readCreditsFrame(flic, screen);
        if (result < 0)
            break;
    }
    return result;
}

int32_t flicPlayLoop(flicFile* flic, flicScreen* screen) {
    creditsFrameOffset = creditsOffsetOf(flic->header.firstFrameOffset);
    // Must run before loopStart is worked out: this read moves creditsFrameOffset past the first
    // frame, and that place serves as the loop start when the header gives no second-frame offset.
    int32_t result = readCreditsFrame(flic, screen);
    // An FLI names no second frame: it is the one after the first. Without
    // frames a round would never ask the frame source again.
    const int64_t loopStart =
        flic->header.secondFrameOffset ? creditsOffsetOf(flic->header.secondFrameOffset) : creditsFrameOffset;
    if (result < 0 || flic->header.frameCount == 0)
        return result;
    for (;;) {
        // A round starts at the second frame and reads frameCount frames, so its last one is the
        // ring frame that leads back to the first picture. With 3 frames, a round reads frames 2
        // and 3 and then the ring frame.
        creditsFrameOffset = loopStart;
        for (uint32_t frame = 0; frame < flic->header.frameCount; ++frame) {
            result = readCreditsFrame(flic, screen);
            if (result < 0)
                return result;
        }
    }
}

const char* flicErrorText(int32_t code) {
    // This covers flicFrameSkipped (16) as well.
    if (code >= 0)
        return "Success";
    switch (code) {
    case flicUnspecifiedError:
        return "Unspecified error";
    case flicNoMemory:
        return "Not enough memory";
    case flicNotFlic:
        return "Not a flic file";
    case flicBadFrame:
        return "Bad frame in flic";
    case flicSystemError:
    case flicOtherSystemError:
        // The text follows errno as it is now, so ask for it before another system call changes
        // it.
        return std::strerror(errno);
    case flicNoDisplay:
        return "Couldn't open display";
    case flicNoKeyboard:
        return "Couldn't open keyboard";
    case flicUserCanceled:
        return "User canceled action";
    default:
        return "Unknown error";
    }
}
