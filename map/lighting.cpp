// The lighting engine. The fixed-point arithmetic of the occlusion test and
// the light sums wraps as unsigned 32-bit values: steep lines overflow the
// 8.8 products, and the results must stay the same on every build.
#include "map/lighting.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>

namespace {

constexpr int32_t baseLevelCount = LightEngine::columns * LightEngine::rows;
constexpr int32_t occluderBytes = 4;
constexpr int32_t lightBytes = 6;
// Light and occluder coordinates come as a byte minus 16: byte 16 is sample 0.
constexpr int32_t coordinateOffset = 16;
constexpr int32_t verticalSlope = -1;

int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(uint32_t(a) + uint32_t(b));
}
int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(uint32_t(a) - uint32_t(b));
}
int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(uint32_t(a) * uint32_t(b));
}
int32_t wrapShl8(int32_t a) {
    return static_cast<int32_t>(uint32_t(a) << 8);
}
// Truncating division; the one quotient that overflows (the lowest value by
// -1) wraps back to itself. The quotient of two 32-bit values in double
// precision truncates to the exact integer quotient, and the processor
// divides doubles in half the time.
int32_t wrapDiv(int32_t a, int32_t b) {
    const int32_t quotient = static_cast<int32_t>(double(a) / double(b == -1 ? 1 : b));
    return b == -1 ? static_cast<int32_t>(0u - uint32_t(a)) : quotient;
}
// An 8.8 value to whole samples, halves away from zero as the engine rounds.
int32_t roundFixed(int32_t value) {
    return wrapAdd(value, value >= 0 ? 127 : -127) >> 8;
}

// The slope and intercept of the ray from the light to the sample, in 8.8.
struct Ray {
    int32_t slope;
    int32_t intercept;
};

// (dy << 8) / dx for offsets 0..255, made once: the ray's slope without a
// division per sample.
struct SlopeTable {
    SlopeTable() : quotients(256 * 256) {
        for (int32_t dy = 0; dy < 256; ++dy)
            for (int32_t dx = 1; dx < 256; ++dx)
                quotients[size_t(dy) * 256 + size_t(dx)] = static_cast<uint16_t>((dy << 8) / dx);
    }
    std::vector<uint16_t> quotients;
};

const SlopeTable& slopeTable() {
    static const SlopeTable table;
    return table;
}

// Offsets of lights and samples stay within -255..255; quotients is the
// slope table's row of |dy|.
Ray rayOf(int32_t dx, int32_t dy, int32_t lx, int32_t ly, const uint16_t* quotients) {
    if (dx == 0)
        return {verticalSlope, 0};
    const int32_t quotient = quotients[std::abs(dx)];
    // Division truncates toward zero, the same for either sign.
    const int32_t slope = (dy < 0) != (dx < 0) ? -quotient : quotient;
    return {slope, wrapSub(wrapShl8(ly), wrapMul(lx, slope))};
}

bool within(int32_t value, int32_t low, int32_t high) {
    return (low <= value) & (value <= high);
}

// Whether the occluder blocks the ray from the light to the sample, once the
// caller knows that their bounding boxes overlap and that the occluder does
// not lie along the light's own row or column (those the caller takes whole).
// Written without branches: the rays of a row meet an occluder in no order
// a processor could guess.
bool crossingBlocks(const Occluder& o, int32_t vx, int32_t vy, int32_t lx, int32_t ly, const Ray& ray) {
    // Parallel lines count as blocking.
    const bool parallel = ray.slope == o.slope;
    const bool rayVertical = ray.slope == verticalSlope;
    const bool occluderVertical = o.slope == verticalSlope;
    const int32_t numerator = wrapShl8(wrapSub(o.intercept, ray.intercept));
    const int32_t denominator = wrapSub(ray.slope, o.slope);
    // Dividing by 0 happens only for parallel lines, whose answer is known.
    const int32_t divisor = denominator == 0 ? 1 : denominator;
    const int32_t quotient = wrapDiv(numerator, divisor);
    int32_t x = rayVertical ? wrapShl8(vx) : occluderVertical ? wrapShl8(o.x1) : quotient;
    // The crossing's y on the ray's line, or on the occluder's for a vertical ray.
    const int32_t slope = rayVertical ? o.slope : ray.slope;
    const int32_t intercept = rayVertical ? o.intercept : ray.intercept;
    int32_t y = wrapAdd(wrapMul(x, slope), wrapShl8(intercept)) >> 8;
    x = roundFixed(x);
    y = roundFixed(y);
    return parallel |
           (within(x, o.xmin, o.xmax) & within(y, o.ymin, o.ymax) &
            within(x, std::min(vx, lx), std::max(vx, lx)) & within(y, std::min(vy, ly), std::max(vy, ly)));
}

