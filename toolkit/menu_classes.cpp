// The menu bar, its cascade buttons and pull-downs, and the menu window.
#include "toolkit/menu_classes.h"

#include "platform/tick_clock.h"
#include "toolkit/color_scheme.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/screen_cursor.h"
#include "toolkit/title_frame.h"
#include "toolkit/widget_support.h"

#include <cctype>

// Runs menus as cascade buttons that each may own a pull-down in a window of its own. The shared
// menuActive flag decides whether buttons follow the pointer: a press sets it through the menu,
// then pointerEnter arms the button and has the menu open the pull-down in place of the previous
// one. Closing travels from a pull-down through its owner button up to the bar, which clears the
// flag. MenuWindow puts a bar into a window that slides up when the pointer leaves, which an idle
// task checks at intervals.
int16_t menuActive = 0;

ClassDescriptor VXCascadeButton::descriptor{"VXCascadeButton", sizeof(VXCascadeButton), 0xffff,
                                            &VXWidget::descriptor};
ClassDescriptor VXMenu::descriptor{"VXMenu", sizeof(VXMenu), 0xffff, &VXRowColumn::descriptor};
ClassDescriptor VXMenuBar::descriptor{"VXMenuBar", sizeof(VXMenuBar), 0xffff, &VXMenu::descriptor};
ClassDescriptor VXPulldownMenu::descriptor{"VXPulldownMenu", sizeof(VXPulldownMenu), 0xffff,
                                           &VXMenu::descriptor};
ClassDescriptor VXMenuShell::descriptor{"VXMenuShell", sizeof(VXMenuShell), 0xffff, &VXShell::descriptor};

namespace {

constexpr uint32_t mnemonicColourEntry = 18;
constexpr uint32_t greyOutColour = 7;
// Ticks between two pointer checks of a menu window.
constexpr int32_t hoverCheckTicks = 100;
// Margin around the bar, and also the number of rows left on screen when the window slides up.
constexpr int32_t menuWindowFrame = 3;

} // namespace

// Drops every tilde and takes the character after the first usable one as the key, in lower case.
// "E~xit" gives the text "Exit", index 1 and key x. A tilde at the end marks nothing, and a null
// label gives an empty text.
Mnemonic parseMnemonic(const char* label) {
    Mnemonic parsed;
    for (int32_t i = 0; label && label[i]; ++i) {
        if (label[i] != '~') {
            parsed.text += label[i];
            continue;
        }
        if (parsed.index < 0 && label[i + 1]) {
            // No tilde was dropped before this one, so the position in the label is also the
            // position in the stripped text.
            parsed.index = static_cast<int16_t>(i);
            // tolower is undefined for negative values other than EOF, hence the cast to unsigned
            // char.
            parsed.key = static_cast<char>(std::tolower(static_cast<unsigned char>(label[i + 1])));
        }
    }
    return parsed;
}

// VXCascadeButton

VXCascadeButton::VXCascadeButton(const char* text, uint32_t align, bool altFlag)
    : VXWidget(0, 0), alignment(align) {
    const Mnemonic parsed = parseMnemonic(text);
    mnemonic = parsed.index;
    if (parsed.key)
        setHotKey(parsed.key, altFlag ? modifierAlt : 0);
    label.assign(parsed.text.c_str(), nullptr);
    borderWidth = 1;
    verticalMargin = 2;
    takesFocusFlag = 0;
    // The flag is shared, so building a button anywhere also stops the existing ones from
    // following the pointer.
    menuActive = 0;
    const int32_t edgeX = horizontalMargin + borderWidth;
    // Uses the margin and border set above: 2 + 1 on each side makes a label 12 high into a button
    // 18 high.
    const int32_t edgeY = verticalMargin + borderWidth;
    boundsRect = Rect::fromOriginSize(0, 0, label.width() + 2 * edgeX, label.height() + 2 * edgeY);
}

