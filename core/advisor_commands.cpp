// The advisor-button commands as one table.
#include "core/advisor_commands.h"

#include "core/key_set.h"
#include "toolkit/input_event.h"

namespace {

using Kind = AdvisorCommandEntry::Kind;

constexpr uint32_t normalMode = 0x1;

// The enum value of a command is its row number, so the rows must stay in the order of
// AdvisorCommand: wall is 6 and picks the row " wall", "wwall", 0x8000. The creature texts end in
// "\r" and so are sent at once; the terrain texts do not and wait for a target cell.
constexpr AdvisorCommandEntry commandTable[advisorCommandCount] = {
    {Kind::addToGroup, nullptr, nullptr, 0},
    {Kind::typeOnly, "restore\r", nullptr, 0},
    {Kind::nothing, nullptr, nullptr, 0},
    {Kind::creatureSpell, " stun\r", "default", normalMode},
    {Kind::creatureSpell, " heal\r", "default", normalMode},
    {Kind::creatureSpell, " death\r", "default", normalMode},
    {Kind::terrain, " wall", "wwall", 0x8000},
    {Kind::terrain, " clear", "wgras", 0x80000},
    {Kind::terrain, " fire", "wfire", 0x10000},
    {Kind::terrain, " path", "wpath", 0x40000},
    {Kind::terrain, " water", "wwtr", 0x100000},
    {Kind::terrain, " ice", "wice", 0x20000},
};

// Ties one button to one command. It keeps a plain pointer to its owner, which stays good because
// the owner cannot be copied and deletes its callbacks itself.
class AdvisorCommandCallback final : public Callback {
  public:
    AdvisorCommandCallback(AdvisorCommands* owner, AdvisorCommand which) : commands(owner), command(which) {}
    void invoke(VXWidget*, const InputEvent* event) override { commands->run(command, event); }

  private:
    AdvisorCommands* commands;
    AdvisorCommand command;
};

} // namespace

// There is no range check, so the command must be one of the enum's values.
const AdvisorCommandEntry& advisorCommandEntry(AdvisorCommand command) {
    return commandTable[static_cast<int32_t>(command)];
}

AdvisorCommands::AdvisorCommands() {
    for (int32_t i = 0; i < advisorCommandCount; ++i)
        callbacks[i] = new AdvisorCommandCallback(this, static_cast<AdvisorCommand>(i));
}

// Pointers handed out by callback() end here, so no button may invoke one afterwards.
AdvisorCommands::~AdvisorCommands() {
    for (Callback* callback : callbacks)
        delete callback;
}

void AdvisorCommands::run(AdvisorCommand command, const InputEvent* event) {
    const AdvisorCommandEntry& entry = advisorCommandEntry(command);
    switch (entry.kind) {
    case Kind::addToGroup:
        // The macro index comes only with the event; without one there is nothing to add.
        if (event)
            keySet.addToGroup(static_cast<int16_t>(event->data()[0]));
        return;
    case Kind::typeOnly:
        if (commandLine)
            commandLine->typeText(entry.text);
        return;
    case Kind::nothing:
        return;
    case Kind::creatureSpell:
        endCreatureSpell(entry.text);
        return;
    case Kind::terrain:
        // The next click on a map cell completes and sends the command.
        if (commandLine)
            commandLine->typeText(entry.text);
        if (cursors)
            cursors->setCursor(entry.cursor);
        if (map)
            map->setCursorMode(entry.mode);
        return;
    }
}

// Types the spell, then ends targeting: default cursor, normal map mode, no marks. Each interface
// is tested by itself, and the key set is told even when all three are null.
void AdvisorCommands::endCreatureSpell(const char* text) {
    if (commandLine)
        commandLine->typeText(text);
    if (cursors)
        cursors->setCursor("default");
    if (map) {
        map->setCursorMode(normalMode);
        map->clearMarks();
    }
    keySet.finishTargeting();
}
