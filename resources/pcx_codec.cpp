// PCX reading and writing: header and palettes, run-length rows into the
// current port through PutImage, and captures read back through ReadImage.
#include "resources/pcx_codec.h"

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

// Fields are taken one by one at fixed offsets, so neither the struct's padding nor the machine's
// byte order matters. The caller must supply pcxHeaderSize bytes; no value is checked until
// checkHeader.
void parseHeader(const uint8_t* bytes, pcxHeader* header) {
    header->manufacturer = bytes[0];
    header->version = bytes[1];
    header->encoding = bytes[2];
    header->bitsPerPixel = bytes[3];
    header->xMin = loadU16(bytes + 4);
    header->yMin = loadU16(bytes + 6);
    header->xMax = loadU16(bytes + 8);
    header->yMax = loadU16(bytes + 10);
    header->horizontalResolution = loadU16(bytes + 12);
    header->verticalResolution = loadU16(bytes + 14);
    std::memcpy(header->palette16, bytes + 16, sizeof header->palette16);
    header->reserved = bytes[64];
    header->planes = bytes[65];
    header->bytesPerLine = loadU16(bytes + 66);
    std::memcpy(header->filler, bytes + 68, sizeof header->filler);
}

// Mirrors parseHeader offset for offset; a change to one needs the same change in the other.
void storeHeader(const pcxHeader& header, uint8_t* bytes) {
    bytes[0] = header.manufacturer;
    bytes[1] = header.version;
    bytes[2] = header.encoding;
    bytes[3] = header.bitsPerPixel;
    storeU16(bytes + 4, header.xMin);
    storeU16(bytes + 6, header.yMin);
    storeU16(bytes + 8, header.xMax);
    storeU16(bytes + 10, header.yMax);
    storeU16(bytes + 12, header.horizontalResolution);
    storeU16(bytes + 14, header.verticalResolution);
    std::memcpy(bytes + 16, header.palette16, sizeof header.palette16);
    bytes[64] = header.reserved;
    bytes[65] = header.planes;
    storeU16(bytes + 66, header.bytesPerLine);
    std::memcpy(bytes + 68, header.filler, sizeof header.filler);
}

// What the rows of a checked header take.
struct PcxLayout {
    // Counted in pixels, while rowLength counts bytes and may include padding after the last
    // pixel.
    int32_t width;
    int32_t rows;
    int32_t rowLength; // planes x bytes per line
};

// Checks the header against itself and against the bytes that follow it:
// every run covers at most 63 bytes of a row, so a row needs at least
// rowLength / 63 bytes of data.
bool checkHeader(const pcxHeader& header, int64_t dataBytes, PcxLayout* layout) {
    if (header.manufacturer != pcxManufacturer || header.encoding != pcxRunLengthEncoding)
        return false;
    // The maximum coordinates are inclusive, so xMin 0 and xMax 319 give 320 pixels. In 64 bits a
    // maximum below its minimum comes out as zero or less, which imageSizeAllowed refuses.
    const int64_t width = int64_t{header.xMax} - header.xMin + 1;
    const int64_t rows = int64_t{header.yMax} - header.yMin + 1;
    const int64_t rowLength = int64_t{header.bytesPerLine} * header.planes;
    // The kernel draws rows of whole bytes a pixel (8, 16 or 24 bits, as the
    // writer stores a port's pixels) from one plane; pictures of fewer bits or
    // of colour planes would be drawn wrong or not at all.
    const int32_t bits = header.bitsPerPixel;
    if ((bits != 8 && bits != 16 && bits != 24) || header.planes != 1 || rowLength < 1 ||
        rowLength > UINT16_MAX)
        return false;
    // The pixels are counted at 3 bytes each whatever the depth, and the stored row length is held
    // to the same side limit as a width. Both results therefore fit the 32-bit fields of the
    // layout.
    if (!imageSizeAllowed(width, rows, 3) || !imageSizeAllowed(rowLength, rows, 1))
        return false;
    // A stored row may be longer than its pixels but not shorter: 100 pixels of 24 bits need
    // bytesPerLine of at least 300.
    if (width * (bits / 8) > header.bytesPerLine)
        return false;
    // Rounds up: a row of 320 bytes needs at least 6 bytes of data, so 200 such rows need 1200.
    // This is only a lower bound, as a full run really takes two bytes; it stops a tiny file from
    // asking for a huge picture.
    const int64_t leastRowData = (rowLength + pcxLongestRun - 1) / pcxLongestRun;
    if (dataBytes < rows * leastRowData)
        return false;
    *layout =
        PcxLayout{static_cast<int32_t>(width), static_cast<int32_t>(rows), static_cast<int32_t>(rowLength)};
    return true;
}

