// The process entry of the game on Linux: the window thread (the process's
// main thread, which owns the SDL window and pumps its events) and the game
// thread, which runs gameMain; and the process's shutdown.
#pragma once

#include <cstdint>

// Exit statuses of the process.
constexpr int hostExitNormal = 0;      // the game ended, by itself or when asked
constexpr int hostExitStartFailed = 1; // no window, surface, game folder or game thread
constexpr int hostExitGameStuck = 2;   // the game thread did not end within its bound
constexpr int hostExitDisplayLost = 3; // the connection to the display was lost

// Bounds of the waits for the game thread.
constexpr int32_t closeWaitMilliseconds = 15000; // after the window is closed
constexpr int32_t loopEndWaitTicks = 500;        // after the event loop ends otherwise
constexpr int32_t secondSignalGraceMilliseconds = 1000;

// Runs the whole program: window, surface and kernel, the game thread, the
// event loop until the game has ended or the window is closed, and the
// clean-up. Answers the process's exit status; a game thread that will not
// end makes the process end here with hostExitGameStuck. Each line the host
// writes on standard error begins with programName and ": ".
int hostMain(int argc, char** argv, const char* programName = "morvane");

// Game thread: hands the end of the game to the window thread, which then
// leaves its loop; code becomes the process's exit status.
void BXIProcessExit(int32_t code);
