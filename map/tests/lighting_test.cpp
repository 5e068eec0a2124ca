// The lighting engine against a plain model written here from the engine's
// formulas: every light over every sample, every occluder tried in order,
// with no pruning; and the tables, the shading and the data layout.
#include "map/lighting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t grid = 72;

// 32-bit wrapping, as the engine's fixed point behaves.
int32_t wrap(int64_t value) {
    // Callers compute in 64 bits first, since overflow in plain int32_t would be undefined. The
    // low 32 bits are then read as signed: 2^31 comes out as -2^31.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

struct ModelLight {
    int32_t x, y, strength, flicker;
};
struct ModelOccluder {
    int32_t x1, y1, x2, y2;
};

// The plain model of one computation.
struct Model {
    // Sample (x, y) is at y * 72 + x, with its level in the bits from 8 up: level 100 is 25600.
    std::vector<int32_t> intensity = std::vector<int32_t>(grid * grid, 0);
    std::vector<ModelLight> lights;
    std::vector<ModelOccluder> occluders;
    bool limitRadius = false;

    // Slope with 8 fraction bits, truncated towards zero: from (10, 2) to (2, 5) it is 768 / -8 =
    // -96. A vertical wall or a single point has no slope and gets -1, the marker that blocked()
    // tests for.
    static int32_t slopeOf(const ModelOccluder& o) {
        return o.x1 == o.x2 ? -1 : static_cast<int32_t>(((o.y2 - o.y1) * 256) / (o.x2 - o.x1));
    }

    // Adds 127, not 128, before the arithmetic shift, so an exact half goes down: 384 (1.5) gives
    // 511 >> 8 = 1, and 385 gives 2. Below zero the shift rounds down as well, so even -1 ends at
    // -1.
    static int32_t roundFixed(int32_t v) {
        const int64_t shifted = v >= 0 ? int64_t(v) + 127 : int64_t(v) - 127;
        return wrap(shifted) >> 8;
    }

    // Tells whether a wall stands between the light (lx, ly) and the sample (vx, vy). The ray is
    // the line y = m * x + c with 8 fraction bits. Each wall goes through the quick rejection,
    // then the cases with a fixed answer, then the computed crossing.
    bool blocked(int32_t vx, int32_t vy, int32_t lx, int32_t ly) const {
        const int32_t dx = vx - lx, dy = vy - ly;
        int32_t m, c;
        if (dx != 0) {
            m = wrap(int64_t(dy) * 256) / dx;
            c = wrap(int64_t(ly) * 256 - int64_t(lx) * m);
        } else {
            // A vertical ray takes the same marker as a vertical wall, so the two meet in the m ==
            // slope test; c is not read for it.
            m = -1;
            c = 0;
        }
        for (const ModelOccluder& o : occluders) {
            const int32_t xmin = std::min(o.x1, o.x2), xmax = std::max(o.x1, o.x2);
            const int32_t ymin = std::min(o.y1, o.y2), ymax = std::max(o.y1, o.y2);
            const int32_t slope = slopeOf(o);
            const int32_t intercept = o.y1 * 256 - slope * o.x1;
            // Skips a wall when light and sample lie on the same side of its box. The high edge
            // counts as outside and the low edge does not: with a wall at x = 30 and a light at x
            // = 36, samples 30 and 31 are on the light's side and sample 29 is not.
            if ((vx < xmin && lx < xmin) || (vx >= xmax && lx >= xmax) || (vy < ymin && ly < ymin) ||
                (vy >= ymax && ly >= ymax))
                continue;
            // After the box test, light and sample are on opposite sides of a vertical wall, so
            // the ray must cross it when both heights lie within its length.
            if (slope == -1 && vy >= ymin && vy <= ymax - 1 && ly >= ymin && ly <= ymax - 1)
                return true;
            if (slope == 0 && vx >= xmin && vx <= xmax - 1 && lx >= xmin && lx <= xmax - 1)
                return true;
            // Equal slopes count as blocked once the box test has let the wall through, even where
            // the lines lie apart. This has to come before the crossing, which divides by m -
            // slope.
            if (m == slope)
                return true;
            int32_t x, y;
            if (m != -1 && slope != -1) {
                // The numerator has 16 fraction bits, so dividing by a slope with 8 leaves x with
                // 8. The wall (10, 12)-(60, 37) has slope 128 and intercept 1792; the ray from
                // (36, 36) to (10, 10) has m = 256 and c = 0. That gives 1792 * 256 / 128 = 3584,
                // so x is 14, and y is 14 too.
                const int32_t numerator = wrap(int64_t(wrap(int64_t(intercept) - c)) * 256);
                x = wrap(int64_t(numerator) / wrap(int64_t(m) - slope));
                y = wrap(int64_t(x) * m + int64_t(wrap(int64_t(c) * 256))) >> 8;
            } else if (m == -1) {
                x = wrap(int64_t(vx) * 256);
                y = wrap(int64_t(x) * slope + int64_t(wrap(int64_t(intercept) * 256))) >> 8;
            } else {
                x = wrap(int64_t(o.x1) * 256);
                y = wrap(int64_t(x) * m + int64_t(wrap(int64_t(c) * 256))) >> 8;
            }
            // Rounded to whole samples before the comparison, so a crossing slightly past a wall's
            // end still blocks: x = 30.4 counts as 30.
            x = roundFixed(x);
            y = roundFixed(y);
            if (xmin <= x && x <= xmax && ymin <= y && y <= ymax && std::min(vx, lx) <= x &&
                x <= std::max(vx, lx) && std::min(vy, ly) <= y && y <= std::max(vy, ly))
                return true;
        }
        return false;
    }

    // The lights go in their given order, since the value one light leaves decides how the next
    // treats the sample. With flickering lights the generator must start from the engine's seed.
    void compute(RunTimeRandom& random) {
        for (const ModelLight& light : lights) {
            int64_t s = int64_t(light.strength) * 65536;
            if (light.flicker != 0) {
                // Two statements fix which draw is a and which is b; within one expression the
                // order would be unspecified. Flicker 1 changes nothing yet still uses up two
                // numbers.
                const int32_t a = random.next() % light.flicker;
                const int32_t b = random.next() % light.flicker;
                s += int64_t(a - b) * 65536;
            }
            // A strong light can wrap round: strength 32767 raised by 1 is 2^31, which becomes
            // -2^31 and darkens.
            const int32_t S = wrap(s);
            // In 1/256 of a sample, like d: strength 100 gives 1600, or 6.25 samples.
            const int64_t limit = std::abs(int64_t(S >> 12));
            for (int32_t vy = 0; vy < grid; ++vy)
                for (int32_t vx = 0; vx < grid; ++vx) {
                    int32_t& value = intensity[size_t(vy * grid + vx)];
                    // A base level of 0 keeps a sample out of the light for good. Sums of 0 are
                    // turned into 1 below so that they are not taken for it; negative values go on
                    // being lit.
                    if (value == 0 || blocked(vx, vy, light.x, light.y))
                        continue;
                    // The + 1 below puts the brightest point one sample left of the light. Both
                    // differences stop at 143, since a light at 239 can be further away than the
                    // distance table test checks.
                    const int32_t ady = std::min(std::abs(vy - light.y), 143);
                    const int32_t adx = std::min(std::abs(vx - light.x + 1), 143);
                    int64_t d = int64_t(std::sqrt(double(adx * adx + ady * ady)) * 256);
                    if (limitRadius && d > limit)
                        continue;
                    // Halved only after the limit has been compared with the full distance. One
                    // sample away this is 128, so the light adds S / 128; distance 0 gets the same
                    // through the shift, without dividing by zero.
                    d /= 2;
                    const int32_t add = d == 0 ? S >> 7 : static_cast<int32_t>(S / d);
                    value = wrap(int64_t(value) + add);
                    if (value == 0)
                        value = 1;
                }
        }
        // Clamped once, after the last light, so that a later light can still bring back a
        // negative sum. 0x13700 is level 311.
        for (int32_t& value : intensity)
            value = std::max(0, std::min(value, 0x13700));
    }
};

// Light data bytes for the model's base levels, occluders and lights.
std::vector<uint8_t> lightData(const std::vector<uint8_t>& baseLevels,
                               const std::vector<ModelOccluder>& occluders,
                               const std::vector<ModelLight>& lights) {
    // The layout is 81 base levels, the occluder count, four bytes for each occluder, the light
    // count and six bytes for each light. Coordinates are stored plus 16, so -16..239 just fits a
    // byte; each count must fit one as well.
    std::vector<uint8_t> data(baseLevels);
    data.push_back(static_cast<uint8_t>(occluders.size()));
    for (const ModelOccluder& o : occluders)
        for (const int32_t v : {o.x1, o.y1, o.x2, o.y2})
            data.push_back(static_cast<uint8_t>(v + 16));
    data.push_back(static_cast<uint8_t>(lights.size()));
    for (const ModelLight& l : lights) {
        // A negative strength is stored as 32767 minus its value: -1 becomes 32768 and -32768
        // becomes 65535. Strength and flicker go low byte first.
        const int32_t wire = l.strength >= 0 ? l.strength : 32767 - l.strength;
        for (const int32_t v : {l.x + 16, l.y + 16, wire & 0xff, wire >> 8, l.flicker & 0xff, l.flicker >> 8})
            data.push_back(static_cast<uint8_t>(v));
    }
    return data;
}

// The model's base levels as intensities.
void setBase(Model& model, const std::vector<uint8_t>& baseLevels) {
    for (int32_t y = 0; y < grid; ++y)
        for (int32_t x = 0; x < grid; ++x)
            model.intensity[size_t(y * grid + x)] = baseLevels[size_t(y / 8 * 9 + x / 8)] << 8;
}

std::vector<int32_t> intensities(const LightEngine& engine) {
    // The row order is that of Model::intensity, so firstDifference() can compare by index.
    std::vector<int32_t> values;
    for (int32_t y = 0; y < grid; ++y)
        for (int32_t x = 0; x < grid; ++x)
            values.push_back(engine.intensity(x, y));
    return values;
}

// The first differing sample, or "" when none differs.
std::string firstDifference(const std::vector<int32_t>& ours, const std::vector<int32_t>& model) {
    for (size_t i = 0; i < ours.size(); ++i)
        if (ours[i] != model[i])
            return "sample (" + std::to_string(i % grid) + ", " + std::to_string(i / grid) +
                   "): " + std::to_string(ours[i]) + " vs model " + std::to_string(model[i]);
    return "";
}

// Runs the engine and the model on the same data and generator seed.
std::string compareWithModel(const std::vector<uint8_t>& baseLevels,
                             const std::vector<ModelOccluder>& occluders,
                             const std::vector<ModelLight>& lights, bool limitRadius, uint32_t seed = 7,
                             bool vectors = true) {
    // One generator each from the same seed: flickers agree only while engine and model draw
    // equally many numbers in the same order.
    RunTimeRandom ours(seed), theirs(seed);
    LightEngine engine(ours);
    engine.useVectorCrossings = vectors;
    if (limitRadius)
        engine.setRadiusLimit();
    // The engine gets the scene as bytes and the model as structures, so a misread byte shows up
    // too. The model keeps every record, so callers stay within 50 occluders and 20 lights.
    const std::vector<uint8_t> data = lightData(baseLevels, occluders, lights);
    engine.reset();
    engine.load(data.data(), data.size());
    engine.compute();
    Model model;
    model.limitRadius = limitRadius;
    model.occluders = occluders;
    model.lights = lights;
    setBase(model, baseLevels);
    model.compute(theirs);
    return firstDifference(intensities(engine), model.intensity);
}

TEST(LightEngineTables, LevelTableFollowsTheDoublePrecisionFormula) {
    LightEngine engine;
    int32_t belowExact = 0;
    for (int32_t component = 0; component < 256; ++component)
        for (int32_t level = 0; level < 512; ++level) {
            // Dividing by 255 first can leave the product just below a whole number: 85 * 33 / 255
            // is exactly 11, but here it truncates to 10. Simplifying the formula would change the
            // expected table.
            const double scale = component * (1.0 / 255.0);
            const double product = level * scale;
            const int32_t expected = std::min(255, static_cast<int32_t>(product));
            ASSERT_EQ(engine.levelTable(component, level), expected) << component << ", " << level;
            if (expected < std::min(255, level * component / 255))
                ++belowExact;
        }
    EXPECT_EQ(belowExact, 140);
    EXPECT_EQ(engine.levelTable(33, 85), 10);
    EXPECT_EQ(engine.levelTable(33, 255), 32);
    EXPECT_EQ(engine.levelTable(200, 311), 243);
    EXPECT_EQ(engine.levelTable(255, 311), 255);
}

TEST(LightEngineTables, DistanceTableIsTheScaledEuclideanDistance) {
    LightEngine engine;
    for (int32_t dy = 0; dy < 144; ++dy)
        for (int32_t dx = 0; dx < 144; ++dx)
            ASSERT_EQ(engine.distance(dy, dx),
                      static_cast<uint16_t>(std::sqrt(double(dx * dx + dy * dy)) * 256));
    EXPECT_EQ(engine.distance(0, 1), 256);
    EXPECT_EQ(engine.distance(3, 4), 1280);
}

TEST(LightEngineCompute, MatchesTheModelForRandomScenes) {
    // The seed fixes the raw numbers, but uniform_int_distribution may turn them into other scenes
    // with another standard library. The model is run on whatever scene comes out, so the
    // comparison still holds.
    std::mt19937 generator(12345);
    const auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(generator);
    };
    for (int32_t scene = 0; scene < 60; ++scene) {
        std::vector<uint8_t> base(81);
        for (uint8_t& level : base)
            level = static_cast<uint8_t>(pick(0, 9) == 0 ? 0 : pick(1, 255));
        std::vector<ModelOccluder> occluders(size_t(pick(0, 50)));
        for (ModelOccluder& o : occluders) {
            // Cell edges like walls, and segments of any direction; some far out.
            const int32_t span = scene % 3 == 0 ? 255 : 87;
            o.x1 = pick(-16, span - 16);
            o.y1 = pick(-16, span - 16);
            switch (pick(0, 3)) {
            case 0:
                o.x2 = o.x1, o.y2 = o.y1 + pick(-12, 12);
                break;
            case 1:
                o.x2 = o.x1 + pick(-12, 12), o.y2 = o.y1;
                break;
            default:
                o.x2 = pick(-16, span - 16), o.y2 = pick(-16, span - 16);
                break;
            }
            // An offset of up to 12 can leave the range: 239 + 12 + 16 = 267 would not fit the
            // coordinate's byte.
            o.x2 = std::clamp(o.x2, -16, 239);
            o.y2 = std::clamp(o.y2, -16, 239);
        }
        std::vector<ModelLight> lights(size_t(pick(0, 20)));
        for (ModelLight& l : lights) {
            const int32_t span = scene % 4 == 0 ? 255 : 87;
            l.x = pick(-16, span - 16);
            l.y = pick(-16, span - 16);
            l.strength = pick(0, 5) == 0 ? pick(-32768, 32767) : pick(-400, 2000);
            l.flicker = pick(0, 2) == 0 ? 0 : pick(1, pick(0, 3) == 0 ? 65535 : 300);
        }
        for (const bool limit : {false, true})
            for (const bool vectors : {true, false})
                ASSERT_EQ(compareWithModel(base, occluders, lights, limit, uint32_t(scene), vectors), "")
                    << "scene " << scene << (limit ? " with the radius limit" : "")
                    << (vectors ? "" : " in the plain form");
    }
}

