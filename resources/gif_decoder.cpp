// The GIF decoder: screen, colour tables, graphic control, frames with their
// LZW data, and at the trailer the cache form, the remap and the work picture.
#include "resources/gif_decoder.h"

#include "platform/little_endian.h"
#include "resources/gif_byte_reader.h"
#include "resources/gif_lzw.h"
#include "resources/gif_palette.h"

#include <cstring>
#include <vector>

namespace {

// Walks a GIF block by block and builds the image's frame list. decode reads the screen first,
// since it gives the picture size and the global table, then acts on block types until the trailer
// leads to finish. A graphic control leaves its values in pending, which the next image block
// takes and clears. finish replaces the image's input with the cache form, so nothing may read the
// GIF bytes after that. readGifImage chooses between this decoder and decodeGifRaw.
constexpr uint8_t blockExtension = 0x21;
constexpr uint8_t blockImage = 0x2C;
constexpr uint8_t blockTrailer = 0x3B;
constexpr uint8_t labelGraphicControl = 0xF9;
constexpr int32_t signatureSize = 6;
constexpr int32_t screenDescriptorSize = 7;
constexpr int32_t imageDescriptorSize = 9;
constexpr uint8_t tableFlag = 0x80;
constexpr uint8_t interlaceFlag = 0x40;
// A 12-bit code stands for at most 4096 pixels, so a byte of data for at
// most 2731: a frame larger than its data could fill is refused.
constexpr int64_t maxPixelsPerDataByte = 2731;

struct InterlacePass {
    int32_t first;
    int32_t step;
};
// Gives the order in which rows are stored. For a height of 10 the passes yield rows 0, 8, then 4,
// then 2, 6, then 1, 3, 5, 7, 9.
constexpr InterlacePass interlacePasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// The Graphic Control values waiting for the next image.
struct PendingControl {
    int32_t disposal = 0;
    int32_t userInput = 0;
    int32_t delay = 0;
    int32_t transparent = -1;
};

// Serves one decode of one image, which it borrows. data and interlaced are members so that later
// frames can reuse their memory.
class GifFileDecoder {
  public:
    explicit GifFileDecoder(gifImage* image)
        : image(image), reader(image->input, image->inputSize), budget(image) {}

    bool decode();
    int32_t position() const { return reader.offset(); }

  private:
    bool readScreen();
    bool readExtension();
    bool readFrame();
    bool readFrameData(gifFrame* frame);
    bool skipSubBlocks();
    bool finish();

