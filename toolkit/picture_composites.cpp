// The off-screen composite and the picture panels.
#include "toolkit/picture_composites.h"

#include "resources/pcx_codec.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/vx_shell.h"
#include "toolkit/widget_support.h"

#include <memory>

namespace {

// Builds the composites that show pictures. The off-screen composite owns a port and a grafmap:
// its constructor makes the map, binds the port to it and clears it, and flushRect later copies
// from that port to the shell's placement before the children are drawn on top. Each panel owns
// one picture and takes its size from it. The panels share the armed and pressed flags: while
// armed, pointer crossings flip pressed, and a release fires the callback only if pressed is still
// set.
constexpr int32_t screenDevice = 0;

} // namespace

OffscreenComposite::OffscreenComposite(int32_t width, int32_t height, const char* pcxFileName) {
    // Remembered because the off-screen port is selected below, and the caller must get its own
    // port back.
    grafport* previous = currentPort();
    setSize(width, height);
    preparePort(&port);
    auto header = std::make_unique<pcxHeader>();
    auto palette = std::make_unique<pcxPalette>();
    const bool picture = pcxFileName && readPcxHeader(pcxFileName, header.get(), palette.get()) == 1;
    // The header gives the last column and row, so an xMax of 639 makes a map 640 pixels wide.
    if (picture)
        initOffscreenGrafmap(&map, header->xMax + 1, header->yMax + 1, screenDevice);
    else
        initOffscreenGrafmap(&map, width, height, screenDevice);
    // Bound and selected before the clearing and decoding below, which name no port of their own.
    bindPortToGrafmap(&port, &map);
    ::selectPort(&port);
    eraseRectWhite(boundsRect, 0x000000);
    if (picture)
        readPcx(pcxFileName, nullptr);
    ::selectPort(previous);
}

OffscreenComposite::~OffscreenComposite() {
    // The port is bound to the map, so it is left before the map is released.
    leavePort(&port);
    releasePort(&map);
}

void OffscreenComposite::selectPort() {
    ::selectPort(&port);
}

void OffscreenComposite::flushRect(const Rect&, int32_t mode) {
    VXShell* shell = getShell();
    if (!shell)
        return;
    Rect source = boundsRect;
    source.moveTo(0, 0);
    Rect whole;
    portScreenRect(&port, whole);
    // Centres the source in a larger map: a 320 x 200 composite on a 640 x 480 port copies from
    // (160, 140).
    if (source != whole)
        source.offset((portWidth(&port) - source.width()) / 2, (portHeight(&port) - source.height()) / 2);
    if (currentPort() != shell->placement())
        refresh();
    copyPortRect(&port, shell->placement(), source, boundsRect, mode);
}

void OffscreenComposite::draw(const Rect&) {
    flushRect(emptyRect, 0);
    VXComposite::draw(emptyRect);
}

// Takes ownership and reads the picture at once, so owned must not be null. A plain picture
// without a pixmap reports 0 x 0 and gives an empty panel.
PicturePanelBase::PicturePanelBase(Picture* owned) : image(owned) {
    setSize(image->width(), image->height());
}

PicturePanelBase::~PicturePanelBase() {
    // An armed panel may still hold the pointer, which must not stay with a destroyed widget.
    if (armed && eventManager)
        eventManager->releasePointer(this);
}

int32_t PicturePanelBase::handleEvent(const InputEvent& event) {
    const auto release = [this, &event] {
        if (!pressed)
            return;
        // Cleared before the callback, which therefore finds isPressed() false.
        pressed = 0;
        fireCallback(&event);
    };
    if (pressProtocol(
            *this, event, armed, [this] { pressed = 1; }, release))
        return 0;
    if (event.isKey())
        return 1;
    return VXWidget::handleEvent(event);
}

void PicturePanelBase::pointerEnter() {
    // The flip relies on enters and leaves alternating: a press sets 1, leaving gives 0, coming
    // back gives 1 again.
    if (armed)
        pressed = !pressed;
    else
        idlePointer(true);
}

void PicturePanelBase::pointerLeave() {
    if (armed)
        pressed = !pressed;
    else
        idlePointer(false);
}

void PicturePanelBase::cancelGrab() {
    // With both flags down, a later release fires nothing and crossings go to idlePointer again.
    armed = 0;
    pressed = 0;
}

PicturePanel::PicturePanel(ResourceFile* archive, int32_t tagHandle, uint16_t id)
    : PicturePanelBase(Picture::fromResource(archive, tagHandle, id)) {}

PicturePanel::PicturePanel(Picture* owned) : PicturePanelBase(owned) {}

void PicturePanel::draw(const Rect&) {
    image->drawAt(boundsRect.left, boundsRect.top);
    VXComposite::draw(emptyRect);
}

Picture* PicturePanel::subPicture(const Rect& r) {
    return image->clone(r);
}

LazyPicturePanel::LazyPicturePanel(ResourceFile* archive, int32_t tagHandle, uint16_t id)
    : PicturePanel(new LazyPicture(archive, tagHandle, id, bandRows)) {}

PictureButtonPanel::PictureButtonPanel(ResourceFile* archive, int32_t tagHandle, uint16_t id)
    : PicturePanelBase(new SafePicture(archive, tagHandle, id)) {}

void PictureButtonPanel::draw(const Rect&) {
    drawPicture(image.get(), boundsRect.left, boundsRect.top);
    VXComposite::draw(emptyRect);
}

void PictureButtonPanel::idlePointer(bool entered) {
    if (entered)
        VXWidget::pointerEnter();
    else
        VXWidget::pointerLeave();
}
