// The region algebra against pixman's region16 on seeded random regions of
// many rects, compared by covered pixels and bounding box; the union also by
// its rect list, which is banded as pixman's is, and the results of operands
// that do not overlap by how often they cover a pixel.
#include "graphics/regions.h"

#include "graphics/grafport.h"
#include "graphics/region_block.h"
#include "graphics/tests/kernel_fixture.h"
#include "graphics/tests/region_test_support.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using kernel_test::applyRegionOperation;
using kernel_test::coverageOf;
using kernel_test::OwnedRegion;
using kernel_test::RectListIs;
using kernel_test::regionOf;

// Every random rect lies inside, negative coordinates included.
constexpr rect canvas{-48, -48, 208, 208};

class PixmanRegion {
  public:
    PixmanRegion() { pixman_region_init(&value); }
    explicit PixmanRegion(const std::vector<rect>& rects) {
        std::vector<pixman_box16_t> boxes;
        for (const rect& r : rects)
            boxes.push_back({r.left, r.top, r.right, r.bottom});
        pixman_region_init_rects(&value, boxes.data(), static_cast<int>(boxes.size()));
    }
    PixmanRegion(const PixmanRegion&) = delete;
    PixmanRegion& operator=(const PixmanRegion&) = delete;
    ~PixmanRegion() { pixman_region_fini(&value); }

    pixman_region16_t* get() { return &value; }
    // Pixman's banded list: sorted by top, then left; the rects of a band share
    // top and bottom and neither overlap nor touch; touching bands with the
    // same spans are merged.
    std::vector<rect> rects() {
        int count = 0;
        const pixman_box16_t* boxes = pixman_region_rectangles(&value, &count);
        std::vector<rect> result;
        for (int i = 0; i < count; ++i)
            result.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
        return result;
    }

  private:
    pixman_region16_t value;
};

using Operation = kernel_test::RegionOperation;
constexpr Operation operations[] = {Operation::intersect, Operation::unite, Operation::subtract};
const char* nameOf(Operation operation) {
    return operation == Operation::intersect ? "intersect"
           : operation == Operation::unite   ? "union"
                                             : "subtract";
}

void applyPixman(Operation operation, PixmanRegion& out, PixmanRegion& a, PixmanRegion& b) {
    switch (operation) {
    case Operation::intersect:
        pixman_region_intersect(out.get(), a.get(), b.get());
        break;
    case Operation::unite:
        pixman_region_union(out.get(), a.get(), b.get());
        break;
    case Operation::subtract:
        pixman_region_subtract(out.get(), a.get(), b.get());
        break;
    }
}

// Overlapping rects in no order; small ones and ones sharing edges are common.
std::vector<rect> randomRects(std::mt19937& random, int most) {
    std::uniform_int_distribution<int> count(1, most), corner(-40, 180), size(1, 60), grid(0, 1);
    std::vector<rect> rects(static_cast<size_t>(count(random)));
    for (rect& r : rects) {
        int left = corner(random), top = corner(random);
        if (grid(random)) {
            left -= left % 10;
            top -= top % 10;
        }
        r = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + size(random)),
             static_cast<int16_t>(top + size(random))};
    }
    return rects;
}

// Rects that do not overlap, in one of three forms: pixman's banded list of
// random rects, that list bottom to top, or with rects cut across at a random
// row and the lower part listed first (neither sorted nor banded).
struct DisjointRects {
    std::vector<rect> rects;
    bool banded;
};
DisjointRects disjointRects(std::mt19937& random, int most) {
    PixmanRegion banded(randomRects(random, most));
    std::vector<rect> rects = banded.rects();
    std::uniform_int_distribution<int> form(0, 2), cut(0, 1);
    const int chosen = form(random);
    switch (chosen) {
    case 0:
        break;
    case 1:
        std::reverse(rects.begin(), rects.end());
        break;
    case 2: {
        std::vector<rect> cutRects;
        for (const rect& r : rects) {
            const int row =
                r.top + std::uniform_int_distribution<int>(1, std::max(1, r.bottom - r.top - 1))(random);
            if (cut(random) == 0 || row >= r.bottom) {
                cutRects.push_back(r);
                continue;
            }
            cutRects.push_back({r.left, static_cast<int16_t>(row), r.right, r.bottom});
            cutRects.push_back({r.left, r.top, r.right, static_cast<int16_t>(row)});
        }
        rects = cutRects;
        break;
    }
    }
    return {rects, chosen == 0};
}

