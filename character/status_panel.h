// The status panel at the lower right of the main screen: the figure in its
// pose, the items in the hands, the counters readout and the three lights
// that tell whether the host takes the next command. Beside it stand the
// encumbrance button and the row of effect slots.
#pragma once

#include "core/preferences.h"
#include "panels/choice_menu.h"
#include "panels/panel_links.h"
#include "toolkit/callback.h"
#include "toolkit/picture.h"
#include "toolkit/vx_constraint.h"
#include "toolkit/vx_widget.h"

#include <cstdint>

class CharacterRecord;
class CountersPanel;
class HandSlotView;
template <typename Target> class MemberCallback;

class FigureView final : public VXWidget {
  public:
    static constexpr int32_t viewSize = 80;
    static constexpr uint16_t framePicture = 7133;

    explicit FigureView(CharacterRecord& record);
    ~FigureView() override;
    void draw(const Rect& area) override;
    // A left press sends the typed command line.
    int32_t handleEvent(const InputEvent& event) override;

  private:
    CharacterRecord& character;
    SafePicture* pose;
    SafePicture* frame;
};

// The pose the figure shows for the status flags; the first set bit of
// 0x01, 0x02, 0x08, 0x10 and 0x40 wins, else the idle pose.
uint8_t figurePose(uint8_t statusFlags, uint8_t idlePose);

// A light showing whether the host is ready: one picture for ready, one for waiting.
class ReadyLight final : public VXWidget {
  public:
    ReadyLight(uint16_t readyPicture, uint16_t waitingPicture);
    ~ReadyLight() override;
    // Does not repaint.
    void setState(int32_t ready) { state = ready; }
    int32_t currentState() const { return state; }
    void draw(const Rect& area) override;

  private:
    int32_t state = 1;
    SafePicture* ready;
    SafePicture* waiting;
};

class StatusPanel final : public VXBulletinBoard, public StatusControls, public StatusDisplayControls {
  public:
    static constexpr int32_t panelWidth = 248;
    static constexpr int32_t panelHeight = 111;
    static constexpr uint16_t facePictureNumber = 2203;

    explicit StatusPanel(CharacterRecord& record);
    ~StatusPanel() override;

    void draw(const Rect& area) override;
    void tick();
    // What a pass drew is presented when its own bracket closes: the tick
    // has nothing to wait for.
    int32_t tickDue(int32_t) const { return idleNotDue; }
    void showHostReady(int32_t ready);
    // A part drawn outside the panel's repaint (a hand cell during a press)
    // covers the face where it reaches into that part: the next showing of
    // the host-ready flag repaints the panel whole and puts the face back.
    void partDrawnAlone() { repaintDue = true; }

    // StatusControls
    bool hostReady() override;
    // Stores the flag and shows it on the lights; a new value repaints the
    // panel, the current one draws the three lights alone unless a part of
    // the panel was drawn alone since its last repaint.
    void setHostReady(bool ready) override;
    uint8_t statusFlags() override;

    // StatusDisplayControls: the preferences' display words.
    uint16_t countersDisplay() const override;
    uint16_t healthGaugeDisplay() const override;
    uint16_t energyGaugeDisplay() const override;
    void setCountersDisplay(uint16_t value) override;
    void setHealthGaugeDisplay(uint16_t value) override;
    void setEnergyGaugeDisplay(uint16_t value) override;

    SafePicture face;
    HandSlotView* rightHand;
    FigureView* figureView;
    HandSlotView* leftHand;
    CountersPanel* counters;
    ReadyLight* readyLight;
    ReadyLight* firstSideLight;
    ReadyLight* secondSideLight;

  private:
    // The three lights in one bracket over the rectangle holding them.
    void drawLights();

    CharacterRecord& character;
    MemberCallback<StatusPanel>* idleTask;
    bool repaintDue = false;
};

class EncumbranceIndicator final : public PanelPictureButton {
  public:
    static constexpr uint16_t firstPicture = 1725;
    static constexpr uint8_t heaviest = 3;

    EncumbranceIndicator(CharacterRecord& record);
    // Held to 0..3, so that the pictures 1725 + 4 x level stay in range.
    void setLevel(int32_t level);
    // Level 0; the pictures stay those of the previous level.
    void reset();
    void showText();
    uint8_t level() const { return currentLevel; }

  private:
    CharacterRecord& character;
    uint8_t currentLevel = 0;
};

// The advisory of each encumbrance level.
const char* encumbranceText(int32_t level);
