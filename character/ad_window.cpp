// The main screen's shell and the download side of the advertisement.
#include "character/ad_window.h"

#include "character/ad_view.h"
#include "containers/item_slot_view.h"
#include "frontend/network/ad_download.h"
#include "panels/command_line.h"
#include "panels/group_bar.h"
#include "platform/tick_clock.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

#include <cstring>
#include <string_view>

namespace {

// Host and path of an address: the host begins after the first "//" (or at
// the start) and runs up to the next '/', the path is the rest from there;
// without a '/' the path is the root. False for an empty host or a part that
// does not fit in its text.
bool splitAddress(const char* address, char (&host)[adAddressTextSize], char (&path)[adAddressTextSize]) {
    std::memset(host, 0, sizeof host);
    std::memset(path, 0, sizeof path);
    std::string_view text = address ? address : "";
    const size_t slashes = text.find("//");
    if (slashes != std::string_view::npos)
        text.remove_prefix(slashes + 2);
    const size_t slash = text.find('/');
    const std::string_view hostPart = text.substr(0, slash);
    const std::string_view pathPart = slash == std::string_view::npos ? "/" : text.substr(slash);
    if (hostPart.empty() || hostPart.size() >= sizeof host || pathPart.size() >= sizeof path)
        return false;
    hostPart.copy(host, hostPart.size());
    pathPart.copy(path, pathPart.size());
    return true;
}

} // namespace

AdWindow::AdWindow()
    : VXApplicationShell(0, 0), idleTask(&AdWindow::startAdvertisement, this, &AdWindow::advertisementDue) {
    if (eventManager)
        eventManager->addIdleTask(&idleTask);
}

AdWindow::~AdWindow() {
    if (eventManager)
        eventManager->removeIdleTask(&idleTask);
    closeAdView();
}

int32_t AdWindow::handleEvent(const InputEvent& event) {
    if (!event.isKeyDown())
        return VXShell::handleEvent(event);
    grafport* previous = currentPort();
    if (event.key() == '*') {
        // Repeats even while text is being typed: the line leaves the key to
        // this window, and it is never passed to the line.
        if (groupBar)
            groupBar->repeatLastDiscipline();
        ::selectPort(previous);
        return 0;
    }
    // The line is offered each key once: as the active window's focus widget
    // it had the key first, and a key it left comes here on its way out.
    const VXShell* active = windowManager ? windowManager->activeShell() : nullptr;
    const bool lineHadTheKey = active && commandLine && active->focusWidget() == commandLine;
    int32_t answer = commandLine && !lineHadTheKey ? commandLine->handleEvent(event) : 1;
    // A function key may have closed the window whose port was current.
    ::selectPort(isOpenWindowPort(previous) ? previous : toolkitScreenPort);
    // Control with a key while an item cell is held down selects every cell
    // of that item's kind.
    if (event.ctrlDown() && pressedView) {
        pressedView->selectAllOfKind();
        answer = 0;
    }
    return answer;
}

void AdWindow::destroyWindow() {
    if (view && view->isMapped())
        view->destroyWindow();
    VXApplicationShell::destroyWindow();
}

void AdWindow::setTexts(const char* pictureAddress, const char* linkAddress) {
    char newPictureHost[adAddressTextSize], newPicturePath[adAddressTextSize];
    char newLinkHost[adAddressTextSize], newLinkPath[adAddressTextSize];
    if (!splitAddress(pictureAddress, newPictureHost, newPicturePath) ||
        !splitAddress(linkAddress, newLinkHost, newLinkPath))
        return;
    std::memcpy(pictureHost, newPictureHost, sizeof pictureHost);
    std::memcpy(picturePath, newPicturePath, sizeof picturePath);
    std::memcpy(linkHost, newLinkHost, sizeof linkHost);
    std::memcpy(linkPath, newLinkPath, sizeof linkPath);
    state = adRequesting;
}

void AdWindow::dropRequest() {
    if (!request)
        return;
    // A running download is freed by its worker once cancelled, an ended one
    // by the cancel.
    BXICancelAdvertisement(request);
    request = nullptr;
}

void AdWindow::closeAdView() {
    state = adClosed;
    dropRequest();
    if (!view)
        return;
    view->destroyWindow();
    delete view;
    view = nullptr;
}

void AdWindow::finish() {
    if (!view)
        return;
    dropRequest();
    state = adFinished;
}

int32_t AdWindow::advertisementDue(int32_t now) const {
    switch (state) {
    case adRequesting:
    case adDownloading:
    case adDownloaded:
        return idleDueNow;
    case adFinished:
        return shownTime + refetchDelay - now;
    default:
        return idleNotDue;
    }
}

void AdWindow::startAdvertisement() {
    const int32_t now = platform::tickCount();
    switch (state) {
    case adRequesting:
        request = BXIRequestAdvertisement(nullptr, pictureHost, picturePath, adUseCache | adHandOutCacheFile);
        if (request)
            state = adDownloading;
        break;
    case adDownloading:
        lastCheck = BXICheckAdvertisement(request, fileName, adFileNameSize - 1);
        if (lastCheck == 0)
            break;
        // Any other answer has freed the request.
        request = nullptr;
        if (lastCheck == 1) {
            state = adDownloaded;
        } else {
            // Every failed download, a refused connection included, is tried
            // again a minute later: asking at once would flood a failing server.
            state = adFinished;
            shownTime = now;
        }
        break;
    case adDownloaded:
        if (view) {
            view->setAd(fileName, linkHost, linkPath);
            view->tick();
        } else {
            view = new AdView(*this, fileName, linkHost, linkPath);
        }
        view->refreshPicture();
        state = adClosed;
        shownTime = now;
        break;
    case adFinished:
        if (now - shownTime >= refetchDelay)
            state = adRequesting;
        break;
    default:
        break;
    }
}
