// The demo folder's checklist: every record of the game archive and the
// system archive, by type and id, with the picture size the client expects
// (0 by 0 for text and sound records). The archives are written from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// What a record holds, which says how it is made.
enum class RecordKind : uint8_t {
    terrain,   // 64 by 64 terrain with its class word; frame in `frame`
    wall,      // wall pieces and doors
    mask,      // an edge mask; side in `frame`
    doorShape, // door outline
    doorNub,
    item,      // an item (64) or its icon (24)
    figure,    // creatures and the player
    adornment, // frame in `frame`
    glyph,     // a glyph of font `frame`
    caret,     // the text field's caret, phase in `frame`
    face,      // a face picture
    panel,     // a plain interface picture; look in `frame`
    text,      // a text record
    sound,     // an MP3 sound
};

struct ManifestEntry {
    std::string tag;
    uint16_t id = 0;
    int32_t width = 0;
    int32_t height = 0;
    RecordKind kind = RecordKind::panel;
    int32_t frame = 0;
    std::string text; // the text of a text record
};

std::vector<ManifestEntry> gameManifest();
std::vector<ManifestEntry> systemManifest();

} // namespace demo

namespace demo {

// A glyph font of the archive's "FONT" records: number n's characters are
// the records n * 128 + code.
struct GlyphFont {
    int32_t number;
    const char* source; // the BDF font's name
    uint32_t colour;
    int32_t widthRow;
    int32_t height; // of its glyph pictures
};
const std::vector<GlyphFont>& glyphFonts();
// The cell width of a glyph: the text views' advance less one.
int32_t glyphWidth(int32_t row, int32_t code);
// The width of every glyph picture of a font with this width row.
int32_t glyphPictureWidth(int32_t row);

} // namespace demo