// Lines that meet at the edge cases of the crossing test: parallel rays,
// vertical and horizontal walls, segments of one point, rays along a wall.
TEST(LightEngineCompute, MatchesTheModelAtTheOcclusionEdgeCases) {
    // No level is 0, so every sample goes through the crossing test.
    const std::vector<uint8_t> base(81, 100);
    const std::vector<std::vector<ModelOccluder>> walls = {
        {{20, 10, 20, 10}},                           // one point: vertical
        {{10, 30, 60, 30}},                           // horizontal
        {{30, 5, 30, 65}},                            // vertical
        {{0, 0, 71, 71}},                             // the diagonal through the light
        {{10, 12, 60, 37}},                           // slope 0.5: parallel to some rays
        {{-16, -16, 239, 239}, {239, -16, -16, 239}}, // reaching out of the grid
        {{-16, 160, 160, -16}, {-16, 175, 151, -16}}, // boxes holding the grid, lines just past it
        {{36, 20, 36, 52}, {20, 36, 52, 36}, {28, 28, 44, 44}},
    };
    for (size_t i = 0; i < walls.size(); ++i)
        for (const ModelLight light :
             {ModelLight{36, 36, 500, 0}, ModelLight{20, 20, 300, 0}, ModelLight{0, 71, -200, 0}})
            for (const bool vectors : {true, false})
                EXPECT_EQ(compareWithModel(base, walls[i], {light}, false, 7, vectors), "")
                    << "walls " << i << ", light " << light.x << (vectors ? "" : " in the plain form");
}

