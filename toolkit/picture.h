// Pictures: images held as a Pixmap at the screen's depth, made from a
// picture record of a resource archive, from a BMP or PCX file, or blank;
// LazyPicture streams its record from the archive in bands each time it is
// drawn. Damaged records and files give the missing picture (no pixmap).
#pragma once

#include "core/services/game_heap_object.h"
#include "toolkit/pixmap.h"
#include "toolkit/rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ResourceFile;

// The archive's picture record: 2 bytes not read, the 12-byte image block
// header {width, height, 0, 0, row bytes, bits per pixel, planes 1}, then the
// rows, each padded to an even number of pixels.
constexpr uint32_t pictureRecordSkip = 2;
constexpr uint32_t pictureRecordHeaderSize = pictureRecordSkip + 12;

// The header of a picture record, and whether it describes exactly the
// pixel bytes that follow it in a record of recordSize bytes.
struct PictureRecordHeader {
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    int32_t bitsPerPixel = 0;

    static PictureRecordHeader parse(const uint8_t* bytes);
    int32_t pixelBytes() const { return rowBytes * height; }
    bool fits(uint32_t recordSize) const;
};

class Picture : public GameHeapObject {
  public:
    Picture() = default;
    // From the record (tag handle, id); missing or damaged: no pixmap.
    Picture(ResourceFile* archive, int32_t tagHandle, uint16_t id);
    virtual ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    static Picture* fromResource(ResourceFile* archive, int32_t tagHandle, uint16_t id);
    // Every byte 0.
    static Picture* blank(int32_t width, int32_t height);
    // Read as BMP when the name ends in ".bmp" (any case), else as PCX; 8-bit
    // pixels go through the kernel's colour table.
    static Picture* fromFile(const char* fileName);

    // The whole picture into the current port at (x, y) with its transfer mode.
    virtual void drawAt(int32_t x, int32_t y);
    // Hands the part to the kernel's WriteImage, which draws nothing.
    virtual void drawPart(int32_t x, int32_t y, const Rect& source);
    // 1, or 0 when the record is missing or damaged (the picture unchanged).
    virtual int32_t load(ResourceFile* archive, int32_t tagHandle, uint16_t id);
    virtual int32_t width() const { return pixmap.width(); }
    virtual int32_t height() const { return pixmap.height(); }
    // A new pixmap of the pixels inside r (cut to the picture).
    virtual Pixmap subPicture(const Rect& r);
    // A new plain picture of subPicture (r); null when that has no block.
    virtual Picture* clone(const Rect& r);

    Rect bounds() const {
        return {0, 0, static_cast<int16_t>(width() - 1), static_cast<int16_t>(height() - 1)};
    }
    const Pixmap& pixels() const { return pixmap; }
    int32_t byteSize() const { return pixmap.dataSize(); }

    // Copies a 64 x 64 cell of picture into the current port's grafmap at
    // (x, y), leaving out the pixels the mask marks with its key value; at 24
    // and 15/16 bits per pixel, nothing at 8 or when either picture is not a
    // 64-pixel-wide cell of the screen's depth or the cell would leave the grafmap.
    // The mask's runs of pixels to copy are found once and kept with the
    // mask picture; they are found again after a load, or after its pixels
    // were changed through pixels() and pixelsChanged() was called.
    static void convertInto(const Picture& picture, int32_t x, int32_t y, const Picture& mask);
    void pixelsChanged() { cellRuns.clear(); }

  protected:
    void adopt(Pixmap made);

    Pixmap pixmap;

  private:
    // The runs of unmarked pixels of a 64 x 64 mask cell: row, first pixel, count.
    struct CellRun {
        uint8_t row, first, count;
    };
    const std::vector<CellRun>& maskRuns(int32_t bitsPerPixel) const;
    mutable std::vector<CellRun> cellRuns;
    mutable int32_t cellRunsDepth = 0;
};

// The kind the game's picture classes derive from; drawing a part makes the
// current port current again first.
class SafePicture : public Picture {
  public:
    SafePicture() = default;
    SafePicture(ResourceFile* archive, int32_t tagHandle, uint16_t id) : Picture(archive, tagHandle, id) {}
    static SafePicture* blank(int32_t width, int32_t height);
    void drawPart(int32_t x, int32_t y, const Rect& source) override;
};

class LazyPicture : public Picture {
  public:
    // Reads only the record's header; bands of at most bandRows rows.
    LazyPicture(ResourceFile* archive, int32_t tagHandle, uint16_t id, int32_t bandRows);

    // The record band by band at its own depth.
    void drawAt(int32_t x, int32_t y) override;
    void drawPart(int32_t, int32_t, const Rect&) override {}
    // On a missing or damaged record answers 0 and keeps no size.
    int32_t load(ResourceFile* archive, int32_t tagHandle, uint16_t id) override;
    int32_t width() const override { return recordWidth; }
    int32_t height() const override { return recordHeight; }
    // Row by row from the archive; none unless the record has the screen's depth.
    Pixmap subPicture(const Rect& r) override;
    int32_t bandRows() const { return band; }

  private:
    bool readHeader(int32_t bandLimit);

    ResourceFile* archive = nullptr;
    int32_t tagHandle = -1;
    uint16_t id = 0;
    int32_t recordWidth = 0;
    int32_t recordHeight = 0;
    int32_t recordRowBytes = 0;
    int32_t band = 0;
    int32_t recordBits = 0;
};

// Picture::load of the Picture class itself.
int32_t loadPicture(Picture* picture, ResourceFile* archive, int32_t tagHandle, uint16_t id);

constexpr int32_t drawPictureDefaultMode = 32;
constexpr uint32_t drawPictureDefaultColor = 0;
// The Picture class's own drawAt with transfer mode and blit back colour set
// for the call; mode 32 leaves out the pixels equal to the port's key colour.
void drawPicture(Picture* picture, int32_t x, int32_t y, int32_t mode = drawPictureDefaultMode,
                 uint32_t colour = drawPictureDefaultColor);
