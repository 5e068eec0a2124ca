// Banded rect lists: written band by band, made from any rects by a sweep
// down their edges, and united, met or subtracted in one walk down two lists.
#include "graphics/region_bands.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace {

// The place after the band that starts at start.
size_t bandEnd(std::span<const rect> rects, size_t start) {
    const int16_t top = rects[start].top;
    while (++start < rects.size() && rects[start].top == top) {
    }
    return start;
}

// Writes a banded list band by band, each band's spans from left to right:
// spans that overlap or touch become one rect, and a band that continues the
// one above it with the same spans extends that band downwards instead.
class BandWriter {
  public:
    explicit BandWriter(RectBuffer& rects) : rects(rects) {}

    // The spans of one band of a banded list, rows top to bottom.
    void band(int16_t top, int16_t bottom, std::span<const rect> spans) {
        writeBand(top, bottom, [spans](auto put) {
            for (const rect& r : spans)
                put(r.left, r.right);
        });
    }

    // Whole bands of a banded list as they stand: only the first can continue
    // the band above it, the others were merged where they could be.
    void copyBands(std::span<const rect> bands) {
        if (bands.empty())
            return;
        const size_t firstEnd = bandEnd(bands, 0);
        band(bands[0].top, bands[0].bottom, bands.first(firstEnd));
        const auto rest = bands.subspan(firstEnd);
        if (rest.empty())
            return;
        const int32_t start = rects.size();
        if (!rects.append(rest)) {
            outOfMemory = true;
            return;
        }
        size_t lastBand = rest.size() - 1;
        while (lastBand > 0 && rest[lastBand - 1].top == rest.back().top)
            --lastBand;
        aboveStart = start + static_cast<int32_t>(lastBand);
    }

    // The union of two lists of spans sorted by left, rows top to bottom.
    void band(int16_t top, int16_t bottom, std::span<const rect> first, std::span<const rect> second) {
        writeBand(top, bottom, [first, second](auto put) {
            int16_t left = 0, right = 0;
            bool open = false;
            // Both lists run by left: merge them as they are walked.
            size_t inFirst = 0, inSecond = 0;
            while (inFirst < first.size() || inSecond < second.size()) {
                const bool fromFirst =
                    inSecond == second.size() ||
                    (inFirst < first.size() && first[inFirst].left <= second[inSecond].left);
                const rect& next = fromFirst ? first[inFirst++] : second[inSecond++];
                if (open && next.left <= right) {
                    right = std::max(right, next.right);
                    continue;
                }
                if (open)
                    put(left, right);
                left = next.left;
                right = next.right;
                open = true;
            }
            if (open)
                put(left, right);
        });
    }

    // Where the spans of both lists meet.
    void bandMet(int16_t top, int16_t bottom, std::span<const rect> first, std::span<const rect> second) {
        writeBand(top, bottom, [first, second](auto put) {
            size_t inFirst = 0, inSecond = 0;
            while (inFirst < first.size() && inSecond < second.size()) {
                const rect &a = first[inFirst], &b = second[inSecond];
                const int16_t left = std::max(a.left, b.left), right = std::min(a.right, b.right);
                if (left < right)
                    put(left, right);
                // The span that ends first cannot meet anything further right.
                if (a.right <= b.right)
                    ++inFirst;
                if (b.right <= a.right)
                    ++inSecond;
            }
        });
    }

    // What the spans of the first list keep outside those of the second.
    void bandLeft(int16_t top, int16_t bottom, std::span<const rect> first, std::span<const rect> second) {
        writeBand(top, bottom, [first, second](auto put) {
            size_t cut = 0;
            for (const rect& span : first) {
                // Cuts ending before this span end before every later one too.
                while (cut < second.size() && second[cut].right <= span.left)
                    ++cut;
                int16_t left = span.left;
                for (size_t next = cut; next < second.size() && second[next].left < span.right; ++next) {
                    if (second[next].left > left)
                        put(left, second[next].left);
                    left = std::max(left, second[next].right);
                    if (left >= span.right)
                        break;
                }
                if (left < span.right)
                    put(left, span.right);
            }
        });
    }

    bool failed() const { return outOfMemory; }

  private:
    // One band's rects: fill(put) puts its spans from left to right. Top and
    // bottom travel by value: the rects written could alias members.
    template <class Fill> void writeBand(int16_t top, int16_t bottom, Fill fill) {
        if (top >= bottom)
            return;
        const int32_t start = rects.size();
        fill([this, top, bottom](int16_t left, int16_t right) { write({left, top, right, bottom}); });
        endBand(start, top, bottom);
    }

