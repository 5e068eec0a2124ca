// The icon chooser, its arrows and the icon id cycle.
#include "panels/icon_chooser.h"

#include "core/game_archive.h"
#include "core/key_set.h"
#include "panels/choice_menu.h"
#include "panels/group_bar.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/widget_support.h"

namespace {

int32_t dobs() {
    return archiveTagHandle(ArchiveTag::dobs);
}

uint32_t now() {
    return static_cast<uint32_t>(platform::tickCount());
}

// The last ids the steps land on: 2501 plus twos ends at 2565, 2600 plus twos at 2862. The valid
// ranges end one higher, at 2566 and 2863.
constexpr int32_t lastLowStep = 2565, lastHighStep = 2862;

} // namespace

int16_t validIconId(int32_t id) {
    if (id < firstIconId || (id > lastLowIconId && id < firstHighIconId) || id > lastIconId)
        return static_cast<int16_t>(emptySlotIconId);
    return static_cast<int16_t>(id);
}

// Stepping back from 2600 gives 2598, inside the gap, so it becomes 2565; from 2501 it gives 2499,
// which wraps to 2862.
int16_t previousIconId(int32_t id) {
    id -= 2;
    if (id > lastLowStep && id < firstHighIconId)
        id = lastLowStep;
    else if (id < firstIconId)
        id = lastHighStep;
    return static_cast<int16_t>(id);
}

// From 2565 the sum 2567 falls in the gap and becomes 2600; from 2862 the sum 2864 wraps to 2501.
int16_t nextIconId(int32_t id) {
    id += 2;
    if (id > lastLowStep && id < firstHighIconId)
        id = firstHighIconId;
    else if (id > lastHighStep)
        id = firstIconId;
    return static_cast<int16_t>(id);
}

IconArrowButton::IconArrowButton(uint16_t pictureId, IconChooser* owner)
    : GameButton(gameArchive.get(), dobs(), pictureId, nullptr), chooser(owner) {}

IconArrowButton::~IconArrowButton() {
    stopRepeat();
}

// The task leaves the event manager before it is deleted, or the manager would go on calling freed
// memory. With no task there is nothing to do, so the destructor may call this at any time.
void IconArrowButton::stopRepeat() {
    if (!stepTask)
        return;
    if (eventManager)
        eventManager->removeIdleTask(stepTask);
    delete stepTask;
    stepTask = nullptr;
}

int32_t IconArrowButton::handleEvent(const InputEvent& event) {
    if (event.isButton() && event.leftPressed()) {
        showPressed();
        speed = 1;
        lastStepTime = now();
        eventManager->grabPointer(this);
        // A second press without a release between would otherwise lose the first task, which
        // would keep running.
        stopRepeat();
        stepTask = new MemberCallback<IconArrowButton>(&IconArrowButton::repeat, this);
        eventManager->addIdleTask(stepTask);
        step();
        return 0;
    }
    if (event.isButton() && event.leftReleased() && eventManager->grabbedWidget() == this) {
        showReleased();
        eventManager->releasePointer(this);
        stopRepeat();
        return 0;
    }
    return GameButton::handleEvent(event);
}

void IconArrowButton::repeat() {
    const uint32_t clock = now();
    // The signed difference stays right when the tick count wraps. At speed 3 the wait is 100 / 3
    // = 33 ticks: with a last step at 1000, a clock of 1032 gives -1 and returns, 1033 steps.
    if (static_cast<int32_t>(clock - (lastStepTime + static_cast<uint32_t>(100 / speed))) < 0)
        return;
    if (speed < maxSpeed)
        ++speed;
    lastStepTime = clock;
    step();
}

void PreviousIconButton::step() {
    chooser->setIcon(previousIconId(chooser->icon()));
}

void NextIconButton::step() {
    chooser->setIcon(nextIconId(chooser->icon()));
}

IconPicture::IconPicture(uint16_t id) : PictureButtonPanel(gameArchive.get(), dobs(), id) {}

void IconPicture::show(uint16_t id) {
    image->load(gameArchive.get(), dobs(), id);
}

IconChooser::IconChooser(int16_t macroIndex, int32_t icon)
    : previous(new PreviousIconButton(this)), next(new NextIconButton(this)), iconId(validIconId(icon)),
      menu(new ChoiceMenu(10, 78, 32)) {
    setOrientation(1);
    // Made in the body because the picture is declared before iconId; in the initializer list it
    // would read iconId before it had a value.
    picture = new IconPicture(static_cast<uint16_t>(iconId));
    for (int32_t i = 0; i < keySet.macroCount && i < maxMacros; ++i) {
        auto* item = new ChoiceMenuItem(keySet.macros[i].name, groupMenuFont);
        item->setCallback(new MemberCallback<IconChooser>(&IconChooser::pickMacro, this));
        menu->addChild(item);
    }
    menu->selectIndex(macroIndex);
    add(previous);
    add(picture);
    add(next);
    add(menu);
}

int32_t IconChooser::selectedMacro() const {
    return menu->selectedIndex();
}

// Takes the id unchecked: callers pass the result of validIconId or of an arrow's step.
void IconChooser::setIcon(int16_t id) {
    iconId = id;
    picture->show(static_cast<uint16_t>(iconId));
    repaint();
}

// The icon comes after the selection, so the slot's own icon stands even where it differs from the
// macro's.
void IconChooser::set(int16_t macroIndex, int32_t icon) {
    menu->selectIndex(macroIndex);
    setIcon(validIconId(icon));
}

void IconChooser::pickMacro() {
    const int32_t index = menu->selectedIndex();
    if (index < 0 || index >= maxMacros)
        return;
    setIcon(validIconId(keySet.macros[index].icon));
}

void IconChooser::repaint() {
    redrawIfShowing(*this);
}
