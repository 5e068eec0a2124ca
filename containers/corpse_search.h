// The search of every corpse on the ground: a small window with
// "Searching..." and a cancel button, and one line of at most three
// "search N corpse" commands each time the host is ready, then a look at
// the ground. The searches of a line go out 100 milliseconds apart, on a
// timer, so the game thread never sleeps; meanwhile the rest of the client's
// commands wait until the line has ended.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/dialog_holder.h"

#include <cstdint>
#include <string>

class CommandSender;
class GameButton;
class TextView;

class CorpseSearchDialog : public DialogHolder {
  public:
    // Builds and shows the window; the holdings keep the dialog.
    CorpseSearchDialog();
    ~CorpseSearchDialog() override;

    // The host is ready: the next line of searches, or the end.
    void step();
    // The cancel button: the search ends at once, the dialog goes.
    void cancel();
    // The timer between two searches of a line.
    void tick();
    int32_t tickDue(int32_t now) const { return lineRunning ? ticksUntil(dueTick, now) : idleNotDue; }

    int16_t total() const { return corpseTotal; }
    int16_t next() const { return nextCorpse; }
    // What the window's line says now.
    const std::string& statusText() const;

  private:
    void sendSearch();
    void finishLine();
    // Ends a running line with its "\r" and lets what waited behind it go.
    void endLine();
    // Ends the search: the ground's look, then the dialog goes.
    void lookAndClose();

    GameButton* cancelButton = nullptr;
    TextView* statusLabel = nullptr;
    int16_t corpseTotal = -1;
    int16_t nextCorpse = 1;
    char corpseNumberText[10] = "         ";
    // Searches of the running line still to go, and when the next is due.
    int searchesLeft = 0;
    bool lineRunning = false;
    bool stepWaiting = false;
    // The running line's own sender, which the rest of the client waits behind.
    CommandSender* line = nullptr;
    uint32_t dueTick = 0;
    MemberCallback<CorpseSearchDialog> timer;
};

// The milliseconds between two searches of a line, and its ticks.
constexpr uint32_t corpseSearchIntervalTicks = 10;
