// Targeting on creatures.
#include "map/target_click.h"

#include "core/command_sender.h"
#include "core/key_set.h"
#include "core/preferences.h"
#include "map/cursor_manager.h"
#include "map/map_view.h"
#include "toolkit/event_manager.h"

#include <cctype>
#include <string>

namespace {

// Without an event manager this answers false, so the cursor may still be changed.
bool pointerGrabbed() {
    return eventManager && !eventManager->noPointerGrab();
}

bool targeting() {
    return (cursorMode & cursorTargetingModes) != 0;
}

bool mayTarget(const CritterRecord& record) {
    return record.isHostile() || prefs.allowNonHostileTargetting != 0;
}

void showCursor(const char* name) {
    if (cursorManager)
        cursorManager->setCursor(name);
}

// Empty text counts as blank too; a tab does not, since only spaces are skipped.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// Sends the prefix byte and the text, which ends in "\r".
void send(MapView& map, const std::string& text) {
    // Without a sender the command is dropped silently.
    if (CommandSender* sender = map.commandSender())
        sender->sendByte(TargetClick::commandPrefix).sendString(text.c_str());
}

} // namespace

namespace TargetClick {

const Macro* armedMacro() {
    // Zero in targetingMacro means that none is waiting, so macro 0 can be reached only through
    // lastMacro.
    const int32_t index = keySet.targetingMacro != 0 ? keySet.targetingMacro : keySet.lastMacro;
    return index >= 0 && index < maxMacros ? &keySet.macro(index) : nullptr;
}

void cursorForMode(MapView&, CritterRecord& record) {
    if (pointerGrabbed() || targeting() || !mayTarget(record))
        return;
    if (cursorMode == cursorSpell) {
        showCursor("spell");
        return;
    }
    // The second wand's mode leaves the cursor as it stands.
    if (cursorMode == cursorSecondWand)
        return;
    const Macro* macro = armedMacro();
    const uint16_t icon = macro ? macro->icon : 0;
    // With no macro the icon is 0 and gives "target"; 2525 gives "touch", 2559 "target" and 2560
    // "atkspll".
    showCursor(icon >= firstAttackSpellIcon ? "atkspll" : icon == touchIcon ? "touch" : "target");
}

void restoreCursor(MapView&, CritterRecord&) {
    if (!pointerGrabbed() && !targeting())
        showCursor("default");
}

void onCritter(MapView& map, CritterRecord& record) {
    if (cursorMode & cursorToolModes)
        return;
    CritterTable& table = map.critterRecords();
    switch (record.kind) {
    case 10:
    case 15:
        // Select first: selectedIndex() answers for the selected name, and the host is sent that
        // index, not the critterId used in completeCommand.
        table.select(record.name);
        send(map, "prices " + std::to_string(table.selectedIndex()) + "\r");
        return;
    case 50:
        table.select(record.name);
        send(map, "TRAIN " + std::to_string(table.selectedIndex()) + " 0 0\r");
        return;
    case 18:
        table.select(record.name);
        send(map, "prices " + std::to_string(table.selectedIndex()) + "\r");
        if (MapHoldingsLink* holdings = map.holdingsLink())
            holdings->discussWith(table.selectedIndex());
        return;
    default:
        completeCommand(map, record);
    }
}

void completeCommand(MapView& map, CritterRecord& record) {
    cursorForMode(map, record);
    MapCommandLine* line = map.commandLineLink();
    if (!line)
        return;
    // A creature that may not be targeted costs the player the typed text: the line is reset and
    // nothing runs.
    if (!mayTarget(record)) {
        line->reset();
        return;
    }
    // The macro's command goes into the line before the text is read back, so the test for "form"
    // and "look" below covers it as well.
    if (isBlank(line->text()))
        if (const Macro* macro = armedMacro())
            line->typeText(macro->command);
    std::string typed = line->text();
    // Only this copy is lowered, for the search. The cast to unsigned char is needed because
    // tolower is undefined for negative values other than EOF.
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string target;
    if (typed.find("form") != std::string::npos || typed.find("look") != std::string::npos)
        target = "at ";
    // For critterId 33, "Look" gets "at #33" and a command with neither word gets "#33".
    target += "#" + std::to_string(record.critterId);
    line->typeText(target.c_str());
    line->execute(2);
    setCursorMode(cursorNormal);
    showCursor("default");
}

} // namespace TargetClick