VXCascadeButton::~VXCascadeButton() = default;

const ClassDescriptor* VXCascadeButton::getClass() const {
    return &descriptor;
}

// Keeps the modifiers of the former hot key and does not recompute the bounds, which still have
// the size for the earlier text.
void VXCascadeButton::setLabel(const char* text) {
    const Mnemonic parsed = parseMnemonic(text);
    mnemonic = parsed.index;
    setHotKey(parsed.key, hotKeyModifiers);
    label.assign(parsed.text.c_str(), nullptr);
}

// Creates the pull-down on the first call and answers null once it exists, so the caller has to
// keep the pointer, as addMenu does.
VXPulldownMenu* VXCascadeButton::getPulldown() {
    if (pullDown)
        return nullptr;
    pullDown.reset(new VXPulldownMenu(this));
    return pullDown.get();
}

VXMenu* VXCascadeButton::parentMenu() const {
    return dynamic_cast<VXMenu*>(parentLink);
}

// Judged by the parent menu's open pointer, not by the window, which is why hitTest also asks
// whether that window is mapped.
bool VXCascadeButton::pulldownIsOpen() const {
    VXMenu* menu = parentMenu();
    return pullDown && menu && menu->openMenu() == pullDown.get();
}

void VXCascadeButton::setArmed(bool on) {
    armed = on ? 1 : 0;
    redrawIfShowing(*this);
}

// Closes the menus first, so the callback runs with the pull-downs gone. Nothing here or in
// handleEvent uses the button after the callback.
void VXCascadeButton::closeMenusAndFire(const InputEvent& event) {
    setArmed(false);
    if (VXMenu* menu = parentMenu())
        menu->closeAll();
    fireCallback(&event);
}

int32_t VXCascadeButton::handleEvent(const InputEvent& event) {
    VXMenu* menu = parentMenu();
    if (event.isButton()) {
        if (event.leftPressed()) {
            if (pullDown && menu) {
                // Must come before pointerEnter, which returns at once while menuActive is 0.
                menu->setActive(1);
                pointerEnter();
            }
            return 0;
        }
        if (event.leftReleased()) {
            // Being armed is enough: the press may have been on another button, with the pointer
            // then moved here.
            if (armed && !pullDown)
                closeMenusAndFire(event);
            return 0;
        }
        return VXWidget::handleEvent(event);
    }
    // Modifiers must match exactly: a hot key with Alt is 8, while Alt with the left shift gives 9
    // and is refused.
    if (event.isKeyDown() && !menuActive && hotKey != 0 && event.key() == static_cast<uint8_t>(hotKey) &&
        (event.modifiers() & 0xf) == hotKeyModifiers) {
        if (menu)
            menu->setActive(1);
        pointerEnter();
        if (pullDown) {
            // The flag was needed only to let pointerEnter open the pull-down. Back at 0, pointer
            // movement opens no other menu, and the items' hot keys, which require menuActive to
            // be 0, work.
            if (menu)
                menu->setActive(0);
        } else {
            closeMenusAndFire(event);
        }
        return 0;
    }
    return VXWidget::handleEvent(event);
}

VXWidget* VXCascadeButton::hitTest(Point p) {
    if (VXWidget* hit = VXWidget::hitTest(p))
        return hit;
    if (!pulldownIsOpen() || !pullDown->menuShell().isMapped())
        return nullptr;
    Point inMenu = p;
    // The point goes through screen coordinates, because the pull-down has a window of its own.
    // The hit test there can descend further into open pull-downs of its items.
    inMenu.localToGlobal();
    pullDown->menuShell().refresh();
    inMenu.globalToLocal();
    VXWidget* found = pullDown->hitTest(inMenu);
    refresh();
    return found && found->isSensitive() ? found : nullptr;
}

void VXCascadeButton::pointerEnter() {
    if (!menuActive)
        return;
    setArmed(true);
    if (pullDown && !pulldownIsOpen())
        if (VXMenu* menu = parentMenu())
            menu->openPulldown(this);
}

