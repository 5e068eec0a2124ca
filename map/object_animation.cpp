// Object animation: the one step sequence, the "OANM" lines and the beat.
#include "map/object_animation.h"

#include "core/preferences.h"
#include "platform/tick_clock.h"
#include "resources/resource_file.h"
#include "toolkit/callback.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Steps object pictures through extra frame sets at a fixed beat. loadAnimationDefinitions fills
// the shared definitions and has to run before init, which picks the line for an object type and
// counts its frame sets. tick then compares the clock with the last beat, moves one step along the
// sequence and has selectFrame turn that step into a picture tag.
struct AnimationStep {
    int32_t length;
    int32_t frame;
};
// Sequence 0, ended by a step of length 0.
constexpr AnimationStep animationSequence[] = {{1, 0}, {1, 5}, {1, 10}, {1, 5}, {0, 0}};
constexpr int32_t sequenceLength = 4;
// Has to equal the largest frame in the table, since init scales by it.
constexpr int32_t sequenceMaxFrame = 10;
constexpr int32_t lineCapacity = 80;

AnimationDefinitions definitions;

int32_t runTimeRandom() {
    return std::rand() % 32768;
}

} // namespace

void loadAnimationDefinitions(ResourceFile* archive) {
    definitions = {};
    definitions.archive = archive;
    if (!archive)
        return;
    definitions.baseTag = archive->findType("MV64");
    // The search ends at the first missing tag, so entry 0 is OAN2 and entry 1 is OAN3, without
    // gaps.
    for (int32_t n = 2;; ++n) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "OAN%d", n);
        const int32_t handle = archive->findType(tag);
        if (handle < 0)
            break;
        definitions.frameSetTags.push_back(handle);
    }
    const int32_t lineTag = archive->findType("OANM");
    if (lineTag < 0)
        return;
    for (uint32_t id = 1; id <= 0xffff; ++id) {
        char line[lineCapacity + 1] = {};
        const int32_t size = archive->readRecord(static_cast<uint16_t>(id), line, lineCapacity, lineTag);
        if (size <= 0)
            break;
        line[size] = 0;
        AnimationLine parsed;
        // Absent fields keep their zero defaults: "100 120 3" covers types 100 to 120 in group 3
        // with sequence 0.
        const int fields =
            std::sscanf(line, "%d %d %d %d %d %d", &parsed.first, &parsed.last, &parsed.syncGroup,
                        &parsed.sequence, &parsed.randomStart, &parsed.requiredLevel);
        if (fields < 1 || parsed.first == 0)
            break;
        definitions.lines.push_back(parsed);
    }
}

const AnimationDefinitions& animationDefinitions() {
    return definitions;
}

// True also means that rate is nonzero, on which the divisions in tick and ticksUntilBeat depend.
// An init at preference level 0 leaves frameSets at 0, so raising the level later needs another
// init.
bool ObjectAnimation::animates() const {
    return frameSets != 0 && prefs.animationLevel != 0 && prefs.animationLevel >= requiredLevel;
}

void ObjectAnimation::init(uint16_t objectType) {
    *this = ObjectAnimation{};
    type = objectType;
    if (prefs.animationLevel != 0 && objectType != 0 && objectType != 0x2020) {
        const AnimationLine* match = nullptr;
        for (const AnimationLine& line : definitions.lines) {
            if (line.first <= objectType && objectType <= line.last) {
                match = &line;
                break;
            }
        }
        // Only sequence 0 exists: a line naming another one does not animate.
        if (match && match->sequence == 0) {
            group = match->syncGroup;
            sequence = match->sequence;
            randomStart = match->randomStart;
            requiredLevel = match->requiredLevel;
            // Stops at the first set without this type, so a type found in OAN2 and OAN4 but not
            // OAN3 counts 1.
            for (int32_t handle : definitions.frameSetTags) {
                if (definitions.archive->locate(objectType, handle) == 0)
                    break;
                ++frameSets;
            }
            rate = 2;
            if (frameSets && randomStart && group)
                stepIndex = runTimeRandom() % sequenceLength;
            // The start lies up to one beat ahead, so the first beat comes half a second to a
            // second later and objects made together tend not to change together.
            beatTime = static_cast<uint32_t>(platform::tickCount()) +
                       static_cast<uint32_t>(runTimeRandom() % (platform::ticksPerSecond / rate));
            stepBeats = 0;
            maxFrame = sequenceMaxFrame;
            // Spreads frames 0 to 10 over the sets present. With 3 sets the ratio is 0.3, and
            // steps 0, 5, 10, 5 show frames 0, 1, 3, 1.
            frameRatio =
                frameSets && maxFrame ? static_cast<float>(frameSets) / static_cast<float>(maxFrame) : 0;
        }
    }
    selectFrame();
}

int32_t ObjectAnimation::tick(uint32_t now) {
    if (!animates())
        return 0;
    if (beatTime + static_cast<uint32_t>(platform::ticksPerSecond / rate) > now)
        return 0;
    // Counted from now, not from the due time: a late call makes one beat and does not catch up.
    beatTime = now;
    advance();
    selectFrame();
    return 1;
}

int32_t ObjectAnimation::ticksUntilBeat(int32_t now) const {
    if (!animates())
        return idleNotDue;
    return ticksUntil(beatTime + static_cast<uint32_t>(platform::ticksPerSecond / rate), now);
}

void ObjectAnimation::advance() {
    if (!animates()) {
        stepIndex = 0;
        return;
    }
    if (++stepBeats >= animationSequence[stepIndex].length) {
        if (animationSequence[++stepIndex].length == 0)
            stepIndex = 0;
        stepBeats = 0;
    }
}

void ObjectAnimation::selectFrame() {
    // The 32-bit ratio widened before the product: 10 x 0.7f gives 6.
    const double product = animationSequence[stepIndex].frame * static_cast<double>(frameRatio);
    shownFrame = static_cast<uint16_t>(product);
    // Frame n uses entry n - 1, so frame 1 draws from OAN2. A frame beyond the loaded sets falls
    // back to the base set and becomes 0.
    if (shownFrame == 0 || shownFrame > definitions.frameSetTags.size())
        tag = definitions.baseTag;
    else
        tag = definitions.frameSetTags[shownFrame - 1];
    if (shownFrame > definitions.frameSetTags.size())
        shownFrame = 0;
}

// Takes over the shown picture set at once but not the frame sets or ratio, so the next beat picks
// a frame by this object's own ratio.
void ObjectAnimation::copyPhase(const ObjectAnimation& other) {
    beatTime = other.beatTime;
    shownFrame = other.shownFrame;
    tag = other.tag;
    stepBeats = other.stepBeats;
    stepIndex = other.stepIndex;
}
