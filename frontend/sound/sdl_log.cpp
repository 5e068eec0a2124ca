// SDL's log through the game's writer, in place of SDL's own "CRITICAL: ..."
// on standard error.
#include "frontend/sound/sdl_log.h"

#include "frontend/services/front_trace.h"

#include <SDL.h>

#include <string_view>

namespace {

void writeSdlLog(void*, int, SDL_LogPriority, const char* message) {
    // SDL continues a message with a blank-led one (" Writing to file [...]").
    std::string_view text = message ? message : "";
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return;
    text.remove_prefix(first);
    frontDiagnostic("SDL: %.*s", static_cast<int>(text.size()), text.data());
}

} // namespace

void routeSdlLog() {
    SDL_LogSetOutputFunction(writeSdlLog, nullptr);
}
