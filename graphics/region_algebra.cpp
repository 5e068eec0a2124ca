// Intersection, union and subtraction of regions, collected in the kernel's
// scratch pool of rects, which is allocated once and never freed.
#include "graphics/regions.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/grafmap.h"
#include "graphics/rect_buffer.h"
#include "graphics/region_bands.h"
#include "graphics/region_block.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t scratchPoolRects = 5000;
rect* scratchPool = nullptr;

// How many result rects end at each (left, right, bottom), hashed: a rect can
// only continue one of them, so a zero spares the walk that looks for it.
// Kept beside the pool, cleared by each operation for the rects it leaves.
constexpr uint32_t endingSlots = 4096;
uint32_t endingCounts[endingSlots];

uint32_t endingSlot(int16_t left, int16_t right, int16_t bottom) {
    const uint32_t columns = static_cast<uint16_t>(left) | static_cast<uint32_t>(static_cast<uint16_t>(right))
                                                               << 16;
    return ((columns * 0x9E3779B1u) ^ (static_cast<uint16_t>(bottom) * 0x85EBCA77u)) >> 20;
}

struct OperationTexts {
    const char* poolOverflow;
    const char* overflow;
};
constexpr OperationTexts intersectTexts{"IntersectRegion Pool Overflow", "IntersectRegion Overflow"};
constexpr OperationTexts unionTexts{"UnionRegion Pool Overflow", "UnionRegion Overflow"};
constexpr OperationTexts subtractTexts{"SubtractRegion Pool Overflow", "SubtractRegion Overflow"};

// The plain tests of the inner loops.
bool isEmpty(const rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}
bool meets(const rect& a, const rect& b) {
    return a.right > b.left && a.top < b.bottom && a.left < b.right && a.bottom > b.top;
}