// The most rects of the list that any one pixel of the canvas lies in.
int mostCovers(std::span<const rect> rects) {
    const int width = canvas.right - canvas.left;
    std::vector<int> covers(static_cast<size_t>(width) * (canvas.bottom - canvas.top), 0);
    for (const rect& r : rects) {
        for (int y = std::max(r.top, canvas.top); y < std::min(r.bottom, canvas.bottom); ++y) {
            for (int x = std::max(r.left, canvas.left); x < std::min(r.right, canvas.right); ++x)
                ++covers[static_cast<size_t>(y - canvas.top) * width + (x - canvas.left)];
        }
    }
    return covers.empty() ? 0 : *std::max_element(covers.begin(), covers.end());
}

// Operands that may overlap, that do not, or that are banded (their results
// are banded too, and so are pixman's lists).
enum class Operands { mayOverlap, disjoint, banded };

class RegionsAgainstPixman : public StartedKernel {
  protected:
    void SetUp() override {
        StartedKernel::SetUp();
        ASSERT_EQ(InitRegionPool(), 0);
        SetPort(nullptr);
    }

    // Same pixels and, when not empty, the same bounding box. The rects of an
    // empty region cover nothing. A union, and any result of banded operands,
    // is banded like pixman's, so it covers each pixel once; no result of
    // disjoint operands covers one twice.
    static void expectSame(Operation operation, Operands operands, const region* ours, PixmanRegion& theirs) {
        ASSERT_NE(ours, nullptr);
        const auto rects = activeRects(ours);
        EXPECT_EQ(coverageOf(rects, canvas), coverageOf(theirs.rects(), canvas));
        if (operation == Operation::unite || operands == Operands::banded) {
            EXPECT_THAT(std::vector<rect>(rects.begin(), rects.end()), RectListIs(theirs.rects()));
        }
        if (operands != Operands::mayOverlap) {
            EXPECT_LE(mostCovers(rects), 1) << "some pixel lies in two rects";
        }
        if (!pixman_region_not_empty(theirs.get())) {
            EXPECT_EQ(EmptyRegion(ours), 1);
            return;
        }
        const pixman_box16_t* extents = pixman_region_extents(theirs.get());
        EXPECT_EQ(ours->boundingBox.left, extents->x1);
        EXPECT_EQ(ours->boundingBox.top, extents->y1);
        EXPECT_EQ(ours->boundingBox.right, extents->x2);
        EXPECT_EQ(ours->boundingBox.bottom, extents->y2);
    }

    // Every operation on regions of the two lists, ours beside pixman's.
    void expectEveryOperation(uint32_t seed, const std::vector<rect>& rectsOfA,
                              const std::vector<rect>& rectsOfB, Operands operands) {
        const OwnedRegion a = regionOf(rectsOfA), b = regionOf(rectsOfB);
        PixmanRegion pixmanA(rectsOfA), pixmanB(rectsOfB);
        for (Operation operation : operations) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << nameOf(operation));
            const OwnedRegion ours(applyRegionOperation(operation, a.get(), b.get()));
            PixmanRegion theirs;
            applyPixman(operation, theirs, pixmanA, pixmanB);
            expectSame(operation, operands, ours.get(), theirs);
            if (HasFailure())
                return;
        }
    }

    // Forty random operations, each result the first operand of the next;
    // nextOperand(random, rects) gives the second as our region and fills in
    // its rects for pixman.
    template <class NextOperand>
    void expectChain(uint32_t seed, std::mt19937& random, const std::vector<rect>& first, Operands operands,
                     NextOperand nextOperand) {
        std::uniform_int_distribution<int> pick(0, 2);
        OwnedRegion ours = regionOf(first);
        auto theirs = std::make_unique<PixmanRegion>(first);
        for (int step = 0; step < 40; ++step) {
            const Operation operation = operations[pick(random)];
            std::vector<rect> operandRects;
            const OwnedRegion operand = nextOperand(random, operandRects);
            PixmanRegion pixmanOperand(operandRects);
            SCOPED_TRACE(::testing::Message()
                         << "seed " << seed << ", step " << step << ", " << nameOf(operation));
            ours.reset(applyRegionOperation(operation, ours.get(), operand.get()));
            auto next = std::make_unique<PixmanRegion>();
            applyPixman(operation, *next, *theirs, pixmanOperand);
            theirs = std::move(next);
            expectSame(operation, operands, ours.get(), *theirs);
            if (HasFailure())
                return;
        }
    }
};

