// The group bar, its macro buttons, the discipline icon and the spell
// cursors of the macros' icons.
#include "panels/group_bar.h"

#include "core/advisor_commands.h"
#include "core/game_archive.h"
#include "core/key_set.h"
#include "graphics/cursor.h"
#include "graphics/fill_rects.h"
#include "graphics/pen.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "panels/choice_menu.h"
#include "panels/command_line.h"
#include "panels/game_callbacks.h"
#include "panels/panel_links.h"
#include "panels/scrolling_text.h"
#include "resources/record_types.h"
#include "toolkit/callback.h"
#include "toolkit/drawing.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

// Runs macros from a row of buttons and keeps the buttons, the discipline icon and the map's
// cursor in step with them. MacroButton::handleEvent checks where the pointer was released, and
// runMacro chooses between opening a sheet, locking a discipline and typing a command. The buttons
// hold indexes into keySet.macros, and what a click starts is noted in keySet, where
// repeatLastDiscipline and GroupBar::refresh read it later. GroupBar::refresh copies names,
// pictures and indexes onto the buttons, so it has to run again when the group or its macros
// change.
GroupBar* groupBar = nullptr;
Font* groupMenuFont = nullptr;

namespace {

int32_t dobs() {
    return archiveTagHandle(ArchiveTag::dobs);
}

struct SpellCursor {
    uint16_t icon;
    const char* cursor;
    uint32_t mode;
};

// The first row with the icon wins, whatever needsPath says. Names have at most seven characters
// because chooseSpellCursor writes them into eight bytes, terminator included.
constexpr SpellCursor spellCursors[] = {
    {2501, "default", defaultTargetMode},
    {2511, "door", 0x200000},
    {2620, "fire", 0x2},
    {2622, "ice", 0x4},
    {terrainWandIcon, "wand", 0x4000},
    {2638, "blast", 0x20},
    {2666, "firestm", 0x10},
    {2668, "firbrth", 0x1000},
    {2670, "icebrth", 0x2000},
    {2672, "lightng", 0x8},
    {2682, "light", 0x80},
    {2684, "dark", 0x40},
    {2686, "acid", 0x200},
    {2688, "earth", 0x100},
    {creatureWandIcon, "wand", 0x1000000},
};

uint32_t cursorMode() {
    return mapControls ? mapControls->cursorMode() : normalCursorMode;
}

bool characterDead() {
    return statusControls && (statusControls->statusFlags() & deadStatusFlag);
}

bool validMacro(int32_t index) {
    return index >= 0 && index < maxMacros;
}

// The macro's command as a terminated text (the record's field may fill up).
struct CommandText {
    // The array is zeroed before the copy and one byte longer than the field, so its last byte
    // stays a terminator even when the command fills the field.
    explicit CommandText(const Macro& m) { std::memcpy(text, m.command, macroCommandSize); }
    char text[macroCommandSize + 1] = {};
};

void copyName(char (&target)[abilityNameSize], const char* name) {
    std::snprintf(target, sizeof target, "%s", name);
}

void resetLineAndMarks() {
    if (commandLine)
        commandLine->reset();
    if (mapControls)
        mapControls->clearMarks();
}

void showCursor(CursorManagerControls* cursors, const char* name) {
    if (!cursors)
        return;
    cursors->setXVariant(0);
    cursors->setCursor(name);
}

// The macro's line typed, then sent at once with Auto return unless it is
// the creature wand, whose line waits for the bar's choice.
bool typeAndMaybeSend(const Macro& m) {
    const CommandText command(m);
    if (commandLine)
        commandLine->typeText(command.text);
    if (m.autoReturn && m.icon != creatureWandIcon) {
        if (commandLine)
            commandLine->execute(commandMode);
        return true;
    }
    // False tells the caller that the line still waits for a target, so the caller has to show the
    // cursor.
    return false;
}

// Leaves what repeatLastDiscipline needs. The index is stored twice: once as the test for a
// selection, where 0 counts as none, and once as the place in the macro table.
void selectAbility(int16_t index, const char* label, uint32_t icon) {
    keySet.selectedAbilityMacro = index;
    keySet.selectedAbilityRecord = static_cast<uint32_t>(index);
    copyName(keySet.selectedAbilityName, label);
    keySet.selectedAbilityPicture = icon;
    keySet.abilityArmed = 1;
}

} // namespace

