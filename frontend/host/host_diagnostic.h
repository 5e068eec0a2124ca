// The window host's lines on standard error: each begins with the program's
// name ("morvane: ..."), and goes to the front end's trace without it. While
// SDL's video starts, standard error may be held back (the X library writes
// a refusing server's reason there); the host's own lines still reach the
// terminal then.
#pragma once

#include <string>

// The name that begins the lines; "morvane" until set.
void setDiagnosticProgramName(const char* name);

// One line on standard error: the program's name, ": " and the text.
void hostDiagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Holds back what is written on standard error (by any thread but through
// hostDiagnostic) until taken, when standard error is itself again.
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
