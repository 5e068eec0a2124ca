// The game commands behind the advisor buttons: the creature wands (stun,
// heal, death) and the terrain wands (wall, clear, fire, path, water, ice),
// the offer to put a newly learned ability into a group and the restore
// offer after death. A command types a text into the command line (which
// sends it when the text holds "\r") or prepares a map cursor mode so that
// the next click on the map completes it with a target cell. What the
// commands call upward is reached through the narrow interfaces below,
// which the application sets; a null pointer answers nothing.
#pragma once

#include "toolkit/callback.h"

#include <cstdint>

// The command line: a text typed as if by the player.
class CommandLineInput {
  public:
    virtual ~CommandLineInput() = default;
    virtual void typeText(const char* text) = 0;
};

// The cursor manager: makes the named cursor current; the "x" variant of
// a cursor is the look it has over a cell it cannot target.
class CursorManagerControls {
  public:
    virtual ~CursorManagerControls() = default;
    virtual void setCursor(const char* name) = 0;
    virtual void setXVariant(int32_t on) = 0;
};

// The map view: its cursor mode and its marker layer.
class MapCursorControls {
  public:
    virtual ~MapCursorControls() = default;
    virtual void setCursorMode(uint32_t mode) = 0;
    virtual void clearMarks() = 0;
};

enum class AdvisorCommand : int32_t {
    addToGroup,
    restore,
    dismiss,
    stun,
    heal,
    death,
    wall,
    clear,
    fire,
    path,
    water,
    ice,
};
constexpr int32_t advisorCommandCount = 12;

// One command: what it types, the cursor it makes current and the map
// cursor mode it sets (kinds without them leave them null and 0).
struct AdvisorCommandEntry {
    enum class Kind { addToGroup, typeOnly, nothing, creatureSpell, terrain };
    Kind kind;
    const char* text;
    const char* cursor;
    uint32_t mode;
};
const AdvisorCommandEntry& advisorCommandEntry(AdvisorCommand command);

class AdvisorCommands {
  public:
    AdvisorCommands();
    ~AdvisorCommands();
    AdvisorCommands(const AdvisorCommands&) = delete;
    AdvisorCommands& operator=(const AdvisorCommands&) = delete;

    // Only the ability command reads the event: its first data word is the
    // macro index that the advisor's message carried.
    void run(AdvisorCommand command, const InputEvent* event);
    // The button action of a command; the commands object keeps it.
    Callback* callback(AdvisorCommand command) const { return callbacks[static_cast<int32_t>(command)]; }

    CommandLineInput* commandLine = nullptr;
    CursorManagerControls* cursors = nullptr;
    MapCursorControls* map = nullptr;

  private:
    void endCreatureSpell(const char* text);

    Callback* callbacks[advisorCommandCount];
};