// rayOf for the samples first..last of a row and up to seven past them,
// eight at a time. The slope table's row of |dy| is read straight right of
// the light's column, backwards left of it (gathers are slow on processors
// that mitigate their leaks); a group across the light's column reads it
// sample by sample.
struct RaysAvx2 {
    [[gnu::target("avx2")]] static void run(int32_t first, int32_t last, int32_t dy, int32_t lx, int32_t ly,
                                            const uint16_t* quotients, int32_t* slopes, int32_t* intercepts) {
        const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i backwards = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i lxs = _mm256_set1_epi32(lx);
        const __m256i above = _mm256_set1_epi32(dy < 0 ? -1 : 0);
        const __m256i origin = _mm256_set1_epi32(wrapShl8(ly));
        for (int32_t vx = first; vx <= last; vx += 8) {
            const int32_t dx0 = vx - lx;
            __m256i quotient;
            if (dx0 >= 0) {
                quotient =
                    _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(quotients + dx0)));
            } else if (dx0 + 7 < 0) {
                quotient = _mm256_permutevar8x32_epi32(
                    _mm256_cvtepu16_epi32(
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(quotients + (-dx0 - 7)))),
                    backwards);
            } else {
                alignas(32) int32_t lanes[8];
                for (int32_t i = 0; i < 8; ++i)
                    lanes[i] = quotients[std::abs(dx0 + i)];
                quotient = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
            }
            const __m256i dx = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(vx), steps), lxs);
            const __m256i negative = _mm256_xor_si256(_mm256_cmpgt_epi32(zero, dx), above);
            const __m256i vertical = _mm256_cmpeq_epi32(dx, zero);
            const __m256i slope =
                _mm256_or_si256(_mm256_sub_epi32(_mm256_xor_si256(quotient, negative), negative), vertical);
            const __m256i intercept =
                _mm256_andnot_si256(vertical, _mm256_sub_epi32(origin, _mm256_mullo_epi32(lxs, slope)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(slopes + vx), slope);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(intercepts + vx), intercept);
        }
    }
};

// The samples of one row, a bit each.
struct RowMask {
    uint64_t low = 0;  // samples 0..63
    uint64_t high = 0; // samples 64..71

    void set(int32_t x) { (x < 64 ? low : high) |= uint64_t(1) << (x & 63); }
    void clear(int32_t x) { (x < 64 ? low : high) &= ~(uint64_t(1) << (x & 63)); }
    bool test(int32_t x) const { return (((x < 64 ? low : high) >> (x & 63)) & 1) != 0; }
    bool empty() const { return (low | high) == 0; }
    void remove(const RowMask& other) {
        low &= ~other.low;
        high &= ~other.high;
    }
    // The samples from..to - 1 of this mask.
    RowMask within(int32_t from, int32_t to) const {
        RowMask part;
        part.low = low & span(from, to);
        part.high = high & span(from - 64, to - 64);
        return part;
    }
    // Clears the samples below x (0..79).
    void dropBelow(int32_t x) {
        if (x >= 64) {
            low = 0;
            high &= ~uint64_t(0) << (x - 64);
        } else {
            low &= ~uint64_t(0) << x;
        }
    }
    // Sets samples first + i for bits i of eight bits (first 0..71); bits past
    // the row land beyond sample 71 and must be masked off by the caller.
    void addEight(int32_t first, uint32_t bits) {
        if (first < 64) {
            low |= uint64_t(bits) << first;
            if (first > 56)
                high |= uint64_t(bits) >> (64 - first);
        } else {
            high |= uint64_t(bits) << (first - 64);
        }
    }
    RowMask operator|(const RowMask& other) const {
        RowMask either;
        either.low = low | other.low;
        either.high = high | other.high;
        return either;
    }
    RowMask operator&(const RowMask& other) const {
        RowMask both;
        both.low = low & other.low;
        both.high = high & other.high;
        return both;
    }
    // The lowest and highest sample; the mask must not be empty.
    int32_t lowest() const { return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(high); }
    int32_t highest() const { return high != 0 ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(low); }
    // Takes out and answers the lowest sample; the mask must not be empty.
    int32_t takeLowest() {
        if (low != 0) {
            const int32_t x = __builtin_ctzll(low);
            low &= low - 1;
            return x;
        }
        const int32_t x = 64 + __builtin_ctzll(high);
        high &= high - 1;
        return x;
    }

