// The records of the demo archives, made from their checklist entries.
#include "tools/demo-data/records.h"

#include "resources/resource_file.h"
#include "tools/demo-data/canvas.h"
#include "tools/demo-data/map_art.h"
#include "tools/demo-data/panel_art.h"
#include "tools/demo-data/world.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace demo {

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot read it");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> caretRecord(int32_t width, int32_t height, int32_t phase) {
    // A thin bar that fades out and back over the six phases.
    Canvas c(width, height);
    static constexpr int32_t strength[6] = {100, 85, 60, 35, 60, 85};
    c.box(width / 2 - 1, 4, 2, height - 8, shade(0xf8f0c0, strength[phase]));
    c.box(width / 2 - 3, 4, 6, 1, shade(0xf8f0c0, strength[phase]));
    c.box(width / 2 - 3, height - 5, 6, 1, shade(0xf8f0c0, strength[phase]));
    return c.record();
}

} // namespace

std::vector<uint8_t> makeRecord(const ManifestEntry& entry, FontSources& fonts,
                                const std::string& soundFolder) {
    switch (entry.kind) {
    case RecordKind::terrain:
        return terrainRecord(entry.id, entry.frame);
    case RecordKind::wall:
        return wallRecord(entry.id);
    case RecordKind::mask:
        return maskRecord(entry.frame, entry.id);
    case RecordKind::doorShape:
        return doorOutlineRecord(entry.id);
    case RecordKind::doorNub:
        return doorNubRecord(entry.id);
    case RecordKind::item:
        return itemRecord(entry.id, entry.width);
    case RecordKind::figure:
        return figureRecord(entry.id);
    case RecordKind::adornment:
        return adornmentRecord(entry.id, entry.frame);
    case RecordKind::glyph: {
        const GlyphFont& font = glyphFonts().at(static_cast<size_t>(entry.frame));
        const BdfFont& source = fonts.font(font.source);
        if (glyphHeight(source) != entry.height)
            throw std::runtime_error(std::string(font.source) +
                                     ": glyphs not of the height the fonts expect");
        const int32_t code = entry.id % 128;
        return glyphRecord(source, code, entry.width, std::max(glyphWidth(font.widthRow, code), 1),
                           font.colour);
    }
    case RecordKind::caret:
        return caretRecord(entry.width, entry.height, entry.frame);
    case RecordKind::face: {
        Canvas c(entry.width, entry.height);
        // A shop keeper's portrait 2001 + k goes with the face 10001 + k
        // of his prompts: one person in both.
        drawFace(c, entry.tag == "SHOP"
                        ? static_cast<uint32_t>(entry.id - firstKeeperPortrait + firstKeeperFace)
                        : entry.id);
        if (entry.tag == "SHOP") {
            // The shop window lays a keeper's portrait at (132, 265) of its
            // board, over the right ends of the rows left of it (73 to 136)
            // and the feet of the price labels above it (to 267): those
            // pixels stay keyed, so that the portrait drawn again on its own
            // leaves the rows and labels that lie there as they are.
            constexpr int32_t underRows = 137 - 132, underLabels = 268 - 265;
            c.box(0, 0, underRows, entry.height, keyColour);
            c.box(0, 0, entry.width, underLabels, keyColour);
        }
        return c.record();
    }
    case RecordKind::panel: {
        static BoardFonts boardFonts;
        if (boardFonts.label.empty())
            boardFonts = {fontFile(fonts.font("7x13")), fontFile(fonts.font("6x10")),
                          fontFile(fonts.font("6x13")), fontFile(fonts.font("9x15B"))};
        return panelRecord(entry, boardFonts);
    }
    case RecordKind::text:
        return {entry.text.begin(), entry.text.end()};
    case RecordKind::sound:
        return fileBytes(soundFolder + "/" + entry.text);
    }
    return {};
}

void writeArchive(const std::string& baseName, const std::vector<ManifestEntry>& entries, FontSources& fonts,
                  const std::string& soundFolder) {
    std::filesystem::remove(baseName + ".dat");
    std::filesystem::remove(baseName + ".ndx");
    ResourceFile archive(baseName, ArchiveAccess::writable);
    if (!archive.isOpen())
        throw std::runtime_error(baseName + ": cannot create the archive");
    for (const ManifestEntry& entry : entries) {
        int32_t handle = archive.findType(entry.tag.c_str());
        if (handle < 0)
            handle = archive.addType(entry.tag.c_str());
        if (handle < 0)
            throw std::runtime_error(baseName + ": no room for the record type " + entry.tag);
        const std::vector<uint8_t> bytes = makeRecord(entry, fonts, soundFolder);
        if (archive.writeRecord(entry.id, bytes.data(), static_cast<uint32_t>(bytes.size()), handle,
                                WriteMode::addOnly, 0) < 0)
            throw std::runtime_error(baseName + ": cannot write " + entry.tag + " " +
                                     std::to_string(entry.id));
    }
}

} // namespace demo
