// The index of the highlighted character of a drawn text.
#pragma once

#include <cstdint>

// No character of the text is drawn again in the highlight colour.
inline int32_t noHighlightIndex() {
    return -1;
}