  private:
    // Bits from..to - 1 of a 64-bit word, clipped to it.
    static uint64_t span(int32_t from, int32_t to) {
        from = std::max(from, 0);
        to = std::min(to, 64);
        if (from >= to)
            return 0;
        const uint64_t upTo = to == 64 ? ~uint64_t(0) : (uint64_t(1) << to) - 1;
        return upTo & ~((uint64_t(1) << from) - 1);
    }
};

// The crossing test of eight neighbouring samples of a row at once, lane
// for lane the arithmetic of crossingBlocks; the quotient is taken in double
// precision, which is exact for 32-bit values.
struct CrossingsAvx2 {
    static bool available() {
        static const bool present = __builtin_cpu_supports("avx2");
        return present;
    }

    // The samples of tried that the occluder hides from the light, taken
    // eight at a time; slopes and intercepts hold the rays of the row with
    // room for a last group of eight.
    [[gnu::target("avx2")]] static RowMask hidden(const Occluder& o, const RowMask& tried, int32_t vy,
                                                  int32_t lx, int32_t ly, const int32_t* slopes,
                                                  const int32_t* intercepts) {
        const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i os = _mm256_set1_epi32(o.slope);
        const __m256i oi = _mm256_set1_epi32(o.intercept);
        const __m256i minusOne = _mm256_set1_epi32(-1);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i one = _mm256_set1_epi32(1);
        // A vertical occluder meets every ray at its own x: no quotient.
        const bool occluderVertical = o.slope == verticalSlope;
        const __m256i along = _mm256_set1_epi32(wrapShl8(o.x1));
        const __m256i xmin = _mm256_set1_epi32(o.xmin), xmax = _mm256_set1_epi32(o.xmax);
        const __m256i ymin = _mm256_set1_epi32(o.ymin), ymax = _mm256_set1_epi32(o.ymax);
        const __m256i lxs = _mm256_set1_epi32(lx);
        const __m256i rayTop = _mm256_set1_epi32(std::min(vy, ly)),
                      rayBottom = _mm256_set1_epi32(std::max(vy, ly));
        RowMask hit;
        // Each group of eight starts at the lowest sample still to try.
        for (RowMask rest = tried; !rest.empty();) {
            const int32_t first = rest.lowest();
            rest.dropBelow(first + 8);
            const __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(first), steps);
            const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(slopes + first));
            const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(intercepts + first));
            const __m256i parallel = _mm256_cmpeq_epi32(m, os);
            const __m256i rayVertical = _mm256_cmpeq_epi32(m, minusOne);
            __m256i x = along;
            if (!occluderVertical) {
                const __m256i numerator = _mm256_slli_epi32(_mm256_sub_epi32(oi, c), 8);
                const __m256i denominator = _mm256_sub_epi32(m, os);
                const __m256i negate = _mm256_cmpeq_epi32(denominator, minusOne);
                // Dividing by 0 happens only for parallel lines, by -1 it is a negation.
                const __m256i divisor = _mm256_blendv_epi8(
                    denominator, one, _mm256_or_si256(negate, _mm256_cmpeq_epi32(denominator, zero)));
                x = _mm256_blendv_epi8(quotients(numerator, divisor), _mm256_sub_epi32(zero, numerator),
                                       negate);
            }
            x = _mm256_blendv_epi8(x, _mm256_slli_epi32(vx, 8), rayVertical);
            const __m256i slope = _mm256_blendv_epi8(m, os, rayVertical);
            const __m256i intercept = _mm256_blendv_epi8(c, oi, rayVertical);
            __m256i y = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_mullo_epi32(x, slope), _mm256_slli_epi32(intercept, 8)), 8);
            x = roundLanes(x);
            y = roundLanes(y);
            const __m256i inside = _mm256_and_si256(
                _mm256_and_si256(within(x, xmin, xmax), within(y, ymin, ymax)),
                _mm256_and_si256(within(x, _mm256_min_epi32(vx, lxs), _mm256_max_epi32(vx, lxs)),
                                 within(y, rayTop, rayBottom)));
            hit.addEight(first, static_cast<uint32_t>(_mm256_movemask_ps(
                                    _mm256_castsi256_ps(_mm256_or_si256(parallel, inside)))));
        }
        return hit & tried;
    }

  private:
    [[gnu::target("avx2")]] static __m256i quotients(__m256i numerator, __m256i divisor) {
        const __m128i lowHalf =
            _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(numerator)),
                                              _mm256_cvtepi32_pd(_mm256_castsi256_si128(divisor))));
        const __m128i highHalf =
            _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(numerator, 1)),
                                              _mm256_cvtepi32_pd(_mm256_extracti128_si256(divisor, 1))));
        return _mm256_set_m128i(highHalf, lowHalf);
    }
    // roundFixed in every lane.
    [[gnu::target("avx2")]] static __m256i roundLanes(__m256i value) {
        const __m256i negative = _mm256_cmpgt_epi32(_mm256_setzero_si256(), value);
        const __m256i half = _mm256_blendv_epi8(_mm256_set1_epi32(127), _mm256_set1_epi32(-127), negative);
        return _mm256_srai_epi32(_mm256_add_epi32(value, half), 8);
    }
    // All ones where low <= value <= high.
    [[gnu::target("avx2")]] static __m256i within(__m256i value, __m256i low, __m256i high) {
        return _mm256_andnot_si256(
            _mm256_or_si256(_mm256_cmpgt_epi32(low, value), _mm256_cmpgt_epi32(value, high)),
            _mm256_set1_epi32(-1));
    }
};

