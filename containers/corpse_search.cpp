/*
 * Walks through the corpses on the ground by number, sending searches in lines of up to three, and
 * closes itself with a look at the ground. step() opens a line with its first search, tick() sends
 * the others and ends the line through finishLine(), and a step that arrives in between is kept in
 * stepWaiting for finishLine() to run. cancel() and lookAndClose() delete the object, so nothing
 * may touch a member after a call that can reach them.
 */
#include "containers/corpse_search.h"

#include "containers/holdings_links.h"
#include "containers/player_holdings.h"
#include "core/game_archive.h"
#include "panels/game_button.h"
#include "panels/text_view.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "toolkit/event_manager.h"
#include "toolkit/picture.h"
#include "toolkit/picture_composites.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_constraint.h"

#include <cstdio>

namespace {

constexpr uint16_t backgroundPicture = 2003;
constexpr uint16_t cancelPicture = 1007;
constexpr uint16_t iconPicture = 10028;
constexpr int searchesPerLine = 3;

// The search's window: a plain shell that knows its dialog.
class CorpseSearchShell : public VXPlainShell {
  public:
    explicit CorpseSearchShell(CorpseSearchDialog* owner) : VXPlainShell(0, 0), dialog(owner) {}
    CorpseSearchDialog* dialog;
};

} // namespace

CorpseSearchDialog::CorpseSearchDialog()
    : timer(&CorpseSearchDialog::tick, this, &CorpseSearchDialog::tickDue) {
    ResourceFile* archive = gameArchive.get();
    const int32_t advs = archive ? archive->findType("ADVS") : -1;
    auto* picture = new SafePicture(archive, advs, backgroundPicture);
    // A picture without a size gives a board of 340 by 180.
    const int32_t width = picture->width() > 0 ? picture->width() : 340;
    const int32_t height = picture->height() > 0 ? picture->height() : 180;
    auto* board = new VXBulletinBoard(width, height, 0);
    board->setPicture(picture);
    cancelButton = new GameButton(archive, advs, cancelPicture,
                                  new MemberCallback<CorpseSearchDialog>(&CorpseSearchDialog::cancel, this));
    cancelButton->moveTo(205, 133);
    statusLabel = new TextView(1, picture, 2, 0);
    statusLabel->setText("Searching...");
    statusLabel->setSize(192, statusLabel->pictureHeight() > 0 ? statusLabel->pictureHeight() : 20);
    statusLabel->moveTo(139, 73);
    auto* icon = new PicturePanel(archive, advs, iconPicture);
    icon->moveTo(38, 41);
    board->add(icon);
    board->add(cancelButton);
    board->add(statusLabel);
    shell.reset(new CorpseSearchShell(this));
    shell->add(board);
    result = nullptr;
    done = 0;
    shell->setLayer(2);
    shell->createFrame(-1, -1);
    if (eventManager)
        eventManager->addIdleTask(&timer);
}

CorpseSearchDialog::~CorpseSearchDialog() {
    // The event manager was given a pointer to the timer member, so it is taken back before the
    // member goes.
    if (eventManager)
        eventManager->removeIdleTask(&timer);
    endLine();
    // Both endings clear the pointer before the delete; the comparison keeps another dialog's
    // pointer from being wiped.
    if (playerHoldings && playerHoldings->corpseSearch == this)
        playerHoldings->corpseSearch = nullptr;
}

void CorpseSearchDialog::step() {
    if (done)
        return;
    if (lineRunning) {
        // The host was ready before the line ended: the next one follows it.
        stepWaiting = true;
        return;
    }
    // -1 means not counted yet: the count is taken at the first step, not when the window opens,
    // and with no corpses the look follows at once.
    if (corpseTotal == -1) {
        corpseTotal = static_cast<int16_t>(playerHoldings ? playerHoldings->corpses() : 0);
        if (corpseTotal <= 0) {
            lookAndClose();
            return;
        }
    }
    if (shell)
        shell->refresh();
    searchesLeft = searchesPerLine;
    lineRunning = true;
    // Until the line's "\r", what the rest of the client sends waits behind it.
    line = holdingsCommands.sender ? &holdingsCommands.sender->beginLine() : nullptr;
    sendSearch();
}

const std::string& CorpseSearchDialog::statusText() const {
    return statusLabel->text();
}

void CorpseSearchDialog::sendSearch() {
    std::snprintf(corpseNumberText, sizeof corpseNumberText, "%d", nextCorpse);
    char status[32];
    std::snprintf(status, sizeof status, "Searching Corpse %d", nextCorpse);
    statusLabel->setText(status);
    if (line) {
        // The ';' that joins this search to the one before goes out with it,
        // so that the line stands whole at every pause and a cancel can end it.
        if (searchesLeft < searchesPerLine)
            line->sendByte(';');
        line->sendString("search ").sendString(corpseNumberText).sendString(" corpse");
    }
    --searchesLeft;
    dueTick = static_cast<uint32_t>(platform::tickCount()) + corpseSearchIntervalTicks;
}

void CorpseSearchDialog::tick() {
    // The signed difference holds across a wrap of the tick counter: due at 5 with the counter at
    // 0xFFFFFFFB gives -10, so it still waits.
    if (!lineRunning || static_cast<int32_t>(static_cast<uint32_t>(platform::tickCount()) - dueTick) < 0)
        return;
    ++nextCorpse;
    // With 7 corpses the lines hold 1 to 3, 4 to 6 and 7 alone. The line's end waits one interval
    // after its last search too, since nextCorpse moves on before this test.
    if (searchesLeft > 0 && nextCorpse <= corpseTotal) {
        sendSearch();
        return;
    }
    finishLine();
}

void CorpseSearchDialog::endLine() {
    if (!lineRunning)
        return;
    // Cleared first, so that the destructor's call after cancel() or lookAndClose() sends no
    // second "\r".
    lineRunning = false;
    if (line)
        line->sendByte('\r');
    line = nullptr;
    if (holdingsCommands.sender)
        holdingsCommands.sender->endLine();
}

void CorpseSearchDialog::finishLine() {
    endLine();
    if (nextCorpse > corpseTotal) {
        lookAndClose();
        return;
    }
    if (stepWaiting) {
        stepWaiting = false;
        step();
    }
}

void CorpseSearchDialog::lookAndClose() {
    if (playerHoldings) {
        playerHoldings->setGroundLookPending();
        playerHoldings->corpseSearch = nullptr;
    }
    sendPrefixedCommand("look g\r");
    delete this;
}

void CorpseSearchDialog::cancel() {
    result = cancelButton;
    // Set before endLine(), so a step() called from there on returns at its first test.
    done = 1;
    // A line already begun ends with its "\r" before the search stops.
    endLine();
    if (playerHoldings)
        playerHoldings->corpseSearch = nullptr;
    delete this;
}
