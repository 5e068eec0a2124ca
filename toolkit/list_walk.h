// Positional look-ups in a PtrList, for the widgets that keep a window of
// rows or entries over a longer list.
#pragma once

#include "toolkit/ptr_list.h"

#include <cstdint>

// The item after (before) item, null at the end or when item is not listed.
template <typename T> T* itemAfter(const PtrList<T>& list, const T* item) {
    PtrListIter<T> walk(list);
    for (T* each = walk.firstItem(); each; each = walk.next())
        if (each == item)
            return walk.next();
    return nullptr;
}

template <typename T> T* itemBefore(const PtrList<T>& list, const T* item) {
    PtrListIter<T> walk(list);
    T* previous = nullptr;
    for (T* each = walk.firstItem(); each; each = walk.next()) {
        if (each == item)
            return previous;
        previous = each;
    }
    return nullptr;
}

// The n-th item counted from 0; null when there is none.
template <typename T> T* itemAt(const PtrList<T>& list, int32_t n) {
    if (n < 0)
        return nullptr;
    PtrListIter<T> walk(list);
    for (T* each = walk.firstItem(); each; each = walk.next())
        if (n-- == 0)
            return each;
    return nullptr;
}

// The position of item counted from 0; the number of items when it is not listed.
template <typename T> int32_t indexOf(const PtrList<T>& list, const T* item) {
    int32_t n = 0;
    PtrListIter<T> walk(list);
    for (T* each = walk.firstItem(); each; each = walk.next(), ++n)
        if (each == item)
            return n;
    return n;
}

template <typename T> T* lastItem(const PtrList<T>& list) {
    PtrListIter<T> walk(list);
    return list.isEmpty() ? nullptr : walk.lastItem();
}

#include "toolkit/vx_composite.h"

// Moves a window of consecutive items of all, shown as holder's children in
// fixed slots from first to last, by one item: down brings the item after
// last into the last slot and lets first go, up the mirror; the items in
// between move by one slot. Nothing is laid out or drawn. False at the end
// of the list.
template <typename T>
bool slideWindow(VXComposite& holder, const PtrList<T>& all, T*& first, T*& last, bool down) {
    if (!first || !last || (down ? last == lastItem(all) : first == all.first()))
        return false;
    T* incoming = down ? itemAfter(all, last) : itemBefore(all, first);
    T* leaving = down ? first : last;
    PtrList<VXWidget>& children = holder.children();
    children.remove(leaving);
    leaving->setParent(nullptr);
    leaving->setShell(nullptr);
    if (down)
        first = dynamic_cast<T*>(children.first());
    else
        last = dynamic_cast<T*>(lastItem(children));
    T* const reference = down ? last : first;
    const Rect slot = reference->bounds();
    incoming->setSize(slot.width(), slot.height());
    incoming->moveTo(slot.left, slot.top);
    PtrListIter<VXWidget> shift(children);
    for (VXWidget* child = shift.firstItem(); child; child = shift.next())
        child->moveBy(0, down ? -slot.height() : slot.height());
    if (down) {
        last = incoming;
        children.append(incoming);
    } else {
        first = incoming;
        children.prepend(incoming);
    }
    incoming->setParent(&holder);
    incoming->setShell(holder.getShell());
    if (!first)
        first = incoming;
    if (!last)
        last = incoming;
    return true;
}