// Where a slanted occluder's crossing test can still block for one light.
// With no step of the test wrapping, the rounded crossing point lies within
// margin (in 1/256 of a sample, measured along y) of the occluder's line
// y * 256 = slope * x + intercept: the quotient's truncation leaves the point
// within |ray slope - slope| / 256 of it, the ray's own truncation within 1,
// and rounding each coordinate moves it by less than 1.5 samples. So where the
// box of the occluder and the ray (from the light to the sample) lies wholly
// farther than that from the line, the test cannot block, unless the ray is
// parallel to the occluder, which blocks by rule; those samples are kept. The
// bounds below hold for every sample of the grid, or the occluder is not
// bounded and every sample is tried.
struct CrossingBounds {
    bool bounded = false;
    int32_t slope = 0;
    int64_t intercept = 0;
    int64_t margin = 0;
    double perSlope = 0;      // 1 / -slope
    double perSlopeSize = 0;  // 1 / |slope|
    double perSlopeAbove = 0; // 1 / (|slope| + 1)

    CrossingBounds() = default;
    CrossingBounds(const Occluder& o, int32_t lx, int32_t ly) : slope(o.slope), intercept(o.intercept) {
        if (o.slope == verticalSlope)
            return;
        constexpr int64_t quotientLimit = int64_t(1) << 23, productLimit = int64_t(1) << 31;
        // The steepest ray of the grid and the largest ray intercept.
        const int64_t rows = std::max(std::abs(ly), std::abs(LightEngine::gridHeight - 1 - ly));
        const int64_t steepest = std::clamp<int64_t>(256 * rows, 1, 65280);
        const int64_t rayIntercept = 256 * int64_t(std::abs(ly)) + int64_t(std::abs(lx)) * steepest;
        const int64_t size = std::abs(o.slope);
        // A blocking crossing lies in the occluder's box and the ray's.
        const int64_t xLow = std::max(o.xmin, std::min(0, lx)),
                      xHigh = std::min(o.xmax, std::max(LightEngine::gridWidth - 1, lx));
        const int64_t across = std::max(std::abs(xLow), std::abs(xHigh)) + 2;
        const bool exact = rayIntercept < quotientLimit &&
                           std::abs(intercept) + rayIntercept < quotientLimit &&
                           256 * across * steepest + 256 * rayIntercept < productLimit &&
                           size * (LightEngine::gridWidth - 1) + std::abs(intercept) < quotientLimit;
        if (!exact)
            return;
        bounded = true;
        margin = 387 + (steepest + size) / 256 + (3 * size + 1) / 2;
        perSlope = slope == 0 ? 0 : -1.0 / slope;
        perSlopeSize = size == 0 ? 0 : 1.0 / double(size);
        perSlopeAbove = 1.0 / double(size + 1);
    }

    // floor(value) of a quotient within 1 of the exact one, less one, so at
    // most the exact floor; clamped well past the grid.
    static int32_t below(double value) { return floorOf(value) - 1; }
    // At least the exact ceiling of the same.
    static int32_t above(double value) { return floorOf(value) + 2; }
    // The floor of a value clamped well past the grid, without a library call.
    static int32_t floorOf(double value) {
        const double clamped = std::min(std::max(value, -4096.0), 4096.0);
        const int32_t whole = static_cast<int32_t>(clamped);
        return whole > clamped ? whole - 1 : whole;
    }

    // floor(dividend / divisor) for positive values, from the quotient by the
    // divisor's reciprocal put right.
    static int32_t floorQuotient(int64_t dividend, int64_t divisor, double reciprocal) {
        int64_t quotient = static_cast<int64_t>(double(dividend) * reciprocal);
        while (quotient * divisor > dividend)
            --quotient;
        while ((quotient + 1) * divisor <= dividend)
            ++quotient;
        return static_cast<int32_t>(std::min<int64_t>(quotient, 1 << 20));
    }