// Sets only the first 16 colours and leaves later entries as they were. Each 8-bit component
// becomes the high byte of a 16-bit one, so 0x80 turns into 0x8000.
void takeHeaderPalette(const pcxHeader& header, pcxPalette* palette) {
    for (int32_t component = 0; component < 48; ++component)
        palette->components[component] = static_cast<uint16_t>(header.palette16[component] << 8);
}

// Expects colours to point just past the marker byte, at three components for each of
// pcxPaletteColors entries.
void takeTrailingPalette(const uint8_t* colours, pcxPalette* palette) {
    for (int32_t component = 0; component < pcxPaletteColors * 3; ++component)
        palette->components[component] = static_cast<uint16_t>(colours[component] << 8);
}

// The data of the rows, from memory or from a file; past its end every byte
// reads as 0, so a short file still gives whole rows.
class PcxByteSource {
  public:
    // With no file set, refill fails at once, so reaching end is final.
    PcxByteSource(const uint8_t* bytes, size_t size) : cursor(bytes), end(bytes + size) {}
    // Both cursors start out null and equal, so the first request triggers a read. Reading goes on
    // from wherever the stream stands; the source never seeks and does not close the file.
    explicit PcxByteSource(FILE* stream) : file(stream) {}

    // This may read from the file and replace the buffer, but it consumes no data byte.
    bool exhausted() { return cursor == end && !refill(); }
    uint8_t next() { return exhausted() ? 0 : *cursor++; }

  private:
    bool refill() {
        if (!file)
            return false;
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        cursor = buffer;
        end = buffer + got;
        // Dropping the pointer after an empty read makes the end permanent, so later calls do not
        // go back to the stream.
        if (got == 0)
            file = nullptr;
        return got > 0;
    }

    FILE* file = nullptr;
    const uint8_t* cursor = nullptr;
    const uint8_t* end = nullptr;
    // With a file, cursor and end point into this array, so the object is passed by reference; a
    // copy would still read from the original's buffer.
    uint8_t buffer[16384];
};

// Fills one row; a run that would pass the row's end is cut there.
void decodeRow(PcxByteSource& source, uint8_t* row, int32_t rowLength) {
    int32_t filled = 0;
    while (filled < rowLength) {
        // Once the data has run out, the rest of the row is cleared in one go rather than byte by
        // byte.
        if (source.exhausted()) {
            std::memset(row + filled, 0, static_cast<size_t>(rowLength - filled));
            return;
        }
        uint8_t value = source.next();
        int32_t count = 1;
        // A flagged byte holds a count in its low six bits and the value follows: 0xC5 0x20 gives
        // five bytes of 0x20. A count of 0 fills nothing but still uses up both bytes, so the loop
        // moves towards the end of the data.
        if ((value & pcxRunFlag) == pcxRunFlag) {
            count = value & pcxLongestRun;
            value = source.next();
        }
        // The excess of a cut run is dropped, not carried over, and the next row starts at the
        // next code byte.
        count = std::min(count, rowLength - filled);
        std::memset(row + filled, value, static_cast<size_t>(count));
        filled += count;
    }
}

