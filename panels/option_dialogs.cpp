// The option dialogs: one frame of a movable picture with toggles, radio
// groups and Ok and Cancel.
#include "panels/option_dialogs.h"

#include "core/command_sender.h"
#include "core/game_archive.h"
#include "core/preferences.h"
#include "core/sound_controller.h"
#include "panels/command_line.h"
#include "panels/game_button.h"
#include "panels/message_window.h"
#include "resources/record_types.h"
#include "toolkit/callback.h"
#include "toolkit/dialog_holder.h"
#include "toolkit/drag_handle.h"
#include "toolkit/picture_composites.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_widget.h"

#include <cstdio>

namespace {

// Shows saved settings as toggles in a modal dialog and, after Ok, writes them back and applies
// them. A dialog is put together in a fixed order: the constructor makes the panel whose picture
// the toggles and push buttons use, toggle and radio fill the handle, addButtons hangs the handle
// in the shell, and runAndAsk runs it. The toggles are read only after that, while the dialog
// object is still in scope. When runAndAsk gives false, both functions return before changing
// anything.
constexpr uint16_t togglePicture = 1750, okPicture = 1752, cancelPicture = 1758;

int32_t dobs() {
    return archiveTagHandle(ArchiveTag::dobs);
}

// The frame both dialogs share: a 460 by 460 movable picture, Ok and Cancel.
class OptionsDialog final : public DialogHolder {
  public:
    explicit OptionsDialog(uint16_t backgroundId) : handle(new DragHandle(460, 460, 0)) {
        shell.reset(new VXPlainShell(0, 0));
        panel = new PicturePanel(gameArchive.get(), dobs(), backgroundId);
        panel->VXWidget::setSensitive(0);
        handle->add(panel);
    }
    ToggleButton* toggle(int32_t x, int32_t y, bool on) {
        auto* button = new ToggleButton(gameArchive.get(), dobs(), togglePicture);
        if (on)
            button->setOn();
        place(button, x, y);
        handle->add(button);
        return button;
    }
    // Members at their places, the one at selected on (none outside the range).
    RadioGroup* radio(const int16_t (*places)[2], int32_t count, int32_t selected, ToggleButton** members) {
        // members belongs to the caller and needs room for count pointers: the choice is read from
        // the single buttons after the run, not from the group.
        auto* group = new RadioGroup;
        for (int32_t i = 0; i < count; ++i) {
            members[i] = new ToggleButton(gameArchive.get(), dobs(), togglePicture);
            place(members[i], places[i][0], places[i][1]);
            group->add(members[i]);
        }
        // A saved value without a button of its own is tolerated: with count 4, a selected of 7
        // turns none on, and firstOn gives -1 unless the player picks one.
        if (selected >= 0 && selected < count)
            group->select(members[selected]);
        handle->add(group);
        return group;
    }
    // Must come before runAndAsk, which uses ok and cancel unchecked; both are null until here.
    void addButtons() {
        ok = pushButton(okPicture, 138);
        cancel = pushButton(cancelPicture, 259);
        shell->add(handle);
    }
    // True when Ok ended the run.
    bool runAndAsk() {
        run(-1, -1);
        ok->setPicture(nullptr);
        cancel->setPicture(nullptr);
        return result == ok;
    }

  private:
    void place(ToggleButton* button, int32_t x, int32_t y) {
        button->moveTo(x, y);
        button->setBackdrop(panel->picture());
    }
    GameButton* pushButton(uint16_t id, int32_t x) {
        auto* button = new GameButton(gameArchive.get(), dobs(), id, Callback::make<DialogHolder>(this));
        button->moveTo(x, 371);
        // Shared with the panel, not owned: taken out again after the run.
        button->setPicture(panel->picture());
        handle->add(button);
        return button;
    }

    DragHandle* handle;
    PicturePanel* panel = nullptr;
    GameButton* ok = nullptr;
    GameButton* cancel = nullptr;
};

// The first member on, or -1.
int32_t firstOn(ToggleButton* const* members, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (members[i]->isOn())
            return i;
    return -1;
}

} // namespace

void applySmoothEdges(MapOptionControls& map) {
    map.setLightRadiusLimit(prefs.smoothEdges == 0);
}

