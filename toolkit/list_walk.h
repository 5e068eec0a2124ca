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
