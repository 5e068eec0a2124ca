// The game's menus: browsing and posting, hit tests through the open
// pull-down, drawing and the menu window's auto-hide.
#include "panels/game_menu.h"

#include "core/command_sender.h"
#include "frontend/services/surface.h"
#include "panels/scrolling_text.h"
#include "platform/tick_clock.h"
#include "resources/resource_file.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen_cursor.h"
#include "toolkit/vx_shell.h"

// Runs the menu bar: titles post pull-downs in shells of their own, entries fire callbacks, and
// the menu window slides up when the pointer leaves it. A press on a title turns browsing on;
// after that, entering another title swaps the pull-downs. The bar holds the pointer grab
// meanwhile, and hit tests pass through the posted title into its pull-down. Closing from an entry
// climbs through its pull-down and title to the bar, which takes the window down. The browsing
// flag is shared by all titles and entries.
int16_t cascadeFlag = 0;

namespace {

uint32_t now() {
    return static_cast<uint32_t>(platform::tickCount());
}

constexpr uint32_t autoHideTicks = 100;
// Rows of the menu window left on screen when it is slid up, which give the pointer something to
// enter.
constexpr int32_t visibleRows = 3;

// Ties the unlock to the end of the scope, early returns included. A copy would unlock twice, so
// copying is barred.
struct SurfaceLock {
    SurfaceLock() { LockSurface(); }
    ~SurfaceLock() { UnlockSurface(0); }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
};

class QuitCallback final : public Callback {
  public:
    explicit QuitCallback(CommandSender* sender) : host(sender) {}
    void invoke(VXWidget*, const InputEvent*) override {
        // Without a host the quit entry closes the menus and does nothing more.
        if (host)
            quitGame(*host);
    }

  private:
    CommandSender* host;
};

} // namespace

void quitGame(CommandSender& host) {
    // This goes straight to the host and does not wait in the command line's queue.
    host.sendString("quit").sendByte('\r');
}

GameCascadeButton::GameCascadeButton(ResourceFile* source, int32_t tag, uint16_t pictureNumber)
    : PicturePanel(source, tag, pictureNumber), id(pictureNumber), archive(source), tagHandle(tag),
      label(FontText::makeDefault()) {
    horizontalMargin = 0;
    verticalMargin = 0;
    takesFocusFlag = 0;
    // The flag is shared, so creating any title or entry ends browsing.
    cascadeFlag = 0;
    setColor4(menuColour);
    boundsRect.moveTo(0, 0);
}

GameCascadeButton::~GameCascadeButton() {
    delete menu;
}

GameMenuPane* GameCascadeButton::pane() const {
    // The cast needs the parent to be a pane, either the bar or a pull-down. The result is null
    // until the button has been added to one.
    return static_cast<GameMenuPane*>(parent());
}

// The place is in the title's window coordinates, and post converts it. With direction 0, a left
// of 40 and a bottom of 20 give (40, 21).
Point GameCascadeButton::pulldownPlace() const {
    const Rect b = boundsRect;
    if (direction == 0)
        return {b.left, static_cast<int16_t>(b.bottom + 1)};
    return {static_cast<int16_t>(b.right + 2), b.top};
}

GamePulldownMenu* GameCascadeButton::createPulldown() {
    // A second call returns null and leaves the first pull-down in place.
    if (menu)
        return nullptr;
    menu = new GamePulldownMenu(this);
    return menu;
}

bool GameCascadeButton::isPosted() {
    return menu && pane() && pane()->posted() == menu;
}

void GameCascadeButton::highlight() {
    if (highlighted)
        return;
    highlighted = 1;
    if (isShowing()) {
        refresh();
        draw(boundsRect);
    }
}

void GameCascadeButton::unhighlight() {
    if (!highlighted)
        return;
    highlighted = 0;
    if (isShowing()) {
        refresh();
        draw(boundsRect);
    }
}

bool GameCascadeButton::closeMenus() {
    unhighlight();
    // This is read before unpostAll, which clears the very field it looks at.
    const bool wasPosted = isPosted();
    if (pane())
        pane()->unpostAll();
    return wasPosted;
}

void GameCascadeButton::pointerEnter() {
    // Without browsing, merely passing over a title or an entry changes nothing.
    if (!cascadeFlag)
        return;
    highlight();
    if (menu && pane() && pane()->posted() != menu)
        pane()->post(this);
}

void GameCascadeButton::pointerLeave() {
    // A title keeps its highlight while its own pull-down is posted, so the pointer can move down
    // into it. An entry has no pull-down and loses the highlight at once.
    if (cascadeFlag && !(menu && pane() && pane()->posted() == menu))
        unhighlight();
}