    gifImage* image;
    GifByteReader reader;
    GifLoadBudget budget;
    HeapBytes globalTable;
    int32_t globalCount = 0;
    PendingControl pending;
    std::vector<uint8_t> data;
    std::vector<uint8_t> interlaced;
};

bool GifFileDecoder::decode() {
    emptyGifFrameList(image);
    if (!readScreen())
        return false;
    // A byte that starts no known block is passed over. Running out of input before the trailer
    // fails the load, even if frames were read.
    for (;;) {
        uint8_t block = 0;
        if (!reader.readU8(block))
            return false;
        if (block == blockTrailer)
            return finish();
        if (block == blockExtension) {
            if (!readExtension())
                return false;
        } else if (block == blockImage) {
            if (!readFrame())
                return false;
        }
    }
}

bool GifFileDecoder::readScreen() {
    uint8_t signature[signatureSize];
    if (!reader.read(signature, signatureSize) || std::memcmp(signature, "GIF", 3) != 0 ||
        (std::memcmp(signature + 3, "87a", 3) != 0 && std::memcmp(signature + 3, "89a", 3) != 0))
        return false;
    uint8_t screen[screenDescriptorSize];
    if (!reader.read(screen, screenDescriptorSize))
        return false;
    const int32_t width = loadU16(screen);
    const int32_t height = loadU16(screen + 2);
    if (!budget.screenFits(width, height))
        return false;
    image->width = width;
    image->height = height;
    const uint8_t packed = screen[4];
    // The three size bits give 2 to 256 entries. The background is held to that range even without
    // a table: bits of 1 give 4 entries, so a background of 9 becomes 3.
    const int32_t tableSize = 2 << (packed & 7);
    image->background = static_cast<uint8_t>(screen[5] < tableSize ? screen[5] : tableSize - 1);
    image->dirty = {0, 0, width, height};
    if (packed & tableFlag) {
        if (!readGifPalette(reader, tableSize, image->flags, globalTable))
            return false;
        globalCount = tableSize;
    }
    return true;
}

bool GifFileDecoder::readExtension() {
    uint8_t label = 0;
    if (!reader.readU8(label))
        return false;
    if (label == labelGraphicControl) {
        uint8_t size = 0;
        if (!reader.readU8(size))
            return false;
        // A size of 0 is already the terminator; going on to skipSubBlocks would take the next
        // block's bytes for sizes. pending keeps its values.
        if (size == 0)
            return true;
        uint8_t fields[255];
        if (!reader.read(fields, size))
            return false;
        // A short block gives what it holds; the rest keeps its default.
        pending = PendingControl{};
        const uint8_t packed = fields[0];
        // A packed byte of 0x09 gives disposal 2, no user input and a transparent index.
        pending.disposal = (packed >> 2) & 7;
        pending.userInput = (packed >> 1) & 1;
        if (size >= 3)
            pending.delay = loadU16(fields + 1);
        pending.transparent = (packed & 1) && size >= 4 ? fields[3] : -1;
    }
    // After a graphic control this consumes the terminator and any further sub-blocks; for other
    // labels it passes over the whole extension.
    return skipSubBlocks();
}

bool GifFileDecoder::skipSubBlocks() {
    for (;;) {
        uint8_t size = 0;
        if (!reader.readU8(size))
            return false;
        if (size == 0)
            return true;
        if (!reader.skip(size))
            return false;
    }
}

bool GifFileDecoder::readFrame() {
    uint8_t descriptor[imageDescriptorSize];
    if (!reader.read(descriptor, imageDescriptorSize))
        return false;
    const int32_t left = loadU16(descriptor);
    const int32_t top = loadU16(descriptor + 2);
    const int32_t width = loadU16(descriptor + 4) ? loadU16(descriptor + 4) : 1;
    const int32_t height = loadU16(descriptor + 6) ? loadU16(descriptor + 6) : 1;
    const uint8_t packed = descriptor[8];
    // Tested before addGifFrame is asked for the pixels: with 10 bytes left, a frame may have at
    // most 27310.
    if (int64_t{width} * height > int64_t{reader.remaining()} * maxPixelsPerDataByte)
        return false;
    gifFrame* frame = addGifFrame(image, budget, left, top, width, height);
    if (!frame)
        return false;
    frame->interlaced = (packed & interlaceFlag) ? 1 : 0;
    frame->disposal = pending.disposal;
    frame->userInput = pending.userInput;
    frame->delay = pending.delay;
    frame->transparent = pending.transparent;
    // The values serve one image only; without the reset, a later image with no control of its own
    // would inherit them.
    pending = PendingControl{};
    if (packed & tableFlag) {
        const int32_t tableSize = 2 << (packed & 7);
        HeapBytes palette;
        if (!readGifPalette(reader, tableSize, image->flags, palette))
            return false;
        frame->palette = palette.release();
        frame->paletteCount = tableSize;
    }
    if (!readFrameData(frame))
        return false;
    limitGifFrameIndices(frame, frame->palette ? frame->paletteCount : globalCount);
    return true;
}

bool GifFileDecoder::readFrameData(gifFrame* frame) {
    uint8_t minimumCodeSize = 0;
    if (!reader.readU8(minimumCodeSize))
        return false;
    if (minimumCodeSize < gifLzwMinimumCodeSizeLow || minimumCodeSize > gifLzwMinimumCodeSizeHigh)
        return false;
    // The data sub-blocks are joined first so that the codes run without breaks.
    data.clear();
    for (;;) {
        uint8_t size = 0;
        if (!reader.readU8(size))
            return false;
        if (size == 0)
            break;
        // The address must be taken before skip moves on, and is read only once skip has confirmed
        // that size bytes are there.
        const uint8_t* block = reader.here();
        if (!reader.skip(size))
            return false;
        data.insert(data.end(), block, block + size);
    }
    const size_t rowBytes = static_cast<size_t>(frame->width);
    const size_t pixelCount = rowBytes * static_cast<size_t>(frame->height);
    if (!frame->interlaced) {
        decodeGifLzw(minimumCodeSize, data.data(), data.size(), frame->pixels, pixelCount);
        return true;
    }
    // Rows are unpacked in stored order first. row then walks straight through them while y jumps:
    // with height 10, the second stored row goes to y = 8.
    interlaced.assign(pixelCount, 0);
    decodeGifLzw(minimumCodeSize, data.data(), data.size(), interlaced.data(), pixelCount);
    const uint8_t* row = interlaced.data();
    for (const InterlacePass& pass : interlacePasses)
        for (int32_t y = pass.first; y < frame->height; y += pass.step, row += rowBytes)
            std::memcpy(frame->pixels + static_cast<size_t>(y) * rowBytes, row, rowBytes);
    return true;
}

bool GifFileDecoder::finish() {
    image->inputPos = reader.offset();
    // Must run before the remap and before globalTable is released, since the file is to hold the
    // decoded indices with their own palettes. If no form can be made, only the file is left out
    // and the load goes on.
    if (const char* target = gifCacheTargetName()) {
        // The file keeps every palette, so that any mode can read it back.
        int32_t size = 0;
        HeapBytes form =
            serialiseGifCache(image, globalTable.get(), globalCount, GifCachePalettes::with, &size);
        if (form)
            writeGifCache(nullptr, size, form.get(), target, gifCacheTargetOffset(), nullptr,
                          GifCacheCompression::lzss);
    }
    const bool trueColour = image->flags & gifTrueColour;
    const bool targetPalette = !trueColour && image->palette && image->paletteCount > 0;
    if (targetPalette)
        remapGifToTarget(image, globalTable.get(), globalCount);
    // The target palette is used up by the remap and freed. The global table moves in only when
    // nothing was remapped, since remapped indices no longer refer to it.
    std::free(image->palette);
    image->palette = nullptr;
    image->paletteCount = 0;
    if (!targetPalette && globalTable) {
        image->palette = globalTable.release();
        image->paletteCount = globalCount;
    }
    int32_t size = 0;
    // Unlike the file's form, this one has palettes only in 24-bit mode, and failing to make it
    // fails the load.
    HeapBytes form =
        serialiseGifCache(image, image->palette, image->paletteCount, gifCachePalettesOf(image), &size);
    if (!form)
        return false;
    replaceGifInput(image, std::move(form), size);
    return finishGifLoad(image);
}

} // namespace

bool readGifImage(gifImage* image) {
    // Resetting first keeps an earlier load's status from showing. The target is cleared at the
    // end, even after a failure, so it serves one call only.
    gifResetCacheStatus();
    bool loaded = false;
    if (image && image->input && image->inputSize >= 3 && std::memcmp(image->input, "GIF", 3) == 0) {
        // An R after GIF marks the cache form; other input goes to the decoder, which checks the
        // version itself.
        if (image->inputSize >= 4 && image->input[3] == 'R') {
            loaded = decodeGifRaw(image);
        } else {
            GifFileDecoder decoder(image);
            loaded = decoder.decode();
            // Records how far the reader got before the failure.
            if (!loaded)
                image->inputPos = decoder.position();
        }
    }
    gifClearCacheTarget();
    return loaded;
}