void VXCascadeButton::pointerLeave() {
    // A button with an open pull-down stays armed while the pointer is elsewhere; closing the
    // pull-down disarms it.
    if (menuActive && !pulldownIsOpen())
        setArmed(false);
}

void VXCascadeButton::draw(const Rect&) {
    SurfaceLock lock;
    if (background)
        VXWidget::draw(boundsRect);
    else
        eraseRectWhite(boundsRect, colour[3]);
    const Rect content = grownBy(
        boundsRect, -(borderWidth + horizontalMargin + leftInset), -(borderWidth + verticalMargin + topInset),
        -(borderWidth + horizontalMargin + rightInset), -(borderWidth + verticalMargin + bottomInset));
    // Without a colour scheme the mark falls back to colour[2], which is also passed for the label
    // text.
    const uint32_t markColour = colorScheme ? colorScheme->colour(mnemonicColourEntry) : colour[2];
    if (background)
        drawTextInRectA(label, content, static_cast<int32_t>(alignment), markColour, emptyRect);
    else
        drawTextInRect(label, content, static_cast<int32_t>(alignment), colour[2], colour[3], false, mnemonic,
                       markColour, emptyRect);
    if (!isSensitive())
        greyRect(content, greyOutColour);
    if (armed)
        drawBevel(boundsRect, borderWidth, colour[0], colour[1]);
}

// VXMenu

const ClassDescriptor* VXMenu::getClass() const {
    return &descriptor;
}

int32_t VXMenu::handleEvent(const InputEvent& event) {
    if (!event.isButton() && !event.isKeyDown())
        return 1;
    // While a pull-down is open, a button event or key press that reaches the menu itself closes
    // everything and goes no further.
    if (open) {
        closeAll();
        return 0;
    }
    // In a pull-down, closeAll reports whether it was its parent's open menu, so Escape counts as
    // handled only when it closed something.
    if (event.isKeyDown() && event.key() == KeyCode::escape)
        return closeAll() ? 0 : 1;
    return VXComposite::handleEvent(event);
}

VXWidget* VXMenu::hitTest(Point p) {
    if (VXWidget* hit = VXComposite::hitTest(p))
        return hit;
    // A cascade button answers for its open pull-down outside the menu's bounds.
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.firstItem(); child; child = walk.next())
        if (child->isSensitive())
            if (VXWidget* hit = child->hitTest(p))
                return hit;
    return nullptr;
}

// The flag is shared by every cascade button; a menu without children leaves it.
void VXMenu::setChildrenActive(int32_t flag) {
    if (!childList.isEmpty())
        menuActive = static_cast<int16_t>(flag);
}

void VXMenu::openPulldown(VXCascadeButton* button) {
    // Also returns when the button has no pull-down and none is open, as both pointers are then
    // null.
    if (button->pulldown() == open)
        return;
    if (open)
        open->close();
    setChildrenActive(1);
    refresh();
    // Edges are inclusive, so a button whose last row is 18 gets its pull-down at row 19. popUp
    // expects screen coordinates.
    Point corner(button->bounds().left, static_cast<int16_t>(button->bounds().bottom + 1));
    corner.localToGlobal();
    // Set before popUp, so pulldownIsOpen already holds while the window is being opened.
    open = button->pulldown();
    if (open)
        open->popUp(corner.x, corner.y);
}

// VXMenuBar

VXMenuBar::VXMenuBar() {
    setOrientation(1);
    setMargins(2, 2, -1, -1, -1, -1);
    boundsRect = Rect();
}

const ClassDescriptor* VXMenuBar::getClass() const {
    return &descriptor;
}

VXPulldownMenu* VXMenuBar::addMenu(const char* text) {
    auto* button = new VXCascadeButton(text, alignCentre, true);
    VXPulldownMenu* menu = button->getPulldown();
    add(button);
    return menu;
}

