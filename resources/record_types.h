// The two archives of a run and the record types the system keeps in them.
#pragma once

#include "resources/resource_file.h"

#include <memory>

// The game's data, opened by the game's start-up. (The toolkit's own archive
// "system", of tooltip texts and title-bar buttons, belongs to the toolkit's
// application start-up.)
extern std::unique_ptr<ResourceFile> gameArchive;

inline constexpr const char* gameArchiveName = ".\\data\\morvane";

enum class ArchiveKind { game, system };

struct RecordType {
    const char* tag;
    ArchiveKind archive;
    const char* contents;
};

inline constexpr RecordType recordTypes[] = {
    {"MV64", ArchiveKind::game, "pictures of the map, item views, character sheets, advisor portraits"},
    {"MV24", ArchiveKind::game, "pictures of the map's picture cache"},
    {"DOBS", ArchiveKind::game, "pictures of the main panel, group bar, containers and character sheets"},
    {"MSKN", ArchiveKind::game, "terrain edge mask, north"},
    {"MKNE", ArchiveKind::game, "terrain edge mask, north-east"},
    {"MSKE", ArchiveKind::game, "terrain edge mask, east"},
    {"MKSE", ArchiveKind::game, "terrain edge mask, south-east"},
    {"MSKS", ArchiveKind::game, "terrain edge mask, south"},
    {"MKSW", ArchiveKind::game, "terrain edge mask, south-west"},
    {"MSKW", ArchiveKind::game, "terrain edge mask, west"},
    {"MKNW", ArchiveKind::game, "terrain edge mask, north-west"},
    {"DOOR", ArchiveKind::game, "pictures drawn on the map's cells"},
    {"DNUB", ArchiveKind::game, "pictures drawn on the map's cells"},
    {"OANM", ArchiveKind::game, "object animation definition lines"},
    {"OAN2", ArchiveKind::game, "object animation frame set"},
    {"OAN3", ArchiveKind::game, "object animation frame set"},
    {"FONT", ArchiveKind::game, "fonts of the text fields and text views"},
    {"SNDS", ArchiveKind::game, "sound samples"},
    {"MACR", ArchiveKind::game, "default macros and macro groups"},
    {"ADVS", ArchiveKind::game, "advisor faces and advisory pictures"},
    {"BACK", ArchiveKind::game, "advisor background pictures"},
    {"FACE", ArchiveKind::game, "advisor face pictures"},
    {"BUTN", ArchiveKind::game, "advisor button pictures"},
    {"MENU", ArchiveKind::game, "pictures of the menu titles and entries"},
    {"CRDT", ArchiveKind::game, "the credits animation, a FLIC file held whole"},
    {"SKLS", ArchiveKind::game, "pictures of skills"},
    {"DISC", ArchiveKind::game, "pictures of disciplines"},
    {"SHOP", ArchiveKind::game, "pictures of the shop window"},
    {"BINS", ArchiveKind::game, "resolved at start-up, read by nothing"},
    {"MUSI", ArchiveKind::game, "resolved at start-up, read by nothing"},
    {"TOOL", ArchiveKind::system, "tooltip texts by help id"},
    {"BTNS", ArchiveKind::system, "title-bar button pictures"},
};

// Object animation frame sets are typed "OAN" and a number.
inline constexpr const char* objectAnimationTagFormat = "OAN%d";
// The credits animation's record in "CRDT".
inline constexpr uint16_t creditsRecordId = 1000;
