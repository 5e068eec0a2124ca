// The frame source of the credits animation: the FLIC file held whole as
// record 1000 of "CRDT" in the game archive, read one frame at a time.
#pragma once

#include "resources/flic_player.h"

#include <cstdint>

// Archive offset of the next frame; the credits screen sets it to the
// record's first frame (creditsOffsetOf the header's first-frame offset) when
// it opens the animation.
extern int64_t creditsFrameOffset;

// The archive offset of a place in the credits record, given as an offset
// within its FLIC file.
int64_t creditsOffsetOf(uint32_t fileOffset);

// Reads the frame at the running offset and decodes it into the screen: the
// decoder's result, 16 for a frame skipped, -4 for a bad frame or one that
// passes the record's end, or a negative read result. The offset moves past
// every frame that is not bad.
int32_t readCreditsFrame(flicFile* flic, flicScreen* screen);
