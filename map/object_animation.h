// The animation state of one object picture: which picture set ("MV64" or
// an extra frame set "OAN2", "OAN3", ...) the object is drawn from now, from
// the archive's "OANM" lines, read once when the map starts.
#pragma once

#include <cstdint>
#include <vector>

class ResourceFile;

// One "OANM" line: object types first..last animate with these values.
struct AnimationLine {
    int32_t first = 0;
    int32_t last = 0;
    int32_t syncGroup = 0;
    int32_t sequence = 0;
    int32_t randomStart = 0;
    int32_t requiredLevel = 0;
};

// The archive's animation lines and frame-set handles, read once.
struct AnimationDefinitions {
    std::vector<AnimationLine> lines;
    int32_t baseTag = -1;              // "MV64"
    std::vector<int32_t> frameSetTags; // "OAN2", "OAN3", ... while the archive has them
    ResourceFile* archive = nullptr;   // not owned
};

// Reads the lines (records 1, 2, ... up to a line starting with 0 or a
// missing record) and the frame-set handles; null clears them.
void loadAnimationDefinitions(ResourceFile* archive);
const AnimationDefinitions& animationDefinitions();

class ObjectAnimation {
  public:
    void init(uint16_t objectType);
    // 1 when a beat happened.
    int32_t tick(uint32_t now);
    // The ticks from now until tick has a beat to make; idleNotDue while the
    // object does not animate.
    int32_t ticksUntilBeat(int32_t now) const;
    void copyPhase(const ObjectAnimation& other);

    uint16_t objectType() const { return type; }
    int32_t pictureTag() const { return tag; }
    int32_t syncGroup() const { return group; }
    uint16_t frame() const { return shownFrame; }
    int32_t frameSetCount() const { return frameSets; }
    uint32_t lastBeat() const { return beatTime; }
    float ratio() const { return frameRatio; }

  private:
    bool animates() const;
    void advance();
    void selectFrame();

    int32_t frameSets = 0;
    int32_t maxFrame = 0;
    int32_t stepBeats = 0;
    int32_t stepIndex = 0;
    int32_t rate = 0;
    int32_t sequence = 0;
    int32_t randomStart = 0;
    int32_t group = 0;
    int32_t requiredLevel = 0;
    uint16_t type = 0;
    uint16_t shownFrame = 0;
    uint32_t beatTime = 0;
    int32_t tag = -1;
    float frameRatio = 0;
};
