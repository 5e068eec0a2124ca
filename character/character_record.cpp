// The character record: the host's character fields stored as they come, the
// sounds they cause and the death prompt.
#include "character/character_record.h"

#include "character/ad_window.h"
#include "character/character_sheets.h"
#include "character/commerce_windows.h"
#include "character/counters_panel.h"
#include "character/effect_slot.h"
#include "character/hand_slot_view.h"
#include "character/status_panel.h"
#include "character/vital_gauge.h"
#include "containers/holdings_links.h"
#include "core/key_set.h"
#include "core/sound_controller.h"
#include "map/map_view.h"
#include "panels/advisor_kinds.h"
#include "platform/tick_clock.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/font_text.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_composite.h"
#include "toolkit/widget_support.h"

#include <algorithm>
#include <cstring>

// Stores each value the host reports and passes it on at once to the gauge, panel or counter that
// shows it. Effect bytes are the exception: they gather until the last index arrives, and then all
// the slots are refilled together. Status flags, figure variant and state all pass through
// setStatusFlags, which redraws the panel and decides on the death prompt. The constructor makes
// the readouts and an idle task for the class reminder; a known class or the destructor ends that
// task. Shop, trainer, bank and choice calls are handed to the commerce windows while that pointer
// is set.
uint8_t previousAttributes[CharacterRecord::attributeCount] = {};

namespace {

uint32_t clockNow() {
    return static_cast<uint32_t>(platform::tickCount());
}

void playCentred(int32_t sound) {
    playGameSound(sound, 7, 7, 7);
}

// The skills whose rank changes are heard: the sound is base + rank, played
// only up to the last sound of the skill's set.
struct RankSound {
    int attribute;
    int32_t base;
    int32_t last;
};
// For attribute 17 a new rank of 5 plays 20018 + 5 = 20023. Rank 20 gives 20038, the last of the
// set; rank 21 would give 20039, the first sound of attribute 22, so the limit keeps it silent.
constexpr RankSound rankSounds[] = {
    {17, 20018, 20038}, // Martial Artist
    {18, 20000, 20017}, // Thievery
    {21, 20060, 20079}, // Mentalist and Healer
    {22, 20039, 20059}, // Streetwise
};

constexpr int ageAttribute = 47;
constexpr int cellDrawAttribute = 49;
constexpr uint8_t cellDrawPending = 0x04;

} // namespace

void releaseWidget(VXWidget* widget) {
    // The cast gives null for a widget that was never placed, which is then simply deleted. A
    // placed one leaves its composite first, so the composite keeps no pointer to a deleted child.
    // The widget itself must not be null.
    if (auto* holder = dynamic_cast<VXComposite*>(widget->parent()))
        holder->removeChild(widget);
    delete widget;
}

// Members initialise in the order the header declares them, so countersPanel must stay declared
// after statusPanel, from which it is read.
CharacterRecord::CharacterRecord()
    : healthGauge(new HealthGauge), energyGauge(new EnergyGauge), statusPanel(new StatusPanel(*this)),
      encumbranceIndicator(new EncumbranceIndicator(*this)), countersPanel(statusPanel->counters) {
    for (EffectSlot*& slot : effectSlots)
        slot = new EffectSlot;
    makeSheetTextView(*this);
    reminderTime = clockNow();
    // Without an event manager the callback still exists, so reminderActive() answers true, but
    // nothing is registered to run it.
    classReminder = new MemberCallback<CharacterRecord>(&CharacterRecord::classReminderTick, this,
                                                        &CharacterRecord::classReminderDue);
    if (eventManager)
        eventManager->addIdleTask(classReminder);
}

