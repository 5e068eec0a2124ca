// Fonts held whole in memory, measured and selected through the kernel.
#include "toolkit/font.h"

#include "core/services/game_memory.h"
#include "graphics/font_record.h"
#include "graphics/glyph_engine.h"
#include "graphics/grafport.h"
#include "graphics/text.h"
#include "platform/diagnostic.h"
#include "toolkit/utilities.h"

#include <cstdio>
#include <cstring>

// Holds font records in memory, checks each one when it is loaded, and measures text by making a
// font current in the current port. The answer of that check decides in selectFont which kernel
// call takes the record. The measuring methods borrow the port through a MeasuringFont, while
// select and selectFont leave their font current. The shared system font is made on the first call
// of loadSystemFont and kept for later ones.
Font* systemFont = nullptr;
FontManager* fontManager = nullptr;

namespace {

// Room kept after the file's bytes.
constexpr uint32_t spareBytes = 8;

// Makes font current in the current port for one measure and puts the port's
// previous font back afterwards (it was sound when it was set).
class MeasuringFont {
  public:
    explicit MeasuringFont(const Font* font) : port(theGrafPort), previous(port ? port->font : nullptr) {
        selectFont(font);
    }
    // Both the port's font and the kernel's currentFont go back, so that they agree again; they
    // are set directly, without another check of the record.
    ~MeasuringFont() {
        if (port) {
            port->font = previous;
            currentFont = previous;
        }
    }
    MeasuringFont(const MeasuringFont&) = delete;
    MeasuringFont& operator=(const MeasuringFont&) = delete;

  private:
    // Must stay declared before previous: members are initialised in this order, and previous is
    // read through port.
    grafport* port;
    fontRecord* previous;
};

} // namespace

Font::Font(const char* fileName) {
    const int32_t bytes = fileSize(fileName);
    if (bytes < 1) {
        platform::diagnostic("Couldn't locate font");
        return;
    }
    // A file of 100 bytes gets 108, all zeroed first, so the 8 after the file stay zero; size
    // remains 100.
    const uint32_t capacity = static_cast<uint32_t>(bytes) + spareBytes;
    data.reset(static_cast<uint8_t*>(gameAllocate(capacity)));
    std::memset(data.get(), 0, capacity);
    // After a failed read the font is as if the file were missing: no data, size 0 and not sound.
    if (readWholeFile(fileName, data.get(), capacity) != 0) {
        data.reset();
        return;
    }
    size = static_cast<uint32_t>(bytes);
    sound = fontRecordValid(record(), size);
}

Font::Font(const uint8_t* bytes, uint32_t count) {
    if (!bytes || count == 0)
        return;
    data.reset(static_cast<uint8_t*>(gameAllocate(count + spareBytes)));
    std::memcpy(data.get(), bytes, count);
    // The copy has filled the first count bytes, so only the spare ones need clearing.
    std::memset(data.get() + count, 0, spareBytes);
    size = count;
    sound = fontRecordValid(record(), size);
}

Font::~Font() = default;

// A font whose record failed the check still goes to SetFont with its length; null, or a font
// without data, passes null and 0.
void selectFont(const Font* font) {
    // Text is measured and drawn often: a font checked at load is not checked again.
    if (font && font->isSound())
        SetVerifiedFont(font->record());
    else
        SetFont(font ? font->record() : nullptr, font ? font->recordBytes() : 0);
    TextFace(textFaceOwnWidths);
}

void Font::select() const {
    selectFont(this);
}

int32_t Font::lineHeight() const {
    MeasuringFont measuring(this);
    // The layout comes from the port's font, not from record(), because a font without data is
    // measured with the kernel's default.
    return theGrafPort && theGrafPort->font ? readFontLayout(theGrafPort->font).height : 0;
}

int32_t Font::maxCharWidth() const {
    MeasuringFont measuring(this);
    if (!theGrafPort || !theGrafPort->font)
        return 0;
    const fontLayout layout = readFontLayout(theGrafPort->font);
    int32_t widest = 0;
    // lastChar itself is left out: with firstChar 32 and lastChar 128, codes 32 to 127 are
    // measured.
    for (int32_t c = layout.firstChar; c < layout.lastChar; ++c) {
        const int32_t width = CharWidth(static_cast<char>(c));
        if (width > widest)
            widest = width;
    }
    return widest;
}

int32_t Font::charWidth(char c) const {
    MeasuringFont measuring(this);
    return CharWidth(c);
}

int32_t Font::textWidth(const char* text) const {
    MeasuringFont measuring(this);
    return StringWidth(text);
}

int32_t Font::textWidthN(const char* text, int32_t offset, int32_t count) const {
    MeasuringFont measuring(this);
    return TextWidth(text, offset, count);
}

FontManager::FontManager() {
    loadSystemFont();
}

void loadSystemFont() {
    // A later call changes nothing, neither the port's font nor the text alignment.
    if (systemFont)
        return;
    systemFont = new Font(systemFontFileName);
    systemFont->select();
    TextAlign(0, 3);
}

Font* currentSystemFont() {
    return systemFont;
}
Font* systemFontDefault() {
    return systemFont;
}