TEST(LightEngineCompute, AWallCastsAShadow) {
    LightEngine engine;
    // The wall stands at x = 30 from y = 5 to 65. The ray from (36, 36) to (29, 71) passes x = 30
    // at y = 66, one past the wall's end, while the rays to (10, 36) and (29, 36) run straight
    // into it.
    const std::vector<uint8_t> data =
        lightData(std::vector<uint8_t>(81, 100), {{30, 5, 30, 65}}, {{36, 36, 500, 0}});
    engine.load(data.data(), data.size());
    engine.compute();
    EXPECT_EQ(engine.intensity(10, 36), 100 << 8);
    EXPECT_EQ(engine.intensity(29, 36), 100 << 8);
    EXPECT_GT(engine.intensity(31, 36), 100 << 8);
    // Past the wall's end the light comes round it.
    EXPECT_GT(engine.intensity(29, 71), 100 << 8);
}

// One light without occluders on a grid at level 100.
struct SingleLight {
    // The limit is set before reset() and load(), so the tests that use it also rely on it
    // outlasting both calls.
    explicit SingleLight(ModelLight light, bool limit = false, uint8_t level = 100) {
        if (limit)
            engine.setRadiusLimit();
        const std::vector<uint8_t> data = lightData(std::vector<uint8_t>(81, level), {}, {light});
        engine.reset();
        engine.load(data.data(), data.size());
        engine.compute();
    }
    LightEngine engine;
};

