// The advisor manager: its queue, its pop-up window, the pictures' frames
// and the buttons.
#include "panels/advisor_manager.h"

#include "core/services/game_memory.h"
#include "frontend/services/surface.h"
#include "platform/tick_clock.h"
#include "resources/resource_file.h"
#include "toolkit/button_behavior.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_shell.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Queues advisor messages and shows them one at a time in a pop-up window. showMessage appends a
// copy of the text; the head of the queue is the message on show and stays there until
// closeCurrent removes it and showNext moves on. showNext keeps the window while the advisor stays
// the same, and otherwise hides it and builds another from the new advisor's record. tick handles
// timeouts, picture frames and the deletion of closed windows. The setters at the end just change
// records, so call them before the message that needs them.
uint32_t now() {
    return static_cast<uint32_t>(platform::tickCount());
}

// Copies at most four characters, and the fifth byte stays 0, so the result is terminated even for
// a longer name. A null type gives an empty string.
void copyType(char (&target)[5], const char* type) {
    std::memset(target, 0, sizeof target);
    for (size_t i = 0; type && i < 4 && type[i]; ++i)
        target[i] = type[i];
}

// Blocks the calling thread, so the opening and closing sequences hold up everything else on it
// while they play.
void pause(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

constexpr int16_t buttonXs[Advisor::buttonCount] = {12, 82, 152, 222, 222, 222};

// Total frames of a sequence that ends or rings back to its start.
int32_t totalFrames(const AdvisorPicture& first) {
    int32_t total = 0;
    const AdvisorPicture* step = &first;
    do {
        total += step->frameCount;
        step = step->next;
    } while (step && step != &first);
    return total;
}

// Passes a picture button's press on to the manager, which finds out from the widget pointer which
// button it was. The manager must outlive the widgets that use it.
class AdvisorButtonCallback final : public Callback {
  public:
    explicit AdvisorButtonCallback(AdvisorManager* owner) : manager(owner) {}
    void invoke(VXWidget* widget, const InputEvent* event) override { manager->buttonPressed(widget, event); }

  private:
    AdvisorManager* manager;
};

} // namespace

AdvisorManager* advisorManager = nullptr;

Advisor::Advisor(int16_t number) : id(number) {
    for (int32_t i = 0; i < buttonCount; ++i)
        buttons[i].x = buttonXs[i];
    copyType(faceOpening.type, "FACE");
    copyType(faceShown.type, "FACE");
    copyType(faceClosing.type, "FACE");
    // The shown pictures form rings of one step, so animateStep can follow next after the last
    // frame without meeting null.
    backgroundShown.next = &backgroundShown;
    faceShown.next = &faceShown;
}

AdvisorPanel::AdvisorPanel(AdvisorManager* owner, int32_t width, int32_t height)
    : OffscreenComposite(width, height), manager(owner) {}

// Calls the base class's draw directly, so the children are drawn without the flush that
// AdvisorPanel::draw adds.
void AdvisorPanel::drawChildren() {
    VXComposite::draw(emptyRect);
}

// Draws the background at the panel's origin and then the children over it. It paints over the
// face too, which is why callers follow it with showFace. Before the panel is showing, just the
// panel's own port is updated.
void AdvisorPanel::showBackground(ResourceFile* archive, int32_t tagHandle, int16_t number) {
    {
        KeptPort kept;
        selectPort();
        backgroundArchive = archive;
        backgroundType = tagHandle;
        backgroundNumber = number;
        sharedPicture(backgroundPicture, archive, tagHandle, static_cast<uint16_t>(number));
        drawSharedPicture(backgroundPicture, 0, 0);
        drawChildren();
    }
    if (isShowing()) {
        refresh();
        draw(emptyRect);
    }
}

// A number of 0 or less drops the face, so that redrawPictures leaves it out; its pixels stay
// until the background is drawn again. The face's place comes from the manager's current advisor,
// which must be set by then.
void AdvisorPanel::showFace(ResourceFile* archive, int32_t tagHandle, int16_t number) {
    if (number > 0) {
        KeptPort kept;
        selectPort();
        faceArchive = archive;
        faceType = tagHandle;
        faceNumber = number;
        sharedPicture(facePicture, archive, tagHandle, static_cast<uint16_t>(number));
        const Advisor* advisor = manager->currentAdvisor();
        drawSharedPicture(facePicture, advisor->faceX, advisor->faceY);
        drawChildren();
    } else {
        faceNumber = 0;
        facePicture.reset();
    }
    if (isShowing()) {
        refresh();
        draw(emptyRect);
    }
}