    void write(const rect& r) {
        if (!rects.append(r))
            outOfMemory = true;
    }

    void endBand(int32_t start, int16_t top, int16_t bottom) {
        const int32_t count = rects.size() - start;
        if (count == 0)
            return;
        if (!continuesAbove(start, count, top)) {
            aboveStart = start;
            return;
        }
        for (int32_t index = aboveStart; index < start; ++index)
            rects[index].bottom = bottom;
        rects.truncate(start);
    }

    bool continuesAbove(int32_t start, int32_t count, int16_t top) const {
        if (aboveStart < 0 || start - aboveStart != count || rects[aboveStart].bottom != top)
            return false;
        for (int32_t index = 0; index < count; ++index) {
            const rect& above = rects[aboveStart + index];
            const rect& here = rects[start + index];
            if (above.left != here.left || above.right != here.right)
                return false;
        }
        return true;
    }

    RectBuffer& rects;
    int32_t aboveStart = -1;
    bool outOfMemory = false;
};

// One list walked band by band.
class BandWalk {
  public:
    explicit BandWalk(std::span<const rect> rects)
        : rects(rects), end(rects.empty() ? 0 : bandEnd(rects, 0)) {}
    bool more() const { return start < rects.size(); }
    const rect& first() const { return rects[start]; }
    std::span<const rect> spans() const { return rects.subspan(start, end - start); }
    void next() { moveTo(end); }
    // Takes the whole bands from here on that end by row: the bottoms of a
    // banded list grow from band to band.
    std::span<const rect> takeBandsEndingBy(int16_t row) {
        const auto after =
            std::upper_bound(rects.begin() + static_cast<std::ptrdiff_t>(start), rects.end(), row,
                             [](int16_t limit, const rect& r) { return limit < r.bottom; });
        const size_t stop = static_cast<size_t>(after - rects.begin());
        const auto taken = rects.subspan(start, stop - start);
        moveTo(stop);
        return taken;
    }

  private:
    void moveTo(size_t place) {
        start = place;
        if (start < rects.size())
            end = bandEnd(rects, start);
    }

    std::span<const rect> rects;
    size_t start = 0, end;
};

} // namespace

// Whether two bands of as many rects, each from its start to the next one's,
// have the same spans.
bool sameSpans(std::span<const rect> rects, size_t first, size_t second, size_t end) {
    for (size_t index = 0; index < end - second; ++index) {
        if (rects[first + index].left != rects[second + index].left ||
            rects[first + index].right != rects[second + index].right)
            return false;
    }
    return true;
}

// Branches on the data only where a band ends: clip regions are tested on
// every operation.
bool isBanded(std::span<const rect> rects) {
    if (rects.empty())
        return true;
    bool broken = rects[0].left >= rects[0].right || rects[0].top >= rects[0].bottom;
    size_t above = 0, band = 0; // the starts of the band above and of this one
    bool hasAbove = false;
    // A band must differ from the band above where they touch.
    const auto endBand = [&](size_t end) {
        broken |= hasAbove && rects[above].bottom == rects[band].top && band - above == end - band &&
                  sameSpans(rects, above, band, end);
        above = band;
        band = end;
        hasAbove = true;
    };
    for (size_t index = 1; index < rects.size(); ++index) {
        const rect& r = rects[index];
        const rect& previous = rects[index - 1];
        const bool inBand = (r.bottom == previous.bottom) & (r.left > previous.right);
        const bool belowBand = r.top >= previous.bottom;
        broken |= (r.left >= r.right) | (r.top >= r.bottom);
        if (r.top == previous.top) {
            broken |= !inBand;
        } else {
            broken |= !belowBand;
            endBand(index);
        }
    }
    endBand(rects.size());
    return !broken;
}