TEST(LightEngineCompute, ALightIsBrightestAtItsOwnAndItsLeftSample) {
    // S is 2621440, so the light adds 20480 at distances 0 and 1 and 10240 at distance 2, counted
    // from x = 29. Strength 40 keeps the sums below the cap, which would hide the differences.
    const int32_t strength = 40, lx = 30, ly = 30, base = 100 << 8;
    const int32_t S = strength << 16;
    SingleLight lit({lx, ly, strength, 0});
    EXPECT_EQ(lit.engine.intensity(lx - 1, ly) - base, S >> 7);
    EXPECT_EQ(lit.engine.intensity(lx, ly) - base, S / 128);
    EXPECT_EQ(lit.engine.intensity(lx + 1, ly) - base, S / 256);
    EXPECT_EQ(lit.engine.intensity(lx - 2, ly) - base, S / 128);
}

TEST(LightEngineCompute, AnUnlitCellStaysBlackBesideALight) {
    std::vector<uint8_t> base(81, 80);
    // Cell 40 is row 4, column 4, and covers samples 32..39 both ways, with the light inside it.
    // The strength is enough to take sample 31 beside it to the cap.
    base[40] = 0;
    LightEngine engine;
    const std::vector<uint8_t> data = lightData(base, {}, {{36, 36, 30000, 0}});
    engine.load(data.data(), data.size());
    engine.compute();
    for (int32_t y = 32; y < 40; ++y)
        for (int32_t x = 32; x < 40; ++x)
            ASSERT_EQ(engine.intensity(x, y), 0);
    EXPECT_EQ(engine.intensity(31, 36), LightEngine::maxIntensity);
}

