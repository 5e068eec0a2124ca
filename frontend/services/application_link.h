// The front end's link to the application object that lives above it: whether
// one exists and how to ask it to quit. The window host installs the
// toolkit's appGone and bxiquit at start (a test game may install its own);
// until a link is installed there is no application to ask.
#pragma once

#include <cstdint>

struct ApplicationLink {
    int32_t (*appGone)(); // 1 when no application object exists, else 0
    void (*bxiquit)();    // sets the application's quit code; only while it exists
};

// Installs the link (null functions mean "no application").
void setApplicationLink(ApplicationLink link);
// 1 when no application object exists (also when no link is installed).
int32_t applicationGone();
// Asks the application to quit when one exists: 1 when asked, 0 when there
// was none to ask.
int32_t requestApplicationQuit();