    // The samples of row vy that may block: those whose box with the light
    // comes within the margin of the line, and those whose ray may be parallel.
    RowMask reach(const Occluder& o, int32_t vy, int32_t lx, int32_t ly) const {
        RowMask all;
        all.low = ~uint64_t(0);
        all.high = ~uint64_t(0);
        if (!bounded)
            return all;
        const int64_t yLow = std::max(o.ymin, std::min(vy, ly)), yHigh = std::min(o.ymax, std::max(vy, ly));
        // The box is safe below the line where -slope * x <= below, above it where -slope * x >= beyond.
        const int64_t belowLine = -margin - 256 * yHigh + intercept,
                      aboveLine = margin - 256 * yLow + intercept;
        constexpr int32_t far = 1 << 20;
        int32_t safeTo = -far, safeFrom = far; // samples vx <= safeTo and vx >= safeFrom are safe
        if (slope == 0) {
            if (belowLine >= 0 || aboveLine <= 0)
                safeTo = far;
        } else {
            // The box's x from max(xmin, min(vx, lx)) to min(xmax, max(vx, lx)).
            const bool rising = slope < 0; // -slope > 0
            const int32_t upTo = below(double(rising ? belowLine : aboveLine) * perSlope);
            const int32_t downTo = above(double(rising ? aboveLine : belowLine) * perSlope);
            safeTo = o.xmax <= upTo ? far : lx <= upTo ? upTo : -far;
            safeFrom = o.xmin >= downTo ? -far : lx >= downTo ? downTo : far;
        }
        RowMask kept;
        if (safeTo < safeFrom - 1)
            kept = all.within(std::max(safeTo + 1, 0), std::min(safeFrom, LightEngine::gridWidth));
        // Rays parallel to the occluder: m = trunc(256 * dy / dx) = slope.
        const int32_t dy = vy - ly;
        if (dy == 0) {
            if (slope == 0)
                return all;
        } else if (slope != 0) {
            const int32_t side = (slope < 0) != (dy < 0) ? -1 : 1;
            const int64_t rise = 256 * int64_t(std::abs(dy)), size = std::abs(slope);
            const int32_t nearest = floorQuotient(rise, size + 1, perSlopeAbove) + 1,
                          farthest = floorQuotient(rise, size, perSlopeSize);
            if (nearest > farthest)
                return kept;
            const int32_t from = side > 0 ? lx + nearest : lx - farthest,
                          to = side > 0 ? lx + farthest : lx - nearest;
            if (to >= 0 && from < LightEngine::gridWidth)
                kept = kept | all.within(std::max(from, 0), std::min(to + 1, LightEngine::gridWidth));
        }
        return kept;
    }
};

// One light's additions to a row of samples, adds[vx] = S / (d / 2) (S >> 7
// at distance 0), and the samples it changes.
void rowSums(int32_t strength, const int32_t* distance, const int32_t* row, bool limited, uint32_t limit,
             int32_t* adds, RowMask& reached) {
    for (int32_t vx = 0; vx < LightEngine::gridWidth; ++vx) {
        const int32_t d = distance[vx] >> 1;
        const int32_t quotient = static_cast<int32_t>(double(strength) / double(std::max(d, 1)));
        adds[vx] = d == 0 ? strength >> 7 : quotient;
    }
    uint64_t low = 0, high = 0;
    for (int32_t vx = 0; vx < LightEngine::gridWidth; ++vx) {
        const bool changes = (row[vx] != 0) & (adds[vx] != 0) & (!limited || uint32_t(distance[vx]) <= limit);
        if (vx < 64)
            low |= uint64_t(changes) << vx;
        else
            high |= uint64_t(changes) << (vx - 64);
    }
    reached.low = low;
    reached.high = high;
}