TEST(LightEngineCompute, TheRadiusLimitEndsALightAtSixteenTimesItsStrength) {
    const int32_t strength = 100, lx = 36, ly = 36;
    SingleLight limited({lx, ly, strength, 0}, true, 10);
    // The last sample lit is x = 41: its distance of 1536 is within 1600, and it still gets
    // 6553600 / 768 = 8533. The next one, at 1792, gets nothing.
    int32_t lastLit = 0;
    for (int32_t x = lx; x < grid; ++x) {
        const int32_t tableDistance = limited.engine.distance(0, x - lx + 1);
        const int32_t added = limited.engine.intensity(x, ly) - (10 << 8);
        if (tableDistance <= 16 * strength) {
            EXPECT_GT(added, 0) << x;
            lastLit = added;
        } else {
            EXPECT_EQ(added, 0) << x;
        }
    }
    // The light ends in a step instead of fading out: right at the limit it would still add S / (S
    // >> 13) = 8192, or 32 levels.
    EXPECT_GE(lastLit, 8192);
    // Without the limit the same light reaches the grid's edge.
    SingleLight unlimited({lx, ly, strength, 0}, false, 10);
    EXPECT_GT(unlimited.engine.intensity(grid - 1, ly), 10 << 8);
}

TEST(LightEngineCompute, ASumOfExactlyZeroKeepsTheSampleLit) {
    // Base level 1 is 256; a light that takes exactly 256 from the light's sample.
    // S >> 7 = -256 needs S = -32768 with S = strength << 16: strength -0.5 is not
    // possible, so use the sample one to the right: S / 256 = -256 for strength -1.
    std::vector<uint8_t> base(81, 1);
    LightEngine engine;
    // The darkening light has to come first: the other way round, sample (31, 30) would go 256,
    // 512, 256 and never reach 0.
    const std::vector<uint8_t> data = lightData(base, {}, {{30, 30, -1, 0}, {30, 30, 1, 0}});
    engine.load(data.data(), data.size());
    engine.compute();
    // (31, 30): 256 - 256 = 0 becomes 1, then the second light adds 256 again.
    EXPECT_EQ(engine.intensity(31, 30), 1 + 256);
    // Clamped only after all lights: (29, 30) went to 256 - 512 < 0, still lit, then + 512.
    EXPECT_EQ(engine.intensity(29, 30), 256);
}

