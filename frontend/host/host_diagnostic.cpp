// The host's diagnostics and the holding back of standard error.
#include "frontend/host/host_diagnostic.h"

#include "frontend/services/front_trace.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// Writes the host's lines to standard error and can divert that descriptor into a memory file for
// a while. HeldStandardError saves the real descriptor in trueStandardError, where hostDiagnostic
// finds it and writes past the diversion, until take puts it back and returns the gathered text.
std::atomic<const char*> programName{"morvane"};
// The terminal's standard error while it is held back, else -1.
std::mutex standardErrorLock;
int trueStandardError = -1; // guarded by standardErrorLock

void writeAll(int descriptor, const std::string& text) {
    // write may accept only part of the text, so each turn goes on from what is done; an error
    // drops the rest.
    for (size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written <= 0)
            return;
        done += static_cast<size_t>(written);
    }
}

} // namespace

void setDiagnosticProgramName(const char* name) {
    // Only the pointer is stored, so the text must outlive every later hostDiagnostic call.
    programName.store(name);
}

void hostDiagnostic(const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    {
        std::lock_guard<std::mutex> guard(standardErrorLock);
        std::fflush(stderr);
        writeAll(trueStandardError >= 0 ? trueStandardError : STDERR_FILENO,
                 std::string(programName.load()) + ": " + line + "\n");
    }
    frontTrace("%s", line);
}

HeldStandardError::HeldStandardError() {
    std::fflush(stderr);
    held = ::memfd_create("held-standard-error", MFD_CLOEXEC);
    // The lower bound 3 keeps the saved copy off the standard descriptors 0 to 2.
    const int saved = held >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3) : -1;
    if (saved < 0 || ::dup2(held, STDERR_FILENO) < 0) {
        if (saved >= 0)
            ::close(saved);
        if (held >= 0)
            ::close(held);
        // With held at -1, take returns an empty string and leaves standard error alone.
        held = -1;
        return;
    }
    std::lock_guard<std::mutex> guard(standardErrorLock);
    trueStandardError = saved;
}

std::string HeldStandardError::take() {
    if (held < 0)
        return "";
    {
        std::lock_guard<std::mutex> guard(standardErrorLock);
        // Flushed before the descriptor is switched back, so buffered text still lands in the
        // memory file.
        std::fflush(stderr);
        ::dup2(trueStandardError, STDERR_FILENO);
        ::close(trueStandardError);
        trueStandardError = -1;
    }
    std::string text;
    char buffer[4096];
    ssize_t read;
    // pread takes its own offset, so reading starts at 0 wherever the writes left the file
    // position.
    for (off_t offset = 0; (read = ::pread(held, buffer, sizeof buffer, offset)) > 0; offset += read)
        text.append(buffer, static_cast<size_t>(read));
    ::close(held);
    held = -1;
    return text;
}