// rowSums eight samples at once.
struct RowSumsAvx2 {
    [[gnu::target("avx2")]] static void run(int32_t strength, const int32_t* distance, const int32_t* row,
                                            bool limited, uint32_t limit, int32_t* adds, RowMask& reached) {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i nearest = _mm256_set1_epi32(strength >> 7);
        const __m256d dividend = _mm256_set1_pd(double(strength));
        // Distances stay below 2^16 and limits below 2^20: signed lanes compare them.
        const __m256i reach = _mm256_set1_epi32(limited ? static_cast<int32_t>(limit) : INT32_MAX);
        uint64_t low = 0, high = 0;
        for (int32_t group = 0; group < LightEngine::gridWidth; group += 8) {
            const __m256i table = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(distance + group));
            const __m256i d = _mm256_srai_epi32(table, 1);
            const __m256i divisor = _mm256_max_epi32(d, _mm256_set1_epi32(1));
            const __m128i lowHalf = _mm256_cvttpd_epi32(
                _mm256_div_pd(dividend, _mm256_cvtepi32_pd(_mm256_castsi256_si128(divisor))));
            const __m128i highHalf = _mm256_cvttpd_epi32(
                _mm256_div_pd(dividend, _mm256_cvtepi32_pd(_mm256_extracti128_si256(divisor, 1))));
            const __m256i add =
                _mm256_blendv_epi8(_mm256_set_m128i(highHalf, lowHalf), nearest, _mm256_cmpeq_epi32(d, zero));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(adds + group), add);
            const __m256i lit = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + group));
            const __m256i unchanged =
                _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi32(lit, zero), _mm256_cmpeq_epi32(add, zero)),
                                _mm256_cmpgt_epi32(table, reach));
            const uint64_t bits =
                ~static_cast<uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(unchanged))) & 0xff;
            if (group < 64)
                low |= bits << group;
            else
                high |= bits << (group - 64);
        }
        reached.low = low;
        reached.high = high;
    }
};

} // namespace

LightEngine::LightEngine(RunTimeRandom& generator)
    : random(generator), intensities(size_t(gridWidth) * gridHeight, 0), shades(size_t(levelCount) * 256),
      distances(size_t(distanceSpan) * distanceSpan) {
    for (int32_t component = 0; component < 256; ++component) {
        const double scale = component * (1.0 / 255.0);
        for (int32_t level = 0; level < levelCount; ++level) {
            const double shaded = level * scale;
            shades[size_t(level) * 256 + size_t(component)] =
                static_cast<uint8_t>(std::min(255.0, std::trunc(shaded)));
        }
    }
    for (int32_t dy = 0; dy < distanceSpan; ++dy)
        for (int32_t dx = 0; dx < distanceSpan; ++dx)
            distances[size_t(dy) * distanceSpan + size_t(dx)] =
                static_cast<uint16_t>(std::trunc(std::sqrt(double(dx * dx + dy * dy)) * 256));
}

void LightEngine::fill(int32_t value) {
    std::fill(intensities.begin(), intensities.end(), value);
}

void LightEngine::load(const uint8_t* data, size_t size) {
    for (LightSource& source : lights)
        source.active = false;
    for (Occluder& o : occluders)
        o.active = false;
    size_t at = 0;
    for (int32_t cell = 0; cell < baseLevelCount && at < size; ++cell, ++at) {
        const int32_t value = int32_t(data[at]) << 8;
        const int32_t left = cell % columns * samplesPerCell, top = cell / columns * samplesPerCell;
        for (int32_t y = top; y < top + samplesPerCell; ++y)
            std::fill_n(&intensities[size_t(y) * gridWidth + size_t(left)], samplesPerCell, value);
    }
    if (at >= size)
        return;
    const int32_t occluderCount = data[at++];
    const size_t start = at;
    for (int32_t k = 0; k < occluderCount && at + occluderBytes <= size; ++k, at += occluderBytes) {
        if (k >= maxOccluders)
            continue;
        Occluder& o = occluders[size_t(k)];
        o.x1 = data[at] - coordinateOffset;
        o.y1 = data[at + 1] - coordinateOffset;
        o.x2 = data[at + 2] - coordinateOffset;
        o.y2 = data[at + 3] - coordinateOffset;
        o.slope = o.x1 == o.x2 ? verticalSlope : ((o.y2 - o.y1) << 8) / (o.x2 - o.x1);
        o.intercept = (o.y1 << 8) - o.slope * o.x1;
        o.xmin = std::min(o.x1, o.x2);
        o.xmax = std::max(o.x1, o.x2);
        o.ymin = std::min(o.y1, o.y2);
        o.ymax = std::max(o.y1, o.y2);
        o.active = true;
    }
    // Cut short inside the occluders: no light count follows.
    if (at >= size || at < start + occluderBytes * size_t(occluderCount))
        return;
    const int32_t lightCount = data[at++];
    for (int32_t i = 0; i < lightCount && i < maxLights && at + lightBytes <= size; ++i, at += lightBytes) {
        LightSource& source = lights[size_t(i)];
        source.x = data[at] - coordinateOffset;
        source.y = data[at + 1] - coordinateOffset;
        const int32_t strength = data[at + 2] | data[at + 3] << 8;
        // Not two's complement: 0x8000 is -1, 0xffff is -32768.
        source.strength = strength > 32767 ? 32767 - strength : strength;
        source.flicker = data[at + 4] | data[at + 5] << 8;
        source.active = true;
    }
}