// Decodes the rows into the current port at the destination's top-left.
int32_t drawRows(const pcxHeader& header, const PcxLayout& layout, PcxByteSource& source,
                 const rect* destination) {
    grafport* port = theGrafPort;
    // Tested before the buffer is allocated and before any row data is read.
    if (!port || !PutImageDraws(header.bitsPerPixel))
        return 0;
    std::unique_ptr<uint8_t[]> block = codecBuffer(imageHeaderSize + size_t(layout.rowLength));
    if (!block)
        return 0;
    // Describes a picture one row high. It is stored once in front of the pixels, and the same
    // block then serves every row with only its pixels replaced.
    const imageHeader rowHeader{static_cast<uint16_t>(layout.width),
                                1,
                                0,
                                0,
                                header.bytesPerLine,
                                header.bitsPerPixel,
                                header.planes};
    storeImageHeader(block.get(), rowHeader);
    uint8_t* row = block.get() + imageHeaderSize;

    // Only the top-left of the rectangle counts; nothing is scaled to its size. The row number is
    // ignored because the source is sequential, which works since putImageRows asks for rows in
    // rising order and can leave out only the last ones.
    putImageRows(destination ? *destination : port->clipRect, block.get(), layout.width, layout.rows,
                 [&](int32_t) { decodeRow(source, row, layout.rowLength); });
    // Makes the port that was current on entry current again after the drawing.
    SetPort(port);
    return 1;
}

// Reads and checks the header of an open file; its length comes back too.
bool readFileHeader(FILE* file, pcxHeader* header, PcxLayout* layout, int64_t* length) {
    uint8_t bytes[pcxHeaderSize];
    *length = codecFileLength(file);
    if (*length < pcxHeaderSize || !readCodecBytes(file, 0, bytes, pcxHeaderSize))
        return false;
    parseHeader(bytes, header);
    // The byte count passed on includes a trailing palette if there is one, which the lower bound
    // in checkHeader tolerates. The header has been filled in even when the check fails.
    return checkHeader(*header, *length - pcxHeaderSize, layout);
}

// Where the trailing palette starts, or -1 when the file has room for none.
int64_t trailingPaletteOffset(int64_t length) {
    // Tells only that there is room after the header; the caller must still compare the byte there
    // with pcxPaletteMarker.
    return length >= pcxHeaderSize + pcxTrailingPaletteSize ? length - pcxTrailingPaletteSize : -1;
}

bool writeBytes(FILE* file, const uint8_t* bytes, size_t count) {
    return std::fwrite(bytes, 1, count, file) == count;
}

// Encodes one plane of a row in runs that never pass its end.
bool encodePlane(const uint8_t* bytes, int32_t count, FILE* file) {
    // The first byte is counted before the loop, so count must be at least 1; writePcx refuses a
    // rowBytes of 0 for this reason.
    int32_t run = 1;
    uint8_t value = bytes[0];
    for (int32_t index = 1; index < count; ++index) {
        if (bytes[index] == value) {
            if (++run == pcxLongestRun) {
                if (pcxEncodeRun(run, value, file) != 0)
                    return false;
                // The value stays while the count restarts at 0: 70 equal bytes go out as runs of
                // 63 and 7. If a different byte or the end of the plane follows instead, the
                // pending run of 0 writes nothing.
                run = 0;
            }
            continue;
        }
        if (pcxEncodeRun(run, value, file) != 0)
            return false;
        value = bytes[index];
        run = 1;
    }
    return pcxEncodeRun(run, value, file) == 0;
}

} // namespace

// Fills the palette from the header first, then overwrites it when a marked trailing palette is
// found. On failure the palette is untouched, but the header may already hold the refused values.
int32_t readPcxHeader(const char* fileName, pcxHeader* header, pcxPalette* palette) {
    CodecFile file = openCodecFile(fileName, "rb");
    if (!file)
        return 0;
    PcxLayout layout;
    int64_t length = 0;
    if (!readFileHeader(file.get(), header, &layout, &length))
        return 0;
    takeHeaderPalette(*header, palette);
    const int64_t paletteOffset = trailingPaletteOffset(length);
    uint8_t trailing[pcxTrailingPaletteSize];
    if (paletteOffset >= 0 && readCodecBytes(file.get(), paletteOffset, trailing, sizeof trailing) &&
        trailing[0] == pcxPaletteMarker)
        takeTrailingPalette(trailing + 1, palette);
    return 1;
}