// Repaints from the pictures already held, back to front: background, face, children. The caller
// must have selected the panel's port, as redrawOwner does.
void AdvisorPanel::redrawPictures() {
    if (backgroundPicture)
        drawSharedPicture(backgroundPicture, 0, 0);
    if (facePicture && faceNumber > 0) {
        const Advisor* advisor = manager->currentAdvisor();
        drawSharedPicture(facePicture, advisor->faceX, advisor->faceY);
    }
    drawChildren();
}

void AdvisorPanel::draw(const Rect& area) {
    if (backgroundPicture)
        flushRect(emptyRect, 0);
    VXComposite::draw(area);
}

// Returns 0 when the event closed a message and 1 otherwise, also when the current advisor does
// not allow that way of closing.
int32_t AdvisorPanel::handleEvent(const InputEvent& event) {
    if (event.isButton() && event.leftPressed())
        return manager->closeCurrent(AdvisorManager::byClick) ? 0 : 1;
    if (event.isKeyDown()) {
        // Keys pressed with shift, ctrl or alt leave the message open.
        if (event.shiftDown() || event.ctrlDown() || event.altDown())
            return 1;
        return manager->closeCurrent(AdvisorManager::byKey) ? 0 : 1;
    }
    return 1;
}

AdvisorText::AdvisorText(AdvisorPanel* owner, int32_t width, int32_t height, Font* font)
    : ScrollingText(width, height, font), panel(owner) {
    growUnclipped = true;
}

// The text shares the panel's port with the pictures, so old text is wiped by painting the
// background and face again before the children.
void AdvisorText::redrawOwner() {
    KeptPort kept;
    panel->selectPort();
    panel->redrawPictures();
    panel->refresh();
    panel->flushRect(emptyRect, 0);
}

AdvisorManager::AdvisorManager(ResourceFile* archive) : pictures(archive) {
    // addAdvisor puts the new record at the head, so counting down leaves the list in the order 1
    // to 4.
    for (int16_t id = 4; id >= 1; --id)
        addAdvisor(id);
    Advisor* second = find(2);
    second->flags = static_cast<uint16_t>(second->flags & ~(Advisor::closeOnKey | Advisor::timed));
    // Setting shown directly, and not through showButton, keeps the advisors' closing flags as
    // they are.
    find(3)->buttons[0].shown = 1;
    find(3)->buttons[3].shown = 1;
    find(4)->buttons[0].shown = 1;
    // closeCurrent and the panel read current without a null check, so it must point to an advisor
    // from the start.
    current = find(1);
    eventManager->addIdleTask(this);
}

AdvisorManager::~AdvisorManager() {
    // Hiding comes first because it still reads the current advisor's record and may play its
    // closing pictures and run its close hook. The retired shells are then deleted before the
    // records go.
    hide();
    dropRetired();
    while (advisors) {
        Advisor* next = advisors->next;
        delete advisors;
        advisors = next;
    }
    while (queue) {
        AdvisorMessage* next = queue->next;
        gameFree(queue->text);
        delete queue;
        queue = next;
    }
    releaseSharedPictures();
    releaseSharedPlainPictures();
    // The event manager may already be gone at this point, so the idle task is removed just when
    // there is one.
    if (eventManager)
        eventManager->removeIdleTask(this);
}

int32_t AdvisorManager::addAdvisor(int16_t id) {
    // An id that is already in the list keeps its record unchanged, and the call returns the same
    // code as for an unknown id.
    if (find(id))
        return noSuchAdvisor;
    auto* advisor = new Advisor(id);
    advisor->next = advisors;
    advisors = advisor;
    return done;
}

Advisor* AdvisorManager::find(int16_t id) const {
    for (Advisor* advisor = advisors; advisor; advisor = advisor->next)
        if (advisor->id == id)
            return advisor;
    return nullptr;
}

// Runs one change on the advisor with this id, or on the whole list for everyAdvisor. The setters
// go through here, so an unknown id changes nothing and returns noSuchAdvisor.
template <typename Change> int32_t AdvisorManager::apply(int16_t id, Change change) {
    if (id == everyAdvisor) {
        if (!advisors)
            return noSuchAdvisor;
        for (Advisor* advisor = advisors; advisor; advisor = advisor->next)
            change(*advisor);
        return done;
    }
    Advisor* advisor = find(id);
    if (!advisor)
        return noSuchAdvisor;
    change(*advisor);
    return done;
}

