// The application shell of the main game screen, whose one child is the main
// panel's board. It is the last stop of key presses: a key no widget of the
// main screen used goes to the command line, and '*' arms the last
// discipline again. It also carries the host's advertisement: the two
// addresses of the last '8', the download of the picture, polled on every
// idle pass, and the advertisement window that shows it.
#pragma once

#include "panels/option_dialogs.h"
#include "toolkit/callback.h"
#include "toolkit/shell_kinds.h"

#include <cstdint>

class AdView;
struct AdRequest;

// Each address part holds at most this many characters and its terminator.
constexpr int32_t adAddressTextSize = 255;
// The downloaded file's name as the download hands it out.
constexpr int32_t adFileNameSize = 256;

class AdWindow final : public VXApplicationShell, public AdvertisementControls {
  public:
    // The advertisement states; the panel rests closed.
    static constexpr int32_t adRequesting = 0;
    static constexpr int32_t adDownloading = 1;
    static constexpr int32_t adDownloaded = 2;
    static constexpr int32_t adFinished = 3;
    static constexpr int32_t adClosed = 4;
    // Ticks from a shown picture to the fetch of the next after a click.
    static constexpr int32_t refetchDelay = 6000;

    AdWindow();
    // Takes out the idle task, lets a running download go and closes the view.
    ~AdWindow() override;

    int32_t handleEvent(const InputEvent& event) override;
    // The advertisement window goes with the main window, writing its place
    // into the preferences before they are saved.
    void destroyWindow() override;
    int32_t adState() const { return state; }

    // The host's '8': the picture's and the link's address, each split into
    // host and path; the next idle pass requests the picture. An address
    // with an empty host, or a host or path over 254 characters, refuses the
    // whole message.
    void setTexts(const char* pictureAddress, const char* linkAddress);
    void closeAdView() override;
    // The player clicked the picture: the next one is fetched a minute after
    // this one was shown, whatever the state was.
    void finish();
    // The idle step: request, poll, show or wait, by the state.
    void startAdvertisement();
    // Requesting, polling and showing run at every tick; a finished one
    // waits for its refetch, a closed one for the host.
    int32_t advertisementDue(int32_t now) const;

    AdView* adView() const { return view; }
    const char* pictureHostText() const { return pictureHost; }
    const char* picturePathText() const { return picturePath; }
    const char* linkHostText() const { return linkHost; }
    const char* linkPathText() const { return linkPath; }

  private:
    // A download that is replaced or left behind is freed, never polled again.
    void dropRequest();

    AdRequest* request = nullptr;
    char fileName[adFileNameSize] = {};
    char linkHost[adAddressTextSize] = {};
    char linkPath[adAddressTextSize] = {};
    char pictureHost[adAddressTextSize] = {};
    char picturePath[adAddressTextSize] = {};
    int32_t lastCheck = 0;
    int32_t state = adClosed;
    int32_t shownTime = 0;
    MemberCallback<AdWindow> idleTask;
    AdView* view = nullptr;
};
