// The host's question window: the face of the creature the player deals
// with, a body text that scrolls in a panel with two arrows, and up to eight
// option lines. A click on an option answers the host with three raw bytes
// (0x01, the option's index, 0x0D); the leave line and the four corner
// buttons answer with the leave code 0xFF. The window is not modal: the host
// may refill it with another question or close it.
//
// Subclasses answer the options themselves by overriding onOption (the bank
// turns its options into trading commands); they may change the face and the
// body at any time and close the dialog without a reply.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/dialog_holder.h"
#include "toolkit/font_text.h"
#include "toolkit/lifetime.h"
#include "toolkit/picture_composites.h"
#include "toolkit/rect.h"
#include "toolkit/vx_widget.h"

#include <cstdint>
#include <memory>
#include <string>

class ChoiceDialog;
class DialogTextPanel;
class GameButton;
class Picture;
class VXBulletinBoard;

// Pictures of the dialog ("ADVS", the corner buttons "DOBS").
namespace choicepictures {
constexpr uint16_t background = 2005;
constexpr uint16_t upArrowFirst = 2006, upArrowLast = 2012;
constexpr uint16_t downArrowFirst = 2014, downArrowLast = 2020;
constexpr uint16_t cornerButton = 40005;
} // namespace choicepictures

// One option line: its text in the system font over the dialog's picture,
// red under the pointer; a left press answers the option.
class ChoiceButton final : public VXWidget {
  public:
    static constexpr int32_t width = 416;
    static constexpr uint32_t textColour = 0x000000, hoverColour = 0xFF0000;

    // The backdrop is the dialog's picture, not owned.
    ChoiceButton(int32_t index, ChoiceDialog* owner, Picture* backdrop);

    void pointerEnter() override;
    void pointerLeave() override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;

    // A text marks the button as answering clicks; clear empties it.
    void setText(const char* text);
    void clear();
    bool hasText() const { return filled; }
    bool isHovered() const { return hover; }
    const FontText& text() const { return label; }

  private:
    FontText label;
    bool hover = false;
    int32_t optionIndex;
    bool filled = false;
    ChoiceDialog* dialog; // not owned
    Picture* backdrop;    // not owned
};

// An arrow of the body text: a left press holds it; while held it steps the
// text one line every repeatTicks, the first step that long after the press.
class TextPanelArrow : public PictureButtonPanel {
  public:
    static constexpr uint32_t repeatTicks = 12;

    ~TextPanelArrow() override;
    int32_t handleEvent(const InputEvent& event) override;
    void cancelGrab() override;
    // The repeat task's turn.
    void repeatStep();
    // Shows picture id ("ADVS") from now on.
    void showPicture(uint16_t id);
    uint16_t pictureId() const { return shownId; }
    bool isHeld() const { return held; }

  protected:
    TextPanelArrow(DialogTextPanel* owner, uint16_t id, void (DialogTextPanel::*step)());

  private:
    void letGo();

    DialogTextPanel* panel; // not owned
    void (DialogTextPanel::*stepLine)();
    bool held = false;
    Callback* repeatTask = nullptr; // owned, on the idle list while held
    uint32_t lastStep = 0;
    uint16_t shownId;
};

class TextPanelUpArrow final : public TextPanelArrow {
  public:
    explicit TextPanelUpArrow(DialogTextPanel* owner);
};

class TextPanelDownArrow final : public TextPanelArrow {
  public:
    explicit TextPanelDownArrow(DialogTextPanel* owner);
};

// The body text wrapped into lines, shown from line `first` on; the arrows
// stand on the dialog's board at (-4, -28) and (-4, 124) from the panel and
// show by their pictures how much lies beyond.
class DialogTextPanel final : public VXWidget {
  public:
    static constexpr int32_t panelWidth = 328, panelHeight = 124;
    static constexpr int32_t lineLimit = 50;
    static constexpr uint32_t textColour = 0x000000;

    // The backdrop is the dialog's picture, not owned.
    explicit DialogTextPanel(Picture* backdrop);

