// What the host stream tells the game core's own parts: sounds and area
// music, the message catalogue, the key set's learned abilities, the host's
// game-preference masks, the preferences it reads and the application.
//
// Ranges the implementation may rely on: catalogue message 0..254; ability
// number 0..253; texts zero-terminated and only valid during the call.
#pragma once

#include "toolkit/rect.h"

#include <cstdint>

namespace coreranges {
constexpr int catalogMessageCount = 255;
constexpr int abilityCount = 254;
} // namespace coreranges

class CoreMessageSink {
  public:
    virtual ~CoreMessageSink() = default;

    // A sound record of the game archive, played at the position (x, y, z).
    virtual void playEffect(int32_t sound, int x, int y, int z) = 0;
    virtual void playMusic(const char* track) = 0;
    virtual void stopSound() = 0;
    virtual bool soundEffectsOn() = 0;
    virtual bool musicOn() = 0;
    virtual bool advertisementsOn() = 0;
    virtual void setAreaCode(int32_t code) = 0;

    virtual void startCatalogMessage(int message) = 0;
    // Answers false when the message took its last parameter byte.
    virtual bool emitCatalogByte(uint8_t parameter) = 0;

    virtual void beginAbilitiesList() = 0;
    virtual void addLearnedAbility(const char* name, uint8_t level, uint8_t flags, int ability) = 0;
    virtual void endAbilitiesList() = 0;

    virtual void resetHostPrefs() = 0;
    virtual void offerHostPrefs(uint32_t mask) = 0;

    // The bracket around direct screen output: area (screen) is what is
    // about to change, the empty Rect the whole screen.
    virtual void beginDraw(const Rect& area) = 0;
    virtual void endDraw() = 0;
    // Posts the application message that ends the main loop.
    virtual void postQuitMessage() = 0;
    // Set from start-up until the first redraw letter.
    virtual bool awaitingFirstRedraw() = 0;
    virtual void clearAwaitingFirstRedraw() = 0;
};