CharacterRecord::~CharacterRecord() {
    // The order matters: the idle task goes first so that it can't call into a record being taken
    // apart. Closing a sheet only parks it, so dropRetiredSheet must follow the two close calls,
    // and the shared text view goes after the sheets that draw with it. countersPanel is not
    // released, because it is only another pointer to the status panel's counters.
    removeReminder();
    closeAttributesSheet();
    closeSkillsSheet();
    dropRetiredSheet();
    dropSheetTextView(*this);
    releaseWidget(healthGauge);
    releaseWidget(energyGauge);
    releaseWidget(statusPanel);
    releaseWidget(encumbranceIndicator);
    for (EffectSlot* slot : effectSlots)
        releaseWidget(slot);
}

// Can be called again at no cost, since the pointer is cleared: setClassMask may have removed the
// task long before the destructor asks. The manager lets go of the callback before it is deleted.
void CharacterRecord::removeReminder() {
    if (!classReminder)
        return;
    if (eventManager)
        eventManager->removeIdleTask(classReminder);
    delete classReminder;
    classReminder = nullptr;
}

int32_t CharacterRecord::classReminderDue(int32_t now) const {
    return reminderPlayed ? idleDueNow : ticksUntil(reminderTime + reminderPeriod, now);
}

// A played reminder takes two steps. One call plays the sound and sets the flag; the next, due at
// once, only clears the flag, and the waiting period then runs from the time of playing.
void CharacterRecord::classReminderTick() {
    if (reminderPlayed) {
        reminderPlayed = 0;
        return;
    }
    const uint32_t now = clockNow();
    if (now < reminderTime + reminderPeriod)
        return;
    if (pendingCellDraw && pendingCellDraw->pending) {
        // Moving the start time puts off the due time by the same amount. With reminderTime 1000
        // the reminder is due at 31000; if the cell draw is still pending then, reminderTime
        // becomes 3000 and the next try is at 33000.
        reminderTime += reminderDelay;
        return;
    }
    playCentred(charactersound::classReminder);
    reminderPlayed = 1;
    reminderTime = now;
}

void CharacterRecord::setHealth(int32_t value) {
    health = value;
    healthGauge->setValue(value);
    redrawIfShowing(*healthGauge);
}

void CharacterRecord::setMaxHealth(int32_t value) {
    maxHealth = value;
    healthGauge->setMaximum(value);
    redrawIfShowing(*healthGauge);
}

void CharacterRecord::setEnergy(int32_t value) {
    energy = value;
    energyGauge->setValue(value);
    redrawIfShowing(*energyGauge);
}

void CharacterRecord::setMaxEnergy(int32_t value) {
    maxEnergy = value;
    energyGauge->setMaximum(value);
    redrawIfShowing(*energyGauge);
}

void CharacterRecord::setLevel(int32_t value) {
    // The level is stored before the loading check, so a level that arrives silently is still what
    // the next one is compared with. reset() writes 0 directly and makes no sound.
    const uint32_t old = level;
    level = static_cast<uint32_t>(value);
    if (countersPanel)
        countersPanel->setLevel(static_cast<int16_t>(value));
    // No fanfare for the levels the host sends while the game is loading.
    if (gameApplication && gameApplication->awaitingFirstRedraw())
        return;
    if (old > level)
        playCentred(charactersound::levelDown);
    else if (old < level)
        playCentred(charactersound::levelUp);
}

void CharacterRecord::setEncumbrance(int32_t value) {
    // The clamp comes before the narrowing to a byte; otherwise 300 would be stored as 44.
    encumbrance = static_cast<uint8_t>(std::clamp<int32_t>(value, 0, EncumbranceIndicator::heaviest));
    encumbranceIndicator->setLevel(encumbrance);
}

void CharacterRecord::setCounterValue(double value) {
    counterValue = value;
    if (countersPanel)
        countersPanel->setValue(value);
}

void CharacterRecord::setStatusFlags(uint8_t flags) {
    statusBits = flags;
    redrawIfShowing(*statusPanel);
    if (flags & deadFlag) {
        // Once per death, however often the host repeats the flags.
        if (deathPromptShown == 0 && advisors)
            postDeathPrompt(*advisors);
        // Set even when there is no advisor manager, so one attached later in the same death shows
        // no prompt. The flags 0x40, 0x41, 0x00, 0x40 prompt at the first and the fourth, because
        // only flags without the dead bit clear the mark.
        deathPromptShown = 1;
    } else {
        deathPromptShown = 0;
    }
}

