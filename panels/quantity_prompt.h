// The modal prompt that asks the player for an amount: the advisor
// background, an optional face, a question that scrolls up when it is too
// long for its area, a one-line entry and up to two picture buttons. The
// first button (or Enter) confirms the typed amount; the second stands, by
// the caller's choice, for the whole amount or for giving up.
#pragma once

#include "panels/scrolling_text.h"
#include "toolkit/dialog_holder.h"
#include "toolkit/shell_kinds.h"

#include <cstdint>

class Callback;
class GameButton;
class OffscreenComposite;
class Picture;
class QuantityPrompt;
class TextField;

// What a finished run asks the caller to do.
struct QuantityAnswer {
    enum class Kind {
        none,  // cancelled, refused, ended by the loop's own keys, or no usable number
        typed, // the first button or Enter with a number from 1 up
        whole, // the second button
    };
    Kind kind = Kind::none;
    int32_t amount = 0; // the typed number for typed, else 0
};

// The question's text area; it draws the whole prompt window again.
class PromptText : public ScrollingText {
  public:
    PromptText(QuantityPrompt* owner, int32_t width, int32_t height)
        : ScrollingText(width, height, nullptr), prompt(owner) {}

  protected:
    void redrawOwner() override;

  private:
    QuantityPrompt* prompt;
};

// The prompt's window: the panel's off-screen background and face copied
// to the window, then the children.
class PromptShell : public VXPlainShell {
  public:
    explicit PromptShell(QuantityPrompt* owner) : VXPlainShell(0, 0), prompt(owner) {}
    void draw(const Rect& area) override;

  private:
    QuantityPrompt* prompt;
};

class QuantityPrompt : public DialogHolder {
  public:
    static constexpr uint16_t backgroundId = 2004;
    static constexpr uint16_t confirmButtonId = 1005;
    static constexpr uint16_t wholeButtonId = 1009;
    static constexpr uint16_t giveUpButtonId = 1007;
    static constexpr int32_t entryLength = 19;

    // A button id or a face id of 0 leaves that part out.
    QuantityPrompt(const char* question, uint16_t faceId, uint16_t firstButtonId, uint16_t secondButtonId,
                   int32_t withEntry);
    ~QuantityPrompt() override;

    void setEntryText(const char* text);
    // Modal at (x, y) ((-1, -1) centres); 0, or -1 with nothing shown while
    // a widget holds the pointer grab.
    int32_t run(int32_t x, int32_t y);
    // The same showing without the modal loop or the grab test.
    void open(int32_t x, int32_t y);
    // entryLength + 1 bytes; nothing without an entry.
    void readEntry(char* buffer);

    VXWidget* pressedButton() const { return result; }
    GameButton* firstButton() const { return first; }
    GameButton* allButton() const { return second; }
    // The caller's reading of the run: only the first button (or Enter) with
    // a number that fits in 32 bits, or the second button, ask for anything.
    QuantityAnswer answer();
    // Builds, fills with "1", runs centred, answers and destroys a prompt.
    static QuantityAnswer ask(const char* question, uint16_t faceId, uint16_t secondButtonId = wholeButtonId);

    void firstButtonPressed();
    void secondButtonPressed();

    OffscreenComposite* panelWidget() const { return panel; }
    PromptText* textArea() const { return area; }
    TextField* entryField() const { return entry; }
    Picture* backgroundPicture() const { return background; }
    Picture* facePicture() const { return face; }

  private:
    void show(int32_t x, int32_t y);

    OffscreenComposite* panel = nullptr;
    PromptText* area = nullptr;
    Picture* background = nullptr;
    Picture* face = nullptr;
    TextField* entry = nullptr;
    GameButton* first = nullptr;
    GameButton* second = nullptr;
    int32_t refused = 0;
};

// The typed entry as an amount: its leading decimal digits; 0 when it has
// none; -1 when they do not fit in a signed 32-bit number.
int32_t parseQuantity(const char* text);