void GameCascadeButton::draw(const Rect&) {
    SurfaceLock lock;
    // Every draw reads the record again.
    picture()->load(archive, tagHandle, static_cast<uint16_t>(highlighted ? id + 1 : id));
    PicturePanel::draw(emptyRect);
}

VXWidget* GameCascadeButton::hitTest(Point p) {
    if (VXWidget* hit = VXWidget::hitTest(p))
        return hit;
    if (!menu || !pane() || pane()->posted() != menu)
        return nullptr;
    // The pull-down lies outside the title's bounds in another window, so the point travels by way
    // of global coordinates. The menu's refresh makes its window current for globalToLocal, and
    // the one after the hit test goes back to the title's.
    Point global = p;
    global.localToGlobal();
    menu->refresh();
    Point inMenu = global;
    inMenu.globalToLocal();
    VXWidget* found = menu->hitTest(inMenu);
    refresh();
    return found && found->isSensitive() ? found : nullptr;
}

int32_t GameCascadeButton::handleEvent(const InputEvent& event) {
    if (!event.isButton())
        return 1;
    if (event.leftPressed()) {
        if (menu) {
            if (pane())
                pane()->setBrowsing(1);
            // pointerEnter does nothing until browsing is on, so the flag is set first and the
            // press then posts the menu just as hovering does.
            pointerEnter();
        }
        return 0;
    }
    // An entry fires only if highlighted, that is, if the pointer entered it while browsing. The
    // test has to precede closeMenus, which removes the highlight.
    if (event.leftReleased() && !menu && highlighted) {
        // The menus close first, so the callback runs with the pull-down gone and the bar's grab
        // released.
        closeMenus();
        fireCallback(&event);
    }
    return 0;
}

VXWidget* GameMenuPane::hitTest(Point p) {
    if (VXWidget* hit = VXComposite::hitTest(p))
        return hit;
    PtrListIter<VXWidget> walk(childList);
    // The composite's own test misses an open pull-down, which lies outside the pane; the title's
    // hit test reaches into it.
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        if (VXWidget* hit = child->hitTest(p); hit && hit->isSensitive())
            return hit;
    return nullptr;
}

int32_t GameMenuPane::handleEvent(const InputEvent& event) {
    if (!event.isButton() && !event.isKeyDown())
        return 1;
    // A button or key event that gets here with a menu posted closes it and is used up by that.
    if (postedMenu) {
        unpostAll();
        return 0;
    }
    if (event.isKeyDown()) {
        // The bar returns 0 from unpostAll when nothing was open, and Escape is then passed on. A
        // pull-down returns 1 and closes itself through its title.
        if (event.key() == KeyCode::escape)
            return unpostAll() ? 0 : 1;
        return VXComposite::handleEvent(event);
    }
    return 1;
}

void GameMenuPane::post(GameCascadeButton* button) {
    GamePulldownMenu* menu = button->pulldown();
    // Entering the title of the menu already open leaves it as it is.
    if (!menu || menu == postedMenu)
        return;
    if (postedMenu) {
        postedMenu->unpost();
        postedMenu = nullptr;
    }
    menu->setBrowsing(1);
    // localToGlobal works in the current window, so the button's is made current first.
    button->refresh();
    Point at = button->pulldownPlace();
    at.localToGlobal();
    menu->menuShell().createFrame(at.x, at.y);
    postedMenu = menu;
}

GameMenuBar::GameMenuBar() {
    setOrientation(1);
    setColor4(menuColour);
}

void GameMenuBar::draw(const Rect& area) {
    SurfaceLock lock;
    VXWidget::refresh();
    VXComposite::draw(area);
}

void GameMenuBar::layout() {
    VXRowColumn::layout();
    // This moves the bar's own rectangle alone, so each title is moved by the same pixel to stay
    // in step.
    boundsRect.offset(0, 1);
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        child->moveBy(0, 1);
}

void GameMenuBar::cancelGrab() {
    // The pull-down closes the menus through the bar, which unposts it only
    // while it is still the posted one: clear the field after.
    if (postedMenu) {
        postedMenu->unpostAll();
        postedMenu = nullptr;
    }
}

void GameMenuBar::setBrowsing(int32_t flag) {
    if (childList.isEmpty())
        return;
    cascadeFlag = static_cast<int16_t>(flag);
}

