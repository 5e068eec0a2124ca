// The short list of archive pictures shared by the game's advisor pop-ups,
// newest first. Holders share ownership with the list, so a picture that a
// newer request drops from the list lives on while a holder still draws it.
#pragma once

#include "toolkit/picture.h"

#include <cstdint>
#include <memory>

class ResourceFile;

using PictureHolder = std::shared_ptr<Picture>;

// Beyond this many entries passed, the oldest is dropped: at most 21 entries.
constexpr int32_t sharedPictureLimit = 20;

// The holder receives the picture of (archive, type handle, id), loaded once
// as a SafePicture and listed at the head; answers the holder.
PictureHolder& sharedPicture(PictureHolder& holder, ResourceFile* archive, int32_t tagHandle, uint16_t id);
// The holder's picture at (x, y) with transfer mode 32 and colour 0.
void drawSharedPicture(const PictureHolder& holder, int32_t x, int32_t y);
// Empties the list; holders keep what they hold.
void releaseSharedPictures();
// The same for the list of plain pictures, to which nothing adds.
void releaseSharedPlainPictures();
int32_t sharedPictureCount();