// Buttons are numbered from 1 for callers and from 0 in the array, so button 1 is buttons[0]. A
// number out of range is refused before the advisor is looked up.
template <typename Change> int32_t AdvisorManager::applyButton(int16_t id, int32_t button, Change change) {
    if (button < 1 || button > Advisor::buttonCount)
        return badButton;
    return apply(id, [&](Advisor& advisor) { change(advisor, advisor.buttons[button - 1]); });
}

// A hidden button does not count even if it has an action, nor does a shown button that just
// closes the window.
bool AdvisorManager::droppable(const Advisor& advisor) const {
    // Prompts and offers carry button actions; only plain notices may go.
    for (const AdvisorButton& b : advisor.buttons)
        if (b.shown && b.action)
            return false;
    return true;
}

int32_t AdvisorManager::showMessage(int16_t id, const char* message, const int16_t* data) {
    Advisor* advisor = find(id);
    if (!advisor)
        return noSuchAdvisor;
    // The limit holds for droppable messages alone. One whose buttons run actions is still added,
    // so the queue can grow past queueLimit.
    if (queueLength >= queueLimit && droppable(*advisor)) {
        gameLog("advisor queue full: notice dropped");
        return outOfMemory;
    }
    const char* source = message ? message : "";
    const size_t length = std::strlen(source);
    auto* entry = new AdvisorMessage;
    entry->text = static_cast<char*>(gameAllocate(static_cast<uint32_t>(length + 1)));
    std::memcpy(entry->text, source, length + 1);
    // The id is kept in eight bits, and showNext looks the advisor up by this value, so ids must
    // fit in 0 to 255.
    entry->advisor = static_cast<uint8_t>(id);
    if (data) {
        entry->data[0] = data[0];
        entry->data[1] = data[1];
    }
    // Taken before the entry is linked in. With an empty queue no message is on show, so the new
    // one has to be shown here; otherwise closeCurrent will get to it.
    const bool wasEmpty = queue == nullptr;
    AdvisorMessage** tail = &queue;
    while (*tail)
        tail = &(*tail)->next;
    *tail = entry;
    ++queueLength;
    if (wasEmpty)
        showNext();
    return done;
}

void AdvisorManager::showNext() {
    // Both ways out of this method must unlock the surface again.
    LockSurface();
    if (!queue) {
        hide();
        UnlockSurface(0);
        return;
    }
    Advisor* advisor = find(queue->advisor);
    if (advisor != current) {
        // hide must run while current is still the old advisor, since it uses that record's
        // closing pictures, position and close hook.
        hide();
        current = advisor;
    }
    // The hook runs for every message, also when the window stays, and before a new window is
    // built, so record changes it makes still count for that window.
    if (current->openHook)
        current->openHook(current->id);
    if (!shell)
        buildWindow();
    // The time starts anew with each message and after any opening sequence has played. A timeout
    // of 4 gives a deadline 400 ticks from now.
    if (current->flags & Advisor::timed)
        deadline = now() + static_cast<uint32_t>(current->timeout) * 100;
    text->setText(queue->text, 1);
    panel->refresh();
    panel->draw(emptyRect);
    UnlockSurface(0);
}

// Removes the message on show and moves on to the next, if the current advisor allows this way of
// closing. The kind indexes the table, so the table must keep the order of the kinds; always needs
// no flag. Returns false when refused.
bool AdvisorManager::closeCurrent(int32_t kind) {
    static constexpr uint16_t needs[] = {Advisor::closeOnClick, Advisor::timed, Advisor::closeOnKey, 0};
    if (kind < byClick || kind > always)
        return false;
    if (kind != always && !(current->flags & needs[kind]))
        return false;
    // The head has to be unlinked before showNext, which takes whatever heads the queue as the
    // message to show.
    if (queue) {
        AdvisorMessage* head = queue;
        queue = head->next;
        --queueLength;
        gameFree(head->text);
        delete head;
    }
    showNext();
    return true;
}

void AdvisorManager::tick() {
    dropRetired();
    if (!shell)
        return;
    checkTimeout();
    // checkTimeout may have closed the last message and cleared shell, so it is tested again
    // before the panel is used.
    if (shell)
        animateStep();
}