int32_t GameMenuBar::unpostAll() {
    setBrowsing(0);
    if (!postedMenu)
        return 0;
    GamePulldownMenu* menu = postedMenu;
    // The field is cleared before the unpost, so a call back into the bar meanwhile finds nothing
    // posted and does not unpost twice.
    postedMenu = nullptr;
    menu->unpost();
    return 1;
}

void GameMenuBar::post(GameCascadeButton* button) {
    const GamePulldownMenu* before = postedMenu;
    GameMenuPane::post(button);
    // Unposting the previous menu released the grab, so it is taken again whenever a different
    // menu has gone up, and left alone when nothing changed.
    if (postedMenu != before)
        eventManager->grabPointer(this);
}

GameMenuShell::GameMenuShell() : VXPlainShell(0, 0) {
    setLayer(dialogLayer);
    setColor4(menuColour);
}

void GameMenuShell::createFrame(int32_t x, int32_t y) {
    VXPlainShell::createFrame(x, y);
}

GamePulldownMenu::GamePulldownMenu(GameCascadeButton* owner) : title(owner) {
    // The entries are pictures of one width: their natural sizes make the column.
    setOrientation(0);
    setCellGap(0);
    setMargins(0, 0, 0, 0, 0, 0);
    setColor4(menuColour);
    shellOfMenu.add(this);
}

GamePulldownMenu::~GamePulldownMenu() {
    // The embedded shell holds the menu as its child: take it out first.
    if (shellOfMenu.isMapped())
        shellOfMenu.destroyWindow();
    shellOfMenu.removeChild(this);
}

void GamePulldownMenu::setBrowsing(int32_t flag) {
    if (title && title->parent())
        static_cast<GameMenuPane*>(title->parent())->setBrowsing(flag);
}

int32_t GamePulldownMenu::unpostAll() {
    // Closing runs from the inside out: first a menu posted from this one, then the title, whose
    // closeMenus has the bar unpost this menu.
    if (postedMenu) {
        postedMenu->unpost();
        postedMenu = nullptr;
    }
    if (title)
        title->closeMenus();
    return 1;
}

void GamePulldownMenu::unpost() {
    // One bracket: the screen is presented once the pull-down has gone.
    SurfaceLock lock;
    // The menu window, not the topmost window, gets the keys again; a window
    // that opened while the pull-down was held (the sack's by F2) keeps them.
    if (title)
        giveActivationBack(&shellOfMenu, title->getShell());
    shellOfMenu.destroyWindow();
    // The bar took the grab in its post, so it is released in the bar's name and not the
    // pull-down's.
    if (eventManager && title && title->parent())
        eventManager->releasePointer(title->parent());
    if (title)
        title->unhighlight();
}

GameMenuAutoHide::GameMenuAutoHide(GameMenuWindow* menuWindow)
    : window(menuWindow), due(now() + autoHideTicks) {}

int32_t GameMenuAutoHide::ticksUntilDue(int32_t clock) const {
    // Slid up, there is nothing to hide, and the task asks for no call.
    return window->slidDown() ? ticksUntil(due, clock) : idleNotDue;
}

void GameMenuAutoHide::invoke(VXWidget*, const InputEvent*) {
    const uint32_t clock = now();
    // The signed difference stays right when the tick counter wraps: clock 0x10 and due 0xfffffff0
    // differ by 32, so the task runs.
    if (static_cast<int32_t>(clock - due) < 0)
        return;
    // This catches a pointer that is over another window or none while the menu is still down;
    // pointerLeave makes the remaining checks.
    if (window->isShowing() && windowManager->shellAt(pointerPosition()) != window->menuShell())
        window->pointerLeave();
    due = clock + autoHideTicks;
}

GameMenuWindow::GameMenuWindow()
    : autoHide(new GameMenuAutoHide(this)), bar(new GameMenuBar), shell(new VXPlainShell(0, 0)) {
    shell->setLayer(dialogLayer);
    shell->setColor4(menuColour);
    setColor4(menuColour);
    eventManager->addIdleTask(autoHide);
    add(bar);
    shell->add(this);
}

GameMenuWindow::~GameMenuWindow() {
    // The task points back at this window, so it leaves the idle list before it is deleted.
    if (eventManager)
        eventManager->removeIdleTask(autoHide);
    delete autoHide;
    // The shell holds the window as its child: take it out, then let it go.
    if (shell->isMapped())
        shell->destroyWindow();
    shell->removeChild(this);
    delete shell;
}

void GameMenuWindow::open() {
    shell->createFrame(0, 0);
}

void GameMenuWindow::close() {
    shell->destroyWindow();
}

