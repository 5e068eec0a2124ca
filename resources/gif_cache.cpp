// The GIF cache form: serialising, LZSS compression, writing the target file,
// and reading all four variants back into frames.
#include "resources/gif_cache.h"

#include "platform/dos_path.h"
#include "platform/little_endian.h"
#include "resources/gif_byte_reader.h"
#include "resources/gif_palette.h"
#include "resources/lzss.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Turns an image's frames into a flat form of tag, header and frame records, and back.
// serialiseGifCache measures the form, then fills a buffer of just that size; writeGifCache takes
// such a form or builds one, may compress it, and hands it to a file, a copy or both. decodeGifRaw
// picks the variant by its tag, expands it if needed and rebuilds the frames within the load
// budget. The target and status are unlocked globals, and decoding a plain form also writes the
// target when one is set.
constexpr char tagPlain[] = "GIFRAW";
constexpr char tagPlainWithPalettes[] = "GIFRWP";
constexpr char tagCompressed[] = "GIFRAC";
constexpr char tagCompressedWithPalettes[] = "GIFRCP";
constexpr size_t maxTargetNameLength = 1023;
constexpr int32_t filePieceSize = 4096;
// An LZSS group of 17 bytes gives at most 8 x 18 bytes.
constexpr int64_t lzssMaxExpansion = 9;
constexpr int32_t noTransparent = -1;

struct CacheTarget {
    std::string name;
    uint32_t offset = 0;
    bool set = false;
};

CacheTarget cacheTarget;
// Becomes 1 once a name has been handed to writeCacheFile, which does not report whether the file
// was written.
int32_t cacheStatus = 0;

bool tagIs(const uint8_t* bytes, const char* tag) {
    return std::memcmp(bytes, tag, gifCacheTagSize) == 0;
}

// A count without entries, or a negative one, becomes 0, so that measuring and writing agree on
// the number of entries.
int32_t paletteCountOf(const uint8_t* entries, int32_t count) {
    return entries && count > 0 ? count : 0;
}

// Must add up just what serialiseGifCache writes, because FormWriter checks no bounds. With
// palettes, a 10 x 10 frame with 4 colours takes 15 + 100 + 2 + 12 = 129 bytes. The sum is 64-bit
// so that callers can compare it with INT32_MAX before narrowing.
int64_t cacheFormSize(const gifImage* image, int32_t globalCount, GifCachePalettes palettes) {
    const bool withPalettes = palettes == GifCachePalettes::with;
    int64_t size = gifCacheHeaderSize;
    if (withPalettes)
        size += gifCachePaletteCountSize + 3 * int64_t{globalCount};
    for (const gifFrameNode* node = image->head; node; node = node->next) {
        const gifFrame* frame = node->frame;
        size += gifCacheFrameHeaderSize + int64_t{frame->width} * frame->height;
        if (withPalettes)
            size +=
                gifCachePaletteCountSize + 3 * int64_t{paletteCountOf(frame->palette, frame->paletteCount)};
    }
    return size;
}

// Appends little-endian fields to a buffer that was sized beforehand.
class FormWriter {
  public:
    explicit FormWriter(uint8_t* data) : data(data) {}
    void u8(uint8_t value) { data[length++] = value; }
    void u16(uint16_t value) {
        storeU16(data + length, value);
        length += 2;
    }
    void bytes(const uint8_t* source, size_t count) {
        std::memcpy(data + length, source, count);
        length += count;
    }
    // Writes the 16-bit count, then three bytes for each stored entry of gifPaletteEntrySize
    // bytes. entries may be null only when count is 0.
    void palette(const uint8_t* entries, int32_t count, uint8_t flags) {
        u16(static_cast<uint16_t>(count));
        for (int32_t index = 0; index < count; ++index) {
            loadGifPaletteEntry(entries + index * gifPaletteEntrySize, flags, data + length);
            length += 3;
        }
    }