// Takes the same steps as readPcxHeader on bytes in memory, and also reports a refused picture or
// an absent trailing palette. The absent palette is no failure: the 16 header colours stand and
// the answer is still 1.
int32_t readPcxHeaderFromMemory(const uint8_t* image, int32_t size, pcxHeader* header, pcxPalette* palette) {
    PcxLayout layout;
    if (!image || size < pcxHeaderSize) {
        platform::diagnostic("invalid pcx");
        return 0;
    }
    parseHeader(image, header);
    if (!checkHeader(*header, size - pcxHeaderSize, &layout)) {
        platform::diagnostic("invalid pcx");
        return 0;
    }
    takeHeaderPalette(*header, palette);
    const int64_t paletteOffset = trailingPaletteOffset(size);
    if (paletteOffset >= 0 && image[paletteOffset] == pcxPaletteMarker)
        takeTrailingPalette(image + paletteOffset + 1, palette);
    else
        platform::diagnostic("no palette");
    return 1;
}

// Draws the pixels only; the palette has to be fetched through readPcxHeader. A null destination
// means the clip rectangle of the current port.
int32_t readPcx(const char* fileName, const rect* destination) {
    CodecFile file = openCodecFile(fileName, "rb");
    if (!file)
        return 0;
    pcxHeader header;
    PcxLayout layout;
    int64_t length = 0;
    if (!readFileHeader(file.get(), &header, &layout, &length))
        return 0;
    // The rows are read from the stream's present position, so nothing may move it between the
    // header read and this line.
    PcxByteSource source(file.get());
    return drawRows(header, layout, source, destination);
}

int32_t readPcxFromMemory(const uint8_t* image, int32_t size, const rect* destination) {
    if (!image || size < pcxHeaderSize)
        return 0;
    pcxHeader header;
    parseHeader(image, &header);
    // Reported before the header is checked, so the values of a refused picture show up too.
    platform::diagnostic("pcxInfo.pcxBits(%d)", header.bitsPerPixel);
    platform::diagnostic("xmax %d)", header.xMax);
    platform::diagnostic("ymax %d", header.yMax);
    PcxLayout layout;
    if (!checkHeader(header, size - pcxHeaderSize, &layout))
        return 0;
    // The source runs to the end of the image, trailing palette included. It is the number of rows
    // in the layout, not the end of this range, that stops the decoding.
    PcxByteSource source(image + pcxHeaderSize, static_cast<size_t>(size - pcxHeaderSize));
    return drawRows(header, layout, source, destination);
}

// Answers 0 for success and 1 for failure, the reverse of the readers and writePcx. A count of 0
// succeeds without writing, which encodePlane relies on.
int32_t pcxEncodeRun(int32_t count, uint8_t value, FILE* file) {
    if (count < 0 || count > pcxLongestRun)
        return 1;
    if (count == 0)
        return 0;
    // A single byte can stand alone only if it does not look like a count. A lone 0xD0 must go out
    // as the run 0xC1 0xD0, or decodeRow would take it for a run of 16.
    if (count == 1 && (value & pcxRunFlag) != pcxRunFlag)
        return std::fputc(value, file) == EOF ? 1 : 0;
    if (std::fputc(pcxRunFlag | count, file) == EOF || std::fputc(value, file) == EOF)
        return 1;
    return 0;
}

