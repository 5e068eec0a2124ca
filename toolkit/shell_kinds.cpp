// The shell kinds' openings and closings.
#include "toolkit/shell_kinds.h"

#include "toolkit/frame_kinds.h"
#include "toolkit/title_frame.h"

// Defines four kinds of shell that differ mainly in the frame they open: plain and application
// shells use a PlainFrame, dialogs a BorderFrame and title shells a TitleFrame. Each createFrame
// builds the frame and opens the shell in it, and destroyWindow undoes that. The plain shell
// remembers its position across a close, and the application shell registers itself in
// applicationShell while open.
ClassDescriptor VXPlainShell::descriptor{"VXPlainShell", sizeof(VXPlainShell), 0xffff, &VXShell::descriptor};
ClassDescriptor VXDialogShell::descriptor{"VXDialogShell", sizeof(VXDialogShell), 0xffff,
                                          &VXShell::descriptor};
ClassDescriptor VXApplicationShell::descriptor{"VXApplicationShell", sizeof(VXApplicationShell), 0xffff,
                                               &VXShell::descriptor};
ClassDescriptor VXTitleShell::descriptor{"VXTitleShell", sizeof(VXTitleShell), 0xffff, &VXShell::descriptor};

VXApplicationShell* applicationShell = nullptr;

VXPlainShell::VXPlainShell(int32_t width, int32_t height) : VXShell(width, height) {
    boundsRect.moveTo(0, 0);
}

VXPlainShell::~VXPlainShell() {
    // Closing here, while the object is still a VXPlainShell, runs this class's destroyWindow;
    // from the base destructor a virtual call would no longer reach it.
    if (frameWindow)
        VXPlainShell::destroyWindow();
}

const ClassDescriptor* VXPlainShell::getClass() const {
    return &descriptor;
}

void VXPlainShell::createFrame(int32_t x, int32_t y) {
    openKind<PlainFrame>(x, y, openState);
}

void VXPlainShell::createFrameAsIs() {
    // Reopens where the last destroyWindow left the window, with Layout::keep.
    openKind<PlainFrame>(savedX, savedY, openState, Layout::keep);
}

void VXPlainShell::destroyWindow() {
    // The position must be read before VXShell closes the window.
    if (frameWindow) {
        savedX = frameWindow->placement()->position.x;
        savedY = frameWindow->placement()->position.y;
    }
    VXShell::destroyWindow();
}

VXDialogShell::VXDialogShell(int32_t width, int32_t height) : VXShell(width, height) {
    boundsRect.moveTo(0, 0);
}

const ClassDescriptor* VXDialogShell::getClass() const {
    return &descriptor;
}

void VXDialogShell::createFrame(int32_t x, int32_t y) {
    openKind<BorderFrame>(x, y, frameNormal);
}

VXApplicationShell::VXApplicationShell(int32_t width, int32_t height) : VXShell(width, height) {
    setSize(width, height);
    boundsRect.moveTo(0, 0);
}

VXApplicationShell::~VXApplicationShell() {
    if (frameWindow)
        VXApplicationShell::destroyWindow();
}

const ClassDescriptor* VXApplicationShell::getClass() const {
    return &descriptor;
}

void VXApplicationShell::createFrame(int32_t x, int32_t y) {
    applicationShell = this;
    openKind<PlainFrame>(x, y, frameNormal);
}

void VXApplicationShell::destroyWindow() {
    // Another application shell may have opened since and taken the pointer, so a shell clears
    // only its own entry.
    if (applicationShell == this)
        applicationShell = nullptr;
    VXShell::destroyWindow();
}

void VXApplicationShell::setTitle(const char* text) {
    if (auto* titled = dynamic_cast<TitleFrame*>(frameWindow))
        titled->setTitle(text ? text : "");
}

VXTitleShell::VXTitleShell(int32_t width, int32_t height, const char* text)
    : VXShell(width, height), titleText(text) {}

VXTitleShell::~VXTitleShell() {
    if (frameWindow)
        VXTitleShell::destroyWindow();
}

void VXTitleShell::open(int32_t x, int32_t y, Callback* closeCallback) {
    createFrame(x, y, titleText, closeCallback);
}

void VXTitleShell::createFrame(int32_t x, int32_t y, const char* text, Callback* closeCallback) {
    titleText = text;
    // Layout comes before the frame is made, because the frame takes its size from boundsRect.
    layout();
    realize();
    auto* titled = new TitleFrame(this, boundsRect.width(), boundsRect.height(), closeCallback);
    titled->setTitle(titleText ? titleText : "");
    openIn(titled, x, y, frameNormal);
    titleFrame = titled;
    refresh();
    focusNext();
}

void VXTitleShell::setTitle(const char* text) {
    // Stored even with no window open, so the next open shows this text.
    titleText = text;
    if (frameWindow && titleFrame)
        titleFrame->setTitle(text ? text : "");
}

const ClassDescriptor* VXTitleShell::getClass() const {
    return &descriptor;
}