TEST(LightEngineLoad, StrengthBytesAreNotTwosComplement) {
    // With the top bit set the strength is 32767 minus the 16-bit value: 0x8001 is 32769 and gives
    // -2, where two's complement would give -32767.
    const struct {
        uint8_t low, high;
        int32_t strength;
    } cases[] = {
        {0xff, 0xff, -32768}, {0x00, 0x80, -1}, {0xff, 0x7f, 32767}, {0x01, 0x80, -2}, {0x34, 0x12, 0x1234}};
    for (const auto& c : cases) {
        std::vector<uint8_t> data(81, 5);
        data.push_back(0);
        data.insert(data.end(), {1, 20 + 16, 10 + 16, c.low, c.high, 0x10, 0x01});
        LightEngine engine;
        engine.load(data.data(), data.size());
        EXPECT_EQ(engine.light(0).strength, c.strength) << int(c.low) << " " << int(c.high);
        EXPECT_EQ(engine.light(0).x, 20);
        EXPECT_EQ(engine.light(0).y, 10);
        EXPECT_EQ(engine.light(0).flicker, 0x110);
    }
}

TEST(LightEngineLoad, OccludersKeepTheirLineInFixedPoint) {
    // Three occluders: a point at (4, 4), a wall from (10, 2) to (2, 5) and one from (-16, 7) to
    // (4, 7). The last 0 is the light count.
    std::vector<uint8_t> data(81, 5);
    data.insert(data.end(), {3, 16 + 4, 16 + 4, 16 + 4, 16 + 4, 16 + 10, 16 + 2, 16 + 2, 16 + 5, 0, 16 + 7,
                             20, 16 + 7, 0});
    LightEngine engine;
    engine.load(data.data(), data.size());
    const Occluder& point = engine.occluder(0);
    EXPECT_EQ(point.slope, -1);
    const Occluder& slanted = engine.occluder(1);
    EXPECT_EQ(slanted.slope, (3 << 8) / -8);
    EXPECT_EQ(slanted.intercept, (2 << 8) - slanted.slope * 10);
    EXPECT_EQ(slanted.xmin, 2);
    EXPECT_EQ(slanted.xmax, 10);
    EXPECT_EQ(slanted.ymin, 2);
    EXPECT_EQ(slanted.ymax, 5);
    const Occluder& far = engine.occluder(2);
    EXPECT_EQ(far.x1, -16);
    EXPECT_EQ(far.slope, 0);
    EXPECT_FALSE(engine.light(0).active);
}

