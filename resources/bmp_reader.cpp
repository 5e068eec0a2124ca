// Windows bitmap reading: headers checked against the file, rows turned
// upright and drawn through PutImage, and the colour table for callers that
// want the file's own colours.
#include "resources/bmp_reader.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/grafport.h"
#include "graphics/image_block.h"
#include "platform/diagnostic.h"
#include "platform/little_endian.h"
#include "resources/codec_file.h"
#include "resources/image_limits.h"
#include "resources/image_rows.h"

#include <algorithm>
#include <cstring>

namespace {

// Checks a bitmap's headers against the length of its file, then draws its rows or hands back its
// colour table. Each public function opens the file through openBitmap and passes it to
// readHeaders, which fills the info header and a BmpLayout that the later reads rely on. readBmp
// loads the stored rows into one block and copies them one at a time into a second block, a
// single-row image that putImageRows draws. The table is read apart from the drawing, so a caller
// that wants the file's own colours asks for them separately.
constexpr int32_t bmpHeadersSize = bmpFileHeaderSize + bmpInfoHeaderSize;
constexpr uint32_t bmpUncompressed = 0;
constexpr uint32_t bmpBitFields = 3;
// The channel masks of bit-field bitmaps follow the 40 bytes of the info header.
constexpr int32_t bmpMasksSize = 12;
constexpr int32_t bmpColorEntrySize = 4;

// Blocks from BXIMemAlloc go back through BXIMemFree, also on the early returns of readBmp.
struct BlockReleaser {
    void operator()(uint8_t* block) const { BXIMemFree(block); }
};
using KernelBlock = std::unique_ptr<uint8_t, BlockReleaser>;

// Fields are assembled from bytes at fixed offsets, so the host's byte order and alignment do not
// matter. bytes must hold 40 of them.
void parseInfoHeader(const uint8_t* bytes, bmpInfoHeader* info) {
    info->size = loadU32(bytes);
    info->width = static_cast<int32_t>(loadU32(bytes + 4));
    info->height = static_cast<int32_t>(loadU32(bytes + 8));
    info->planes = loadU16(bytes + 12);
    info->bitsPerPixel = loadU16(bytes + 14);
    info->compression = loadU32(bytes + 16);
    info->imageSize = loadU32(bytes + 20);
    info->xPixelsPerMeter = static_cast<int32_t>(loadU32(bytes + 24));
    info->yPixelsPerMeter = static_cast<int32_t>(loadU32(bytes + 28));
    info->colorsUsed = loadU32(bytes + 32);
    info->colorsImportant = loadU32(bytes + 36);
}

// Where the rows are and how they are stored.
struct BmpLayout {
    int32_t width;
    int32_t rows;
    int32_t bytesPerPixel;
    int32_t fileRowSize; // padded to a multiple of 4 bytes
    bool topDown;
    int64_t dataOffset;
};

// 16-bit bit-field bitmaps are taken only with the grafmap's five bits a
// channel; a file without room for the masks gets those.
bool masksAcceptable(FILE* file, int64_t dataOffset) {
    // Below 14 + 40 + 12 = 66 the pixels begin before a full set of masks could end.
    if (dataOffset < bmpHeadersSize + bmpMasksSize)
        return true;
    uint8_t masks[bmpMasksSize];
    if (!readCodecBytes(file, bmpHeadersSize, masks, sizeof masks))
        return false;
    // Red, green and blue in file order, five bits each; a 5-6-5 file, whose red mask is 0xF800,
    // is refused.
    return loadU32(masks) == 0x7C00 && loadU32(masks + 4) == 0x03E0 && loadU32(masks + 8) == 0x001F;
}

// Reads both headers into info and checks every size in them against the
// file: the signature, the depth, the rows and where the pixel data lies.
bool readHeaders(FILE* file, bmpInfoHeader* info, BmpLayout* layout) {
    uint8_t bytes[bmpHeadersSize];
    const int64_t length = codecFileLength(file);
    if (length < bmpHeadersSize || !readCodecBytes(file, 0, bytes, sizeof bytes))
        return false;
    parseInfoHeader(bytes + bmpFileHeaderSize, info);
    if (bytes[0] != 'B' || bytes[1] != 'M' || info->size < uint32_t(bmpInfoHeaderSize))
        return false;
    // The kernel draws 8, 16 and 24 bits a pixel; 32-bit pixels it cannot.
    const int32_t bits = info->bitsPerPixel;
    if (bits != 8 && bits != 16 && bits != 24)
        return false;
    const int64_t width = info->width;
    // Widened before the sign is turned, since the lowest 32-bit height has no positive
    // counterpart in 32 bits.
    const int64_t rows = info->height < 0 ? -int64_t{info->height} : int64_t{info->height};
    // Rounds the row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16
    // bytes.
    const int64_t fileRowSize = (width * bits + 31) / 32 * 4;
    const int64_t dataOffset = loadU32(bytes + bmpDataOffsetField);
    // The stored rows are tested with their padding as well as the picture itself, before their
    // product is used below.
    if (!imageSizeAllowed(width, rows, 3) || !imageSizeAllowed(fileRowSize, rows, 1))
        return false;
    // The pixels may not overlap the headers and must lie wholly in the file: two rows of 16 bytes
    // at offset 54 need a length of at least 86.
    if (dataOffset < bmpFileHeaderSize + int64_t{info->size} || dataOffset + fileRowSize * rows > length)
        return false;
    const bool bitFields = info->compression == bmpBitFields && bits == 16;
    if (info->compression != bmpUncompressed && !(bitFields && masksAcceptable(file, dataOffset)))
        return false;
    *layout = BmpLayout{.width = static_cast<int32_t>(width),
                        .rows = static_cast<int32_t>(rows),
                        .bytesPerPixel = bits / 8,
                        .fileRowSize = static_cast<int32_t>(fileRowSize),
                        .topDown = info->height < 0,
                        .dataOffset = dataOffset};
    return true;
}

CodecFile openBitmap(const char* fileName) {
    CodecFile file = openCodecFile(fileName, "rb");
    if (!file)
        platform::diagnostic("File: %s not found?", fileName ? fileName : "");
    return file;
}

KernelBlock kernelBlock(int64_t size) {
    return KernelBlock(static_cast<uint8_t*>(BXIMemAlloc(static_cast<int32_t>(size))));
}

} // namespace