bool sameRect(const rect& a, const rect& b) {
    uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// The index of the first of count rects sorted by top whose top is not above
// top (count when there is none), without branches on the data.
int32_t firstAtTop(const rect* sorted, int32_t count, int16_t top) {
    if (count == 0)
        return 0;
    const rect* base = sorted;
    int32_t length = count;
    while (length > 1) {
        const int32_t half = length / 2;
        base = base[half - 1].top < top ? base + half : base;
        length -= half;
    }
    return static_cast<int32_t>(base - sorted) + (base->top < top ? 1 : 0);
}

// The result rects of one operation, sorted by top (and mostly by left), in the
// scratch pool or, when the estimate does not fit it, in a temporary pool of
// that size; either grows when the rects do not fit. Banded results are
// written straight in; the others are added rect by rect.
class ResultPool {
  public:
    ResultPool(size_t rectsOfA, size_t rectsOfB, const OperationTexts& texts) : texts(texts) {
        const int64_t wanted = 4 * static_cast<int64_t>(rectsOfA) + 4 * static_cast<int64_t>(rectsOfB);
        estimate = static_cast<int32_t>(std::min<int64_t>(wanted, std::numeric_limits<int32_t>::max()));
        if (estimate > scratchPoolRects) {
            GrafLog(texts.poolOverflow);
            failed = !rects.reserve(estimate);
        } else if (scratchPool) {
            rects.borrow(scratchPool, scratchPoolRects);
        } else {
            failed = !rects.reserve(std::max(estimate, 1));
        }
    }
    ResultPool(const ResultPool&) = delete;
    ResultPool& operator=(const ResultPool&) = delete;
    ~ResultPool() {
        if (!counted)
            return;
        for (int32_t index = 0; index < rects.size(); ++index)
            endingCounts[endingOf(rects[index])] = 0;
    }

    // AddPoolRect: keeps the order and merges a rect into the one it continues.
    void add(const rect& r) {
        if (failed || isEmpty(r))
            return;
        const int32_t count = rects.size();
        if (count == 0)
            return append(r);
        rect& lastRect = rects[count - 1];
        if (lastRect.top <= r.top) {
            switch (listStepAfter(lastRect, r)) {
            case ListStep::extendLast:
                return replace(lastRect, {lastRect.left, lastRect.top, lastRect.right, r.bottom});
            case ListStep::replaceLast:
                return replace(lastRect, r);
            case ListStep::leaveOut:
                return;
            case ListStep::append:
                return append(r);
            }
        }
        // The walk from the first rect, in two stretches: the pool stays sorted
        // by top, so the rects above r can only be continued by it, and from the
        // first rect at r's top on r goes before the first rect that follows it.
        rect* pool = rects.data();
        const int32_t atTop = placeAtTop(pool, count - 1, r.top);
        if (endingCounts[endingSlot(r.left, r.right, r.top)] != 0) {
            for (int32_t index = 0; index < atTop; ++index) {
                rect& e = pool[index];
                if (continuesDown(e, r))
                    return replace(e, {e.left, e.top, e.right, r.bottom});
            }
        }
        for (int32_t index = atTop; index < count; ++index) {
            const rect& e = pool[index];
            if (e.top > r.top || e.left > r.left)
                return insert(index, r);
            if (sameRect(e, r))
                return;
        }
        append(r);
    }

    // The result of a banded operation (appendBandedUnion and the like) on
    // two banded lists, in place of any rects.
    using BandedOperation = bool (*)(std::span<const rect>, std::span<const rect>, RectBuffer&);
    void writeBanded(BandedOperation operation, std::span<const rect> a, std::span<const rect> b) {
        rects.truncate(0);
        banded = true;
        if (!failed && !operation(a, b, rects))
            failed = true;
    }
    void fail() { failed = true; }

    bool usable() const { return !failed; }
    int32_t count() const { return rects.size(); }
    bool pastEstimate() const { return rects.size() > estimate; }

    region* build() const {
        if (failed)
            return nullptr;
        if (pastEstimate())
            GrafLog(texts.overflow);
        region* result = allocateRegion(rects.size());
        if (!result)
            return nullptr;
        result->boundingBox = extentOf(rects);
        std::memcpy(result->first, rects.data(), static_cast<size_t>(rects.size()) * sizeof(rect));
        return result;
    }

  private:
    void append(const rect& r) { insert(rects.size(), r); }

    void insert(int32_t index, const rect& r) {
        if (!rects.insert(index, r)) {
            failed = true;
            return;
        }
        ++endingCounts[endingOf(r)];
        counted = true;
    }

    void replace(rect& stored, const rect& r) {
        --endingCounts[endingOf(stored)];
        stored = r;
        ++endingCounts[endingOf(stored)];
    }

    // Successive rects often share a top: the last place found is tried first.
    int32_t placeAtTop(const rect* pool, int32_t count, int16_t top) {
        const bool stillThere = lastPlace <= count && (lastPlace == 0 || pool[lastPlace - 1].top < top) &&
                                (lastPlace == count || pool[lastPlace].top >= top);
        if (!stillThere)
            lastPlace = firstAtTop(pool, count, top);
        return lastPlace;
    }

    static uint32_t endingOf(const rect& r) { return endingSlot(r.left, r.right, r.bottom); }

    // The extent of the rects kept: those replaced or extended lie inside the
    // ones that took their place. It starts inverted on both ends so that
    // regions lying at negative coordinates get their own extent.
    rect extentOf(const RectBuffer& rects) const {
        rect box{32767, 32767, -32768, -32768};
        // A banded list runs from its first rect's top to its last rect's bottom.
        if (banded && rects.size() > 0) {
            box.top = rects[0].top;
            box.bottom = rects[rects.size() - 1].bottom;
            for (int32_t index = 0; index < rects.size(); ++index) {
                box.left = std::min(box.left, rects[index].left);
                box.right = std::max(box.right, rects[index].right);
            }
            return box;
        }
        for (int32_t index = 0; index < rects.size(); ++index) {
            const rect& r = rects[index];
            box.left = std::min(box.left, r.left);
            box.top = std::min(box.top, r.top);
            box.right = std::max(box.right, r.right);
            box.bottom = std::max(box.bottom, r.bottom);
        }
        return box;
    }

    const OperationTexts& texts;
    RectBuffer rects;
    int32_t estimate = 0;
    int32_t lastPlace = 0;
    bool failed = false;
    bool counted = false; // rects were added one by one and counted by their ends
    bool banded = false;  // the rects were written as a banded list
};

region* copyWithClearedBox(const region* rgn) {
    region* copy = DupRegion(rgn);
    NullRegion(copy);
    return copy;
}

region* buildOrEmpty(const ResultPool& pool) {
    if (pool.usable() && pool.count() == 0)
        return emptyResultRegion();
    return pool.build();
}

// The rects of b as the pair loops search them: when b is sorted by top, the
// search for rects meeting a rect ends at the first one below its bottom.
class SearchedRects {
  public:
    explicit SearchedRects(std::span<const rect> rects)
        : rects(rects), sorted(std::is_sorted(rects.begin(), rects.end(),
                                              [](const rect& a, const rect& b) { return a.top < b.top; })) {}
    size_t size() const { return rects.size(); }
    const rect& operator[](size_t index) const { return rects[index]; }
    bool pastBottomOf(const rect& r, size_t index) const { return sorted && rects[index].top >= r.bottom; }
    // How many rects the search for r walks: up to the first below its bottom.
    size_t searchedFor(const rect& r) const {
        if (!sorted)
            return rects.size();
        return static_cast<size_t>(
            std::lower_bound(rects.begin(), rects.end(), r.bottom,
                             [](const rect& e, int16_t bottom) { return e.top < bottom; }) -
            rects.begin());
    }

  private:
    std::span<const rect> rects;
    bool sorted;
};

// Adds what is left of piece after taking away b's rects from index start on;
// false when none of them meets it (the caller keeps the piece whole).
bool subtractFromRect(ResultPool& pool, const rect& piece, const SearchedRects& b, size_t start) {
    for (size_t index = start; index < b.size(); ++index) {
        if (b.pastBottomOf(piece, index))
            return false;
        const rect& cut = b[index];
        if (!meets(piece, cut))
            continue;
        const int16_t middleBottom = std::min(piece.bottom, cut.bottom);
        rect outside[4];
        if (piece.top <= cut.top) {
            outside[0] = {piece.left, piece.top, piece.right, cut.top};
            outside[1] = {piece.left, cut.top, cut.left, middleBottom};
            outside[2] = {cut.right, cut.top, piece.right, middleBottom};
            outside[3] = {piece.left, cut.bottom, piece.right, piece.bottom};
        } else {
            outside[0] = {piece.left, piece.top, cut.left, middleBottom};
            outside[1] = {cut.right, piece.top, piece.right, middleBottom};
            outside[2] = {piece.left, middleBottom, piece.right, piece.bottom};
            outside[3] = {0, 0, 0, 0};
        }
        // The rects before this one missed the whole piece, so they miss its parts.
        for (const rect& part : outside) {
            if (!isEmpty(part) && !subtractFromRect(pool, part, b, index + 1))
                pool.add(part);
        }
        return true;
    }
    return false;
}

} // namespace