void LightEngine::compute() {
    int32_t occluderCount = 0;
    while (occluderCount < maxOccluders && occluders[size_t(occluderCount)].active)
        ++occluderCount;
    for (const LightSource& source : lights)
        if (source.active)
            addLight(source, occluderCount);
    for (int32_t& value : intensities) {
        if (value > maxIntensity)
            value = maxIntensity;
        if (value < 0)
            value = 0;
    }
}

// One light's addition to every lit sample that no occluder hides from it.
// Row by row: first the sums for the samples it would change, then each
// occluder whose bounding box can meet the rays of that row tests only the
// samples of the row it can reach and that no occluder hid yet.
void LightEngine::addLight(const LightSource& source, int32_t occluderCount) {
    uint32_t wrapped = uint32_t(source.strength) << 16;
    if (source.flicker != 0) {
        const int32_t a = random.next() % source.flicker;
        const int32_t b = random.next() % source.flicker;
        wrapped += uint32_t(a - b) << 16;
    }
    const int32_t strength = static_cast<int32_t>(wrapped);
    const bool limited = radiusLimited();
    const uint32_t limit = uint32_t(std::abs(strength >> 12));
    const int32_t lx = source.x, ly = source.y;
    const int32_t lastOffset = distanceSpan - 1;

    // The occluders nearest the light first: they hide the most, and a
    // sample is done with at the first occluder that hides it.
    size_t order[maxOccluders];
    int32_t nearness[maxOccluders];
    for (int32_t k = 0; k < occluderCount; ++k) {
        const Occluder& o = occluders[size_t(k)];
        const int32_t ox = std::max({o.xmin - lx, lx - o.xmax, 0}),
                      oy = std::max({o.ymin - ly, ly - o.ymax, 0});
        nearness[k] = ox * ox + oy * oy;
        order[k] = size_t(k);
    }
    std::sort(order, order + occluderCount, [&](size_t a, size_t b) { return nearness[a] < nearness[b]; });

    // Once per light, each occluder's reach: the samples on its far side
    // from the light (from..to - 1 of a row) in the rows whose rays can meet
    // its bounding box. Each row keeps a bit per occluder that can touch it,
    // in the order above; an occluder whose samples lie off the grid drops out.
    const Occluder* candidates[maxOccluders];
    int32_t reachFrom[maxOccluders], reachTo[maxOccluders];
    CrossingBounds bounds[maxOccluders];
    uint64_t rowOccluders[gridHeight] = {};
    int32_t candidateCount = 0;
    for (int32_t k = 0; k < occluderCount; ++k) {
        const Occluder& o = occluders[order[k]];
        const int32_t from = lx < o.xmin ? o.xmin : 0;
        const int32_t to = lx >= o.xmax ? o.xmax : gridWidth;
        if (from >= std::min(to, gridWidth) || to <= 0)
            continue;
        const int32_t firstRow = ly < o.ymin ? std::max(o.ymin, 0) : 0;
        const int32_t endRow = ly >= o.ymax ? std::min(o.ymax, gridHeight) : gridHeight;
        if (firstRow >= endRow)
            continue;
        for (int32_t vy = firstRow; vy < endRow; ++vy)
            rowOccluders[vy] |= uint64_t(1) << candidateCount;
        candidates[candidateCount] = &o;
        reachFrom[candidateCount] = from;
        reachTo[candidateCount] = to;
        bounds[candidateCount] = CrossingBounds(o, lx, ly);
        ++candidateCount;
    }

    // The distance table's column of each sample: one sample to the right of
    // the light's column, as the engine always measured.
    int32_t columnOffsets[gridWidth];
    for (int32_t vx = 0; vx < gridWidth; ++vx)
        columnOffsets[vx] = std::min(std::abs(vx - lx + 1), lastOffset);
    const SlopeTable& slopes = slopeTable();

    int32_t adds[gridWidth];
    // The rays of the row, with room for a last group of eight.
    int32_t raySlopes[gridWidth + 8] = {};
    int32_t rayIntercepts[gridWidth + 8] = {};
    int32_t tableDistances[gridWidth];
    const bool vectors = useVectorCrossings && CrossingsAvx2::available();
    // The widest run of tried samples that is cheaper tested than bounded.
    const int32_t boundedSpan = vectors ? 24 : 16;
    for (int32_t vy = 0; vy < gridHeight; ++vy) {
        int32_t* row = &intensities[size_t(vy) * gridWidth];
        const int32_t dy = vy - ly;
        const uint16_t* distanceRow = &distances[size_t(std::min(std::abs(dy), lastOffset)) * distanceSpan];
        for (int32_t vx = 0; vx < gridWidth; ++vx)
            tableDistances[vx] = distanceRow[columnOffsets[vx]];
        // The samples this light changes: lit ones it adds something to (adding
        // nothing leaves a lit sample as it is), within its radius when limited.
        RowMask reached;
        if (vectors)
            RowSumsAvx2::run(strength, tableDistances, row, limited, limit, adds, reached);
        else
            rowSums(strength, tableDistances, row, limited, limit, adds, reached);
        if (reached.empty())
            continue;
        const uint16_t* quotients = &slopes.quotients[size_t(std::abs(dy)) * 256];
        const int32_t lastReached = reached.highest();
        if (vectors) {
            RaysAvx2::run(reached.lowest(), lastReached, dy, lx, ly, quotients, raySlopes, rayIntercepts);
        } else {
            for (int32_t vx = reached.lowest(); vx <= lastReached; ++vx) {
                const Ray ray = rayOf(vx - lx, dy, lx, ly, quotients);
                raySlopes[vx] = ray.slope;
                rayIntercepts[vx] = ray.intercept;
            }
        }
        for (uint64_t pending = rowOccluders[vy]; pending != 0 && !reached.empty(); pending &= pending - 1) {
            const int32_t candidate = __builtin_ctzll(pending);
            const Occluder& o = *candidates[candidate];
            RowMask tried = reached.within(reachFrom[candidate], reachTo[candidate]);
            // A wall along the light's row or column hides whole runs at once.
            if (o.slope == verticalSlope && vy >= o.ymin && vy < o.ymax && ly >= o.ymin && ly < o.ymax) {
                reached.remove(tried);
                continue;
            }
            if (o.slope == 0 && lx >= o.xmin && lx < o.xmax) {
                const RowMask hidden = tried.within(o.xmin, o.xmax);
                reached.remove(hidden);
                tried.remove(hidden);
            }
            if (tried.empty())
                continue;
            // Bounding pays where it can spare more tests than it costs.
            if (bounds[candidate].bounded && tried.highest() - tried.lowest() >= boundedSpan)
                tried = tried & bounds[candidate].reach(o, vy, lx, ly);
            if (tried.empty())
                continue;
            if (vectors) {
                reached.remove(CrossingsAvx2::hidden(o, tried, vy, lx, ly, raySlopes, rayIntercepts));
                continue;
            }
            while (!tried.empty()) {
                const int32_t vx = tried.takeLowest();
                if (crossingBlocks(o, vx, vy, lx, ly, Ray{raySlopes[vx], rayIntercepts[vx]}))
                    reached.clear(vx);
            }
        }
        while (!reached.empty()) {
            const int32_t vx = reached.takeLowest();
            const int32_t sum = wrapAdd(row[vx], adds[vx]);
            // A lit sample stays lit.
            row[vx] = sum == 0 ? 1 : sum;
        }
    }
}