// needsPath decides only for icons outside the table: they give "spell" with mode 0x800 when it is
// set, while icon 2620 gives "fire" with mode 0x2 either way. The mode reaches the map here, but
// the name is only handed back for the caller to show.
int32_t chooseSpellCursor(char (&name)[8], uint16_t icon, uint8_t needsPath) {
    const char* cursor = needsPath ? "spell" : "default";
    uint32_t mode = needsPath ? 0x800 : normalCursorMode;
    for (const SpellCursor& entry : spellCursors)
        if (entry.icon == icon) {
            cursor = entry.cursor;
            mode = entry.mode;
            break;
        }
    std::snprintf(name, sizeof name, "%s", cursor);
    if (mapControls)
        mapControls->setCursorMode(mode);
    if (advisorManager && icon == terrainWandIcon)
        postTerrainWands(*advisorManager);
    else if (advisorManager && icon == creatureWandIcon)
        postCreatureWands(*advisorManager);
    return 1;
}

MacroButton::MacroButton(ResourceFile* archive, int32_t tagHandle, uint16_t id, int16_t macroIndex,
                         GroupBar* owner)
    : GameButton(archive, tagHandle, id, nullptr), label(FontText::makeDefault()), macro(macroIndex),
      bar(owner) {}

int32_t MacroButton::runMacro(const InputEvent& event, int32_t& result) {
    // Each run first disarms the earlier ability; selectAbility arms again on the paths that need
    // it.
    keySet.abilityArmed = 0;
    Macro& m = keySet.macros[macro];
    const CommandText command(m);
    // A command starting with '~' is not typed: "~a" opens the attributes sheet and "~k" the
    // skills sheet. The plain button handling runs first, and -1 keeps handleEvent from running it
    // a second time.
    if (command.text[0] == '~') {
        result = GameButton::handleEvent(event);
        if (bar->sheets && command.text[1] == 'a')
            bar->sheets->openAttributesSheet();
        else if (bar->sheets && command.text[1] == 'k')
            bar->sheets->openSkillsSheet();
        return -1;
    }
    char cursor[8];
    // A locked macro types nothing and leaves the selected ability alone; its name and picture go
    // into the standing discipline instead. releaseAll also releases this button, so the 1
    // returned here makes handleEvent press it again at the end.
    if (m.targetLock) {
        bar->setActiveDisciplineFromButton(this);
        resetLineAndMarks();
        chooseSpellCursor(cursor, m.icon, m.needsPath);
        bar->releaseAll();
        keySet.lastMacro = macro;
        keySet.targetingMacro = macro;
        copyName(keySet.standingDisciplineName, label.chars());
        keySet.standingDisciplinePicture = iconId;
        showCursor(bar->cursors, cursor);
        return 1;
    }
    if (m.icon == deadOnlyIcon && !characterDead()) {
        result = GameButton::handleEvent(event);
        return -1;
    }
    if (m.icon >= abilityIconBase)
        selectAbility(macro, label.chars(), iconId);
    resetLineAndMarks();
    keySet.targetingMacro = macro;
    chooseSpellCursor(cursor, m.icon, m.needsPath);
    if (!typeAndMaybeSend(m)) {
        // An unsent macro becomes the selected ability whatever its icon. The creature wand always
        // ends here, even with Auto return: its line is typed, the mode is 0x1000000 and the
        // "wand" cursor is shown.
        selectAbility(macro, label.chars(), iconId);
        bar->setActiveDisciplineFromButton(this);
        showCursor(bar->cursors, cursor);
    }
    return 0;
}

int32_t MacroButton::handleEvent(const InputEvent& event) {
    bool keepPressed = false;
    if (event.isButton() && event.leftReleased() && armed && validMacro(macro)) {
        Point local = event.position();
        local.globalToLocal();
        const Rect b = boundsRect;
        // All four edges count as inside. A release elsewhere runs nothing and goes on to the
        // plain button handling.
        if (local.x >= b.left && local.x <= b.right && local.y >= b.top && local.y <= b.bottom) {
            int32_t result = 1;
            const int32_t ran = runMacro(event, result);
            if (ran < 0)
                return result;
            keepPressed = ran == 1;
        }
    }
    // While a tool cursor is active the press is swallowed, so the base class does not see it.
    if (event.isButton() && event.leftPressed() && (cursorMode() & toolCursorModes))
        return 1;
    const int32_t result = GameButton::handleEvent(event);
    // This has to follow the base class's handling of the release, so that the pressed look is the
    // last one set.
    if (keepPressed)
        showPressed();
    return result;
}