void CharacterRecord::setAttribute(int index, uint8_t value) {
    if (index < 0 || index >= attributeCount)
        return;
    attributes[index] = value;
    const uint8_t previous = previousAttributes[index];
    // A previous value of 0 counts as unknown, so the first rank after start-up is silent. A
    // repeated value is silent too.
    if (previous != 0 && previous != value) {
        for (const RankSound& rank : rankSounds)
            if (rank.attribute == index && rank.base + value <= rank.last)
                playCentred(rank.base + value);
    }
    previousAttributes[index] = value;
    if (index == ageAttribute)
        ageIndex = value;
    // This runs on every arrival of the attribute, changed or not: bit 0x04 arms the waiting draw,
    // and a value without it draws now.
    if (index == cellDrawAttribute && pendingCellDraw) {
        if (value & cellDrawPending)
            pendingCellDraw->arm();
        else
            pendingCellDraw->drawNow();
    }
}

void CharacterRecord::setEffectByte(int index, uint8_t value) {
    if (index < 0 || index >= effectByteCount)
        return;
    effects[index] = value;
    // Only the last byte triggers the rebuild, so a change to an earlier byte isn't seen until the
    // last one arrives.
    if (index == effectByteCount - 1)
        rebuildEffectsList();
}

void CharacterRecord::rebuildEffectsList() {
    int32_t used = 0;
    for (int32_t effect = 0; effect < 128 && used < effectSlotCount; ++effect) {
        // Each effect has two bits, four effects to a byte, with the first in the highest bits.
        // Effect 5 is in byte 1, shifted right by 6 - 2 * 1 = 4.
        const int32_t strength = effects[effect / 4] >> (6 - 2 * (effect % 4)) & 3;
        const EffectEntry* entry = findEffect(effect);
        if (strength == 0 || !entry)
            continue;
        // Slots fill without gaps in order of effect number, and an effect without a table entry
        // takes none. When more than 15 are active, the highest numbers are left out.
        EffectSlot* slot = effectSlots[used++];
        const FontText tip(entry->name);
        slot->setTipText(&tip);
        // The help number lets the tip show.
        slot->setHelpId(1);
        // Strength 2 keeps the icon the slot had.
        if (strength == 3)
            slot->set(entry->icon, 1);
        else if (strength == 1)
            slot->set(entry->icon, 0);
    }
    // Clears the slots left over, so that icons of ended effects don't stay on show.
    for (int32_t n = used; n < effectSlotCount; ++n)
        effectSlots[n]->set(0, 0);
}

void CharacterRecord::setClassMask(uint16_t mask) {
    const bool changed = classMask != mask;
    classMask = mask;
    // Once a class is known the reminder is gone for good.
    if (classMask != 0)
        removeReminder();
    if (changed && commerce)
        commerce->refreshTrainerClasses();
}

void CharacterRecord::setSex(int form, uint8_t value) {
    // Other forms are ignored. With form 1 any value but 'M' stores 0.
    if (form == 1)
        sex = value == 'M' ? 1 : 0;
}

void CharacterRecord::setName(const char* text) {
    // A long name is cut to nameLength + 1 characters. strncpy adds no terminator in that case, so
    // the next line writes it into the array's last place.
    std::strncpy(name, text, characterranges::nameLength + 1);
    name[characterranges::nameLength + 1] = 0;
    // The key set makes its file names from the name through its own sanitising.
    keySet.load(name);
}

void CharacterRecord::bumpSkillCounter(uint8_t skill) {
    // Counter n belongs to attribute n + 9: the skills sheet reads skillProgress[skill - 9], so
    // attributes 10 to 25 use counters 1 to 16.
    if (skill >= 1 && skill <= 16)
        ++skillProgress[skill];
}