void showClientOptions(const ClientOptionTargets& targets) {
    OptionsDialog dialog(2002);
    ToggleButton* abridged = dialog.toggle(68, 71, prefs.abridgedCombatMessages != 0);
    // Bit 0 of the host's byte shows the toggle on even when the saved preference is 0; the other
    // bits play no part here.
    ToggleButton* ads = dialog.toggle(68, 101, prefs.advertisementsOn != 0 || (targets.hostAdFlags & 1));
    ToggleButton* switchButtons = dialog.toggle(68, 131, prefs.switchLeftRightButtons != 0);
    ToggleButton* tips = dialog.toggle(68, 161, prefs.tooltips != 0);
    ToggleButton* effects = dialog.toggle(68, 191, prefs.soundEffects != 0);
    ToggleButton* music = dialog.toggle(248, 191, prefs.music != 0);
    // In the first two tables an index is the stored value itself, so the button at x 248 stands
    // for 2 in both rows. Reordering a table changes what is saved.
    static constexpr int16_t animationPlaces[4][2] = {{68, 246}, {158, 246}, {248, 246}, {343, 246}};
    static constexpr int16_t fontPlaces[3][2] = {{68, 296}, {158, 296}, {248, 296}};
    static constexpr int16_t lightPlaces[2][2] = {{68, 346}, {158, 346}};
    ToggleButton* animation[4];
    ToggleButton* fonts[3];
    ToggleButton* lighting[2];
    dialog.radio(animationPlaces, 4, prefs.animationLevel, animation);
    dialog.radio(fontPlaces, 3, prefs.fontSize, fonts);
    // Lighting runs against its row: mode 1 is the left button, index 0, and mode 0 the right one,
    // index 1. Any other mode selects neither, and Ok then stores 0 unless the left button was
    // chosen.
    const int32_t lightIndex = prefs.lightingMode == 1 ? 0 : prefs.lightingMode == 0 ? 1 : -1;
    dialog.radio(lightPlaces, 2, lightIndex, lighting);
    ToggleButton* smooth = dialog.toggle(248, 346, prefs.smoothEdges != 0);
    dialog.addButtons();
    const uint16_t oldAnimation = prefs.animationLevel;
    const uint16_t oldFont = prefs.fontSize;
    if (!dialog.runAndAsk())
        return;

    prefs.abridgedCombatMessages = abridged->isOn() ? 1 : 0;
    prefs.tooltips = tips->isOn() ? 1 : 0;
    if (const int32_t level = firstOn(animation, 4); level >= 0)
        prefs.animationLevel = static_cast<uint16_t>(level);
    if (prefs.animationLevel != oldAnimation) {
        if (targets.map)
            targets.map->restartAnimations();
        if (targets.holdings) {
            targets.holdings->restartAnimations();
            targets.holdings->reopenSavedWindows();
            targets.holdings->redrawPileLists();
        }
        if (targets.statusPanel)
            targets.statusPanel->restartHandAnimations();
    }
    // With no button on this falls to 2, whereas the animation level above keeps its old value.
    // The result is 0, 1 or 2 in each case, which keeps the messageFonts index below within its
    // three entries.
    prefs.fontSize = fonts[0]->isOn() ? 0 : fonts[1]->isOn() ? 1 : 2;
    if (prefs.fontSize != oldFont && targets.messages && targets.messageFonts[prefs.fontSize])
        targets.messages->setFont(targets.messageFonts[prefs.fontSize]);
    prefs.lightingMode = lighting[0]->isOn() ? 1 : 0;
    prefs.smoothEdges = smooth->isOn() ? 1 : 0;
    if (targets.map)
        applySmoothEdges(*targets.map);
    prefs.switchLeftRightButtons = switchButtons->isOn() ? 1 : 0;
    prefs.advertisementsOn = ads->isOn() ? 1 : 0;
    // A nonzero host byte keeps the view open, whichever bit is set, though the preference is
    // still stored as 0.
    if (prefs.advertisementsOn == 0 && targets.hostAdFlags == 0 && targets.advertisements)
        targets.advertisements->closeAdView();
    setSoundEffects(effects->isOn() ? 1 : 0);
    setMusic(music->isOn() ? 1 : 0);
    setTooltipsEnabled(prefs.tooltips);
    prefs.save();
}

void showGameOptions(CommandSender* host) {
    OptionsDialog dialog(2003);
    const uint32_t latched = hostPrefsLatch.get();
    ToggleButton* nonHostile = dialog.toggle(68, 71, prefs.allowNonHostileTargetting != 0);
    ToggleButton* water = dialog.toggle(68, 123, latched & HostPrefsLatch::pauseBeforeWater);
    ToggleButton* fire = dialog.toggle(68, 153, latched & HostPrefsLatch::pauseBeforeFire);
    ToggleButton* ice = dialog.toggle(68, 183, latched & HostPrefsLatch::pauseBeforeIce);
    dialog.addButtons();
    if (!dialog.runAndAsk())
        return;
    prefs.allowNonHostileTargetting = nonHostile->isOn() ? 1 : 0;
    // Each toggle adds its own bit, so the sum is 0 to 7: water and ice without fire give 1 + 0 +
    // 4 = 5 and the command SETPREFS 0 5. With its carriage return the text has 13 characters,
    // well inside the 32 bytes.
    const uint32_t mask = (water->isOn() ? 1u : 0u) + (fire->isOn() ? 2u : 0u) + (ice->isOn() ? 4u : 0u);
    // The latch gets the mask even when host is null and nothing is sent.
    hostPrefsLatch.offer(mask);
    char command[32];
    std::snprintf(command, sizeof command, "SETPREFS 0 %u\r", static_cast<unsigned>(mask));
    if (host)
        host->sendByte(commandPrefix).sendString(command);
    prefs.save();
}
