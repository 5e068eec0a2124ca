// The front end's services that tests change: the surface and its bracket,
// where it is presented, the client area, the kept home and version, the
// shutdown request and where help notices go.
#include "frontend/services/client_size.h"
#include "frontend/services/help.h"
#include "frontend/services/process_exit.h"
#include "frontend/services/registry_settings.h"
#include "frontend/services/surface.h"
#include "testing/shared_state.h"

namespace {

const bool surfaceKept = test_support::keepValues(screenWidth, screenHeight, surfaceLockDepth, dirtyRect);

// The presenter and the kept settings have no reader: every test starts as
// the program did, presenting nowhere, in the foreground, with nothing kept.
const bool frontKept = test_support::keepSharedState([] {
    return [width = BXIGetClientWidth() - 1, height = BXIGetClientHeight() - 1,
            shutdown = shutdownRequested.load()] {
        setClientAreaSize(width, height);
        shutdownRequested.store(shutdown);
        setSurfacePresenter(nullptr);
        setApplicationActive(true);
        forgetFrontendCaches();
    };
});

const bool helpKept = test_support::keepSharedState(
    [] { return [notices = currentHelpNotices()] { setHelpNotices(notices); }; });

} // namespace
