// The destroying callback kinds and the callbacks' heap.
#include "toolkit/callback.h"

#include "core/services/game_memory.h"

namespace {

// The object is gone after the first firing: a second one must not destroy it again.
void destroyOnce(void*& object, callback_detail::Destroyer destroy) {
    if (void* target = object) {
        object = nullptr;
        destroy(target);
    }
}

} // namespace

void DeleteCallback::invoke(VXWidget*, const InputEvent*) {
    destroyOnce(object, destroy);
}

void ChainDeleteCallback::invoke(VXWidget* widget, const InputEvent* event) {
    if (chained)
        chained->invoke(widget, event);
    destroyOnce(object, destroy);
}
