// Pixmap blocks: allocation at the screen's depth and header reads.
#include "toolkit/pixmap.h"

#include "core/services/game_memory.h"
#include "toolkit/screen.h"

#include <cstring>

// Allocates image blocks and reads their headers. A block is one piece of memory, the header
// followed by the padded rows, with its depth taken from the screen when it is made. The size
// accessors reread the header on each call, while madeWide and madeHigh keep the size found on
// adoption. Copies of a handle share one block, and free clears only the handle it is called on.
grafport* toolkitScreenPort = nullptr;

int32_t screenBitsPerPixel() {
    if (toolkitScreenPort && toolkitScreenPort->map)
        return toolkitScreenPort->map->bitsPerPixel;
    if (screenGrafmap)
        return screenGrafmap->bitsPerPixel;
    return 24;
}

Pixmap::Pixmap(uint8_t* block) : image(block) {
    if (image) {
        const imageHeader header = loadImageHeader(image);
        madeWide = header.width;
        madeHigh = header.height;
    }
}

Pixmap Pixmap::allocate(int32_t width, int32_t height) {
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF)
        return Pixmap();
    const int32_t bits = screenBitsPerPixel();
    // Rows are padded to an even pixel count: 5 pixels at 24 bits take 6 x 3 = 18 bytes. At that
    // depth 21844 pixels (65532 bytes) is the widest row that fits 16 bits.
    const int64_t rowBytes = int64_t{(width + 1) & ~1} * (bits / 8);
    if (rowBytes > 0xFFFF)
        return Pixmap();
    // A size of 0 still gets one row or column of room, as the kernel's image
    // size of the rect {0, 0, width, height} counts it.
    const int64_t roomRow = width == 0 ? 2 * (bits / 8) : rowBytes;
    // With both factors at most 65535, the sum still fits the 32-bit size passed to gameAllocate.
    const int64_t size = imageHeaderSize + roomRow * (height == 0 ? 1 : height);
    auto* block = static_cast<uint8_t*>(gameAllocate(static_cast<uint32_t>(size)));
    std::memset(block, 0, static_cast<size_t>(size));
    imageHeader header{};
    header.width = static_cast<uint16_t>(width);
    header.height = static_cast<uint16_t>(height);
    header.rowBytes = static_cast<uint16_t>(rowBytes);
    header.bitsPerPixel = static_cast<uint16_t>(bits);
    header.planes = 1;
    storeImageHeader(block, header);
    return Pixmap(block);
}

void Pixmap::free() {
    gameFree(image);
    image = nullptr;
    madeWide = madeHigh = 0;
}

int32_t Pixmap::width() const {
    return image ? loadImageHeader(image).width : 0;
}
int32_t Pixmap::height() const {
    return image ? loadImageHeader(image).height : 0;
}
int32_t Pixmap::depth() const {
    return image ? loadImageHeader(image).bitsPerPixel : 0;
}
int32_t Pixmap::rowBytes() const {
    return image ? loadImageHeader(image).rowBytes : 0;
}

int32_t Pixmap::dataSize() const {
    if (!image)
        return 0;
    const imageHeader header = loadImageHeader(image);
    return int32_t{header.height} * header.rowBytes;
}

uint8_t* Pixmap::pixelAddress(int32_t x, int32_t y) const {
    // The depth comes from the block, not the current screen: at 24 bits with 18-byte rows, (2, 1)
    // lies 18 + 6 = 24 bytes after the header.
    const imageHeader header = loadImageHeader(image);
    return image + imageHeaderSize + y * int32_t{header.rowBytes} + x * (header.bitsPerPixel / 8);
}
