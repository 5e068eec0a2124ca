// The advertisement window: reading and decoding the downloaded picture, its
// animation, the frame's drag, the window kept on the screen and the click
// that opens the advertiser's page.
#include "character/ad_view.h"

#include "core/preferences.h"
#include "frontend/network/browser_launch.h"
#include "frontend/network/http_reply.h"
#include "frontend/network/url_resolution.h"
#include "frontend/services/client_size.h"
#include "map/cursor_manager.h"
#include "platform/tick_clock.h"
#include "resources/gif_decoder.h"
#include "resources/pcx_codec.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/font_text.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen_cursor.h"
#include "toolkit/widget_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

// An idle task drives this code: each pass steps a click on or, at rest, keeps the window on the
// screen, and then advances the animation when a frame is due. setAd drops the old image, decodes
// the file into a fresh one and rebuilds the window only when the picture's size differs. A press
// on the picture just arms the click state; resolving the address and launching the browser follow
// in later ticks. The preferences hold the window's corner between passes, so dragging, closing
// and the on-screen check all meet there.
int32_t adCursorNormal = 1;

namespace {

constexpr char paletteFileName[] = "tile.pcx";
constexpr char pictureTip[] = "Click here to go to ad";
constexpr uint32_t pictureHelpNumber = 1;
// The largest file the download leaves: a whole header and a whole body.
constexpr size_t adFileLimit = replyHeaderLimit + replyBodyLimit;
constexpr std::string_view blankLine = "\r\n\r\n";

// Where the picture's data begins: after a saved HTTP header when a blank
// line comes before the file's first zero byte and "GIF" follows it, else at
// the start. Every look stays inside the bytes.
size_t pictureStart(const std::vector<uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Without a zero byte find gives npos and the whole file is searched. The limit keeps a chance
    // blank line inside binary picture data from being taken for a header's end.
    const std::string_view beforeZero = text.substr(0, text.find('\0'));
    const size_t blank = beforeZero.find(blankLine);
    if (blank == std::string_view::npos)
        return 0;
    const size_t body = blank + blankLine.size();
    // A blank line at offset 120 puts the body at 124. Data ending right there gives an empty
    // substr, which is not "GIF", so the answer falls back to 0.
    return text.substr(body, 3) == "GIF" ? body : 0;
}

void setCursor(const char* name) {
    if (cursorManager)
        cursorManager->setCursor(name);
}

// The window's corner as the preferences keep it.
Point storedPosition() {
    return {static_cast<int16_t>(prefs.advertisementWindow[0]),
            static_cast<int16_t>(prefs.advertisementWindow[1])};
}

void storePosition(int32_t x, int32_t y) {
    // Going through int16_t keeps a negative corner: -5 is stored as 65531, and storedPosition
    // casts it back to -5.
    prefs.advertisementWindow[0] = static_cast<uint16_t>(static_cast<int16_t>(x));
    prefs.advertisementWindow[1] = static_cast<uint16_t>(static_cast<int16_t>(y));
}

} // namespace

AdPictureArea::AdPictureArea(AdView& view, int32_t width, int32_t height)
    : OffscreenComposite(width, height), owner(view) {}

int32_t AdPictureArea::handleEvent(const InputEvent& event) {
    if (leftPress(event)) {
        owner.clicked();
        return 0;
    }
    return VXWidget::handleEvent(event);
}

AdFrame::AdFrame(AdView& view, int32_t imageWidth, int32_t imageHeight, int32_t borderWidth)
    : VXBulletinBoard(imageWidth + 2 * borderWidth, imageHeight + 2 * borderWidth, 0), owner(view),
      border(borderWidth) {}

AdFrame::~AdFrame() {
    if (dragging)
        drag.end(*this);
}

// Working out the screen position needs this widget's port to be current, which refresh sees to.
// The caller's port is put back afterwards, so its drawing does not land in this window.
Rect AdFrame::innerScreenRect() {
    grafport* previous = currentPort();
    refresh();
    Rect inner = boundsRect;
    rectLocalToGlobal(inner);
    ::selectPort(previous);
    // A negative expand shrinks. With the window's corner at (100, 50) and a border of 4, the
    // inner rectangle starts at (104, 54).
    inner.expand(-border, -border);
    return inner;
}

void AdFrame::pointerEnter() {
    if (onBorder(pointerPosition()))
        setCursor("touch");
}

void AdFrame::pointerLeave() {
    // onBorder asks only whether the point lies outside the inner rectangle, so it is also true of
    // a pointer that has already left the window.
    if (onBorder(pointerPosition()))
        setCursor("default");
}

