// The status panel, its figure view and ready lights, and the encumbrance button.
#include "character/status_panel.h"

#include "character/character_record.h"
#include "character/counters_panel.h"
#include "character/hand_slot_view.h"
#include "character/vital_gauge.h"
#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "frontend/services/surface.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "panels/command_line.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/widget_support.h"

#include <algorithm>

namespace {

// Draws the player's status panel and the encumbrance button. The panel paints its parts in a
// fixed order: hands and figure, then the face picture over them, then lights and counters on top.
// The figure reads the shared character record at each draw, so a changed status shows at the next
// repaint. The host-ready flag is copied to the three lights and decides whether those alone or
// the whole panel is drawn again.
constexpr const char* texturePictureFile = "texture.bmp";

int32_t pictureTag() {
    return archiveTagHandle(ArchiveTag::dobs);
}

// The caller owns the new picture; the views here delete theirs in their destructors.
SafePicture* dobsPicture(uint16_t number) {
    return new SafePicture(gameArchive.get(), pictureTag(), number);
}

constexpr const char* encumbranceTexts[] = {
    "You are unencumbered",
    "You are lightly encumbered",
    "You are moderately encumbered",
    "You are heavily encumbered",
};

} // namespace

// Levels outside the table take the nearest text: -1 reads as unencumbered and 7 as heavily
// encumbered.
const char* encumbranceText(int32_t level) {
    return encumbranceTexts[std::clamp(level, 0, 3)];
}

// The order of the tests is the priority. Flags 0x12 hold both 0x02 and 0x10 and give pose 4,
// while 0x24 holds no tested bit and gives the idle pose.
uint8_t figurePose(uint8_t flags, uint8_t idlePose) {
    if (flags & 0x01)
        return 6;
    if (flags & 0x02)
        return 4;
    if (flags & 0x08)
        return 5;
    if (flags & 0x10)
        return 7;
    if (flags & 0x40)
        return 0;
    return idlePose;
}

// The pose starts as a blank picture that each draw loads anew, while the frame is read once.
FigureView::FigureView(CharacterRecord& record)
    : character(record), pose(SafePicture::blank(viewSize, viewSize)), frame(dobsPicture(framePicture)) {
    setSize(viewSize, viewSize);
}

FigureView::~FigureView() {
    delete pose;
    delete frame;
}

void FigureView::draw(const Rect&) {
    refresh();
    // A figure value of 0 leaves the view unpainted, frame included.
    if (character.figureValue() == 0)
        return;
    const uint8_t shown = figurePose(character.statusFlags(), character.state);
    // The poses of a variant have consecutive picture numbers, so the pose is added to the
    // variant: flag 0x08 alone loads the variant's number plus 5.
    pose->load(gameArchive.get(), pictureTag(), static_cast<uint16_t>(character.figureVariant + shown));
    DrawBracket bracket(screenAreaOf(*this, boundsRect));
    pose->drawAt(boundsRect.left, boundsRect.top);
    // Drawn after the pose so that the frame lies over its edges.
    drawPicture(frame, boundsRect.left, boundsRect.top);
}

// A left press gives 0 even when there is no command line to run; every other event gives 1.
int32_t FigureView::handleEvent(const InputEvent& event) {
    if (!(event.isButton() && event.leftPressed()))
        return 1;
    if (commandLine)
        commandLine->execute(0);
    return 0;
}

ReadyLight::ReadyLight(uint16_t readyPicture, uint16_t waitingPicture)
    : ready(dobsPicture(readyPicture)), waiting(dobsPicture(waitingPicture)) {
    // The ready picture sets the size for both states.
    setSize(ready->width(), ready->height());
}

ReadyLight::~ReadyLight() {
    delete ready;
    delete waiting;
}

void ReadyLight::draw(const Rect&) {
    refresh();
    // Any nonzero state counts as ready.
    drawPicture(state ? ready : waiting, boundsRect.left, boundsRect.top);
}

StatusPanel::StatusPanel(CharacterRecord& record)
    : VXBulletinBoard(panelWidth, panelHeight, 0), face(gameArchive.get(), pictureTag(), facePictureNumber),
      rightHand(new HandSlotView(Hand::right, record)), figureView(new FigureView(record)),
      leftHand(new HandSlotView(Hand::left, record)), counters(new CountersPanel(&face)),
      readyLight(new ReadyLight(2204, 2205)), firstSideLight(new ReadyLight(2206, 2207)),
      secondSideLight(new ReadyLight(2206, 2207)), character(record),
      idleTask(new MemberCallback<StatusPanel>(&StatusPanel::tick, this, &StatusPanel::tickDue)) {
    // The call returns a picture that is the caller's to delete.
    delete setPictureFile(texturePictureFile);
    rightHand->moveTo(7, 17);
    figureView->moveTo(84, 9);
    leftHand->moveTo(176, 17);
    counters->moveTo(CountersPanel::faceX, CountersPanel::faceY);
    readyLight->moveTo(117, 1);
    firstSideLight->moveTo(75, 45);
    secondSideLight->moveTo(166, 45);
    for (VXWidget* child : std::initializer_list<VXWidget*>{rightHand, figureView, leftHand, counters,
                                                            readyLight, firstSideLight, secondSideLight})
        add(child);
    leftHand->setHandPicture(2202);
    rightHand->setHandPicture(2201);
    if (eventManager)
        eventManager->addIdleTask(idleTask);
}

