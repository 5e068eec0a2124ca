// Pictures from archive records and picture files, converted to the screen's
// depth; the banded drawing of LazyPicture; the map's keyed cell copy.
#include "toolkit/picture.h"

#include "core/services/game_memory.h"
#include "graphics/blitters.h"
#include "graphics/keyed_rows.h"
#include "graphics/pen.h"
#include "graphics/pixels.h"
#include "platform/dos_path.h"
#include "platform/little_endian.h"
#include "resources/bmp_reader.h"
#include "resources/image_limits.h"
#include "resources/pcx_codec.h"
#include "resources/resource_file.h"
#include "toolkit/drawing.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/utilities.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Bytes from the game's heap for one read, released with the owner.
struct HeapBytes {
    // A size of 0 still asks for one byte.
    explicit HeapBytes(uint32_t size) : data(static_cast<uint8_t*>(gameAllocate(size > 0 ? size : 1))) {}
    ~HeapBytes() { gameFree(data); }
    // A copy would free the same block a second time.
    HeapBytes(const HeapBytes&) = delete;
    HeapBytes& operator=(const HeapBytes&) = delete;
    uint8_t* data;
};

int32_t evenWidth(int32_t width) {
    // Rounds up to the next even number: 5 gives 6, and 6 stays 6.
    return (width + 1) & ~1;
}

// The record's header when the record is present and sound, with the
// archive at its first pixel byte.
bool readRecordHeader(ResourceFile* archive, int32_t tagHandle, uint16_t id, PictureRecordHeader* header) {
    if (!archive)
        return false;
    const uint32_t size = archive->locate(id, tagHandle);
    if (size < pictureRecordHeaderSize)
        return false;
    uint8_t bytes[pictureRecordHeaderSize];
    if (archive->read(bytes, sizeof bytes) != static_cast<int32_t>(sizeof bytes))
        return false;
    *header = PictureRecordHeader::parse(bytes);
    // The archive now stands just past the header, and readRecordRows() reads on from there, so
    // nothing may move it in between.
    return header->fits(size);
}

// Converts rows of the record's depth into the pixmap at the screen's: the
// three pairs the system converts; any other pair leaves the zeros.
void convertRows(const PictureRecordHeader& header, const uint8_t* rows, Pixmap& pixmap) {
    const int32_t from = header.bitsPerPixel, to = pixmap.depth();
    const bool converted = (from == 8 && to == 24) || (from == 24 && to == 8) || (from == 24 && to == 16);
    if (from == to) {
        // Equal depths need no conversion. The rows go over in one block, padding included, which
        // relies on the pixmap's rows being as long as the record's.
        std::memcpy(pixmap.pixels(), rows, static_cast<size_t>(header.pixelBytes()));
        return;
    }
    if (!converted)
        return;
    const BlitterEntry blit = blitterFor(from, to, RowWalk::leftToRight);
    // The even width takes in the padding pixel of an odd row: a record 5 pixels wide stores 6 in
    // each row, as fits() demands.
    if (blit)
        blit(0, pixmap.pixels(), rows, evenWidth(header.width), header.height, 0, 0, 0, 0);
}

// The record's pixel bytes, read from the archive at the first one; false
// on a short read.
bool readRecordRows(ResourceFile* archive, const PictureRecordHeader& header, HeapBytes& rows) {
    return archive->read(rows.data, static_cast<uint32_t>(header.pixelBytes())) == header.pixelBytes();
}

// A new pixmap of the record's rows at the screen's depth.
Pixmap convertedPixmap(const PictureRecordHeader& header, const uint8_t* rows) {
    // The pixmap does not free itself. Whoever receives it takes over the block, here by way of
    // Picture::adopt().
    Pixmap pixmap = Pixmap::allocate(header.width, header.height);
    if (pixmap.holdsBlock())
        convertRows(header, rows, pixmap);
    return pixmap;
}