void VXMenuBar::openPulldown(VXCascadeButton* button) {
    VXMenu::openPulldown(button);
    // Closing the previous pull-down releases this bar's pointer grab, so the grab is taken after
    // every opening.
    eventManager->grabPointer(this);
}

void VXMenuBar::setActive(int32_t flag) {
    setChildrenActive(flag);
}

int32_t VXMenuBar::closeAll() {
    setActive(0);
    if (!open)
        return 0;
    VXPulldownMenu* closing = open;
    // Cleared before the close, so a closeAll or cancelGrab reached on the way finds nothing left
    // to close.
    open = nullptr;
    closing->close();
    return 1;
}

void VXMenuBar::layout() {
    VXRowColumn::layout();
    // Adds a one-pixel rim for the bevel: bounds from 0 to 17 grow to -1 to 18 and shift to 0 to
    // 19. The children then move by one as well, to stay inside the rim.
    boundsRect = grownBy(boundsRect, 1);
    boundsRect.offset(1, 1);
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.firstItem(); child; child = walk.next())
        child->moveBy(1, 1);
}

void VXMenuBar::draw(const Rect& area) {
    SurfaceLock lock;
    VXComposite::draw(area);
    drawBevel(boundsRect, 1, colour[0], colour[1]);
}

void VXMenuBar::cancelGrab() {
    if (open)
        closeAll();
    open = nullptr;
}

// VXMenuShell

VXMenuShell::VXMenuShell() : VXShell(0, 0) {
    // attachFrame stacks by this layer, which puts menus above normal and bottom windows and below
    // topmost ones.
    stackLayer = dialogLayer;
}

const ClassDescriptor* VXMenuShell::getClass() const {
    return &descriptor;
}

void VXMenuShell::createFrame(int32_t x, int32_t y) {
    layout();
    realize();
    // The frame is sized from the shell's bounds, so layout has to run before it is created.
    frameWindow = new ShadowFrame(this, boundsRect.width(), boundsRect.height());
    attachFrame(frameWindow, x, y);
    refresh();
    draw(boundsRect);
}

// VXPulldownMenu

VXPulldownMenu::VXPulldownMenu(VXCascadeButton* ownerButton) : owner(ownerButton) {
    setOrientation(0);
    setLayoutMode(1);
    setCellGap(0);
    shell.add(this);
}

// The window is a member and is destroyed after this body, so the menu must leave its child list
// first; otherwise the window would still list a destroyed menu.
VXPulldownMenu::~VXPulldownMenu() {
    if (shell.isMapped())
        shell.destroyWindow();
    shell.removeChild(this);
}

const ClassDescriptor* VXPulldownMenu::getClass() const {
    return &descriptor;
}

VXCascadeButton* VXPulldownMenu::addItem(const char* text, Callback* callback) {
    // Items answer to their letter alone, while buttons made by addMenu need Alt with it.
    auto* button = new VXCascadeButton(text, alignLeft, false);
    if (callback)
        button->setCallback(callback);
    add(button);
    return button;
}

// Passes the flag up through the owner's menu, from pull-down to pull-down, until the bar sets it.
void VXPulldownMenu::setActive(int32_t flag) {
    if (auto* menu = dynamic_cast<VXMenu*>(owner->parent()))
        menu->setActive(flag);
}

// Works in both directions: an open submenu closes first, then the parent's closeAll closes this
// pull-down and carries on up to the bar.
int32_t VXPulldownMenu::closeAll() {
    if (open) {
        VXPulldownMenu* closing = open;
        open = nullptr;
        closing->close();
    }
    owner->setArmed(false);
    auto* menu = dynamic_cast<VXMenu*>(owner->parent());
    // Read before the parent's closeAll, which resets the pointer compared here.
    const bool wasOpen = menu && menu->openMenu() == this;
    if (menu)
        menu->closeAll();
    return wasOpen ? 1 : 0;
}

