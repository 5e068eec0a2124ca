// The advisor pop-ups: short messages shown one at a time, oldest first, in
// a small window with a background, a face, a centred text and up to six
// picture buttons. Each message goes to an advisor, a numbered set of looks
// and behaviours: its pictures, where its window opens, its sizes, how its
// pop-up closes and what its buttons do.
#pragma once

#include "panels/scrolling_text.h"
#include "toolkit/callback.h"
#include "toolkit/picture_composites.h"
#include "toolkit/rect.h"
#include "toolkit/shared_pictures.h"

#include <cstdint>
#include <vector>

class AdvisorManager;
class Font;
class PictureButton;
class ResourceFile;
class VXPlainShell;

// One step of a picture sequence: frameCount 0 is one still picture, n the
// pictures number .. number + n - 1 in turn; number -1 is no sequence.
struct AdvisorPicture {
    char type[5] = "BACK";
    int16_t number = 1;
    uint16_t frameCount = 0;
    AdvisorPicture* next = nullptr;
};

struct AdvisorButton {
    uint8_t shown = 0;
    char type[5] = "BUTN";
    uint16_t number = 1;
    int16_t x = 12, y = 100;
    Callback* action = nullptr; // the manager's caller keeps it
    uint8_t closes = 1;
};

struct Advisor {
    static constexpr uint16_t rememberPosition = 0x02;
    static constexpr uint16_t closeOnKey = 0x04;
    static constexpr uint16_t closeOnClick = 0x08;
    static constexpr uint16_t timed = 0x10;
    static constexpr int32_t buttonCount = 6;

    explicit Advisor(int16_t number);
    Advisor(const Advisor&) = delete;
    Advisor& operator=(const Advisor&) = delete;

    int16_t id;
    Advisor* next = nullptr;
    uint32_t openingPause = 100;  // milliseconds
    uint32_t frameInterval = 100; // ticks
    uint32_t closingPause = 100;  // milliseconds
    int16_t panelHeight = 138, panelWidth = 295;
    AdvisorPicture backgroundOpening, backgroundShown, backgroundClosing;
    void (*closeHook)(int16_t id) = nullptr;
    void (*openHook)(int16_t id) = nullptr;
    int16_t faceX = 35, faceY = 39;
    AdvisorPicture faceOpening, faceShown, faceClosing;
    // The steps of the shown sequences now on show.
    AdvisorPicture* backgroundShownStep = &backgroundShown;
    AdvisorPicture* faceShownStep = &faceShown;
    Point position{100, 100}; // (-1, -1) centres
    uint16_t flags = closeOnKey | closeOnClick | timed;
    int16_t timeout = 3; // seconds
    AdvisorButton buttons[buttonCount];
    int16_t textX = 104, textY = 12, textHeight = 80, textWidth = 180;
    uint32_t textColour = 0;
    Font* font = nullptr;
};

struct AdvisorMessage {
    char* text = nullptr; // the manager's own copy
    uint8_t advisor = 0;
    int16_t data[2] = {};
    AdvisorMessage* next = nullptr;
};

// The pop-up's content, drawn into its own off-screen port and copied to
// the window in one piece.
class AdvisorPanel : public OffscreenComposite {
  public:
    AdvisorPanel(AdvisorManager* owner, int32_t width, int32_t height);
    void showBackground(ResourceFile* archive, int32_t tagHandle, int16_t number);
    void showFace(ResourceFile* archive, int32_t tagHandle, int16_t number);
    void redrawPictures();
    // Copies the off-screen picture to the window once a background is drawn.
    void draw(const Rect& area) override;
    // A left press closes as a click, a plain key as a key.
    int32_t handleEvent(const InputEvent& event) override;

  private:
    void drawChildren();

    ResourceFile* backgroundArchive = nullptr;
    int32_t backgroundType = -1;
    int16_t backgroundNumber = -1;
    ResourceFile* faceArchive = nullptr;
    int32_t faceType = -1;
    int16_t faceNumber = 0;
    AdvisorManager* manager;
    PictureHolder backgroundPicture;
    PictureHolder facePicture;
};

class AdvisorText : public ScrollingText {
  public:
    AdvisorText(AdvisorPanel* owner, int32_t width, int32_t height, Font* font);

  protected:
    void redrawOwner() override;

  private:
    AdvisorPanel* panel;
};