// The destination of a picture of width x height at (x, y), its right and
// bottom limited to the current port's rectangle.
Rect placedRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    Rect r = Rect::fromOriginSize(x, y, width, height);
    if (const grafport* port = currentPort()) {
        // The port's right and bottom edges lie one past its last pixel, while a Rect includes its
        // last one: a port ending at 640 limits right to 639. Left and top are not limited, so a
        // picture placed at x 700 in that port gets a right edge below its left one.
        r.right = std::min<int16_t>(r.right, static_cast<int16_t>(port->portRect.right - 1));
        r.bottom = std::min<int16_t>(r.bottom, static_cast<int16_t>(port->portRect.bottom - 1));
    }
    return r;
}

bool isBmpName(const char* fileName) {
    std::string name = fileName;
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    // A dot ahead of the last slash belongs to a directory, so "art.bmp/title" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string extension = name.substr(dot);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".bmp";
}

// r cut to a picture of width x height.
Rect cutToPicture(const Rect& r, int32_t width, int32_t height) {
    Rect cut = r;
    cut.left = std::max<int16_t>(cut.left, 0);
    cut.top = std::max<int16_t>(cut.top, 0);
    // Edges are inclusive, so a width of 64 limits right to 63. A rectangle from 70 to 80 then
    // becomes 70 to 63, and copyRows() turns down its negative width.
    cut.right = std::min<int16_t>(cut.right, static_cast<int16_t>(width - 1));
    cut.bottom = std::min<int16_t>(cut.bottom, static_cast<int16_t>(height - 1));
    return cut;
}

// Copies rows of width pixels into a new pixmap with the blitter of the
// screen's depth; sourceRow answers the first pixel of row i (null: stop).
template <typename SourceRow> Pixmap copyRows(int32_t width, int32_t height, SourceRow&& sourceRow) {
    if (width <= 0 || height <= 0)
        return Pixmap();
    Pixmap copy = Pixmap::allocate(width, height);
    const int32_t bits = copy.depth();
    const BlitterEntry blit = blitterFor(bits, bits, RowWalk::leftToRight);
    // When the allocation fails, the copy goes back without a block, which is what clone() tests
    // for.
    if (!copy.holdsBlock() || !blit)
        return copy;
    for (int32_t row = 0; row < height; ++row)
        if (const uint8_t* source = sourceRow(row))
            blit(0, copy.pixelAddress(0, row), source, width, 1, 0, 0, 0, 0);
    return copy;
}

} // namespace

PictureRecordHeader PictureRecordHeader::parse(const uint8_t* bytes) {
    const uint8_t* block = bytes + pictureRecordSkip;
    PictureRecordHeader header;
    // Sizes are signed 16-bit values, so a stored 0xFFFF reaches fits() as -1.
    header.width = static_cast<int16_t>(loadU16(block));
    header.height = static_cast<int16_t>(loadU16(block + 2));
    header.rowBytes = loadU16(block + 6);
    header.bitsPerPixel = loadU16(block + 8);
    return header;
}

bool PictureRecordHeader::fits(uint32_t recordSize) const {
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24)
        return false;
    if (!imageSizeAllowed(width, height, 3))
        return false;
    // Rows are padded to an even number of pixels: 5 pixels at 24 bits need 6 * 3 = 18 bytes, not
    // 15.
    if (rowBytes != evenWidth(width) * (bitsPerPixel / 8))
        return false;
    // The size must match exactly, so a longer record is refused as well as a shorter one. With
    // 18-byte rows and 10 rows, 180 bytes must follow the header. The 64-bit arithmetic keeps the
    // product from overflowing and the difference from wrapping.
    return int64_t{recordSize} - pictureRecordHeaderSize == int64_t{rowBytes} * height;
}