void LightEngine::shadeCell(int32_t cell, uint8_t* destination, int32_t destinationRowBytes) const {
    if (cell < 0 || cell >= baseLevelCount || pixelBase == nullptr)
        return;
    const int32_t row = cell / columns, column = cell % columns;
    const uint8_t* source = pixelBase + size_t(row) * 64 * bufferRowBytes + size_t(column) * cellRowBytes;
    constexpr int32_t runBytes = samplesPerCell * 3;
    for (int32_t j = 0; j < samplesPerCell; ++j) {
        const int32_t* sampleRow =
            &intensities[size_t(row * samplesPerCell + j) * gridWidth + size_t(column) * samplesPerCell];
        const uint8_t* tables[samplesPerCell];
        for (int32_t i = 0; i < samplesPerCell; ++i)
            tables[i] = &shades[size_t(std::clamp(sampleRow[i] >> 8, 0, levelCount - 1)) * 256];
        for (int32_t k = 0; k < samplesPerCell; ++k) {
            const int32_t p = j * samplesPerCell + k;
            const uint8_t* from = source + size_t(p) * bufferRowBytes;
            uint8_t* into = destination + size_t(p) * destinationRowBytes;
            for (int32_t i = 0; i < samplesPerCell; ++i) {
                const uint8_t* table = tables[i];
                for (int32_t b = i * runBytes; b < (i + 1) * runBytes; ++b)
                    into[b] = table[from[b]];
            }
        }
    }
}
