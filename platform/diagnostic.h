// The lines the game writes on standard error: each begins with the
// program's name and ": " ("morvane: no game data found in ..."), and goes out
// in one write, so lines of several threads never mix. While SDL's video
// starts or the sound device opens, standard error may be held back (the X
// library writes a refusing server's reason there, a sound driver's library
// its complaints); these lines still reach the terminal then.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

// The name that begins the lines; "morvane" until set. The communication
// library has its own copy, which stays "morvane": the game's name.
void setDiagnosticProgramName(const char* name);
const char* diagnosticProgramName();

// Which lines are written: a line whose text the filter answers false for is
// left out. A tool sets one for the game's lines that are no news to its
// user; the game sets none and writes every line. Threads may call the filter
// at once; it allocates nothing (the out-of-memory stop's line passes it).
using DiagnosticFilter = bool (*)(std::string_view text);
void setDiagnosticFilter(DiagnosticFilter filter);

// One line on standard error: the program's name, ": ", the text, a line end.
void diagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a text already formatted. It stays one line: line ends at
// its end are dropped, and those within it become blanks.
void diagnosticLine(const std::string& text);
// The same for a fixed text of one line, written without allocating
// anything: the out-of-memory stop's line.
void diagnosticFixed(const char* text);
// What the format makes with the arguments, whole.
std::string formatText(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));

// Text written on standard error as one line: its lines joined with "; ",
// the blanks around each and the empty ones dropped.
std::string asOneLine(const std::string& text);

// Holds back what is written on standard error (by any thread but through
// diagnostic and diagnosticLine) until taken, when standard error is itself
// again. A hold made while another is on holds nothing of its own: the first
// keeps what is written.
class HeldStandardError {
  public:
    HeldStandardError();
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;
    ~HeldStandardError() { take(); }
    // What was written meanwhile; standard error is given back.
    std::string take();

  private:
    int held = -1; // a memory file in place of standard error
};

} // namespace platform
