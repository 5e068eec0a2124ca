// The map's cursor mode (what a click on the map means) and the manager of
// the game's named cursors, some animated in three frames, one current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Callback;

// The mode word: one value at a time.
enum : uint32_t {
    cursorNormal = 0x1,
    cursorSpell = 0x800,
    cursorDoor = 0x200000,
    cursorDefaultTarget = 0x800000,
    cursorSecondWand = 0x1000000,
    cursorTargetingModes = 0x1ff3fe,
    cursorToolModes = 0x11fc000,
};
extern uint32_t cursorMode;
inline void setCursorMode(uint32_t value) {
    cursorMode = value;
}
inline uint32_t currentCursorMode() {
    return cursorMode;
}

struct CursorRecord {
    // The name to show now: name + frame number for an animated cursor.
    const std::string& resourceName();

    std::string name;
    std::string shownName;
    uint32_t running = 0;
    uint32_t xVariant = 0;
    CursorRecord* prev = nullptr;
    CursorRecord* next = nullptr;
    uint32_t animated = 0;
    int32_t frame = 0;
    uint32_t lastTick = 0;
    uint32_t current = 0;
};

class CursorManager {
  public:
    // Adds "default" and, when the event manager runs, its animation task.
    CursorManager();
    ~CursorManager();
    CursorManager(const CursorManager&) = delete;
    CursorManager& operator=(const CursorManager&) = delete;

    void add(const char* name, bool animated);
    CursorRecord* find(const char* name);
    CursorRecord* setCursor(const char* name);
    void select(CursorRecord* record);
    CursorRecord* restorePrevious();
    void setXVariant(const char* name, uint32_t on);
    CursorRecord* currentRecord() const { return current; }
    // The animation task's step.
    void animateCurrent();
    // When the step next has work: only an animated, running cursor has.
    int32_t animationDue(int32_t now) const;
    // The game's named cursors, in the order the application adds them.
    void addGameCursors();

  private:
    void apply(CursorRecord& record);

    CursorRecord* current = nullptr;
    CursorRecord* defaultRecord = nullptr;
    std::vector<std::unique_ptr<CursorRecord>> records;
    Callback* animationTask = nullptr;
};

extern CursorManager* cursorManager;

// The game's cursor names with whether each is animated, in the order added.
struct GameCursorName {
    const char* name;
    bool animated;
};
extern const GameCursorName gameCursorNames[48];
