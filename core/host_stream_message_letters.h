// Handlers of the message, advisor, sound and control letters: those of the
// states that carry most of the stream's bytes, inline so that the machine's
// switch runs them without a call. The other handlers and the helpers are in
// the .cpp file.
#pragma once

#include "core/host_stream_fields.h"
#include "core/host_stream_parser.h"

namespace hoststream {

inline constexpr const char* advisorPictures = "ADVS";

} // namespace hoststream

inline void HostStreamParser::onMessageText(uint8_t byte) {
    if (byte == 0) {
        sinks.core.beginDraw(Rect::empty());
        sinks.panel.flushMessages();
        sinks.core.endDraw();
        finish();
    } else {
        sinks.panel.appendMessageChar(byte);
    }
}