void AdFrame::draw(const Rect& area) {
    Rect ring = boundsRect;
    // Each bevel is one pixel wide and the ring shrinks by one between them, so they fill the
    // outer three of the default border's four pixels.
    drawBevel(ring, 1, colour[0], 0x000000);
    ring.expand(-1, -1);
    drawBevel(ring, 1, colour[0], colour[1]);
    ring.expand(-1, -1);
    drawBevel(ring, 1, colour[3], colour[3]);
    VXComposite::draw(area);
}

VXWidget* AdFrame::hitTest(Point p) {
    // During a drag the frame claims every point, so motion and the release reach its handleEvent
    // even with the pointer over the picture.
    return dragging ? this : VXComposite::hitTest(p);
}

// Unlike a release, this drops the outline without looking at where it stands, so the window stays
// put.
void AdFrame::cancelGrab() {
    if (dragging) {
        dragging = false;
        drag.end(*this);
    }
}

int32_t AdFrame::handleEvent(const InputEvent& event) {
    // A press during a drag starts no second one, which keeps each begin paired with one end.
    if (leftPress(event) && !dragging && onBorder(event.position())) {
        dragging = true;
        drag.begin(*this, event);
        return 0;
    }
    if (event.isMotion() && dragging) {
        drag.follow(event);
        return 0;
    }
    if (leftRelease(event)) {
        if (!dragging)
            return 0;
        dragging = false;
        drag.end(*this);
        // The frame fills the window, so the window's corner goes where the
        // outline's corner is.
        VXShell* shell = getShell();
        if (shell && shell->frame()) {
            const Rect dropped = drag.rect();
            const Rect here = innerScreenRect();
            // The border is added back to get the window's own corner. With the inner left at 104,
            // a border of 4 and the outline at 130, dx is 130 - 100 = 30, and the window moves by
            // that difference.
            const int32_t dx = dropped.left - (here.left - border), dy = dropped.top - (here.top - border);
            if (dx != 0 || dy != 0)
                shell->frame()->moveTo(shell->windowX() + dx, shell->windowY() + dy);
        }
        owner.skipTicks(AdView::dropSkipCount);
        return 0;
    }
    if (event.isKey() || event.isKeyUp())
        return 1;
    return VXWidget::handleEvent(event);
}

// The image structure comes from new in setAd and its buffers from the C allocator, so the buffers
// go through freeGifImage and only the structure is deleted. As the handle's deleter it also
// covers setAd's early returns.
void AdView::ImageRelease::operator()(gifImage* decoded) const {
    freeGifImage(decoded);
    delete decoded;
}

AdView::AdView(AdWindow& window, const char* fileName, const char* host, const char* path)
    : VXPlainShell(0, 0), owner(window), idleTask(&AdView::idle, this, &AdView::idleDue) {
    setLayer(dialogLayer);
    adCursorNormal = 1;
    pcxHeader header{};
    pcxPalette colours{};
    // This must precede setAd, which hands these colours to the decoder. If the palette file
    // cannot be read, the array keeps its zeros and the default colours are black.
    if (readPcxHeader(paletteFileName, &header, &colours) == 1)
        std::memcpy(palette, colours.components, sizeof palette);
    if (eventManager)
        eventManager->addIdleTask(&idleTask);
    // The result may be ignored: after a failure loaded is false and there is no window, so the
    // idle task does nothing until a later setAd succeeds.
    setAd(fileName, host, path);
}

AdView::~AdView() {
    if (eventManager)
        eventManager->removeIdleTask(&idleTask);
    // Nobody polls a resolution once its view is gone: it is let go, and a
    // running one's worker frees it.
    if (resolution)
        BXICancelURLResolution(resolution);
    if (!adCursorNormal) {
        setCursor("default");
        adCursorNormal = 1;
    }
    // destroyWindow still resolves to this class's version inside the destructor, so the window's
    // place is stored here too.
    if (isMapped())
        destroyWindow();
}

