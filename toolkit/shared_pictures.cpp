// The shared picture list.
#include "toolkit/shared_pictures.h"

#include <forward_list>
#include <iterator>

namespace {

// Caches loaded pictures in a singly linked list, searched from the head by archive, handle and
// id. A miss loads the picture and puts it at the head; a hit leaves the order alone, so the entry
// dropped is the one loaded earliest, even if it was used recently.
struct SharedEntry {
    // The handle alone names a record type only within its archive.
    ResourceFile* archive;
    int32_t tagHandle;
    uint16_t id;
    PictureHolder picture;
};

std::forward_list<SharedEntry>& sharedList() {
    static std::forward_list<SharedEntry> entries;
    return entries;
}

void dropOldestSharedPicture() {
    auto& entries = sharedList();
    if (entries.empty())
        return;
    // Erasing needs the entry before the last: with A, B, C the walk stops at B and C goes. A
    // single entry is erased after before_begin.
    auto beforeLast = entries.before_begin();
    for (auto next = std::next(beforeLast); std::next(next) != entries.end(); ++next)
        beforeLast = next;
    entries.erase_after(beforeLast);
}

} // namespace

PictureHolder& sharedPicture(PictureHolder& holder, ResourceFile* archive, int32_t tagHandle, uint16_t id) {
    auto& entries = sharedList();
    int32_t passed = 0;
    for (const SharedEntry& entry : entries) {
        if (entry.archive == archive && entry.tagHandle == tagHandle && entry.id == id) {
            holder = entry.picture;
            return holder;
        }
        ++passed;
    }
    holder = PictureHolder(new SafePicture(archive, tagHandle, id));
    entries.push_front({archive, tagHandle, id, holder});
    // After a miss, passed is the old length: 20 grows to 21, and 21 grows to 22 and drops one.
    if (passed > sharedPictureLimit)
        dropOldestSharedPicture();
    return holder;
}

void drawSharedPicture(const PictureHolder& holder, int32_t x, int32_t y) {
    if (holder)
        drawPicture(holder.get(), x, y, drawPictureDefaultMode, drawPictureDefaultColor);
}

void releaseSharedPictures() {
    sharedList().clear();
}

void releaseSharedPlainPictures() {
    // Nothing adds plain pictures to a list of their own: nothing to release.
}

int32_t sharedPictureCount() {
    return static_cast<int32_t>(std::distance(sharedList().begin(), sharedList().end()));
}
