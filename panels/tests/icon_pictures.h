// The pictures the icon chooser reads: its two arrows, the first icons and
// the choice menu's backgrounds.
#pragma once

#include "panels/choice_menu.h"
#include "panels/tests/panel_fixture.h"

namespace panels_test {

inline void putIconChooserPictures(TestGameArchive& archive) {
    for (uint16_t id : {1001, 1002, 1003, 1004})
        archive.putSolid("DOBS", id, 16, 24, 0x404040u + id);
    for (uint16_t id = 2501; id <= 2530; ++id)
        archive.putSolid("DOBS", id, 24, 24, 0x800000u + id);
    archive.putSolid("DOBS", ChoiceMenu::backgroundId, 78, 32, 0x303030);
    archive.putSolid("DOBS", ChoiceMenuItem::backgroundId, 78, 20, 0x404040);
}

} // namespace panels_test
