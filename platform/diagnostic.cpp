// The game's lines on standard error and the holding back of standard error.
#include "platform/diagnostic.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::atomic<const char*> programName{"morvane"};
std::mutex standardErrorLock;
// The terminal's standard error while it is held back, else -1.
int trueStandardError = -1; // guarded by standardErrorLock

void writeAll(int descriptor, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written <= 0)
            return;
        done += static_cast<size_t>(written);
    }
}

} // namespace

void setDiagnosticProgramName(const char* name) {
    programName.store(name);
}

const char* diagnosticProgramName() {
    return programName.load();
}

std::string formatText(const char* format, va_list arguments) {
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0)
        return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}

void diagnosticLine(const std::string& text) {
    std::string line = std::string(programName.load()) + ": " + text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    for (char& character : line)
        if (character == '\n' || character == '\r')
            character = ' ';
    line += '\n';
    std::lock_guard<std::mutex> guard(standardErrorLock);
    // What stdio still holds for standard error goes out before the line.
    std::fflush(stderr);
    writeAll(trueStandardError >= 0 ? trueStandardError : STDERR_FILENO, line);
}

void diagnostic(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatText(format, arguments);
    va_end(arguments);
    diagnosticLine(text);
}

HeldStandardError::HeldStandardError() {
    std::fflush(stderr);
    held = ::memfd_create("held-standard-error", MFD_CLOEXEC);
    const int saved = held >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3) : -1;
    if (saved < 0 || ::dup2(held, STDERR_FILENO) < 0) {
        if (saved >= 0)
            ::close(saved);
        if (held >= 0)
            ::close(held);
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
        std::fflush(stderr);
        ::dup2(trueStandardError, STDERR_FILENO);
        ::close(trueStandardError);
        trueStandardError = -1;
    }
    std::string text;
    char buffer[4096];
    ssize_t read;
    for (off_t offset = 0; (read = ::pread(held, buffer, sizeof buffer, offset)) > 0; offset += read)
        text.append(buffer, static_cast<size_t>(read));
    ::close(held);
    held = -1;
    return text;
}

} // namespace platform
