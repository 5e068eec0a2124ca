// The end of the process, and the shutdown flag under which the services name
// themselves in the trace.
#pragma once

#include <atomic>
#include <cstdint>

// Ends the process with code through the run-time exit (exit routines run
// first); does not return.
[[noreturn]] void BXIExit(int32_t code);

// Set once the outside has asked the game to close (a termination signal);
// from then on every BXI service traces its own name before it works.
extern std::atomic<bool> shutdownRequested;
// Traces name (for example "BXIGetRegStr()") while shutdownRequested is set.
void traceServiceDuringShutdown(const char* name);