TEST_F(RegionsAgainstPixman, Algebra_OfRandomRectListsCoversThePixelsPixmanCovers) {
    for (uint32_t seed = 1; seed <= 400 && !HasFailure(); ++seed) {
        std::mt19937 random(seed);
        const auto rectsOfA = randomRects(random, 25), rectsOfB = randomRects(random, 25);
        expectEveryOperation(seed, rectsOfA, rectsOfB, Operands::mayOverlap);
    }
}

// Results fed back in: the algebra's own lists, sorted but overlapping and
// with repeated rects, as operands of the next step.
TEST_F(RegionsAgainstPixman, Algebra_ChainedOnItsOwnResultsStaysWithPixman) {
    for (uint32_t seed = 1; seed <= 20 && !HasFailure(); ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pick(0, 2);
        expectChain(seed, random, randomRects(random, 20), Operands::mayOverlap,
                    [&pick](std::mt19937& random, std::vector<rect>& rects) {
                        rects = randomRects(random, 20);
                        // Half the operands are themselves results of the algebra.
                        const OwnedRegion listed = regionOf(rects);
                        return OwnedRegion(pick(random) == 0 ? UnionRegion(listed.get(), listed.get())
                                                             : DupRegion(listed.get()));
                    });
    }
}

TEST_F(RegionsAgainstPixman, Algebra_OfDisjointOperandsCoversEachPixelAtMostOnce) {
    for (uint32_t seed = 1; seed <= 300 && !HasFailure(); ++seed) {
        std::mt19937 random(seed);
        const auto rectsOfA = disjointRects(random, 25), rectsOfB = disjointRects(random, 25);
        expectEveryOperation(seed, rectsOfA.rects, rectsOfB.rects,
                             rectsOfA.banded && rectsOfB.banded ? Operands::banded : Operands::disjoint);
    }
}

// Each result is the next step's first operand, as a window stack keeps its
// visible regions: they stay disjoint however long the chain.
TEST_F(RegionsAgainstPixman, Algebra_ChainedOnDisjointOperandsStaysDisjoint) {
    for (uint32_t seed = 1; seed <= 20 && !HasFailure(); ++seed) {
        std::mt19937 random(seed);
        expectChain(seed, random, disjointRects(random, 20).rects, Operands::disjoint,
                    [](std::mt19937& random, std::vector<rect>& rects) {
                        rects = disjointRects(random, 12).rects;
                        return regionOf(rects);
                    });
    }
}

TEST_F(RegionsAgainstPixman, PtInRegion_AgreesWithPixmanContainsPoint) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(canvas.left, canvas.right - 1);
    for (int trial = 0; trial < 50; ++trial) {
        const auto rects = randomRects(random, 25);
        const OwnedRegion ours = regionOf(rects);
        PixmanRegion theirs(rects);
        for (int probe = 0; probe < 200; ++probe) {
            const point p{static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random))};
            EXPECT_EQ(PtInRegion(p, ours.get(), 1, 1) == 1,
                      pixman_region_contains_point(theirs.get(), p.x, p.y, nullptr) != 0)
                << "trial " << trial << " at (" << p.x << ", " << p.y << ")";
        }
    }
}

} // namespace