StatusPanel::~StatusPanel() {
    // The task leaves the event manager before it is deleted, or the next idle pass would use a
    // freed object.
    if (eventManager)
        eventManager->removeIdleTask(idleTask);
    delete idleTask;
}

void StatusPanel::draw(const Rect& area) {
    DrawBracket bracket(screenAreaOf(*this, boundsRect));
    refresh();
    VXWidget::draw(area);
    // The items are drawn before the face, which covers them where it reaches into the hands.
    leftHand->drawItem();
    rightHand->drawItem();
    figureView->draw(area);
    refresh();
    // Only the face's part over the panel: a larger picture would cover the
    // group bar below it.
    setPortClip(currentPort(), boundsRect);
    drawPicture(&face, boundsRect.left, boundsRect.top);
    setPortClip(currentPort(), emptyRect);
    // Lights and counters follow the face, which would otherwise paint over them.
    readyLight->draw(area);
    firstSideLight->draw(area);
    secondSideLight->draw(area);
    counters->draw(area);
    // The face is whole again, over whatever the hands drew alone.
    repaintDue = false;
}

void StatusPanel::tick() {
    // Every idle pass closes the outermost bracket, so the front end presents
    // what the pass drew.
    LockSurface();
    // The refresh selects the panel's port, so the earlier one is kept and selected again.
    grafport* previous = currentPort();
    refresh();
    ::selectPort(previous);
    UnlockSurface(0);
}

// Sets the states without drawing; the caller decides how much to repaint.
void StatusPanel::showHostReady(int32_t ready) {
    readyLight->setState(ready);
    firstSideLight->setState(ready);
    secondSideLight->setState(ready);
}

// The leading colons pick the global flag, which shares its name with this method.
bool StatusPanel::hostReady() {
    return ::hostReady != 0;
}

void StatusPanel::setHostReady(bool ready) {
    const int32_t flag = ready ? 1 : 0;
    // Must be worked out before the flag and lights are written, or it would be true every time.
    // The lights are compared as well as the flag: if other code has already set the flag to 1
    // while the lights are still at 0, the panel is repainted whole.
    const bool unchanged = flag == ::hostReady && readyLight->currentState() == flag &&
                           firstSideLight->currentState() == flag && secondSideLight->currentState() == flag;
    ::hostReady = flag;
    showHostReady(flag);
    // The map's redraw shows the current value on every pass, each animation
    // beat and hover included: that draws the lights again, not the figure
    // and the rest of the panel. A flag changed behind the lights' back
    // repaints the panel as a new value does, and so does a part drawn
    // alone since the last repaint.
    if (unchanged && !repaintDue)
        drawLights();
    else
        redrawIfShowing(*this);
}

void StatusPanel::drawLights() {
    if (!isShowing())
        return;
    ReadyLight* const lights[] = {readyLight, firstSideLight, secondSideLight};
    // Starts from the first light's bounds and grows to hold all three, so that one bracket covers
    // them.
    Rect area = readyLight->bounds();
    for (ReadyLight* light : lights)
        area.unite(light->bounds(), area);
    DrawBracket bracket(screenAreaOf(*this, area));
    for (ReadyLight* light : lights)
        light->draw(light->bounds());
}

uint8_t StatusPanel::statusFlags() {
    return character.statusFlags();
}

uint16_t StatusPanel::countersDisplay() const {
    return static_cast<uint16_t>(countersPanelMode);
}

uint16_t StatusPanel::healthGaugeDisplay() const {
    return static_cast<uint16_t>(character.healthGauge->mode());
}

uint16_t StatusPanel::energyGaugeDisplay() const {
    return static_cast<uint16_t>(character.energyGauge->mode());
}

void StatusPanel::setCountersDisplay(uint16_t value) {
    countersPanelMode = value;
}

// The maximum is passed through its setter again, unchanged, once the new mode is in place. Keep
// the two calls in this order.
void StatusPanel::setHealthGaugeDisplay(uint16_t value) {
    character.healthGauge->setMode(value);
    character.healthGauge->setMaximum(character.healthGauge->currentMaximum());
}

void StatusPanel::setEnergyGaugeDisplay(uint16_t value) {
    character.energyGauge->setMode(value);
    character.energyGauge->setMaximum(character.energyGauge->currentMaximum());
}

EncumbranceIndicator::EncumbranceIndicator(CharacterRecord& record)
    : PanelPictureButton(gameArchive.get(), pictureTag(), firstPicture,
                         new MemberCallback<EncumbranceIndicator>(&EncumbranceIndicator::showText, this)),
      character(record) {}

void EncumbranceIndicator::setLevel(int32_t level) {
    currentLevel = static_cast<uint8_t>(std::clamp<int32_t>(level, 0, heaviest));
    // Each level has a run of four picture numbers. Level 2 starts at 1725 + 8 = 1733, and a level
    // of 9 is held to 3 and starts at 1737.
    setAllPictures(gameArchive.get(), pictureTag(), static_cast<uint16_t>(firstPicture + 4 * currentLevel));
    redrawIfShowing(*this);
}

void EncumbranceIndicator::reset() {
    currentLevel = 0;
    redrawIfShowing(*this);
}

// Runs when the button is pressed and tells the current level through the record's advisors;
// without them the press shows nothing.
void EncumbranceIndicator::showText() {
    AdvisorManager* advisors = character.advisors;
    if (!advisors)
        return;
    advisors->setFace(advisor::notice, static_cast<int16_t>(character.advisorPicture()), "ADVS");
    advisors->showMessage(advisor::notice, encumbranceText(currentLevel));
}