// Tells how long tick can wait: no time while closed shells await deletion or the first picture is
// undrawn, otherwise until the nearer of the timeout and the next frame. The conditions must match
// those in checkTimeout and animateStep, or a due step would come late.
int32_t AdvisorManager::ticksUntilDue(int32_t clock) const {
    if (!retiredShells.empty())
        return idleDueNow;
    if (!shell)
        return idleNotDue;
    int32_t due = idleNotDue;
    if ((current->flags & Advisor::timed) && text->overflowIndex() == 0)
        due = ticksUntil(deadline, clock);
    if (frame == -1)
        return idleDueNow;
    // animateStep waits until the clock is past nextFrameTime, hence the 1: a frame time of 1000
    // is due at 1001. Zero means that no frame is planned.
    if (nextFrameTime != 0)
        due = std::min(due, ticksUntil(nextFrameTime + 1, clock));
    return due;
}

// A message whose text has a non-zero overflowIndex does not time out. The signed difference keeps
// working when the tick count wraps: with a deadline of 0xFFFFFFFE and a clock of 5 it is 7, so
// the message is due.
void AdvisorManager::checkTimeout() {
    if ((current->flags & Advisor::timed) && text->overflowIndex() == 0 &&
        static_cast<int32_t>(now() - deadline) >= 0)
        closeCurrent(byTimeout);
}

void AdvisorManager::buildWindow() {
    shell = new VXPlainShell(0, 0);
    shell->setLayer(dialogLayer);
    panel = new AdvisorPanel(this, current->panelWidth, current->panelHeight);
    text = new AdvisorText(panel, current->textWidth, current->textHeight, current->font);
    text->textColour = current->textColour;
    panel->add(text);
    text->moveTo(current->textX, current->textY);
    for (int32_t i = 0; i < Advisor::buttonCount; ++i) {
        // Hidden buttons keep a null entry, so the array index still matches the advisor's own
        // button array.
        buttons[i] = nullptr;
        if (current->buttons[i].shown)
            addButton(i);
    }
    shell->add(panel);
    panel->moveTo(0, 0);
    shell->createFrame(current->position.x, current->position.y);
    playOpening();
    // -1 marks that no shown picture has been drawn yet, which makes animateStep draw at once
    // whatever the clock says.
    frame = -1;
    nextFrameTime = 0;
    animateStep();
}

void AdvisorManager::addButton(int32_t index) {
    const AdvisorButton& b = current->buttons[index];
    auto* widget =
        new PictureButton(pictures, pictures->findType(b.type), b.number, new AdvisorButtonCallback(this));
    buttons[index] = widget;
    widget->moveTo(b.x, b.y);
    panel->add(widget);
}

// Finds the button by its widget pointer and ignores a widget that is not in the present window.
// The action runs before the closing, while its message still heads the queue and its data can be
// read.
void AdvisorManager::buttonPressed(VXWidget* widget, const InputEvent* event) {
    int32_t index = 0;
    while (index < Advisor::buttonCount && buttons[index] != widget)
        ++index;
    if (index == Advisor::buttonCount)
        return;
    const AdvisorButton& b = current->buttons[index];
    if (b.action) {
        // The event is copied because its payload is filled in here. An ability offer posted with
        // macro 12 reaches the action with payload[0] = 12 and payload[1] = 0.
        InputEvent carried = event ? *event : InputEvent{};
        if (queue) {
            carried.payload[0] = static_cast<uint16_t>(queue->data[0]);
            carried.payload[1] = static_cast<uint16_t>(queue->data[1]);
        }
        b.action->invoke(widget, &carried);
    }
    if (b.closes)
        closeCurrent(always);
}

// Does nothing without a window, so it may be called again. The closing pictures and the window's
// position need the live window and come before destroyWindow; the close hook runs last, when the
// window's pointers are already cleared.
void AdvisorManager::hide() {
    if (!shell)
        return;
    playClosing();
    if (current->flags & Advisor::rememberPosition)
        current->position = {static_cast<int16_t>(shell->windowX()), static_cast<int16_t>(shell->windowY())};
    // The window goes now; the widgets go after the event that closed them
    // has been handled, since one of them may be handling it.
    shell->destroyWindow();
    retiredShells.push_back(shell);
    shell = nullptr;
    panel = nullptr;
    text = nullptr;
    std::fill(std::begin(buttons), std::end(buttons), nullptr);
    nextFrameTime = 0;
    if (current->closeHook)
        current->closeHook(current->id);
}

