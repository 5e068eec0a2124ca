// The game's own menus: a menu bar in a window of its own at the top left
// of the screen, which slides up out of sight (all but three pixel rows)
// when the pointer leaves it; titles whose pull-down menus open below them;
// entries drawn as archive pictures of the type "MENU" with a highlighted
// picture at id + 1.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/font_text.h"
#include "toolkit/picture_composites.h"
#include "toolkit/row_column.h"
#include "toolkit/shell_kinds.h"

#include <cstdint>

class CommandSender;
class GameMenuPane;
class GameMenuWindow;
class GamePulldownMenu;
class ResourceFile;

constexpr uint32_t menuColour = 0x589188;

// 1 while the player is browsing the menus: from a press on a title until
// the menus close.
extern int16_t cascadeFlag;

// A title (with a pull-down) or an entry (without one).
class GameCascadeButton : public PicturePanel {
  public:
    GameCascadeButton(ResourceFile* archive, int32_t tagHandle, uint16_t id);
    ~GameCascadeButton() override;

    void pointerEnter() override;
    void pointerLeave() override;
    void draw(const Rect& area) override;
    VXWidget* hitTest(Point p) override;
    int32_t handleEvent(const InputEvent& event) override;

    // A new pull-down owned by the button; null when it has one already.
    GamePulldownMenu* createPulldown();
    // Where the pull-down opens, in the button's port.
    Point pulldownPlace() const;
    bool isPosted();
    void highlight();
    void unhighlight();
    // Closes the menus; answers whether this button's pull-down was open.
    bool closeMenus();

    GamePulldownMenu* pulldown() const { return menu; }
    bool isHighlighted() const { return highlighted != 0; }
    uint16_t pictureId() const { return id; }

  private:
    GameMenuPane* pane() const;

    uint16_t id;
    ResourceFile* archive;
    int32_t tagHandle;
    GamePulldownMenu* menu = nullptr;
    int32_t direction = 0;
    int32_t highlighted = 0;
    FontText label;
};

class GameMenuPane : public VXRowColumn {
  public:
    VXWidget* hitTest(Point p) override;
    int32_t handleEvent(const InputEvent& event) override;

    virtual void setBrowsing(int32_t flag) = 0;
    // 1 when something was open.
    virtual int32_t unpostAll() = 0;
    virtual void post(GameCascadeButton* button);

    GamePulldownMenu* posted() const { return postedMenu; }

  protected:
    GamePulldownMenu* postedMenu = nullptr;
};

class GameMenuBar : public GameMenuPane {
  public:
    GameMenuBar();
    void draw(const Rect& area) override;
    void layout() override;
    void cancelGrab() override;
    void setBrowsing(int32_t flag) override;
    int32_t unpostAll() override;
    // The pane's posting, then the pointer grabbed for the bar.
    void post(GameCascadeButton* button) override;
};

// The pull-down's window: laid out, then opened on the dialog layer.
class GameMenuShell : public VXPlainShell {
  public:
    GameMenuShell();
    void createFrame(int32_t x, int32_t y) override;
};

class GamePulldownMenu : public GameMenuPane {
  public:
    explicit GamePulldownMenu(GameCascadeButton* owner);
    ~GamePulldownMenu() override;
    void setBrowsing(int32_t flag) override;
    int32_t unpostAll() override;
    // Its window goes, the grab is let go, the title is unhighlighted and
    // the menu window raised.
    void unpost();

    GameMenuShell& menuShell() { return shellOfMenu; }
    GameCascadeButton* owner() const { return title; }

  private:
    GameMenuShell shellOfMenu;
    GameCascadeButton* title;
};

// Once a second: hides the menu window when the pointer is elsewhere.
class GameMenuAutoHide final : public Callback {
  public:
    explicit GameMenuAutoHide(GameMenuWindow* menuWindow);
    void invoke(VXWidget*, const InputEvent*) override;
    // Only menus slid down have to be put away again.
    int32_t ticksUntilDue(int32_t now) const override;

  private:
    GameMenuWindow* window;
    uint32_t due;
};

class GameMenuWindow : public VXComposite {
  public:
    GameMenuWindow();
    // Its idle task leaves the event manager; the shell goes with the window.
    ~GameMenuWindow() override;

    void pointerEnter() override;
    void pointerLeave() override;
    void draw(const Rect& area) override;
    void layout() override;

    // Shown at the top-left corner of the screen.
    void open();
    void close();
    // Open and not slid up to its hidden place.
    bool slidDown() const;
    GameMenuBar* menuBar() const { return bar; }
    VXPlainShell* menuShell() const { return shell; }

  private:
    GameMenuAutoHide* autoHide;
    GameMenuBar* bar;
    VXPlainShell* shell;
};

// A title on the bar with its pull-down; answers the pull-down.
GamePulldownMenu* addMenuTitle(GameMenuBar* bar, ResourceFile* archive, const char* typeName, uint16_t id);
// An entry on the pull-down; the callback (null: none) becomes the entry's.
GameCascadeButton* addMenuEntry(GamePulldownMenu* menu, ResourceFile* archive, const char* typeName,
                                uint16_t id, Callback* callback);

// The targets of the menu entries that lie above the menus; null answers nothing.
class GameMenuCommands {
  public:
    virtual ~GameMenuCommands() = default;
    virtual void openAttributesSheet() = 0;
    virtual void openSkillsSheet() = 0;
    virtual void showClientOptions() = 0;
    virtual void showGameOptions() = 0;
    virtual void resetWindowPositions() = 0;
    virtual void openMacroList() = 0;
    virtual void openGroupEditor() = 0;
    virtual void showHelpContents() = 0;
    virtual void startContextHelp() = 0;
};

// "quit" and then the single byte "\r", without the command prefix byte.
void quitGame(CommandSender& host);

// The five titles and their entries; each chosen entry calls its command.
void fillGameMenus(GameMenuWindow& window, ResourceFile* archive, CommandSender* host,
                   GameMenuCommands* commands);