bool AdView::setAd(const char* fileName, const char* host, const char* path) {
    std::memset(linkHost, 0, sizeof linkHost);
    std::memset(linkPath, 0, sizeof linkPath);
    // At most 254 characters are copied into the cleared array, so the last byte stays the
    // terminator. A null host or path becomes an empty text.
    std::strncpy(linkHost, host ? host : "", sizeof linkHost - 1);
    std::strncpy(linkPath, path ? path : "", sizeof linkPath - 1);
    image.reset();
    loaded = false;

    std::FILE* file = fileName ? std::fopen(fileName, "rb") : nullptr;
    if (!file)
        return false;
    struct stat info {};
    // The size is checked before it is used for an allocation, so an oversized file costs no
    // memory.
    if (::fstat(fileno(file), &info) != 0 || info.st_size < 0 ||
        static_cast<size_t>(info.st_size) > adFileLimit) {
        std::fclose(file);
        return false;
    }
    std::vector<uint8_t> raw(static_cast<size_t>(info.st_size));
    const size_t got = std::fread(raw.data(), 1, raw.size(), file);
    std::fclose(file);
    if (got < raw.size())
        return false;

    const size_t start = pictureStart(raw);
    const size_t size = raw.size() - start;
    ImageHandle fresh(new gifImage{});
    fresh->flags = gifTrueColour | gifBlueGreenRed;
    fresh->palette = static_cast<uint8_t*>(std::calloc(gifMaxPaletteCount, gifPaletteEntrySize));
    // malloc(0) may return null, which the next check would take for a lack of memory; hence at
    // least one byte.
    fresh->input = static_cast<uint8_t*>(std::malloc(std::max<size_t>(size, 1)));
    if (!fresh->palette || !fresh->input)
        return false;
    // The source packs three 16-bit components to an entry, while the decoder's entries are
    // gifPaletteEntrySize apart. Only the high byte is kept: 0xAB00 becomes 0xAB.
    for (int32_t entry = 0; entry < gifMaxPaletteCount; ++entry)
        for (int32_t channel = 0; channel < 3; ++channel)
            fresh->palette[entry * gifPaletteEntrySize + channel] =
                static_cast<uint8_t>(palette[entry * 3 + channel] >> 8);
    fresh->paletteCount = gifMaxPaletteCount;
    if (size > 0)
        std::memcpy(fresh->input, raw.data() + start, size);
    fresh->inputSize = static_cast<int32_t>(size);
    if (!readGifImage(fresh.get()) || fresh->width <= 0 || fresh->height <= 0)
        return false;

    image = std::move(fresh);
    loaded = true;
    image->nextFrameTime = gifNextFrameTime(image->current);
    // The first frame is composed but not yet copied to the window; the caller follows with
    // refreshPicture.
    gifComposeFrame(image.get(), nullptr);
    if (image->width != imageWidth || image->height != imageHeight)
        rebuildWindow();
    return true;
}

void AdView::rebuildWindow() {
    // Closing the old window writes its corner to the preferences, from which the tick below reads
    // the place for the new one.
    if (isMapped())
        destroyWindow();
    if (adFrame) {
        removeChild(adFrame);
        delete adFrame;
        adFrame = nullptr;
        pictureArea = nullptr;
    }
    // The new size must be set before the tick, because placeOnScreen measures with it.
    imageWidth = image->width;
    imageHeight = image->height;
    adFrame = new AdFrame(*this, imageWidth, imageHeight, AdFrame::defaultBorder);
    pictureArea = new AdPictureArea(*this, imageWidth, imageHeight);
    pictureArea->setHelpId(pictureHelpNumber);
    const FontText tip(pictureTip);
    pictureArea->setTipText(&tip);
    pictureArea->moveTo(AdFrame::defaultBorder, AdFrame::defaultBorder);
    adFrame->add(pictureArea);
    add(adFrame);
    // With no click under way and no ticks to skip, this runs keepOnScreen, which fills placeX and
    // placeY for createFrame. Otherwise the values of an earlier pass are used.
    tick();
    createFrame(placeX, placeY);
}

void AdView::refreshPicture() {
    if (!loaded || !pictureArea)
        return;
    const grafmap& map = pictureArea->offscreenMap();
    // The composed frame is blue, green, red rows of exactly the image's width.
    const size_t rowBytes = static_cast<size_t>(imageWidth) * 3;
    // Rows are copied one by one because the map's rows may be longer than the picture's: a width
    // of 101 needs 303 bytes. If depth or size does not match, the area keeps its old pixels.
    if (map.bitsPerPixel == 24 && map.rows && map.width == imageWidth && map.height == imageHeight &&
        map.rowBytes >= rowBytes)
        for (int32_t y = 0; y < imageHeight; ++y)
            std::memcpy(map.rows[y], image->work + static_cast<size_t>(y) * rowBytes, rowBytes);
    if (isMapped())
        draw(emptyRect);
}

Point AdView::placeOnScreen(Point wanted) const {
    const int32_t clientWidth = BXIGetClientWidth(), clientHeight = BXIGetClientHeight();
    if (clientWidth < imageWidth || clientHeight < imageHeight)
        return {0, 0};
    // In a client 800 wide, a picture of 468 wanted at 400 would end at 868, so it goes to 800 -
    // 468 - 10 = 322. Wanted at 332 it ends exactly at 800 and stays.
    Point place = wanted;
    if (place.x < 0)
        place.x = 0;
    else if (place.x + imageWidth > clientWidth)
        place.x = static_cast<int16_t>(clientWidth - imageWidth - 10);
    if (place.y < 0)
        place.y = 0;
    else if (place.y + imageHeight > clientHeight)
        place.y = static_cast<int16_t>(clientHeight - imageHeight - 10);
    return place;
}

