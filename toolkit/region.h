// Region: the toolkit's owner of one kernel region in screen coordinates.
// Rects handed in are inclusive and in the current port's coordinates; an
// unset Region (no kernel region) counts as empty.
#pragma once

#include "core/services/game_heap_object.h"
#include "graphics/regions.h"
#include "toolkit/rect.h"

#include <cstddef>

class Region : public GameHeapObject {
  public:
    Region() = default;
    // Takes ownership of the kernel region.
    explicit Region(region* adopted) : rgn(adopted) {}
    // One rectangle, clamped to the screen; the Rect's port must be current.
    explicit Region(const Rect& r);
    Region(const Region& other);
    ~Region();
    // A deep copy; assigning a region to itself keeps it.
    Region& operator=(const Region& other);

    Region& unite(const Region& other);
    Region& uniteKernel(const region* other);
    Region& uniteRect(const Rect& r);
    // An unset region stays unset.
    Region& subtract(const Region& other);
    Region& subtractRect(const Rect& r);
    // A new Region (the caller deletes it): a copy of other when this is
    // unset, else the intersection of both.
    Region* intersect(const Region& other) const;

    // The current port's clip region; an unset region clears it.
    void clip() const;
    void unclip() const;
    void erase() const;
    void fill(int32_t pattern) const;
    void invert() const;
    void paint() const;

    // Records the shapes drawn until close into a new kernel region.
    void open();
    bool close();

    bool isEmpty() const;
    void clear();
    void offset(int32_t dx, int32_t dy);
    // The point in the current port's coordinates.
    bool containsPoint(Point p) const;
    bool meetsRect(const Rect& r) const;
    // The bounding box as an inclusive Rect; emptyRect for an empty box or an unset region.
    Rect& bounds(Rect& out) const;
    region* kernelRegion() const { return rgn; }

  private:
    void replace(region* made);

    region* rgn = nullptr;
};
