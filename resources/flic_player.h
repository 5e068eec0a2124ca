// The FLIC player: the animation object with its header, the 8-bit screen
// that frames are decoded into, the frame decoder, the file-based reader,
// the playback loops and the result texts.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t flicHeaderSize = 128;
constexpr int32_t flicFrameHeaderSize = 16;
constexpr int32_t flicChunkHeaderSize = 6;
constexpr uint16_t flicMagicFli = 0xAF11;
constexpr uint16_t flicMagicFlc = 0xAF12;
constexpr uint16_t flicFrameMagic = 0xF1FA;
// An FLI's first frame follows its header; its speed counts 1/70 seconds.
constexpr uint32_t flicFliFirstFrame = 128;
constexpr uint32_t flicFliTicksPerSecond = 70;

// Result codes: 0 or more is success.
constexpr int32_t flicUnspecifiedError = -1;
constexpr int32_t flicNoMemory = -2;
constexpr int32_t flicNotFlic = -3;
constexpr int32_t flicBadFrame = -4;
constexpr int32_t flicSystemError = -5;
constexpr int32_t flicOtherSystemError = -6;
constexpr int32_t flicNoDisplay = -7;
constexpr int32_t flicNoKeyboard = -8;
constexpr int32_t flicUserCanceled = -9;
// What a frame without chunk data, or one that cannot be held, answers.
constexpr int32_t flicFrameSkipped = 16;

// Chunk types.
constexpr uint16_t flicChunkColor256 = 4;
constexpr uint16_t flicChunkWordDelta = 7;
constexpr uint16_t flicChunkColor64 = 11;
constexpr uint16_t flicChunkLineDelta = 12;
constexpr uint16_t flicChunkBlack = 13;
constexpr uint16_t flicChunkByteRun = 15;
constexpr uint16_t flicChunkLiteral = 16;

// The fields of the 128-byte file header that the player uses.
struct flicHeader {
    uint32_t size;
    uint16_t magic;
    uint16_t frameCount; // not counting the ring frame
    uint16_t width;
    uint16_t height;
    uint16_t depth;
    uint16_t flags;
    uint32_t speed; // milliseconds a frame once opened
    uint32_t firstFrameOffset;
    uint32_t secondFrameOffset;
};

struct flicFrameHeader {
    uint32_t size; // header included
    uint16_t magic;
    uint16_t chunkCount;
};

struct flicFile {
    flicHeader header;
    int32_t handle = -1;
    int32_t reserved = 0;
    std::string name;
    int32_t x = 0; // where frames are drawn in the screen
    int32_t y = 0;
};

// Receives the colours of a colour-map chunk: count entries of red, green,
// blue from entry first, each component out of levels (64 or 256).
using flicColorSetter = void (*)(void* context, int32_t first, int32_t count, const uint8_t* colours,
                                 int32_t levels);

struct flicScreen {
    uint8_t* pixels; // one byte a pixel, rows of width bytes; not owned
    int32_t width;
    int32_t height;
    int32_t reserved;
    int32_t flag;
    // Null: colour maps change nothing, as the credits screen wants.
    flicColorSetter colorSetter;
    void* colorContext;
};

// A component of a colour map as an 8-bit value: 64-level components are
// widened so that 63 becomes 255.
uint8_t flicColorComponent(uint8_t value, int32_t levels);

int32_t flicScreenInit(flicScreen* screen, uint8_t* pixels, int32_t width, int32_t height);
void flicScreenClose(flicScreen* screen);
int32_t flicScreenWidth(const flicScreen* screen);
int32_t flicScreenHeight(const flicScreen* screen);

// Reads a 128-byte file header: 0, or -3 when it is no FLIC of a usable size.
// An FLI gets its first-frame offset (128) and its speed in milliseconds.
int32_t flicParseHeader(const uint8_t* bytes, flicHeader* header);
// Reads a 16-byte frame header.
void flicParseFrameHeader(const uint8_t* bytes, flicFrameHeader* frame);
// Reads the frame header of got bytes read; false when they are too few, or
// the header is not a frame's or claims fewer bytes than itself.
bool flicReadCheckedFrameHeader(const uint8_t* bytes, int32_t got, flicFrameHeader* frame);

// Decodes the frame's chunks (frame size - 16 bytes at chunks) into the
// screen at the flic's position; answers 0.
int32_t flicDecodeFrame(const flicFile* flic, const flicFrameHeader* frame, const uint8_t* chunks,
                        flicScreen* screen);

// Opens a FLIC file and stands at its first frame: 0, a negative read result,
// -5 when it cannot be opened, or -3 when it is no FLIC file.
int32_t flicOpenFile(flicFile* flic, const char* fileName);
void flicClose(flicFile* flic);
// Reads and decodes the next frame of the file: the decoder's result, 16 for
// a frame skipped, -4 for a bad frame, or a negative read result.
int32_t flicReadFrame(flicFile* flic, flicScreen* screen);

// Plays frame-count frames from the credits frame source, up to the first
// negative answer, which ends it; answers the last result.
int32_t flicPlayOnce(flicFile* flic, flicScreen* screen);
// Plays the first frame, then the frames from the second one over and over,
// until the frame source answers a negative code, which it answers.
int32_t flicPlayLoop(flicFile* flic, flicScreen* screen);

const char* flicErrorText(int32_t code);
