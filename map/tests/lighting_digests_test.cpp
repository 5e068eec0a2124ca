// The lighting engine's results pinned bit for bit: a digest of the samples
// after each of a few thousand generated payloads, with and without the
// radius limit, compared on every path the processor runs. The digests in
// lighting_digests.txt were made by the engine itself; after a change that
// is meant to alter the results, write them again with
//   build/tests/map_tests --gtest_also_run_disabled_tests
//     --gtest_filter='LightEngineDigestRecord.DISABLED_Print' | sed -n 's/^digest //p'
//     > map/tests/lighting_digests.txt
// (one line).
#include "map/lighting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t payloadCount = 2000;

// A generator of our own, so that the payloads are the same with every
// standard library.
class Dice {
  public:
    explicit Dice(uint64_t seed) : state(seed * 0x9e3779b97f4a7c15u + 1) {}
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // low..high inclusive.
    int32_t pick(int32_t low, int32_t high) {
        return low + static_cast<int32_t>(next() % uint64_t(int64_t(high) - low + 1));
    }
    bool chance(int32_t inHundred) { return pick(0, 99) < inHundred; }

  private:
    uint64_t state;
};

uint8_t coordinate(int32_t sample) {
    return static_cast<uint8_t>(std::clamp(sample, -16, 239) + 16);
}

// One wall of the kind the payload favours: cell edges, short and long
// segments, lines through the middle, lines whose box holds the grid while
// they pass outside it, single points, and segments anywhere in the range.
void addWall(std::vector<uint8_t>& data, Dice& dice, int32_t kind) {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    switch (kind) {
    case 0: // a cell edge
        x1 = dice.pick(0, 9) * 8, y1 = dice.pick(0, 9) * 8;
        x2 = x1, y2 = y1;
        (dice.chance(50) ? x2 : y2) += dice.chance(50) ? 8 : -8;
        break;
    case 1: // short, any direction
        x1 = dice.pick(0, 71), y1 = dice.pick(0, 71);
        x2 = x1 + dice.pick(-10, 10), y2 = y1 + dice.pick(-10, 10);
        break;
    case 2: // long, inside the grid
        x1 = dice.pick(0, 71), y1 = dice.pick(0, 71), x2 = dice.pick(0, 71), y2 = dice.pick(0, 71);
        break;
    case 3: // through the middle
        x1 = dice.pick(-16, 88), y1 = dice.pick(-16, 88);
        x2 = 72 - x1 + dice.pick(-3, 3), y2 = 72 - y1 + dice.pick(-3, 3);
        break;
    case 4: { // a box holding the grid, the line just past one corner
        const int32_t gap = dice.pick(0, 6), reach = dice.pick(0, 80);
        const bool far = dice.chance(50);
        if (dice.chance(50)) { // x + y = constant past (0, 0) or (71, 71)
            const int32_t sum = far ? 142 + gap : -gap;
            x1 = -16 - dice.pick(0, reach / 8), y1 = sum - x1;
            y2 = -16 - dice.pick(0, reach / 8), x2 = sum - y2;
        } else { // x - y = constant past (71, 0) or (0, 71)
            const int32_t difference = far ? 71 + gap : -71 - gap;
            x1 = -16 - dice.pick(0, reach / 8), y1 = x1 - difference;
            x2 = 239 - dice.pick(0, reach / 8), y2 = x2 - difference;
        }
        if (dice.chance(30))
            x2 += dice.pick(-4, 4), y1 += dice.pick(-4, 4);
        break;
    }
    case 5: // a single point
        x1 = x2 = dice.pick(-4, 75), y1 = y2 = dice.pick(-4, 75);
        break;
    default: // anywhere in the range
        x1 = dice.pick(-16, 239), y1 = dice.pick(-16, 239), x2 = dice.pick(-16, 239),
        y2 = dice.pick(-16, 239);
        break;
    }
    for (const int32_t v : {x1, y1, x2, y2})
        data.push_back(coordinate(v));
}

void addLight(std::vector<uint8_t>& data, Dice& dice) {
    const bool outside = dice.chance(10);
    data.push_back(coordinate(outside ? dice.pick(-16, 239) : dice.pick(0, 71)));
    data.push_back(coordinate(outside ? dice.pick(-16, 239) : dice.pick(0, 71)));
    int32_t wire = 0;
    const int32_t strength = dice.pick(0, 99);
    if (strength < 70)
        wire = dice.pick(1, 400);
    else if (strength < 80)
        wire = 32768 + dice.pick(0, 400); // darkening
    else if (strength < 90)
        wire = dice.pick(0, 65535);
    else
        wire = dice.chance(50) ? 32767 : 65535;
    int32_t flicker = 0;
    if (dice.chance(50))
        flicker = dice.chance(80) ? dice.pick(1, 200) : dice.pick(1, 65535);
    for (const int32_t v : {wire & 0xff, wire >> 8, flicker & 0xff, flicker >> 8})
        data.push_back(static_cast<uint8_t>(v));
}