    // Wraps the text into the area's width; lines past the fiftieth are dropped.
    void setText(const char* text);
    void draw(const Rect& area) override;
    void moveTo(int32_t x, int32_t y) override;
    void stepUp();
    void stepDown();

    TextPanelArrow* upArrow() const { return up; }
    TextPanelArrow* downArrow() const { return down; }
    int32_t firstLine() const { return first; }
    int32_t lineCount() const { return count; }
    int32_t linesPerPage() const { return perPage; }
    const std::string& line(int32_t i) const { return lines[i]; }
    // The arrows' pictures for the current scroll position.
    uint16_t upPicture() const;
    uint16_t downPicture() const;

  private:
    void redraw();

    Picture* backdrop;
    Rect textArea{14, 26, 327, 145}; // from the panel's corner
    int32_t first = 0;
    int32_t count = 0;
    int32_t perPage = 1;
    int32_t pages = 1;
    int32_t lineHeight = 0;
    std::string lines[lineLimit];
    // Made with the panel; the dialog's board owns them.
    TextPanelArrow* up;
    TextPanelArrow* down;
};

// The creature's face; its picture can change while the window shows.
class ChoiceFace final : public PicturePanel {
  public:
    explicit ChoiceFace(uint16_t number);
    void showPicture(uint16_t number);
    uint16_t pictureId() const { return shownId; }

  private:
    uint16_t shownId;
};

class ChoiceDialog : public DialogHolder {
  public:
    static constexpr int32_t buttonCount = 8;
    static constexpr uint8_t replyStart = 0x01, replyEnd = 0x0D, leaveCode = 0xFF;

    // count: the host's options without the leave option.
    ChoiceDialog(int32_t count, uint32_t value1, uint32_t value2, const char* body, const char* leave);
    // Closes the window; clears the current dialog it was kept as when that is still this one.
    ~ChoiceDialog() override;

    // New texts and options for the same window; the buttons are emptied.
    void reset(int32_t count, uint32_t value1, uint32_t value2, const char* body, const char* leave);
    // Fills the next empty button; past the eighth nothing.
    void addOption(const char* text);
    // Adds the leave option, then repaints the open window or opens it centred.
    void show();
    // Option k was clicked: the leave option answers the leave code and
    // closes the dialog, any other its index and keeps it open.
    virtual void onOption(int32_t k);
    // A corner button: the leave code, then close.
    void cancel();
    // Destroys the window and the dialog, sending nothing.
    void close();

    // The face shows "ADVS" picture number from now on.
    void setFace(uint16_t number);
    // A new body text, laid out and repainted when showing.
    void setBody(const char* text);
    // Makes slot hold this dialog; the destructor clears it while it still does.
    void keepAsCurrent(ChoiceDialog*& slot);
    bool isShowing() const;
    // Ends when the dialog is destroyed: a handler that runs a modal prompt
    // asks it afterwards before it touches the dialog again.
    Lifetime::Watch watch() const { return lifetime.watch(); }

    int32_t optionCount() const { return options; }
    int32_t usedOptions() const { return used; }
    uint32_t hostValue1() const { return value1; }
    uint32_t hostValue2() const { return value2; }
    const std::string& bodyText() const { return body; }
    const std::string& leaveText() const { return leave; }
    ChoiceButton* option(int32_t i) const { return buttons[i]; }
    DialogTextPanel* textPanel() const { return panel; }
    GameButton* cornerButton(int32_t i) const { return corners[i]; }
    ChoiceFace* facePanel() const { return face; }

  protected:
    // The three reply bytes for option index (leaveCode for the leave option).
    static void sendReply(uint8_t index);

  private:
    void repaint();

    Picture* background = nullptr; // the board's
    ChoiceFace* face = nullptr;
    int32_t used = 0;
    int32_t options = 1;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    std::string body;
    std::string leave;
    ChoiceButton* buttons[buttonCount] = {};
    GameButton* corners[4] = {};
    VXBulletinBoard* board = nullptr;
    DialogTextPanel* panel = nullptr;
    ChoiceDialog** current = nullptr;
    Lifetime lifetime;
};