  private:
    uint8_t* data;
    size_t length = 0;
};

bool fitsU16(int32_t value) {
    return value >= 0 && value <= 0xFFFF;
}

// Whether every field of the image fits the form's fields.
bool storable(const gifImage* image, int32_t globalCount) {
    // These checks come before the casts to uint16_t in serialiseGifCache, which would cut a width
    // of 65537 to 1.
    if (!fitsU16(image->width) || !fitsU16(image->height) || image->frameCount > 0xFFFF ||
        globalCount > gifMaxPaletteCount)
        return false;
    for (const gifFrameNode* node = image->head; node; node = node->next) {
        const gifFrame* frame = node->frame;
        // The delay is missing from these tests because it is clamped when written.
        if (!frame->pixels || !fitsU16(frame->width) || !fitsU16(frame->height) || !fitsU16(frame->left) ||
            !fitsU16(frame->top) || frame->transparent < noTransparent ||
            frame->transparent >= gifMaxPaletteCount || frame->paletteCount > gifMaxPaletteCount)
            return false;
    }
    return true;
}

void writeCacheFile(const char* name, uint32_t offset, const uint8_t* data, int32_t size) {
    const std::string path = platform::hostPath(name);
    // Offset 0 creates or empties the file; with another offset the file must already exist, since
    // "r+b" does not create it.
    FILE* file = std::fopen(path.c_str(), offset == 0 ? "w+b" : "r+b");
    if (!file)
        return;
    if (offset != 0) {
        // Cuts the file at offset so that a shorter form leaves no tail of an older one behind.
        if (::ftruncate(::fileno(file), static_cast<off_t>(offset)) != 0 ||
            std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
            std::fclose(file);
            return;
        }
    }
    int32_t written = 0;
    while (written < size) {
        const size_t piece = static_cast<size_t>(std::min(filePieceSize, size - written));
        const size_t count = std::fwrite(data + written, 1, piece, file);
        // fwrite may take only part of a piece, so written moves on by what was taken and the rest
        // is offered again. A count of 0 means no progress, and without the break the loop would
        // not end.
        if (count == 0)
            break;
        written += static_cast<int32_t>(count);
    }
    std::fflush(file);
    std::fclose(file);
}

// The compressed form of an uncompressed one; null when LZSS does not shrink it.
HeapBytes compressForm(const uint8_t* form, int32_t formSize, int32_t* compressedSize) {
    const char* tag = nullptr;
    if (tagIs(form, tagPlain))
        tag = tagCompressed;
    else if (tagIs(form, tagPlainWithPalettes))
        tag = tagCompressedWithPalettes;
    // Only the two plain tags have a compressed counterpart; a form that is already compressed is
    // refused here.
    if (!tag)
        return nullptr;
    // The tag stays outside the code. A form of 1000 bytes has a body of 994 and gives the encoder
    // room for 1988, which must fit int32_t together with the header.
    const int32_t body = formSize - gifCacheTagSize;
    const int64_t capacity = 2 * int64_t{body};
    if (capacity > INT32_MAX - gifCacheCompressedHeaderSize)
        return nullptr;
    HeapBytes compressed(
        static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity) + gifCacheCompressedHeaderSize)));
    if (!compressed)
        return nullptr;
    const int32_t codeLength =
        lzssEncode(form + gifCacheTagSize, compressed.get() + gifCacheCompressedHeaderSize, body,
                   static_cast<int32_t>(capacity));
    if (codeLength <= 0 || codeLength > body)
        return nullptr;
    std::memcpy(compressed.get(), tag, gifCacheTagSize);
    // The stored length leaves out the tag, because decodeGifRaw puts the plain tag back itself
    // and expands the body behind it.
    storeU32(compressed.get() + gifCacheTagSize, static_cast<uint32_t>(body));
    *compressedSize = codeLength + gifCacheCompressedHeaderSize;
    return compressed;
}