// Payload k: base levels, walls and lights drawn from a generator seeded with k.
std::vector<uint8_t> payload(int32_t k) {
    Dice dice(uint64_t(k) + 1);
    std::vector<uint8_t> data(81);
    const int32_t baseKind = dice.pick(0, 3);
    const uint8_t level = static_cast<uint8_t>(dice.pick(1, 255));
    for (uint8_t& cell : data) {
        switch (baseKind) {
        case 0:
            cell = level;
            break;
        case 1:
            cell = 255;
            break;
        default:
            cell = static_cast<uint8_t>(dice.chance(10) ? 0 : dice.pick(1, 255));
            break;
        }
    }
    // Mostly one kind of wall, the rest mixed; now and then more than the engine keeps.
    const int32_t wallCount = dice.chance(5) ? dice.pick(51, 60) : dice.pick(0, 50);
    const int32_t favoured = dice.pick(0, 6);
    data.push_back(static_cast<uint8_t>(wallCount));
    for (int32_t w = 0; w < wallCount; ++w)
        addWall(data, dice, dice.chance(70) ? favoured : dice.pick(0, 6));
    // Few lights mostly, to keep the run short; now and then all of them or more.
    const int32_t lightCount = dice.chance(4) ? dice.pick(15, 24) : dice.pick(0, 3);
    data.push_back(static_cast<uint8_t>(lightCount));
    for (int32_t i = 0; i < lightCount; ++i)
        addLight(data, dice);
    // Now and then cut short.
    if (dice.chance(2))
        data.resize(size_t(dice.pick(0, int32_t(data.size()))));
    return data;
}

// FNV-1a over the samples and the generator's next number, folded to 32 bits.
uint32_t digestOf(const LightEngine& engine, RunTimeRandom& random) {
    uint64_t hash = 0xcbf29ce484222325u;
    const auto mix = [&](uint32_t value) {
        for (int32_t shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xff;
            hash *= 0x100000001b3u;
        }
    };
    for (int32_t y = 0; y < LightEngine::gridHeight; ++y)
        for (int32_t x = 0; x < LightEngine::gridWidth; ++x)
            mix(uint32_t(engine.intensity(x, y)));
    mix(uint32_t(random.next()));
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// The digest of payload k with the radius limit off, then on, folded in one.
uint32_t digestOfPayload(int32_t k, bool vectors) {
    const std::vector<uint8_t> data = payload(k);
    uint32_t digest = 0;
    for (const bool limit : {false, true}) {
        RunTimeRandom random(uint32_t(k) * 7919u + 3);
        LightEngine engine(random);
        engine.useVectorCrossings = vectors;
        if (limit)
            engine.setRadiusLimit();
        engine.fill(255 << 8);
        engine.load(data.data(), data.size());
        engine.compute();
        digest = digest * 0x01000193u ^ digestOf(engine, random);
    }
    return digest;
}

std::vector<uint32_t> recordedDigests() {
    std::ifstream in(std::string(CLIENT_SOURCE_DIR) + "/map/tests/lighting_digests.txt");
    std::vector<uint32_t> digests;
    std::string word;
    while (in >> word)
        digests.push_back(static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
    return digests;
}

// The vector path where the processor has it, and the plain one.
class LightEngineDigests : public testing::TestWithParam<bool> {};

TEST_P(LightEngineDigests, EveryPayloadLightsAsRecorded) {
    const bool vectors = GetParam();
    const std::vector<uint32_t> recorded = recordedDigests();
    ASSERT_EQ(recorded.size(), size_t(payloadCount));
    int32_t differing = 0;
    for (int32_t k = 0; k < payloadCount; ++k) {
        if (digestOfPayload(k, vectors) == recorded[size_t(k)])
            continue;
        if (++differing <= 5)
            ADD_FAILURE() << "payload " << k << " lights differently from its record";
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, LightEngineDigests, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Vector" : "Plain");
                         });

// Prints the digests for lighting_digests.txt (see the top of this file).
TEST(LightEngineDigestRecord, DISABLED_Print) {
    std::string line;
    for (int32_t k = 0; k < payloadCount; ++k) {
        char word[12];
        std::snprintf(word, sizeof word, "%08x", digestOfPayload(k, false));
        line += (line.empty() ? "" : " ") + std::string(word);
        if (k % 8 == 7 || k == payloadCount - 1) {
            std::printf("digest %s\n", line.c_str());
            line.clear();
        }
    }
}

} // namespace
