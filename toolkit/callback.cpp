// The destroying callback kinds and the callbacks' heap.
#include "toolkit/callback.h"

#include "core/services/game_memory.h"

void* Callback::operator new(std::size_t size) {
    return gameAllocate(static_cast<uint32_t>(size));
}

void Callback::operator delete(void* block) {
    gameFree(block);
}

void DeleteCallback::invoke(VXWidget*, const InputEvent*) {
    // The object is gone after the first firing: a second one must not destroy it again.
    if (void* target = object) {
        object = nullptr;
        destroy(target);
    }
}

void ChainDeleteCallback::invoke(VXWidget* widget, const InputEvent* event) {
    if (chained)
        chained->invoke(widget, event);
    // The object is gone after the first firing: a second one must not destroy it again.
    if (void* target = object) {
        object = nullptr;
        destroy(target);
    }
}