void MacroButton::draw(const Rect& area) {
    PictureButton::draw(area);
    if (!dim)
        return;
    // The cursor is protected by screen coordinates, while the painting below uses the widget's
    // own, hence the two rectangles.
    Rect global = boundsRect;
    rectLocalToGlobal(global);
    const rect protect = global.toKernel();
    ProtectCursor(&protect);
    PenColor(0xEEEEEE);
    DashStyle(3);
    RasterOp(7);
    rect r = boundsRect.toKernel();
    r.right = static_cast<int16_t>(r.right + 1);
    r.bottom = static_cast<int16_t>(r.bottom + 1);
    PaintRect(&r);
    ShowCursor();
    PenNormal();
}

DisciplineIcon::DisciplineIcon() : iconPicture(new SafePicture(gameArchive.get(), dobs(), emptyIcon)) {
    setSize(iconPicture->width(), iconPicture->height());
}

DisciplineIcon::~DisciplineIcon() {
    delete iconPicture;
}

// Only the picture changes; the widget keeps the size it took from the empty icon.
void DisciplineIcon::setIcon(ResourceFile* archive, int32_t tagHandle, uint16_t id) {
    iconPicture->load(archive, tagHandle, id);
}

void DisciplineIcon::draw(const Rect& area) {
    VXWidget::draw(area);
    drawPicture(iconPicture, boundsRect.left, boundsRect.top);
}

GroupBar::GroupBar()
    : selector(new ChoiceMenu(10, 78, 32)), group(&keySet.groups[keySet.currentGroup]),
      discipline(new DisciplineIcon), tile(Picture::fromFile("texture.bmp")) {
    setPicture(new SafePicture(gameArchive.get(), dobs(), backgroundId));
    setSize(background->width(), background->height());
    selector->moveTo(4, 0);
    add(selector);
    const FontText empty(FontText::makeDefault());
    for (int32_t i = 0; i < groupButtons; ++i) {
        auto* button =
            new MacroButton(gameArchive.get(), dobs(), emptySlotIcon, macroButtonDefaultIndex, this);
        // Slot 0 stands at x 93 and slot 14 at 93 + 43 * 14 = 695, left of the discipline icon at
        // 758.
        button->moveTo(93 + slotPitch * i, 0);
        button->setPicture(tile);
        button->setTipText(&empty);
        add(button);
        buttons[i] = button;
    }
    discipline->moveTo(758, 0);
    discipline->setPicture(tile);
    discipline->setTipText(&empty);
    discipline->setHelpId(1);
    add(discipline);
    moveBy(1, 0);
}

GroupBar::~GroupBar() {
    // The buttons and the icon share one tile that the bar owns. They still exist at this point,
    // so they let go of it before it is deleted.
    for (MacroButton* button : buttons)
        button->setPicture(nullptr);
    discipline->setPicture(nullptr);
    delete tile;
    if (groupBar == this)
        groupBar = nullptr;
}

void GroupBar::draw(const Rect& area) {
    // The base class has to be named, because GroupBar::refresh(Group&) hides the refresh without
    // arguments.
    VXWidget::refresh();
    grafport* port = currentPort();
    const int16_t previous = port->rasterOp;
    setTransferMode(port, 32);
    BlitForeColor(0x010101);
    VXComposite::draw(area);
    setTransferMode(port, previous);
}