void VXPulldownMenu::popUp(int32_t x, int32_t y) {
    shell.createFrame(x, y);
}

// Leaves the parent's open pointer as it is: closeAll clears it beforehand and openPulldown
// overwrites it afterwards, and a new caller has to do one or the other.
void VXPulldownMenu::close() {
    // One bracket: the screen is presented once the pull-down has gone.
    SurfaceLock lock;
    // The owner's window, not the topmost window, gets the keys again; a window
    // that opened while the pull-down was held keeps them.
    giveActivationBack(&shell, owner->getShell());
    shell.destroyWindow();
    if (eventManager)
        eventManager->releasePointer(owner->parent());
    owner->setArmed(false);
}

// MenuWindow

MenuWindow::MenuWindow(int32_t windowWidth) : width(static_cast<int16_t>(windowWidth)) {
    shell.reset(new VXPlainShell(0, 0));
    task.reset(new MenuHoverTask(this));
    eventManager->addIdleTask(task.get());
    bar = new VXMenuBar;
    add(bar);
    shell->add(this);
    shell->setLayer(dialogLayer);
}

MenuWindow::~MenuWindow() {
    // The event manager was given a bare pointer, so the task has to be taken off its list before
    // it is freed.
    eventManager->removeIdleTask(task.get());
    // The window is this widget's parent but not its owner.
    shell->removeChild(this);
}

void MenuWindow::layout() {
    bar->layout();
    // Width 0 means the full screen: at 640 across, the bar gets 634 and the window 640 again.
    const int32_t across = width ? width : portWidth(toolkitScreenPort);
    bar->setSize(across - 2 * menuWindowFrame, bar->bounds().height());
    setSize(bar->bounds().width() + 2 * menuWindowFrame, bar->bounds().height() + 2 * menuWindowFrame);
    bar->moveTo(boundsRect.left + menuWindowFrame, boundsRect.top + menuWindowFrame);
}

void MenuWindow::draw(const Rect& area) {
    SurfaceLock lock;
    if (background)
        VXWidget::draw(boundsRect);
    else
        eraseRectWhite(boundsRect, colour[3]);
    drawBevel(boundsRect, 1, colour[0], colour[1]);
    drawChildren(area);
}

void MenuWindow::pointerEnter() {
    if (shell->isMapped() && shell->windowY() < 0)
        shell->frame()->moveTo(0, 0);
}

void MenuWindow::pointerLeave() {
    // An open pull-down keeps the window in place even when the pointer has moved off the bar.
    if (bar->openMenu() || !shell->isMapped())
        return;
    refresh();
    Point p = pointerPosition();
    p.globalToLocal();
    // A window 26 rows high goes to y -23, so its last three rows remain visible for the pointer
    // to come back to.
    if (!hitTest(p))
        shell->frame()->moveTo(0, menuWindowFrame - boundsRect.height());
}

void MenuWindow::checkPointer() {
    // shellAt gives the frame itself on the decoration, which therefore counts as outside;
    // pointerLeave then makes its own hit test before sliding the window.
    if (isShowing() && windowManager->shellAt(pointerPosition()) != shell.get())
        pointerLeave();
}

void MenuWindow::open() {
    shell->createFrame(0, 0);
}

void MenuWindow::close() {
    shell->destroyWindow();
}

MenuHoverTask::MenuHoverTask(MenuWindow* menuWindow)
    : window(menuWindow), nextCheck(platform::tickCount() + hoverCheckTicks) {}

void MenuHoverTask::invoke(VXWidget*, const InputEvent*) {
    const int32_t now = platform::tickCount();
    // After a check at tick 1000 the next is due at 1100, and a call at 1099 returns here.
    if (now - nextCheck < 0)
        return;
    window->checkPointer();
    // Counted from the actual check, so a late call does not cause several checks in a row.
    nextCheck = now + hoverCheckTicks;
}