// Must not run from inside a widget's event handling, since that widget may belong to a retired
// shell. tick and the destructor call it.
void AdvisorManager::dropRetired() {
    for (VXPlainShell* old : retiredShells)
        delete old;
    retiredShells.clear();
}

void AdvisorManager::playOpening() {
    if (current->backgroundOpening.number == -1 && current->faceOpening.number == -1)
        return;
    // The longer sequence sets the length: with 4 background frames and 6 face frames, six are
    // played and the background holds its last picture for the final two.
    const int32_t frames =
        std::max(totalFrames(current->backgroundOpening), totalFrames(current->faceOpening));
    if (frames == 0)
        return;
    // The text is taken out while the opening plays and put back after the loop.
    panel->removeChild(text);
    const AdvisorPicture* back = &current->backgroundOpening;
    const AdvisorPicture* face = &current->faceOpening;
    int32_t backFrame = 0, faceFrame = 0;
    // A sequence that runs out of steps keeps showing its last picture.
    const auto advance = [](const AdvisorPicture*& step, int32_t& at) {
        // A step without frames is a still picture and is held for the whole sequence.
        if (step->frameCount == 0)
            return;
        if (++at >= step->frameCount && step->next) {
            step = step->next;
            at = 0;
        } else if (at >= step->frameCount) {
            at = step->frameCount - 1;
        }
    };
    for (openingFrame = 0; openingFrame < frames; ++openingFrame) {
        panel->showBackground(pictures, pictures->findType(back->type),
                              static_cast<int16_t>(back->number + backFrame));
        panel->showFace(pictures, pictures->findType(face->type),
                        static_cast<int16_t>(face->number + faceFrame));
        advance(back, backFrame);
        advance(face, faceFrame);
        pause(current->openingPause);
    }
    panel->add(text);
}

// Plays the first step of each closing sequence and does not follow next. A picture with a
// frameCount of 0 stays still while the other one moves.
void AdvisorManager::playClosing() {
    const AdvisorPicture& back = current->backgroundClosing;
    const AdvisorPicture& face = current->faceClosing;
    if (back.number == -1 && face.number == -1)
        return;
    const int32_t frames = std::max(back.frameCount, face.frameCount);
    for (int32_t k = 0; k < frames; ++k) {
        panel->showBackground(pictures, pictures->findType(back.type),
                              static_cast<int16_t>(back.number + (back.frameCount ? k : 0)));
        panel->showFace(pictures, pictures->findType(face.type),
                        static_cast<int16_t>(face.number + (face.frameCount ? k : 0)));
        panel->refresh();
        panel->draw(emptyRect);
        pause(current->closingPause);
    }
}

void AdvisorManager::animateStep() {
    const uint32_t clock = now();
    // Goes on for the first drawing, or when a frame is planned and its time has passed. Still
    // pictures leave nextFrameTime at 0 and are drawn once.
    if (frame != -1 && !(nextFrameTime != 0 && static_cast<int32_t>(clock - nextFrameTime) > 0))
        return;
    // These are references to the advisor's own step pointers, so moving them on below is
    // remembered after the window closes.
    AdvisorPicture*& back = current->backgroundShownStep;
    AdvisorPicture*& face = current->faceShownStep;
    const int32_t at = frame == -1 ? 0 : frame;
    panel->showBackground(pictures, pictures->findType(back->type),
                          static_cast<int16_t>(back->number + (back->frameCount ? at : 0)));
    panel->showFace(pictures, pictures->findType(face->type),
                    static_cast<int16_t>(face->number + (face->frameCount ? at : 0)));
    frame = static_cast<int16_t>(at + 1);
    if (back->frameCount || face->frameCount) {
        // Both sequences move on together as soon as either runs out. With 4 background frames and
        // a still face, frames 0 to 3 are shown, then both take their next step and the count
        // restarts at 0.
        if ((back->frameCount && back->frameCount <= frame) ||
            (face->frameCount && face->frameCount <= frame)) {
            frame = 0;
            back = back->next;
            face = face->next;
        }
        // Counting from the present time, not from the planned one, means a late tick does not
        // cause a burst of frames.
        nextFrameTime = clock + current->frameInterval;
    }
    panel->refresh();
    panel->draw(emptyRect);
}

