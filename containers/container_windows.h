// The windows of the five containers: each shows the holdings' cells on its
// background picture, has a close button in each corner and remembers its
// place in the preferences. The sack window also shows the sack's coins and
// switches between 6 and 10 columns.
#pragma once

#include "containers/item_slot_view.h"
#include "toolkit/callback.h"
#include "toolkit/shell_kinds.h"

#include <cstdint>
#include <vector>

class DragHandle;
class GameButton;
class Picture;
class TextView;
struct WindowPlacement;

// A window's background picture ("DOBS" id), read as it is drawn; null when
// the archive lacks it.
Picture* lazyPicture(uint16_t id);

class ContainerWindow : public VXPlainShell, public CellBackdrop {
  public:
    // slot: the holdings' pointer to the window, cleared when it goes.
    ContainerWindow(WindowPlacement& block, ContainerWindow** slot);
    // Saves the window's place, clears the holdings' pointer and lets the
    // holdings' cells go before the panel is destroyed.
    ~ContainerWindow() override;

    // Every idle pass: a requested close or rebuild, after the button's
    // callback has returned.
    virtual void idleHook();
    // Due only with a request waiting for the hook.
    virtual int32_t idleHookDue(int32_t now) const;
    void requestClose() { closeRequested = true; }
    void paintUnder(const Rect& bounds) override;
    Picture* backgroundPicture() const { return background; }
    void showCell(ContainerSlotView& cell, int32_t x, int32_t y);

  protected:
    // Makes the panel over the picture (its size, or the given one without
    // a picture) and adds the window's four close buttons.
    void buildPanel(Picture* picture, int32_t width, int32_t height);
    void addCloseButtons(const Point (&places)[4]);
    // Opens the frame: the panel becomes the window's child.
    void open(int32_t x, int32_t y);
    // Drops the frame and saves its place in the preferences.
    void closeFrame();
    // The cells leave the panel, which would otherwise destroy them.
    void releaseCells();

    WindowPlacement& block;
    ContainerWindow** holder;
    DragHandle* panel = nullptr;
    Picture* background = nullptr;
    std::vector<ContainerSlotView*> cells;
    std::vector<GameButton*> closeButtons;
    bool closeRequested = false;

  private:
    MemberCallback<ContainerWindow> idleTask;
};

class BeltWindow : public ContainerWindow {
  public:
    BeltWindow(int32_t x, int32_t y);
};

class PouchWindow : public ContainerWindow {
  public:
    PouchWindow(int32_t x, int32_t y);
};

class LockerWindow : public ContainerWindow {
  public:
    LockerWindow(int32_t x, int32_t y);
};

class InventoryWindow : public ContainerWindow {
  public:
    // figure: the character's figure variant, which picks the picture.
    InventoryWindow(int32_t x, int32_t y, int32_t figure);
    void ignoreUpdate(int32_t) {}
    // The background picture's number for the figure, 0 for none.
    static uint16_t pictureFor(int32_t figure);
};

// The sack window's coin cell: the sack's coins as text; a drop takes coins.
class SackCoinSlotView : public SackSlotView {
  public:
    explicit SackCoinSlotView(Picture* windowPicture);
    ~SackCoinSlotView() override;
    void setBackground(Picture* windowPicture);
    void drawBackground() override {}
    void renderDragPicture() override {}
    void draw(const Rect& area) override;
    int32_t handleMouse(const InputEvent& event) override;
    void pointerEnter() override;
    void pointerLeave() override;

  private:
    TextView* text;
};

class SackWindow : public ContainerWindow {
  public:
    SackWindow(int32_t x, int32_t y);
    int32_t columns() const { return columnCount; }
    SackCoinSlotView* coinCell() const { return coins; }
    // The column buttons' callback: the switch runs at the next idle pass.
    void requestSwitch() { switchRequested = true; }
    void switchColumns();
    void idleHook() override;
    int32_t idleHookDue(int32_t now) const override;

  private:
    void placeControls();
    void placeCells();
    Picture* readPicture() const;

    SackCoinSlotView* coins = nullptr;
    int32_t columnCount = 6;
    GameButton* columnButtons[2] = {};
    bool switchRequested = false;
};