bool GameMenuWindow::slidDown() const {
    // Any place other than the slid-up one counts as down; without a frame the answer is false.
    return shell->frame() && shell->windowY() != visibleRows - shell->bounds().height();
}

void GameMenuWindow::draw(const Rect& area) {
    SurfaceLock lock;
    VXComposite::draw(area);
}

void GameMenuWindow::layout() {
    bar->layout();
    const Rect b = bar->bounds();
    // Three rows are added above the bar and three below. The lower three match visibleRows, so
    // the strip under the bar is what stays visible: a 20-row bar makes 26 rows and a slid-up y of
    // 3 - 26 = -23.
    setSize(b.width(), b.height() + 6);
    bar->moveTo(boundsRect.left, boundsRect.top + 3);
}

void GameMenuWindow::pointerLeave() {
    // The window stays down while a pull-down hangs from it.
    if (bar->posted() || !shell->frame())
        return;
    // refresh changes the current port, and the idle task can call this at any time, so the
    // caller's port is kept.
    KeptPort kept;
    VXWidget::refresh();
    Point local = pointerPosition();
    local.globalToLocal();
    // A leave that finds the pointer still inside the window does not hide it.
    if (hitTest(local))
        return;
    const int32_t hiddenY = visibleRows - shell->bounds().height();
    if (shell->windowY() != hiddenY)
        shell->frame()->moveTo(0, hiddenY);
}

void GameMenuWindow::pointerEnter() {
    if (shell->frame() && shell->windowY() < 0)
        shell->frame()->moveTo(0, 0);
}

GamePulldownMenu* addMenuTitle(GameMenuBar* bar, ResourceFile* archive, const char* typeName, uint16_t id) {
    auto* button = new GameCascadeButton(archive, archive->findType(typeName), id);
    // The button is new, so this cannot return null.
    GamePulldownMenu* menu = button->createPulldown();
    bar->add(button);
    return menu;
}

GameCascadeButton* addMenuEntry(GamePulldownMenu* menu, ResourceFile* archive, const char* typeName,
                                uint16_t id, Callback* callback) {
    auto* button = new GameCascadeButton(archive, archive->findType(typeName), id);
    // Without a callback, a click on the entry just closes the menus.
    if (callback)
        button->setCallback(callback);
    menu->add(button);
    return button;
}

void fillGameMenus(GameMenuWindow& window, ResourceFile* archive, CommandSender* host,
                   GameMenuCommands* commands) {
    using Member = void (GameMenuCommands::*)();
    struct Entry {
        // The highlighted picture is id + 1, so the numbers go in steps of two: 1002 is plain and
        // 1003 highlighted.
        uint16_t id;
        Member member;
    };
    struct Title {
        uint16_t id;
        Entry entries[3];
        // The entry array has three slots for every title, and count tells how many are filled.
        int32_t count;
    };
    // 1000 (quit) has no member: it speaks to the host itself.
    const Title titles[] = {
        {1020, {{1000, nullptr}}, 1},
        {1022,
         {{1002, &GameMenuCommands::openAttributesSheet}, {1004, &GameMenuCommands::openSkillsSheet}},
         2},
        {1024,
         {{1006, &GameMenuCommands::showClientOptions},
          {1008, &GameMenuCommands::showGameOptions},
          {1010, &GameMenuCommands::resetWindowPositions}},
         3},
        {1026, {{1012, &GameMenuCommands::openMacroList}, {1014, &GameMenuCommands::openGroupEditor}}, 2},
        {1028, {{1016, &GameMenuCommands::showHelpContents}, {1018, &GameMenuCommands::startContextHelp}}, 2},
    };
    for (const Title& title : titles) {
        GamePulldownMenu* menu = addMenuTitle(window.menuBar(), archive, "MENU", title.id);
        // Pictures 1030 and 1032 enclose the entries of each pull-down, first and last, and carry
        // no action.
        addMenuEntry(menu, archive, "MENU", 1030, nullptr);
        for (int32_t i = 0; i < title.count; ++i) {
            const Entry& entry = title.entries[i];
            // This stays null for a member entry when there are no commands; the entry still
            // appears but fires nothing.
            Callback* action = nullptr;
            if (!entry.member)
                action = new QuitCallback(host);
            else if (commands)
                action = new MemberCallback<GameMenuCommands>(entry.member, commands);
            addMenuEntry(menu, archive, "MENU", entry.id, action);
        }
        addMenuEntry(menu, archive, "MENU", 1032, nullptr);
    }
}