bool readFrame(gifImage* image, GifByteReader& reader, GifLoadBudget& budget, bool withPalettes,
               int32_t globalCount) {
    uint8_t header[gifCacheFrameHeaderSize];
    if (!reader.read(header, gifCacheFrameHeaderSize))
        return false;
    // A stored size of 0 is read as 1, so a frame has at least one pixel, which must then be
    // present in the data.
    const int32_t width = std::max<int32_t>(loadU16(header), 1);
    const int32_t height = std::max<int32_t>(loadU16(header + 2), 1);
    // The cast through int16_t turns a stored 0xFFFF back into -1, meaning no transparent index;
    // as 65535 it would count as an index.
    const int32_t transparent = static_cast<int16_t>(loadU16(header + 10));
    uint16_t paletteCount = 0;
    if (withPalettes && !reader.readU16(paletteCount))
        return false;
    if (transparent < noTransparent || paletteCount > gifMaxPaletteCount)
        return false;
    // The palette and pixels must be there before anything is allocated for them.
    if (int64_t{3} * paletteCount + int64_t{width} * height > reader.remaining())
        return false;
    gifFrame* frame = addGifFrame(image, budget, loadU16(header + 4), loadU16(header + 6), width, height);
    if (!frame)
        return false;
    frame->delay = loadU16(header + 8);
    frame->transparent = transparent;
    frame->interlaced = header[12];
    frame->disposal = header[13];
    frame->userInput = header[14];
    HeapBytes palette;
    if (!readGifPalette(reader, paletteCount, image->flags, palette))
        return false;
    frame->palette = palette.release();
    frame->paletteCount = paletteCount;
    // The product cannot overflow, as the 64-bit check above has already held it to the bytes
    // remaining.
    if (!reader.read(frame->pixels, width * height))
        return false;
    // The limit follows the palette that the indices refer to: the frame's own if it has one, else
    // the global one.
    limitGifFrameIndices(frame, frame->palette ? frame->paletteCount : globalCount);
    return true;
}

bool hasTargetPalette(const gifImage* image) {
    return image->palette && image->paletteCount > 0;
}

} // namespace

void gifSetCacheTarget(const char* name, uint32_t offset) {
    // Clearing first means that a null or overlong name leaves no target, not the earlier one.
    gifClearCacheTarget();
    if (!name || std::strlen(name) > maxTargetNameLength)
        return;
    cacheTarget.name = name;
    cacheTarget.offset = offset;
    cacheTarget.set = true;
}

void gifClearCacheTarget() {
    cacheTarget = CacheTarget{};
}

int32_t gifCacheStatus() {
    return cacheStatus;
}

void gifResetCacheStatus() {
    cacheStatus = 0;
}

const char* gifCacheTargetName() {
    return cacheTarget.set ? cacheTarget.name.c_str() : nullptr;
}

uint32_t gifCacheTargetOffset() {
    return cacheTarget.offset;
}

