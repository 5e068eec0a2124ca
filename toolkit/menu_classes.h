// The registered menu classes: a menu bar of cascade buttons, each opening a
// pull-down menu in a shadowed window of its own, and a self-hiding menu
// window that holds a menu bar at the top of the screen.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/font_text.h"
#include "toolkit/row_column.h"
#include "toolkit/shell_kinds.h"

#include <cstdint>
#include <memory>
#include <string>

class VXMenu;
class VXPulldownMenu;

// Non-zero while a pull-down opened from a menu bar is being worked.
extern int16_t menuActive;

// A label's mnemonic: "~" before a character marks it; every tilde leaves
// the shown text. index is the first tilde's position, -1 without one; key
// is the marked character in lower case, 0 without one.
struct Mnemonic {
    std::string text;
    int16_t index = -1;
    char key = 0;
};
Mnemonic parseMnemonic(const char* label);

class VXCascadeButton : public VXWidget {
  public:
    static ClassDescriptor descriptor;
    // alignment: 1 left, 2 centred; altFlag: the hot key needs alt.
    VXCascadeButton(const char* label, uint32_t alignment, bool altFlag);
    // Deletes the pull-down it owns.
    ~VXCascadeButton() override;
    const ClassDescriptor* getClass() const override;

    // Keeps the hot key's modifiers.
    void setLabel(const char* label);
    // A new pull-down owned by this button; null when it has one already.
    VXPulldownMenu* getPulldown();
    VXPulldownMenu* pulldown() const { return pullDown.get(); }

    int32_t handleEvent(const InputEvent& event) override;
    VXWidget* hitTest(Point p) override;
    void pointerEnter() override;
    void pointerLeave() override;
    void draw(const Rect& area) override;

    void setArmed(bool on);
    bool isArmed() const { return armed != 0; }
    int16_t mnemonicIndex() const { return mnemonic; }
    const FontText& text() const { return label; }

  private:
    VXMenu* parentMenu() const;
    bool pulldownIsOpen() const;
    void closeMenusAndFire(const InputEvent& event);

    std::unique_ptr<VXPulldownMenu> pullDown;
    uint32_t armed = 0;
    uint32_t alignment;
    int16_t mnemonic = -1;
    FontText label;
};

class VXMenu : public VXRowColumn {
  public:
    static ClassDescriptor descriptor;
    VXMenu() = default;
    const ClassDescriptor* getClass() const override;
    int32_t handleEvent(const InputEvent& event) override;
    VXWidget* hitTest(Point p) override;

    virtual void setActive(int32_t) {}
    // Non-zero when something was closed.
    virtual int32_t closeAll() { return 0; }
    virtual void openPulldown(VXCascadeButton* button);
    void setChildrenActive(int32_t flag);
    VXPulldownMenu* openMenu() const { return open; }

  protected:
    VXPulldownMenu* open = nullptr;
};

class VXMenuBar : public VXMenu {
  public:
    static ClassDescriptor descriptor;
    VXMenuBar();
    const ClassDescriptor* getClass() const override;
    // A centred cascade button with an alt mnemonic; answers its pull-down.
    VXPulldownMenu* addMenu(const char* label);
    void openPulldown(VXCascadeButton* button) override;
    void setActive(int32_t flag) override;
    int32_t closeAll() override;
    void layout() override;
    void draw(const Rect& area) override;
    void cancelGrab() override;
};

class VXMenuShell : public VXShell {
  public:
    static ClassDescriptor descriptor;
    VXMenuShell();
    const ClassDescriptor* getClass() const override;
    void createFrame(int32_t x, int32_t y) override;
};

class VXPulldownMenu : public VXMenu {
  public:
    static ClassDescriptor descriptor;
    explicit VXPulldownMenu(VXCascadeButton* owner);
    ~VXPulldownMenu() override;
    const ClassDescriptor* getClass() const override;
    // A left-aligned item; the callback (may be null) becomes its own.
    VXCascadeButton* addItem(const char* label, Callback* callback);
    void setActive(int32_t flag) override;
    int32_t closeAll() override;
    void popUp(int32_t x, int32_t y);
    void close();
    VXMenuShell& menuShell() { return shell; }
    VXCascadeButton* ownerButton() const { return owner; }

  private:
    VXMenuShell shell;
    VXCascadeButton* owner;
};

class MenuHoverTask;

class MenuWindow : public VXComposite {
  public:
    // width 0: the screen port's width.
    explicit MenuWindow(int32_t width);
    ~MenuWindow() override;
    void layout() override;
    void draw(const Rect& area) override;
    void pointerEnter() override;
    void pointerLeave() override;
    void checkPointer();
    void open();
    void close();
    VXMenuBar* menuBar() const { return bar; }
    VXPlainShell* menuShell() const { return shell.get(); }

  private:
    std::unique_ptr<MenuHoverTask> task;
    VXMenuBar* bar;
    std::unique_ptr<VXPlainShell> shell;
    int16_t width;
};

// Every 100 ticks: hides the menu window once the pointer has left it.
class MenuHoverTask final : public Callback {
  public:
    explicit MenuHoverTask(MenuWindow* window);
    void invoke(VXWidget* widget, const InputEvent* event) override;

  private:
    MenuWindow* window;
    int32_t nextCheck; // ticks
};