// A sweep down every top and bottom: between two edges the rects that lie
// there, by left, give that band's spans. The buffers are kept from call to
// call (the kernel's region work runs on the game thread only).
bool appendBanded(std::span<const rect> rects, RectBuffer& out) {
    static std::vector<rect> byTop, across;
    static std::vector<int16_t> edges;
    BandWriter writer(out);
    try {
        byTop.clear();
        across.clear();
        edges.clear();
        for (const rect& r : rects) {
            if (r.left >= r.right || r.top >= r.bottom)
                continue;
            byTop.push_back(r);
            edges.push_back(r.top);
            edges.push_back(r.bottom);
        }
        std::sort(byTop.begin(), byTop.end(), [](const rect& a, const rect& b) { return a.top < b.top; });
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        const auto byLeft = [](const rect& a, const rect& b) { return a.left < b.left; };
        size_t next = 0;
        for (size_t edge = 0; edge + 1 < edges.size(); ++edge) {
            const int16_t top = edges[edge], bottom = edges[edge + 1];
            std::erase_if(across, [top](const rect& r) { return r.bottom <= top; });
            for (; next < byTop.size() && byTop[next].top == top; ++next)
                across.insert(std::upper_bound(across.begin(), across.end(), byTop[next], byLeft),
                              byTop[next]);
            writer.band(top, bottom, across, {});
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return !writer.failed();
}

// Down both lists at once: where only one has a band its spans are written,
// where both have one their merged spans. Done is the bottom of what has been
// written; a band partly written goes on from there.
bool appendBandedUnion(std::span<const rect> a, std::span<const rect> b, RectBuffer& out) {
    BandWriter writer(out);
    BandWalk inA(a), inB(b);
    int16_t done = std::numeric_limits<int16_t>::min();
    while (inA.more() && inB.more()) {
        const rect bandA = inA.first(), bandB = inB.first();
        // Untouched bands of one list above the other's go over as they stand.
        if (bandA.bottom <= bandB.top && bandA.top >= done) {
            writer.copyBands(inA.takeBandsEndingBy(bandB.top));
            continue;
        }
        if (bandB.bottom <= bandA.top && bandB.top >= done) {
            writer.copyBands(inB.takeBandsEndingBy(bandA.top));
            continue;
        }
        if (bandA.top < bandB.top)
            writer.band(std::max(bandA.top, done), std::min(bandA.bottom, bandB.top), inA.spans());
        else if (bandB.top < bandA.top)
            writer.band(std::max(bandB.top, done), std::min(bandB.bottom, bandA.top), inB.spans());
        const int16_t bothTop = std::max(bandA.top, bandB.top);
        done = std::min(bandA.bottom, bandB.bottom);
        writer.band(bothTop, done, inA.spans(), inB.spans());
        if (bandA.bottom == done)
            inA.next();
        if (bandB.bottom == done)
            inB.next();
    }
    for (BandWalk* rest : {&inA, &inB}) {
        if (rest->more() && rest->first().top < done) {
            writer.band(done, rest->first().bottom, rest->spans());
            rest->next();
        }
        writer.copyBands(rest->takeBandsEndingBy(std::numeric_limits<int16_t>::max()));
    }
    return !writer.failed();
}

// Down both lists at once: only rows where both have a band can hold a rect.
bool appendBandedIntersection(std::span<const rect> a, std::span<const rect> b, RectBuffer& out) {
    BandWriter writer(out);
    BandWalk inA(a), inB(b);
    while (inA.more() && inB.more()) {
        const rect bandA = inA.first(), bandB = inB.first();
        const int16_t bottom = std::min(bandA.bottom, bandB.bottom);
        writer.bandMet(std::max(bandA.top, bandB.top), bottom, inA.spans(), inB.spans());
        if (bandA.bottom == bottom)
            inA.next();
        if (bandB.bottom == bottom)
            inB.next();
    }
    return !writer.failed();
}

// Down both lists at once: a's bands are written whole where b has none and
// cut by b's spans where it has one. Done is the bottom of what has been
// written of a's current band.
bool appendBandedDifference(std::span<const rect> a, std::span<const rect> b, RectBuffer& out) {
    BandWriter writer(out);
    BandWalk inA(a), inB(b);
    int16_t done = std::numeric_limits<int16_t>::min();
    while (inA.more()) {
        const rect bandA = inA.first();
        const int16_t top = std::max(bandA.top, done);
        if (!inB.more() || inB.first().top >= bandA.bottom) {
            writer.band(top, bandA.bottom, inA.spans());
            inA.next();
            continue;
        }
        const rect bandB = inB.first();
        if (bandB.bottom <= top) {
            inB.next();
            continue;
        }
        writer.band(top, bandB.top, inA.spans());
        done = std::min(bandA.bottom, bandB.bottom);
        writer.bandLeft(std::max(top, bandB.top), done, inA.spans(), inB.spans());
        if (bandA.bottom == done)
            inA.next();
        if (bandB.bottom == done)
            inB.next();
    }
    return !writer.failed();
}
