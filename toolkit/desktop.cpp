// The desktop window.
#include "toolkit/desktop.h"

#include "core/services/game_memory.h"
#include "frontend/services/surface.h"
#include "toolkit/frame_kinds.h"
#include "toolkit/vx_constraint.h"

// The constructor sets the shell up fully, first the layer and then the board with its picture,
// before createFrame opens it at (0, 0). The createFrame override is what gives the frame its
// passive state.
Desktop* desktop = nullptr;

namespace {

constexpr char desktopPicture[] = "desktop.bmp";

} // namespace

void DesktopShell::createFrame(int32_t x, int32_t y) {
    openKind<PlainFrame>(x, y, framePassive);
}

Desktop::Desktop() : desktopShell(new DesktopShell(screenWidth, screenHeight)) {
    auto* board = new VXBulletinBoard(screenWidth, screenHeight, 0);
    desktopShell->setLayer(bottomLayer);
    board->setPictureFile(desktopPicture);
    desktopShell->add(board);
    desktopShell->createFrame(0, 0);
}

Desktop::~Desktop() = default;