HeapBytes serialiseGifCache(const gifImage* image, const uint8_t* globalEntries, int32_t globalCount,
                            GifCachePalettes palettes, int32_t* size) {
    globalCount = paletteCountOf(globalEntries, globalCount);
    if (!storable(image, globalCount))
        return nullptr;
    const int64_t formSize = cacheFormSize(image, globalCount, palettes);
    if (formSize > INT32_MAX)
        return nullptr;
    HeapBytes form(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(formSize))));
    if (!form)
        return nullptr;
    const bool withPalettes = palettes == GifCachePalettes::with;
    FormWriter writer(form.get());
    writer.bytes(reinterpret_cast<const uint8_t*>(withPalettes ? tagPlainWithPalettes : tagPlain),
                 gifCacheTagSize);
    writer.u16(static_cast<uint16_t>(image->width));
    writer.u16(static_cast<uint16_t>(image->height));
    writer.u16(static_cast<uint16_t>(image->frameCount));
    writer.u8(image->background);
    if (withPalettes)
        writer.palette(globalEntries, globalCount, image->flags);
    for (const gifFrameNode* node = image->head; node; node = node->next) {
        const gifFrame* frame = node->frame;
        writer.u16(static_cast<uint16_t>(frame->width));
        writer.u16(static_cast<uint16_t>(frame->height));
        writer.u16(static_cast<uint16_t>(frame->left));
        writer.u16(static_cast<uint16_t>(frame->top));
        // Out-of-range delays are clamped, not refused: 70000 is stored as 65535.
        writer.u16(static_cast<uint16_t>(std::clamp(frame->delay, 0, 0xFFFF)));
        writer.u16(static_cast<uint16_t>(static_cast<int16_t>(frame->transparent)));
        writer.u8(static_cast<uint8_t>(frame->interlaced));
        writer.u8(static_cast<uint8_t>(frame->disposal));
        writer.u8(static_cast<uint8_t>(frame->userInput));
        if (withPalettes)
            writer.palette(frame->palette, paletteCountOf(frame->palette, frame->paletteCount), image->flags);
        writer.bytes(frame->pixels, static_cast<size_t>(frame->width) * static_cast<size_t>(frame->height));
    }
    *size = static_cast<int32_t>(formSize);
    return form;
}

int32_t writeGifCache(const gifImage* image, int32_t formSize, const uint8_t* formData,
                      const char* targetName, uint32_t offset, uint8_t** copy,
                      GifCacheCompression compression) {
    // serialised and compressed own the buffers, while output only points at the current one, so
    // both owners must live until the copy is made.
    HeapBytes serialised;
    const uint8_t* output = formData;
    int32_t outputSize = formSize;
    if (image) {
        serialised = serialiseGifCache(image, image->palette, image->paletteCount, gifCachePalettesOf(image),
                                       &outputSize);
        if (!serialised)
            return 0;
        output = serialised.get();
    }
    // compressForm compares the tag without checking the length, so the form must hold at least
    // that much.
    if (!output || outputSize < gifCacheTagSize)
        return 0;
    HeapBytes compressed;
    if (compression == GifCacheCompression::lzss && outputSize > gifCacheMinimumCompressedForm) {
        int32_t compressedSize = 0;
        compressed = compressForm(output, outputSize, &compressedSize);
        // When compression was asked for and fails, nothing is written, not even the plain form. A
        // form of 70 bytes or fewer never gets here and goes out uncompressed.
        if (!compressed)
            return 0;
        output = compressed.get();
        outputSize = compressedSize;
    }
    if (targetName && *targetName) {
        writeCacheFile(targetName, offset, output, outputSize);
        cacheStatus = 1;
    }
    // The copy belongs to the caller, who must free it. If malloc fails, *copy is null and the
    // answer is 0, though the file may already have been written.
    if (copy) {
        *copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(outputSize) + 1));
        if (!*copy)
            return 0;
        std::memcpy(*copy, output, static_cast<size_t>(outputSize));
    }
    return outputSize;
}

// 0 stands for a form too large for int32_t; a real one has at least its 13 header bytes.
int32_t gifCacheSize(const gifImage* image) {
    const int64_t size =
        cacheFormSize(image, paletteCountOf(image->palette, image->paletteCount), gifCachePalettesOf(image));
    return size > INT32_MAX ? 0 : static_cast<int32_t>(size);
}

