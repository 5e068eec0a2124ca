// The game's advisors: the notice pop-up (1), the host message board (5),
// the ability offer (6), the terrain wand bar (7), the host's second kind
// of look (8), the death prompt (9) and the creature wand bar (10), set up
// once after the manager is made, and the posts that go to them.
#pragma once

#include <cstdint>

class AdvisorCommands;
class AdvisorManager;

namespace advisor {
constexpr int16_t notice = 1;
constexpr int16_t board = 5;
constexpr int16_t abilityOffer = 6;
constexpr int16_t terrainWands = 7;
constexpr int16_t look = 8;
constexpr int16_t deathPrompt = 9;
constexpr int16_t creatureWands = 10;

// The host's message board, 460 pixels square, opens over the middle of the
// map ((3, 35) to (535, 567)), so that it leaves the container buttons, the
// status panel with the hands and the group bar free, as the item windows
// do when they first open.
constexpr int16_t boardSide = 460;
constexpr int16_t boardX = 3 + (532 - boardSide) / 2, boardY = 35 + (532 - boardSide) / 2;
} // namespace advisor

// The seven advisors' looks, closing and buttons; the buttons' actions are
// the commands' callbacks, which the commands object keeps.
void configureAdvisors(AdvisorManager& manager, AdvisorCommands& commands);

// A notice of advisor 1 with the face of "ADVS" picture face.
void postNotice(AdvisorManager& manager, const char* text, int16_t face);
// A host look: advisor 1, timeout 4, face "ADVS" picture (10001 for 0).
void postHostLook(AdvisorManager& manager, const char* text, int16_t face);
// The host's second kind of look: a timed message on show closes at once;
// advisor 8, timeout 8, face "MV64" picture, "You are looking at " + text.
void postSecondLook(AdvisorManager& manager, const char* text, int16_t face);
// The host's message board.
void postBoardText(AdvisorManager& manager, const char* text);
// The offer to put the newly learned ability's macro into a group.
void postAbilityOffer(AdvisorManager& manager, int32_t macro, const char* text);
// The wand bars: a message of one blank.
void postTerrainWands(AdvisorManager& manager);
void postCreatureWands(AdvisorManager& manager);
void postDeathPrompt(AdvisorManager& manager);