// A frameCount of 0 makes the face a still picture. Nothing is redrawn here.
int32_t AdvisorManager::setFace(int16_t id, int16_t number, const char* type) {
    return apply(id, [&](Advisor& a) {
        a.faceShown.number = number;
        a.faceShown.frameCount = 0;
        copyType(a.faceShown.type, type);
    });
}

int32_t AdvisorManager::setFacePosition(int16_t id, int16_t x, int16_t y) {
    return apply(id, [&](Advisor& a) { a.faceX = x, a.faceY = y; });
}

int32_t AdvisorManager::setBackground(int16_t id, int16_t number, const char* type) {
    return apply(id, [&](Advisor& a) {
        a.backgroundShown.number = number;
        a.backgroundShown.frameCount = 0;
        copyType(a.backgroundShown.type, type);
    });
}

// buildWindow reads the size, so a window that is already open keeps its old one.
int32_t AdvisorManager::setPanelSize(int16_t id, int16_t width, int16_t height) {
    return apply(id, [&](Advisor& a) { a.panelWidth = width, a.panelHeight = height; });
}

int32_t AdvisorManager::setTextSize(int16_t id, int16_t width, int16_t height) {
    return apply(id, [&](Advisor& a) { a.textWidth = width, a.textHeight = height; });
}

int32_t AdvisorManager::setTextPosition(int16_t id, int16_t x, int16_t y) {
    return apply(id, [&](Advisor& a) { a.textX = x, a.textY = y; });
}

// For an advisor with rememberPosition, hide later replaces this with the place where the window
// was closed.
int32_t AdvisorManager::setPosition(int16_t id, Point position) {
    return apply(id, [&](Advisor& a) { a.position = position; });
}

namespace {

// flag may combine several bits, as in showButton, and the advisor's other bits are kept.
void setFlag(Advisor& a, uint16_t flag, bool on) {
    a.flags = static_cast<uint16_t>(on ? a.flags | flag : a.flags & ~flag);
}

} // namespace

int32_t AdvisorManager::setCloseOnKey(int16_t id, bool on) {
    return apply(id, [&](Advisor& a) { setFlag(a, Advisor::closeOnKey, on); });
}

int32_t AdvisorManager::setCloseOnClick(int16_t id, bool on) {
    return apply(id, [&](Advisor& a) { setFlag(a, Advisor::closeOnClick, on); });
}

int32_t AdvisorManager::setTimed(int16_t id, bool on) {
    return apply(id, [&](Advisor& a) { setFlag(a, Advisor::timed, on); });
}

// One unit is 100 ticks. The value is read when a message comes on show, so the present message
// keeps its deadline.
int32_t AdvisorManager::setTimeout(int16_t id, int16_t seconds) {
    return apply(id, [&](Advisor& a) { a.timeout = seconds; });
}

int32_t AdvisorManager::setButtonPicture(int16_t id, int32_t button, uint16_t number, const char* type) {
    return applyButton(id, button, [&](Advisor&, AdvisorButton& b) {
        b.number = number;
        copyType(b.type, type);
    });
}

// The pointer is stored and not deleted by the manager here, so the action must stay valid as long
// as the button can be pressed. On a shown button it also keeps the advisor's messages from being
// dropped.
int32_t AdvisorManager::setButtonAction(int16_t id, int32_t button, Callback* action) {
    return applyButton(id, button, [&](Advisor&, AdvisorButton& b) { b.action = action; });
}

// Clears the click, key and timeout flags whether the button is shown or hidden, so
// setCloseOnClick, setCloseOnKey and setTimed must be called after this.
int32_t AdvisorManager::showButton(int16_t id, int32_t button, bool on) {
    return applyButton(id, button, [&](Advisor& a, AdvisorButton& b) {
        setFlag(a, Advisor::closeOnClick | Advisor::closeOnKey | Advisor::timed, false);
        b.shown = on ? 1 : 0;
    });
}

int32_t AdvisorManager::setButtonPosition(int16_t id, int32_t button, int16_t x, int16_t y) {
    return applyButton(id, button, [&](Advisor&, AdvisorButton& b) { b.x = x, b.y = y; });
}

// A non-zero value closes the message after the button's action, whatever the advisor's closing
// flags say.
int32_t AdvisorManager::setButtonFlag(int16_t id, int32_t button, uint8_t closes) {
    return applyButton(id, button, [&](Advisor&, AdvisorButton& b) { b.closes = closes; });
}