int32_t checkBmpFile(const char* fileName, bmpInfoHeader* info) {
    CodecFile file = openBitmap(fileName);
    BmpLayout layout;
    // info may already be filled when a later check fails, so its fields count only after an
    // answer of 1.
    return file && readHeaders(file.get(), info, &layout) ? 1 : 0;
}

int32_t readBmp(const char* fileName, const rect* destination) {
    grafport* port = theGrafPort;
    CodecFile file = openBitmap(fileName);
    bmpInfoHeader info;
    BmpLayout layout;
    if (!file || !port || !readHeaders(file.get(), &info, &layout) || !PutImageDraws(info.bitsPerPixel))
        return 0;

    // Rows of the block hold an even number of pixels.
    const int32_t rowBytes = (layout.width + (layout.width & 1)) * layout.bytesPerPixel;
    KernelBlock block = kernelBlock(imageHeaderSize + rowBytes);
    if (!block)
        return 0;
    const int64_t dataSize = int64_t{layout.fileRowSize} * layout.rows;
    KernelBlock pixels = kernelBlock(dataSize);
    if (!pixels) {
        platform::diagnostic("Can't allocate %d bytes", static_cast<int32_t>(dataSize));
        return 0;
    }
    if (std::fseek(file.get(), static_cast<long>(layout.dataOffset), SEEK_SET) != 0)
        return 0;
    const size_t got = std::fread(pixels.get(), 1, static_cast<size_t>(dataSize), file.get());
    // A short read does not fail the drawing: the bytes that did not arrive become zero pixels.
    std::memset(pixels.get() + got, 0, static_cast<size_t>(dataSize) - got);
    file.reset();

    const imageHeader rowHeader{
        static_cast<uint16_t>(layout.width),      1, 0, 0, static_cast<uint16_t>(rowBytes),
        static_cast<uint16_t>(info.bitsPerPixel), 0};
    storeImageHeader(block.get(), rowHeader);
    uint8_t* row = block.get() + imageHeaderSize;
    // Cleared once for all rows: the copies below never reach the extra pixel of an odd width, so
    // it stays zero.
    std::memset(row, 0, static_cast<size_t>(rowBytes));
    // Neither row size serves for the copy: 5 pixels of 24 bits are 15 bytes, but 16 in the file
    // and 18 in the block.
    const size_t pixelBytes = static_cast<size_t>(layout.width) * layout.bytesPerPixel;

    putImageRows(destination ? *destination : port->clipRect, block.get(), layout.width, layout.rows,
                 [&](int32_t r) {
                     // Bottom-up files hold the top row last: of 10 rows, row 0 is stored as row
                     // 9.
                     const int32_t stored = layout.topDown ? r : layout.rows - 1 - r;
                     std::memcpy(row, pixels.get() + int64_t{stored} * layout.fileRowSize, pixelBytes);
                 });
    return 1;
}

int32_t readBmpColorTable(const char* fileName, pcxPalette* palette) {
    CodecFile file = openBitmap(fileName);
    bmpInfoHeader info;
    BmpLayout layout;
    if (!file || !readHeaders(file.get(), &info, &layout) || info.bitsPerPixel != 8)
        return 0;
    // The table lies between the info header and the pixels.
    const int64_t tableOffset = bmpFileHeaderSize + int64_t{info.size};
    // A file may declare more colours than it has room for: with a 40-byte info header and pixels
    // at 118, (118 - 54) / 4 leaves 16 entries at most.
    const int64_t room = (layout.dataOffset - tableOffset) / bmpColorEntrySize;
    // A count of zero in the header stands for the full table.
    const int64_t declared = info.colorsUsed == 0 ? pcxPaletteColors : int64_t{info.colorsUsed};
    const int32_t count = static_cast<int32_t>(std::min({declared, room, int64_t{pcxPaletteColors}}));
    uint8_t entries[pcxPaletteColors * bmpColorEntrySize];
    if (count <= 0 || !readCodecBytes(file.get(), tableOffset, entries, size_t(count) * bmpColorEntrySize))
        return 0;
    for (int32_t index = 0; index < count; ++index) {
        const uint8_t* entry = entries + index * bmpColorEntrySize;
        // Entries are stored blue, green, red and an unused byte. Each value moves to the high
        // byte of its 16-bit component, so 0xFF becomes 0xFF00. Components past count keep what
        // the caller had there.
        palette->components[index * 3 + 0] = static_cast<uint16_t>(entry[2] << 8);
        palette->components[index * 3 + 1] = static_cast<uint16_t>(entry[1] << 8);
        palette->components[index * 3 + 2] = static_cast<uint16_t>(entry[0] << 8);
    }
    return count;
}