Picture::Picture(ResourceFile* archive, int32_t tagHandle, uint16_t id) {
    PictureRecordHeader header;
    // A constructor has no result to report failure with: a bad record leaves a picture without a
    // block, which drawAt() and subPicture() check for.
    if (!readRecordHeader(archive, tagHandle, id, &header))
        return;
    HeapBytes rows(static_cast<uint32_t>(header.pixelBytes()));
    if (readRecordRows(archive, header, rows))
        adopt(convertedPixmap(header, rows.data));
}

Picture::~Picture() {
    pixmap.free();
}

void Picture::adopt(Pixmap made) {
    // Frees the old block before taking over the new one, so the argument must not share this
    // picture's own block. The runs describe the old pixels and would give a wrong mask if kept.
    pixmap.free();
    cellRuns.clear();
    pixmap = made;
}

Picture* Picture::fromResource(ResourceFile* archive, int32_t tagHandle, uint16_t id) {
    // The result is not null when the record is bad; the failure shows only as a picture without
    // pixels.
    return new Picture(archive, tagHandle, id);
}

Picture* Picture::blank(int32_t width, int32_t height) {
    auto* picture = new Picture();
    picture->adopt(Pixmap::allocate(width, height));
    return picture;
}

Picture* Picture::fromFile(const char* fileName) {
    auto* picture = new Picture();
    grafport* remembered = currentPort();
    const bool bmp = isBmpName(fileName);
    // Both stay 0 when the file's header is refused, so the one size test below serves both
    // formats.
    int32_t width = 0, height = 0;
    if (bmp) {
        bmpInfoHeader info;
        if (checkBmpFile(fileName, &info) == 1) {
            width = info.width;
            // A BMP stores a negative height when its rows run from top to bottom.
            height = std::abs(info.height);
        }
    } else {
        pcxHeader header;
        pcxPalette palette;
        if (readPcxHeader(fileName, &header, &palette) == 1) {
            // The header holds the last column and row, not a count: an xMax of 319 means 320
            // columns.
            width = header.xMax + 1;
            height = header.yMax + 1;
        }
    }
    if (!imageSizeAllowed(width, height, 3) || width > 0xFFFF || height > 0xFFFF) {
        selectPort(remembered);
        return picture;
    }
    grafmap map{};
    grafport port{};
    preparePort(&port);
    initOffscreenGrafmap(&map, width, height, oneForPort());
    bindPortToGrafmap(&port, &map);
    // The readers decode into the current port, so an off-screen one of the picture's size has to
    // be selected before they run.
    selectPort(&port);
    const rect whole{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    const int32_t decoded = bmp ? readBmp(fileName, &whole) : readPcx(fileName, &whole);
    if (decoded == 1) {
        Pixmap pixmap = Pixmap::allocate(width, height);
        // The pixels must be taken out while the off-screen port is still selected and its map not
        // yet released.
        saveScreenRect(Rect::fromSize(width, height), pixmap);
        picture->adopt(pixmap);
    }
    releasePort(&map);
    // The off-screen port is a local variable, so leaving it current would leave a dangling
    // pointer after the return. The early exit above restores the port for the same reason.
    selectPort(remembered);
    return picture;
}

void Picture::drawAt(int32_t x, int32_t y) {
    if (!pixmap.holdsBlock())
        return;
    restoreScreenRect(placedRect(x, y, width(), height()), pixmap);
}

void Picture::drawPart(int32_t x, int32_t y, const Rect& source) {
    // The destination is sized by the whole picture, not by the source rectangle.
    drawPixmapPart(placedRect(x, y, width(), height()), source, pixmap);
}

int32_t Picture::load(ResourceFile* archive, int32_t tagHandle, uint16_t id) {
    PictureRecordHeader header;
    if (!readRecordHeader(archive, tagHandle, id, &header))
        return 0;
    HeapBytes rows(static_cast<uint32_t>(header.pixelBytes()));
    // Header and rows are both read before the pixmap is touched, so a load that answers 0 leaves
    // the old picture as it was.
    if (!readRecordRows(archive, header, rows))
        return 0;
    if (header.bitsPerPixel == screenBitsPerPixel()) {
        // A record that fits keeps the pixmap, its width and its height.
        if (!pixmap.holdsBlock() || header.pixelBytes() > byteSize()) {
            if (std::FILE* log = std::fopen(platform::hostPath("pixload.txt").c_str(), "w")) {
                std::fprintf(log, "Bad Size %d %d\n", header.pixelBytes(), byteSize());
                std::fclose(log);
            }
            adopt(Pixmap::allocate(header.width, header.height));
        }
        // A 2048-byte record loaded over an 8192-byte pixmap replaces the first 2048 bytes and
        // leaves the rest unchanged.
        std::memcpy(pixmap.pixels(), rows.data, static_cast<size_t>(header.pixelBytes()));
        // The block may have been kept, in which case adopt() has not cleared the runs of the old
        // pixels.
        cellRuns.clear();
    } else {
        adopt(convertedPixmap(header, rows.data));
    }
    return 1;
}

Pixmap Picture::subPicture(const Rect& r) {
    if (!pixmap.holdsBlock())
        return Pixmap();
    // The result is a separate block that the caller must free or hand to a picture, as clone()
    // does.
    const Rect cut = cutToPicture(r, width(), height());
    return copyRows(cut.width(), cut.height(), [&](int32_t row) -> const uint8_t* {
        return pixmap.pixelAddress(cut.left, cut.top + row);
    });
}

Picture* Picture::clone(const Rect& r) {
    Pixmap part = subPicture(r);
    // Null when this picture has no pixels, when r misses it, or when the allocation fails.
    if (!part.holdsBlock())
        return nullptr;
    auto* copy = new Picture();
    copy->adopt(part);
    return copy;
}

namespace {

// Small enough for the 8-bit fields of a CellRun: rows and first columns reach 63, counts 64.
constexpr int32_t cellSide = 64;

} // namespace

const std::vector<Picture::CellRun>& Picture::maskRuns(int32_t bitsPerPixel) const {
    // The runs are kept for one depth at a time, and an empty list means not searched yet. Only
    // adopt() and load() drop them, so code that changes the mask's pixels in another way must
    // clear them too.
    if (cellRunsDepth == bitsPerPixel && !cellRuns.empty())
        return cellRuns;
    cellRuns.clear();
    cellRunsDepth = bitsPerPixel;
    const int32_t bytesPerPixel = bitsPerPixel / 8;
    const uint32_t key = bitsPerPixel == 24 ? maskKey24 : maskKey16;
    const auto marked = [&](const uint8_t* p) {
        // The pixel is put together lowest byte first to compare with the key: bytes 1, 2, 3 give
        // 0x030201.
        return (bytesPerPixel == 3 ? uint32_t(p[0] | p[1] << 8 | p[2] << 16) : uint32_t(loadU16(p))) == key;
    };
    for (int32_t row = 0; row < cellSide; ++row) {
        const uint8_t* pixels = pixmap.pixelAddress(0, row);
        for (int32_t first = 0; first < cellSide;) {
            // Skips marked pixels, then measures the unmarked stretch after them. With pixels 0 to
            // 9 and 50 to 63 marked, first stops at 10 and end at 50, which stores a run of 40
            // from column 10. The next pass skips to 64 and stores nothing.
            while (first < cellSide && marked(pixels + first * bytesPerPixel))
                ++first;
            int32_t end = first;
            while (end < cellSide && !marked(pixels + end * bytesPerPixel))
                ++end;
            if (end > first)
                cellRuns.push_back({uint8_t(row), uint8_t(first), uint8_t(end - first)});
            first = end;
        }
    }
    // A mask that marks every pixel keeps one empty run, so that it is not searched again.
    if (cellRuns.empty())
        cellRuns.push_back({0, 0, 0});
    return cellRuns;
}

void Picture::convertInto(const Picture& picture, int32_t x, int32_t y, const Picture& mask) {
    const grafport* port = currentPort();
    if (!port || !port->map)
        return;
    const int32_t bits = port->map->bitsPerPixel;
    const int32_t bytesPerPixel = bits / 8;
    const auto isCell = [&](const Pixmap& p) {
        // The copy below works out its offsets from cellSide alone, so the width and the row
        // length must match exactly. A taller pixmap is accepted, but only its first 64 rows are
        // used.
        return p.holdsBlock() && p.depth() == bits && p.width() == cellSide && p.height() >= cellSide &&
               p.rowBytes() == cellSide * bytesPerPixel;
    };
    if ((bits != 24 && bits != 16 && bits != 15) || !isCell(picture.pixmap) || !isCell(mask.pixmap))
        return;
    const GrafmapPoint corner = portPointToGrafmap(port, x, y);
    const grafmap& map = *port->map;
    // Rows are written straight into the map's memory without clipping, so a cell that is partly
    // outside is not drawn at all. On a map 640 wide, a corner at 576 passes and one at 577 does
    // not.
    if (corner.x < 0 || corner.y < 0 || corner.x + cellSide > map.width || corner.y + cellSide > map.height)
        return;
    // The same pixels as the kernel's keyed row copy (CopyRowKeyed24 and
    // CopyRowKeyed16), with the mask's runs found once.
    const uint8_t* source = picture.pixmap.pixels();
    // Shifted to the cell's top row, so that a run's row number indexes the table directly.
    uint8_t* const* rows = map.rows + corner.y;
    const int32_t left = corner.x * bytesPerPixel, sourceRowBytes = cellSide * bytesPerPixel;
    for (const CellRun& run : mask.maskRuns(bits)) {
        const int32_t offset = run.first * bytesPerPixel;
        // The same offset applies in the source row and from the cell's left edge in the map: a
        // run of 40 from column 10 at 24 bits copies 120 bytes from byte 30. The empty run of a
        // fully marked mask copies nothing.
        std::memcpy(rows[run.row] + left + offset, source + run.row * sourceRowBytes + offset,
                    size_t{run.count} * bytesPerPixel);
    }
}

SafePicture* SafePicture::blank(int32_t width, int32_t height) {
    auto* picture = new SafePicture();
    picture->adopt(Pixmap::allocate(width, height));
    return picture;
}

void SafePicture::drawPart(int32_t x, int32_t y, const Rect& source) {
    selectPort(currentPort());
    Picture::drawPart(x, y, source);
}

LazyPicture::LazyPicture(ResourceFile* file, int32_t tag, uint16_t record, int32_t bandRows)
    : archive(file), tagHandle(tag), id(record) {
    // Only the header is read here; the pixels are fetched from the archive on each draw, so the
    // archive must outlive this picture.
    readHeader(bandRows);
}

bool LazyPicture::readHeader(int32_t bandLimit) {
    PictureRecordHeader header;
    if (!readRecordHeader(archive, tagHandle, id, &header)) {
        // The zero height makes drawAt() and subPicture() return before they read anything.
        recordWidth = recordHeight = recordRowBytes = recordBits = band = 0;
        return false;
    }
    recordWidth = header.width;
    recordHeight = header.height;
    recordRowBytes = header.rowBytes;
    recordBits = header.bitsPerPixel;
    band = std::min(recordHeight, bandLimit);
    return true;
}

int32_t LazyPicture::load(ResourceFile* file, int32_t tag, uint16_t record) {
    archive = file;
    tagHandle = tag;
    id = record;
    // The current band becomes the new limit, so it can shrink but not grow: after a 20-row
    // picture, a band of 64 stays at 20 for taller ones.
    return readHeader(band) ? 1 : 0;
}

void LazyPicture::drawAt(int32_t x, int32_t y) {
    if (!archive || recordHeight <= 0)
        return;
    // A band of 0, as left by a failed header, would keep the loop below from advancing, so at
    // least one row is drawn at a time.
    const int32_t rows = std::max(band, 1);
    // One block serves all the bands: an image header followed by room for a full band of rows.
    HeapBytes block(static_cast<uint32_t>(imageHeaderSize + rows * recordRowBytes));
    imageHeader header{};
    header.width = static_cast<uint16_t>(recordWidth);
    header.rowBytes = static_cast<uint16_t>(recordRowBytes);
    header.bitsPerPixel = static_cast<uint16_t>(recordBits);
    header.planes = 1;
    // One seek is enough, since the bands follow each other in the record and each read goes on
    // where the last one stopped.
    if (archive->seek(archive->dataOffset(id, tagHandle) + pictureRecordHeaderSize, 0) < 0)
        return;
    for (int32_t top = 0; top < recordHeight; top += rows) {
        // The last band may be shorter: 100 rows in bands of 32 come as 32, 32, 32 and 4, so the
        // header's height is stored anew for each band.
        const int32_t n = std::min(recordHeight - top, rows);
        header.height = static_cast<uint16_t>(n);
        storeImageHeader(block.data, header);
        const int32_t count = n * recordRowBytes;
        // A short read ends the drawing; the bands already on the screen stay.
        if (archive->read(block.data + imageHeaderSize, static_cast<uint32_t>(count)) != count)
            return;
        restoreScreenRectWorker(placedRect(x, y + top, recordWidth, n), block.data);
    }
}

Pixmap LazyPicture::subPicture(const Rect& r) {
    // Rows are copied without conversion, so a record of another depth gives an empty pixmap.
    if (!archive || recordHeight <= 0 || recordBits != screenBitsPerPixel())
        return Pixmap();
    const Rect cut = cutToPicture(r, recordWidth, recordHeight);
    const int32_t bytesPerPixel = recordBits / 8;
    const uint32_t start = archive->dataOffset(id, tagHandle) + pictureRecordHeaderSize;
    // Holds one row and is reused for each. The minimum of 1 keeps the size positive for an empty
    // cut, which copyRows() turns down only afterwards.
    HeapBytes row(static_cast<uint32_t>(std::max(cut.width(), 1) * bytesPerPixel));
    return copyRows(cut.width(), cut.height(), [&](int32_t i) -> const uint8_t* {
        // Each row needs its own seek because the cut skips the rest of the stored row. With top
        // 2, left 10, row 3 and 1920-byte rows at 24 bits, the offset from start is 5 * 1920 + 30
        // = 9630.
        const int64_t at = int64_t{start} + int64_t{cut.top + i} * recordRowBytes + cut.left * bytesPerPixel;
        const int32_t count = cut.width() * bytesPerPixel;
        if (archive->seek(at, 0) < 0 || archive->read(row.data, static_cast<uint32_t>(count)) != count)
            return nullptr;
        return row.data;
    });
}

int32_t loadPicture(Picture* picture, ResourceFile* archive, int32_t tagHandle, uint16_t id) {
    // The qualified name calls Picture's own load even if a derived class overrides it. The
    // picture must not be null.
    return picture->Picture::load(archive, tagHandle, id);
}

void drawPicture(Picture* picture, int32_t x, int32_t y, int32_t mode, uint32_t colour) {
    selectPort(currentPort());
    grafport* port = currentPort();
    if (!port || !picture)
        return;
    // Mode and colour belong to the port and would affect later drawing, so both are saved here
    // and written back after the picture is drawn.
    const int16_t previousMode = port->rasterOp;
    const uint32_t previousOutline = port->blitBackColor;
    RasterOp(static_cast<int16_t>(mode));
    BlitBackColor(colour);
    picture->Picture::drawAt(x, y);
    port->rasterOp = previousMode;
    port->blitBackColor = previousOutline;
}