void GroupBar::refresh(Group& shown) {
    group = &shown;
    bool pressedOne = false;
    for (int32_t i = 0; i < groupButtons; ++i) {
        MacroButton* button = buttons[i];
        const int16_t index = shown.buttonMacros[i];
        // Only a damaged character file gives an index outside the table:
        // such a slot shows empty and runs nothing.
        static const Macro none;
        const Macro& m = validMacro(index) ? keySet.macros[index] : none;
        const CommandText command(m);
        const FontText tip(strcasecmp(command.text, "*look g") == 0 ? "Look (F1)" : m.name);
        button->setTipText(&tip);
        const uint8_t dimmed = m.unavailable ? 1 : 0;
        button->VXWidget::setSensitive(dimmed ? 0 : 1);
        button->setDimmed(dimmed);
        // The picture comes from the group's slot, not from the macro. runMacro takes the cursor
        // from the macro's own icon, so the two may differ.
        button->setPictures(gameArchive.get(), dobs(), shown.buttonIconIds[i]);
        button->setLabel(m.name);
        button->setIconId(shown.buttonIconIds[i]);
        // A macro may sit in several slots, but only the first is pressed: with lastMacro 12 in
        // slots 2 and 7, slot 2 is pressed and slot 7 released.
        if (!pressedOne && index == keySet.lastMacro) {
            pressedOne = true;
            button->showPressed();
        } else {
            button->showReleased();
        }
        // With -1 the check in MacroButton::handleEvent fails, so a click on the slot runs no
        // macro.
        button->setMacroIndex(validMacro(index) ? index : -1);
        button->setHelpId(1008);
    }
}

// Entries are appended without clearing the menu, so a second call would list the groups twice.
void GroupBar::fillGroupMenu(Group* groups, int32_t selected, int32_t count) {
    for (int32_t g = 0; g < count; ++g)
        appendGroupEntry(groups[g].name);
    selector->selectIndex(selected);
}

// Every entry gets the same callback and none carries an index. selectGroup asks the selector
// instead, so the entries must stand in the order of keySet.groups, and removing one needs no new
// callbacks.
void GroupBar::appendGroupEntry(const char* name) {
    auto* item = new ChoiceMenuItem(name, groupMenuFont);
    item->setCallback(new MemberCallback<GroupBar>(&GroupBar::selectGroup, this));
    selector->addChild(item);
}

void GroupBar::selectGroup() {
    const int32_t index = selector->selectedIndex();
    if (index < 0 || index >= maxGroups)
        return;
    keySet.currentGroup = static_cast<int16_t>(index);
    refresh(keySet.groups[index]);
}

// Undims and enables one button without touching the macro's unavailable flag; if that is still
// set, the next refresh of the group dims the button again.
void GroupBar::refreshSlot(int32_t index) {
    if (index < 0 || index >= groupButtons)
        return;
    KeptPort kept;
    VXWidget::refresh();
    MacroButton* button = buttons[index];
    button->setDimmed(0);
    button->draw(emptyRect);
    button->VXWidget::setSensitive(1);
}

void GroupBar::releaseAll() {
    for (MacroButton* button : buttons)
        button->showReleased();
    if (isShowing()) {
        KeptPort kept;
        VXWidget::refresh();
        draw(emptyRect);
    }
}

void GroupBar::setActiveDiscipline(const char* name, uint16_t icon) {
    // The prefix takes 13 characters, which leaves 66 for the name before it is cut.
    char tip[80];
    std::snprintf(tip, sizeof tip, "Active Disc: %s", name ? name : "");
    const FontText text(tip);
    discipline->setTipText(&text);
    discipline->setIcon(gameArchive.get(), dobs(), icon);
    if (isShowing()) {
        KeptPort kept;
        discipline->refresh();
        discipline->draw(emptyRect);
    }
}

void GroupBar::setActiveDisciplineFromButton(MacroButton* button) {
    setActiveDiscipline(button->labelText().chars(), static_cast<uint16_t>(button->icon()));
}

// The icon is updated before the macro is checked, so it changes even when nothing is armed
// afterwards. Locked macros and, while the character lives, the dead-only icon stop there.
// Otherwise this follows runMacro's typing path, but takes the name and picture from the stored
// selection instead of a button.
void GroupBar::repeatLastDiscipline() {
    if (keySet.selectedAbilityMacro == 0)
        return;
    setActiveDiscipline(keySet.selectedAbilityName, static_cast<uint16_t>(keySet.selectedAbilityPicture));
    const int32_t index = static_cast<int32_t>(keySet.selectedAbilityRecord);
    if (!validMacro(index))
        return;
    const Macro& m = keySet.macros[index];
    if (m.targetLock || (m.icon == deadOnlyIcon && !characterDead()))
        return;
    keySet.abilityArmed = 1;
    resetLineAndMarks();
    keySet.targetingMacro = keySet.selectedAbilityMacro;
    char cursor[8];
    chooseSpellCursor(cursor, m.icon, m.needsPath);
    if (!typeAndMaybeSend(m))
        showCursor(cursors, cursor);
}