TEST(LightEngineLoad, RecordsPastTheLimitsAreReadOverAndDropped) {
    // 60 occluders and 30 lights: the first 50 and 20 are kept, the rest ignored,
    // and the lights are still found after all 60 occluders.
    std::vector<ModelOccluder> occluders;
    for (int32_t k = 0; k < 60; ++k)
        occluders.push_back({k % 60, 0, k % 60, 1});
    std::vector<ModelLight> lights;
    for (int32_t i = 0; i < 30; ++i)
        lights.push_back({i, 40, 10 + i, 0});
    const std::vector<uint8_t> base(81, 50);
    std::vector<uint8_t> data = lightData(base, occluders, lights);
    LightEngine engine;
    engine.load(data.data(), data.size());
    EXPECT_TRUE(engine.occluder(49).active);
    EXPECT_EQ(engine.occluder(49).x1, 49);
    EXPECT_TRUE(engine.light(19).active);
    EXPECT_EQ(engine.light(19).strength, 29);
    engine.compute();
    // The same as the model with the kept records only.
    Model model;
    setBase(model, base);
    model.occluders.assign(occluders.begin(), occluders.begin() + 50);
    model.lights.assign(lights.begin(), lights.begin() + 20);
    // No light here flickers, so nothing is drawn from this generator and its seed does not
    // matter.
    RunTimeRandom unused;
    model.compute(unused);
    EXPECT_EQ(firstDifference(intensities(engine), model.intensity), "");
}

TEST(LightEngineLoad, DataCutShortKeepsWhatCameWhole) {
    std::vector<uint8_t> data(81, 7);
    // Two occluders are announced, but the second has only two of its four bytes and no light
    // count follows.
    data.insert(data.end(), {2, 16, 16, 16, 20, 30, 30});
    LightEngine engine;
    engine.fill(0);
    engine.load(data.data(), data.size());
    EXPECT_TRUE(engine.occluder(0).active);
    EXPECT_FALSE(engine.occluder(1).active);
    EXPECT_FALSE(engine.light(0).active);
    EXPECT_EQ(engine.intensity(71, 71), 7 << 8);
    // Base levels cut short: the cells that came are set.
    LightEngine shortOne;
    shortOne.fill(0);
    // Ten bytes cover cells 0..9: the whole first row and the first cell of the second. Cell 10,
    // at sample (8, 8), keeps the 0 from fill().
    shortOne.load(data.data(), 10);
    EXPECT_EQ(shortOne.intensity(8 * 8, 0), 7 << 8);
    EXPECT_EQ(shortOne.intensity(0, 8), 7 << 8);
    EXPECT_EQ(shortOne.intensity(8, 8), 0);
}