bool decodeGifRaw(gifImage* image) {
    emptyGifFrameList(image);
    GifByteReader input(image->input, image->inputSize);
    uint8_t tag[gifCacheTagSize];
    if (!input.read(tag, gifCacheTagSize))
        return false;
    const bool compressed = tagIs(tag, tagCompressed) || tagIs(tag, tagCompressedWithPalettes);
    const bool withPalettes = tagIs(tag, tagPlainWithPalettes) || tagIs(tag, tagCompressedWithPalettes);
    if (!compressed && !withPalettes && !tagIs(tag, tagPlain))
        return false;

    HeapBytes decompressed;
    int32_t decompressedSize = 0;
    // Starts behind the tag in the input itself. A compressed form replaces it with a reader over
    // the expanded bytes, so the parsing below is the same for all variants.
    GifByteReader reader = input;
    if (compressed) {
        // The length comes from the data, so it is bounded before malloc uses it: with 100 bytes
        // of code left, a length over 900 is refused.
        uint32_t length = 0;
        if (!input.readU32(length))
            return false;
        // The stored length must be one the code that follows could give.
        if (length > imageMaxBytes || length > input.remaining() * lzssMaxExpansion)
            return false;
        decompressed.reset(static_cast<uint8_t*>(std::malloc(length + gifCacheTagSize)));
        if (!decompressed)
            return false;
        // With the plain tag in front, the buffer is a complete uncompressed form and can later
        // become the image's input.
        std::memcpy(decompressed.get(), withPalettes ? tagPlainWithPalettes : tagPlain, gifCacheTagSize);
        const int32_t decoded = lzssDecode(input.here(), decompressed.get() + gifCacheTagSize,
                                           input.remaining(), static_cast<int32_t>(length));
        // The reader's end follows the decoded count, not the stored length, so bytes that were
        // never produced are not parsed as frames.
        decompressedSize = decoded + gifCacheTagSize;
        reader = GifByteReader(decompressed.get(), decompressedSize, gifCacheTagSize);
    }

    // With the tag already read, 7 header bytes remain: width at 0, height at 2, frame count at 4
    // and background at 6.
    uint8_t header[gifCacheHeaderSize - gifCacheTagSize];
    uint16_t globalCount = 0;
    if (!reader.read(header, sizeof header) || (withPalettes && !reader.readU16(globalCount)))
        return false;
    HeapBytes globalPalette;
    if (!readGifPalette(reader, globalCount, image->flags, globalPalette))
        return false;
    GifLoadBudget budget(image);
    image->width = loadU16(header);
    image->height = loadU16(header + 2);
    if (!budget.screenFits(image->width, image->height))
        return false;
    const int32_t frameCount = loadU16(header + 4);
    image->background = header[6];
    image->dirty = {0, 0, image->width, image->height};
    for (int32_t index = 0; index < frameCount; ++index)
        if (!readFrame(image, reader, budget, withPalettes, globalCount))
            return false;

    // Only a plain input is passed on to the target, compressed on the way if it is long enough.
    if (!compressed && gifCacheTargetName())
        writeGifCache(nullptr, image->inputSize, image->input, gifCacheTargetName(), gifCacheTargetOffset(),
                      nullptr, GifCacheCompression::lzss);
    if (compressed)
        replaceGifInput(image, std::move(decompressed), decompressedSize);

    // An indexed image with a target palette keeps that palette and has its pixels fitted to it.
    // Otherwise the old palette is freed and the stored global one takes its place. In 24-bit mode
    // a form without palettes gets the default palette, while an indexed image is left with none.
    const bool trueColour = image->flags & gifTrueColour;
    if (!trueColour && hasTargetPalette(image)) {
        if (withPalettes)
            remapGifToTarget(image, globalPalette.get(), globalCount);
        else
            limitGifToTarget(image);
    }
    if (trueColour || !hasTargetPalette(image)) {
        std::free(image->palette);
        image->palette = nullptr;
        image->paletteCount = 0;
        if (withPalettes) {
            // The count must be set before release() empties globalPalette, since the test looks
            // at that pointer.
            image->paletteCount = globalPalette ? globalCount : 0;
            image->palette = globalPalette.release();
        } else if (trueColour) {
            image->palette = makeDefaultGifPalette(image->flags).release();
            if (!image->palette)
                return false;
            image->paletteCount = gifMaxPaletteCount;
        }
    }
    return finishGifLoad(image);
}