class AdvisorManager : public Callback {
  public:
    enum Result : int32_t { done = 0, noSuchAdvisor = 1, outOfMemory = 2, badButton = 3 };
    enum CloseKind : int32_t { byClick = 0, byTimeout = 1, byKey = 2, always = 3 };
    static constexpr int16_t everyAdvisor = -1;
    // Beyond this many waiting messages a new plain notice is dropped.
    static constexpr int32_t queueLimit = 256;

    // Advisors 1 to 4 with the defaults; 2 closes on neither key nor time,
    // 3 shows buttons 1 and 4, 4 shows button 1. Joins the idle tasks.
    explicit AdvisorManager(ResourceFile* archive);
    ~AdvisorManager() override;

    // The idle call: the time-out and the pictures' frames of an open pop-up,
    // and the deletion of a pop-up closed since the last call.
    void invoke(VXWidget*, const InputEvent*) override { tick(); }
    void tick();
    // Due with a closed pop-up to delete, the open one's time-out or its
    // next picture frame.
    int32_t ticksUntilDue(int32_t now) const override;

    int32_t addAdvisor(int16_t id);
    Advisor* find(int16_t id) const;
    // Queues a message; one posted into an empty queue shows at once.
    int32_t showMessage(int16_t id, const char* text, const int16_t* data = nullptr);
    // Closes the shown message when the current advisor allows this kind.
    bool closeCurrent(int32_t kind);

    int32_t setFace(int16_t id, int16_t number, const char* type);
    int32_t setFacePosition(int16_t id, int16_t x, int16_t y);
    int32_t setBackground(int16_t id, int16_t number, const char* type);
    int32_t setPanelSize(int16_t id, int16_t width, int16_t height);
    int32_t setTextSize(int16_t id, int16_t width, int16_t height);
    int32_t setTextPosition(int16_t id, int16_t x, int16_t y);
    int32_t setPosition(int16_t id, Point position);
    int32_t setCloseOnKey(int16_t id, bool on);
    int32_t setCloseOnClick(int16_t id, bool on);
    int32_t setTimed(int16_t id, bool on);
    int32_t setTimeout(int16_t id, int16_t seconds);
    int32_t setButtonPicture(int16_t id, int32_t button, uint16_t number, const char* type);
    int32_t setButtonAction(int16_t id, int32_t button, Callback* action);
    // Switches off click, key and time-out closing first.
    int32_t showButton(int16_t id, int32_t button, bool on);
    int32_t setButtonPosition(int16_t id, int32_t button, int16_t x, int16_t y);
    int32_t setButtonFlag(int16_t id, int32_t button, uint8_t closes);

    // A pressed button of the open pop-up: its action with the message's
    // data, then the close when the button closes.
    void buttonPressed(VXWidget* widget, const InputEvent* event);

    VXPlainShell* popup() const { return shell; }
    AdvisorPanel* panelWidget() const { return panel; }
    AdvisorText* textArea() const { return text; }
    Advisor* currentAdvisor() const { return current; }
    PictureButton* button(int32_t index) const { return buttons[index]; }
    const AdvisorMessage* head() const { return queue; }
    int32_t queued() const { return queueLength; }
    ResourceFile* archive() const { return pictures; }

  private:
    // Runs change on the advisor, or on every advisor for -1.
    template <typename Change> int32_t apply(int16_t id, Change change);
    template <typename Change> int32_t applyButton(int16_t id, int32_t button, Change change);
    void showNext();
    void hide();
    void buildWindow();
    void addButton(int32_t index);
    void playOpening();
    void playClosing();
    void animateStep();
    void checkTimeout();
    void dropRetired();
    bool droppable(const Advisor& advisor) const;

    int16_t openingFrame = 0;
    VXPlainShell* shell = nullptr;
    Advisor* advisors = nullptr;
    Advisor* current = nullptr;
    AdvisorMessage* queue = nullptr;
    AdvisorText* text = nullptr;
    AdvisorPanel* panel = nullptr;
    ResourceFile* pictures;
    PictureButton* buttons[Advisor::buttonCount] = {};
    int16_t frame = -1;
    uint32_t nextFrameTime = 0;
    uint32_t deadline = 0;
    int32_t queueLength = 0;
    // A closed pop-up's shell, deleted after the event that closed it.
    std::vector<VXPlainShell*> retiredShells;
};

// The application's manager, set when it is made; the panels post through it.
extern AdvisorManager* advisorManager;
