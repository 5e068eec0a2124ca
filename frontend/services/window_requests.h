// Requests of the game thread that the window thread carries out (the cursor,
// the title). The setters record the request and wake the window thread; they
// never wait for it.
#pragma once

// The window host installs the wake-up (it must be callable from any thread);
// null: nobody is woken, the requests stay recorded.
void setWindowRequestNotifier(void (*notify)());
// Wakes the window thread to apply what was recorded.
void notifyWindowThread();
