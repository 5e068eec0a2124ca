// The game core's state that tests change: the preferences, the key set, the
// application and parser pointers, the sound and the archive's record types.
#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "core/host_stream_parser.h"
#include "core/key_set.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "core/sound_controller.h"
#include "testing/shared_state.h"

#include <array>
#include <cstring>

namespace {

const bool valuesKept = test_support::keepValues(prefs, hostPrefsLatch, keySet, keySetLoaded, morvaneApp,
                                                 hostParser, areaCode, musicStarted);
const bool bracketKept = test_support::keepValues(holdingsDragSource, dragSourceAtDraw, dragPictureHidden);

const bool archiveKept = test_support::keepSharedState([] {
    std::array<int32_t, archiveTagCount> handles;
    std::memcpy(handles.data(), archiveTagHandles, sizeof archiveTagHandles);
    std::array<char, volumeHomeSize> home;
    std::memcpy(home.data(), volumeHome, sizeof volumeHome);
    return [handles, home] {
        std::memcpy(archiveTagHandles, handles.data(), sizeof archiveTagHandles);
        std::memcpy(volumeHome, home.data(), sizeof volumeHome);
    };
});

} // namespace