// The wanted place is the stored one, not where the window stands, so a drop off the screen takes
// two passes: the first writes the dropped corner, the second finds it outside, moves the window
// back and writes the new place.
void AdView::keepOnScreen() {
    const Point wanted = storedPosition();
    const Point place = placeOnScreen(wanted);
    placeX = place.x;
    placeY = place.y;
    if (!isMapped())
        return;
    if (place != wanted)
        frame()->moveTo(place.x, place.y);
    storePosition(windowX(), windowY());
}

bool AdView::placementPending() const {
    if (!isMapped())
        return false;
    // A window that stands elsewhere than the preferences say has its place
    // still to write; a written place off the screen is still to be pulled back.
    const Point wanted = storedPosition();
    return windowX() != wanted.x || windowY() != wanted.y || placeOnScreen(wanted) != wanted;
}

void AdView::stepClick() {
    const int32_t now = platform::tickCount();
    switch (clickState) {
    case clickPressed:
        setCursor("wait");
        adCursorNormal = 0;
        // When no request can be started the state stays clickPressed, and the next tick asks
        // again.
        resolution = BXIRequestURLResolution(nullptr, linkHost, linkPath);
        if (resolution)
            clickState = clickResolving;
        break;
    case clickResolving:
        resolutionResult = BXICheckURLResolution(resolution, resolved, adAddressTextSize);
        if (resolutionResult == 1) {
            // The finished request must be forgotten, or the destructor would cancel it once more.
            // An answer of 0 changes nothing and is polled again.
            resolution = nullptr;
            clickState = clickResolved;
        } else if (resolutionResult < 0) {
            // The request is gone: the click ends as after a launch, without one.
            resolution = nullptr;
            clickState = clickDone;
            clickTime = now;
        }
        break;
    case clickResolved:
        clickState = clickDone;
        resolution = nullptr;
        resolutionResult = 0;
        // The rest is counted from the launch; the cursor returns to normal on the next tick, in
        // clickDone.
        clickTime = now;
        BXILaunchDefaultBrowser(nullptr, resolved);
        break;
    case clickDone:
        if (!adCursorNormal) {
            setCursor("default");
            adCursorNormal = 1;
        }
        if (now - clickTime >= clickRestDelay)
            clickState = clickReady;
        break;
    default:
        keepOnScreen();
        break;
    }
}

void AdView::tick() {
    // Only the click and the on-screen check pause here; idle goes on to the animation after this
    // return.
    if (skipCount != 0) {
        --skipCount;
        return;
    }
    stepClick();
}

int32_t AdView::idleDue(int32_t now) const {
    if (!loaded)
        return idleNotDue;
    // Skipped passes must run at once, since the count falls only when tick is called.
    if (skipCount != 0)
        return idleDueNow;
    int32_t due = idleNotDue;
    switch (clickState) {
    case clickPressed:
    case clickResolving:
    case clickResolved:
        return idleDueNow;
    case clickDone:
        if (!adCursorNormal)
            return idleDueNow;
        // A click ended at 5000 and asked about at 5400 leaves 600 ticks of rest.
        due = clickTime + clickRestDelay - now;
        break;
    default:
        // Keeping the window on the screen runs while a dropped window's place
        // is still to be written or pulled back; then it waits for the area
        // to change, which wakes the loop.
        if (placementPending())
            return idleDueNow;
        break;
    }
    const gifImage* shown = image.get();
    if (!shown)
        return due;
    // An overdue frame counts as due now, giving no wait. If gifFrameDue denies even the later
    // moment, the animation sets no deadline and the click's alone remains.
    const uint32_t frameTime = std::max(static_cast<uint32_t>(now), shown->nextFrameTime);
    if (gifFrameDue(shown, frameTime))
        due = std::min(due, ticksUntil(frameTime, now));
    return due;
}

void AdView::idle() {
    if (!loaded)
        return;
    tick();
    if (!gifFrameDue(image.get(), static_cast<uint32_t>(platform::tickCount())))
        return;
    gifAdvanceFrame(image.get(), nullptr);
    refreshPicture();
}

void AdView::clicked() {
    // This runs for every press, even while an earlier click is still being resolved; only the
    // click itself waits for clickReady. At clickReady no request is outstanding, so clearing the
    // pointer loses none.
    owner.finish();
    if (clickState == clickReady) {
        clickState = clickPressed;
        resolution = nullptr;
        resolutionResult = 0;
    }
}

void AdView::destroyWindow() {
    // The corner must be read before the base class takes the window down. A repeated call finds
    // it unmapped and leaves the stored place alone.
    if (isMapped())
        storePosition(windowX(), windowY());
    VXPlainShell::destroyWindow();
}