void CharacterRecord::setFigureVariant(int32_t variant) {
    figureVariant = static_cast<uint32_t>(variant);
    // Sends the stored flags again just to redraw the panel. The death mark keeps this from
    // prompting twice.
    setStatusFlags(statusBits);
}

void CharacterRecord::setState(uint8_t value) {
    state = value;
    setStatusFlags(statusBits);
}

// Writes the fields directly, so no level sound plays. Name, sex and attribute bytes stay as they
// are, and a class mask of 0 does not bring back a reminder that was already removed.
void CharacterRecord::reset() {
    figureId = fallbackFigure;
    counterValue = 0.0;
    classMask = 0;
    health = maxHealth = energy = maxEnergy = 0;
    encumbrance = 0;
    level = 0;
    statusBits = 0;
    std::memset(effects, 0, sizeof effects);
    std::memset(skillProgress, 0, sizeof skillProgress);
    healthGauge->reset();
    energyGauge->reset();
    countersPanel->reset();
    encumbranceIndicator->reset();
}

void CharacterRecord::setHeldItem(Hand hand, uint16_t code) {
    (hand == Hand::right ? statusPanel->rightHand : statusPanel->leftHand)->setHeldItem(code);
}

void CharacterRecord::setHostReady(bool ready) {
    statusPanel->setHostReady(ready);
}

PlayerFigure CharacterRecord::playerFigure() {
    return {statusBits, static_cast<uint16_t>(figureId), figureFrame};
}

void CharacterRecord::clearShopStock() {
    if (commerce)
        commerce->clearShopStock();
}
void CharacterRecord::addShopRow(uint16_t code, uint32_t price, const ActionMask& mask) {
    if (commerce)
        commerce->addShopRow(code, price, mask);
}
bool CharacterRecord::trainerWindowOpen() {
    return commerce && commerce->trainerWindowOpen();
}
void CharacterRecord::setTrainerValue(uint8_t skill, float value) {
    if (commerce)
        commerce->setTrainerValue(skill, value);
}
void CharacterRecord::refreshTrainerGold() {
    if (commerce)
        commerce->refreshTrainerGold();
}
bool CharacterRecord::bankDialogOpen() {
    return commerce && commerce->bankDialogOpen();
}
void CharacterRecord::refreshBankWelcome() {
    if (commerce)
        commerce->refreshBankWelcome();
}
void CharacterRecord::closeServiceWindows() {
    if (commerce)
        commerce->closeServiceWindows();
}
void CharacterRecord::openChoiceDialog(int optionCount, uint32_t firstValue, uint32_t secondValue,
                                       const char* body, const char* leaveText) {
    if (commerce)
        commerce->openChoiceDialog(optionCount, firstValue, secondValue, body, leaveText);
}
void CharacterRecord::addChoiceOption(const char* text) {
    if (commerce)
        commerce->addChoiceOption(text);
}
void CharacterRecord::showChoiceDialog() {
    if (commerce)
        commerce->showChoiceDialog();
}

int CharacterRecord::adWindowState() {
    return mainWindow ? mainWindow->adState() : AdWindow::adClosed;
}

void CharacterRecord::setAdTexts(const char* pictureAddress, const char* linkAddress) {
    if (mainWindow)
        mainWindow->setTexts(pictureAddress, linkAddress);
}

uint16_t CharacterRecord::leftHandCode() {
    return statusPanel->leftHand->itemCode();
}

uint16_t CharacterRecord::rightHandCode() {
    return statusPanel->rightHand->itemCode();
}

VXWidget* CharacterRecord::leftHandView() {
    return statusPanel->leftHand;
}

VXWidget* CharacterRecord::rightHandView() {
    return statusPanel->rightHand;
}

VXWidget* CharacterRecord::figureView() {
    return statusPanel->figureView;
}