int32_t InitRegionPool() {
    if (scratchPool)
        return 0;
    scratchPool = static_cast<rect*>(BXIMemAlloc(scratchPoolRects * static_cast<int32_t>(sizeof(rect))));
    return scratchPool ? 0 : graphicsOutOfMemory;
}

// Banded operands give a banded result; any others are met rect by rect, in
// the order of their lists.
region* IntersectRegion(const region* a, const region* b) {
    if (EmptyRegion(a))
        return DupRegion(a);
    if (EmptyRegion(b))
        return DupRegion(b);
    rect meet;
    if (!InceptRect(&a->boundingBox, &b->boundingBox, &meet))
        return copyWithClearedBox(a);
    const auto rectsOfA = activeRects(a);
    const auto rectsOfB = activeRects(b);
    ResultPool pool(rectsOfA.size(), rectsOfB.size(), intersectTexts);
    if (isBanded(rectsOfA) && isBanded(rectsOfB)) {
        pool.writeBanded(appendBandedIntersection, rectsOfA, rectsOfB);
    } else {
        const SearchedRects others(rectsOfB);
        for (const rect& fromA : rectsOfA) {
            const size_t searched = others.searchedFor(fromA);
            for (size_t index = 0; index < searched; ++index) {
                const rect& fromB = others[index];
                if (meets(fromA, fromB))
                    pool.add({std::max(fromA.left, fromB.left), std::max(fromA.top, fromB.top),
                              std::min(fromA.right, fromB.right), std::min(fromA.bottom, fromB.bottom)});
            }
        }
    }
    if (pool.usable() && pool.count() == 0)
        return copyWithClearedBox(a);
    return pool.build();
}

// The union in banded form, which covers every pixel of a and b exactly once;
// operands that are not banded are made so first.
region* UnionRegion(const region* a, const region* b) {
    if (!a || !b)
        return DupRegion(a ? a : b);
    const auto rectsOfA = activeRects(a);
    const auto rectsOfB = activeRects(b);
    ResultPool pool(rectsOfA.size(), rectsOfB.size(), unionTexts);
    RectBuffer bandsOfA, bandsOfB;
    const auto asBands = [&pool](std::span<const rect> rects, RectBuffer& made) {
        if (isBanded(rects))
            return rects;
        if (!appendBanded(rects, made))
            pool.fail();
        return std::span<const rect>(made.data(), static_cast<size_t>(made.size()));
    };
    pool.writeBanded(appendBandedUnion, asBands(rectsOfA, bandsOfA), asBands(rectsOfB, bandsOfB));
    return buildOrEmpty(pool);
}

// Banded operands give a banded result; otherwise every rect of a is cut by
// every rect of b that meets it.
region* SubtractRegion(const region* a, const region* b) {
    if (!a)
        return nullptr;
    if (!b)
        return DupRegion(a);
    const auto rectsOfA = activeRects(a);
    const auto rectsOfB = activeRects(b);
    ResultPool pool(rectsOfA.size(), rectsOfB.size(), subtractTexts);
    if (isBanded(rectsOfA) && isBanded(rectsOfB)) {
        pool.writeBanded(appendBandedDifference, rectsOfA, rectsOfB);
        if (pool.pastEstimate())
            GrafLog("SubtractRegion Error");
        return buildOrEmpty(pool);
    }
    const SearchedRects cuts(rectsOfB);
    for (const rect& fromA : rectsOfA) {
        if (!subtractFromRect(pool, fromA, cuts, 0))
            pool.add(fromA);
        if (pool.pastEstimate())
            GrafLog("SubtractRegion Error");
    }
    return buildOrEmpty(pool);
}