// Answers 1 only when everything was written and the file closed without error. The row format is
// learned from a trial ReadImage, and colors may be null, which leaves the stored palettes zero.
int32_t writePcx(const char* fileName, const rect* area, const pcxPalette* colors) {
    grafport* port = theGrafPort;
    if (!port || !port->map)
        return 0;
    // Only what lies inside the clip rectangle can be read back whole.
    rect local = area ? *area : port->clipRect;
    if (EmptyRect(&local) || !InceptRect(&local, &port->clipRect, &local) || EmptyRect(&local))
        return 0;
    // The two rectangles have separate uses: local drives the reads from the port, global only
    // supplies the coordinates in the header.
    rect global = local;
    // Virtual-coordinate mode, which no port enters, keeps the rect as given.
    if (!(port->portFlags & portVirtualCoordinates))
        RectLocalToGlobal(&global);

    rect row{local.left, local.top, local.right, static_cast<int16_t>(local.top + 1)};
    const int32_t blockBytes = ImageSize(&row) + 2;
    std::unique_ptr<uint8_t[]> block = codecBuffer(static_cast<size_t>(blockBytes));
    if (!block)
        return 0;
    // This first read shows the depth and row length that ReadImage delivers. It comes before the
    // file is opened, since opening with "w+b" empties an existing file.
    ReadImage(&row, block.get());
    const imageHeader rowHeader = loadImageHeader(block.get());
    const int32_t width = local.right - local.left;
    // The row must lie wholly inside the block, because encodePlane later reads rowBytes bytes
    // after the image header without a check of its own.
    if (rowHeader.width != width || rowHeader.height != 1 || rowHeader.planes != 1 ||
        imageHeaderSize + int32_t{rowHeader.rowBytes} > blockBytes || rowHeader.rowBytes == 0)
        return 0;

    pcxHeader header{};
    header.manufacturer = pcxManufacturer;
    header.version = pcxVersionWritten;
    header.encoding = pcxRunLengthEncoding;
    header.bitsPerPixel = static_cast<uint8_t>(rowHeader.bitsPerPixel);
    header.xMin = static_cast<uint16_t>(global.left);
    header.yMin = static_cast<uint16_t>(global.top);
    // The right and bottom edges are exclusive in a rect but inclusive in the header, so a right
    // edge of 320 is stored as 319; checkHeader adds the 1 back.
    header.xMax = static_cast<uint16_t>(global.right - 1);
    header.yMax = static_cast<uint16_t>(global.bottom - 1);
    header.horizontalResolution = port->map->unitX;
    header.verticalResolution = port->map->unitY;
    // Keeps the high byte of each 16-bit component, undoing the shift in takeHeaderPalette.
    for (int32_t component = 0; colors && component < 48; ++component)
        header.palette16[component] = static_cast<uint8_t>(colors->components[component] >> 8);
    header.planes = static_cast<uint8_t>(rowHeader.planes);
    header.bytesPerLine = rowHeader.rowBytes;

    CodecFile file = openCodecFile(fileName, "w+b");
    if (!file)
        return 0;
    uint8_t headerBytes[pcxHeaderSize];
    storeHeader(header, headerBytes);
    if (!writeBytes(file.get(), headerBytes, sizeof headerBytes))
        return 0;
    // Starts again at the top row, as the trial read wrote nothing to the file. Each pass refills
    // the same block, and runs end with the row.
    for (int32_t y = local.top; y < local.bottom; ++y) {
        row.top = static_cast<int16_t>(y);
        row.bottom = static_cast<int16_t>(y + 1);
        ReadImage(&row, block.get());
        for (int32_t plane = 0; plane < header.planes; ++plane)
            if (!encodePlane(block.get() + imageHeaderSize + plane * rowHeader.rowBytes, rowHeader.rowBytes,
                             file.get()))
                return 0;
    }
    SetPort(port);

    if (QueryColors() == 255 && header.version >= 5) {
        // The marker takes the first byte and the others start at zero, so without colors a
        // palette of zeros is written.
        uint8_t trailing[pcxTrailingPaletteSize] = {pcxPaletteMarker};
        for (int32_t component = 0; colors && component < pcxPaletteColors * 3; ++component)
            trailing[1 + component] = static_cast<uint8_t>(colors->components[component] >> 8);
        if (!writeBytes(file.get(), trailing, sizeof trailing))
            return 0;
    }
    // Closing flushes what stdio still buffers, so a late write error shows only here. The release
    // hands the stream over, so that the holder does not close it a second time.
    return std::fclose(file.release()) == 0 ? 1 : 0;
}