// The map buffer with varied bytes, and the engine shading it.
struct ShadedMap {
    ShadedMap() : pixels(size_t(576) * 1728) {
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
        // The engine reads through this pointer when it shades, so the bytes may change later, but
        // the vector must not be resized.
        engine.setPixelBase(pixels.data());
    }
    std::vector<uint8_t> pixels;
    LightEngine engine;
};

TEST(LightEngineShade, EachByteGoesThroughTheTableAtItsSampleLevel) {
    ShadedMap map;
    std::mt19937 generator(3);
    for (int32_t y = 0; y < grid; ++y)
        for (int32_t x = 0; x < grid; ++x)
            map.engine.setIntensity(x, y, std::uniform_int_distribution<int32_t>(0, 0x13700)(generator));
    for (const int32_t cell : {0, 8, 40, 72, 80}) {
        std::vector<uint8_t> out(64 * 192);
        map.engine.shadeCell(cell, out.data());
        const int32_t left = cell % 9 * 64, top = cell / 9 * 64;
        for (int32_t py = 0; py < 64; ++py)
            for (int32_t byte = 0; byte < 192; ++byte) {
                const int32_t px = byte / 3;
                // Eight pixels each way share a sample, and the three bytes of a pixel share its
                // level, which runs from 0 to 311.
                const int32_t level = map.engine.intensity((left + px) / 8, (top + py) / 8) >> 8;
                const uint8_t source = map.pixels[size_t(top + py) * 1728 + size_t(left * 3 + byte)];
                ASSERT_EQ(out[size_t(py * 192 + byte)], map.engine.levelTable(source, level))
                    << "cell " << cell << " at " << px << ", " << py;
            }
    }
    // In place: the cell's own square.
    std::vector<uint8_t> before = map.pixels;
    // This copy has to be made first, because shading in place overwrites the source bytes.
    std::vector<uint8_t> out(64 * 192);
    map.engine.shadeCell(41, out.data());
    uint8_t* own = map.pixels.data() + size_t(4 * 64) * 1728 + 5 * 192;
    map.engine.shadeCell(41, own, 1728);
    for (int32_t py = 0; py < 64; ++py)
        ASSERT_EQ(std::memcmp(own + size_t(py) * 1728, &out[size_t(py) * 192], 192), 0);
    EXPECT_EQ(map.pixels[0], before[0]);
}

TEST(LightEngineShade, FullLightKeepsColoursButTheTablesRoundingOnes) {
    ShadedMap map;
    std::vector<uint8_t> data(81, 255);
    data.insert(data.end(), {0, 0});
    map.engine.load(data.data(), data.size());
    map.engine.compute();
    const std::vector<int32_t> lowered = {33, 37,  41,  45,  49,  53,  57,  61,  66,  74,  82,  90,
                                          98, 106, 114, 122, 132, 148, 164, 180, 196, 212, 228, 244};
    std::vector<uint8_t> out(64 * 192);
    // A row of cell 0 has 192 bytes, so the loop below sees components 0..191. 244, 245 and 255 go
    // through the second row, where map offset 1728 comes out at 192.
    for (int32_t value = 0; value < 256; ++value)
        map.pixels[size_t(value)] = static_cast<uint8_t>(value);
    map.engine.shadeCell(0, out.data());
    for (int32_t value = 0; value < 192; ++value) {
        const bool lower = std::find(lowered.begin(), lowered.end(), value) != lowered.end();
        EXPECT_EQ(out[size_t(value)], lower ? value - 1 : value) << value;
    }
    map.pixels[1728] = 244;
    map.pixels[1729] = 245;
    map.pixels[1730] = 255;
    map.engine.shadeCell(0, out.data());
    EXPECT_EQ(out[192], 243);
    EXPECT_EQ(out[193], 245);
    EXPECT_EQ(out[194], 255);
}

} // namespace
