// Fonts: one ".fon" file (a kernel "FNT1" record) held whole in memory and
// handed straight to the kernel, the system font and its manager.
#pragma once

#include "core/services/game_heap_object.h"
#include "graphics/font_record.h"

#include <cstddef>
#include <cstdint>

class Font : public GameHeapObject {
  public:
    // The whole file; without data (and "\nCouldn't locate font" on the
    // console) when it is missing or empty.
    explicit Font(const char* fileName);
    // A copy of a record already in memory (an archive's font record).
    Font(const uint8_t* bytes, uint32_t size);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool hasData() const { return data != nullptr; }
    // The record is a sound font; checked once, as the data never change.
    bool isSound() const { return sound; }
    fontRecord* record() const { return data ? asFontRecord(data.get()) : nullptr; }
    uint32_t recordBytes() const { return size; }

    // Each measure makes the font current in the current port and gives the
    // port its previous font back; a font without data measures with the
    // kernel's default font.
    int32_t lineHeight() const;
    int32_t maxCharWidth() const;
    int32_t charWidth(char c) const;
    int32_t textWidth(const char* text) const;
    int32_t textWidthN(const char* text, int32_t offset, int32_t count) const;
    // SetFont with the data (the kernel's default font without), proportional face.
    void select() const;

  private:
    GameArray<uint8_t> data; // the file and 8 spare bytes
    uint32_t size = 0;
    bool sound = false;
};

// Selects a font (null: the kernel's default) in the current port.
void selectFont(const Font* font);

// The font of "system72.fon", loaded once by the font manager; the default
// font of every text object.
extern Font* systemFont;
inline constexpr const char* systemFontFileName = "system72.fon";

class FontManager {
  public:
    // loadSystemFont.
    FontManager();
};
extern FontManager* fontManager;

// Loads the system font when it is still missing, selects it in the current
// port and puts the text to the right of and below the pen.
void loadSystemFont();
Font* currentSystemFont();
Font* systemFontDefault();
