// The game's lines on standard error and the holding back of standard error.
#include "platform/diagnostic.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

std::atomic<const char*> programName{"morvane"};
std::atomic<DiagnosticFilter> lineFilter{nullptr};
std::mutex standardErrorLock;
// The terminal's standard error while it is held back, else -1.
int trueStandardError = -1; // guarded by standardErrorLock

// Writes the parts whole, in one write where the system takes them so.
void writeAll(int descriptor, iovec* parts, int count) {
    while (count > 0) {
        const ssize_t written = ::writev(descriptor, parts, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        auto done = static_cast<size_t>(written);
        for (; count > 0 && done >= parts->iov_len; ++parts, --count)
            done -= parts->iov_len;
        if (count > 0) {
            parts->iov_base = static_cast<char*>(parts->iov_base) + done;
            parts->iov_len -= done;
        }
    }
}

// The program's name, ": ", the text and a line end, past a held standard
// error. It allocates nothing, so that the out-of-memory stop can use it.
void writeLine(const char* text, size_t length) {
    const DiagnosticFilter filter = lineFilter.load();
    if (filter && !filter(std::string_view(text, length)))
        return;
    const char* name = programName.load();
    iovec parts[] = {
        {const_cast<char*>(name), std::strlen(name)},
        {const_cast<char*>(": "), 2},
        {const_cast<char*>(text), length},
        {const_cast<char*>("\n"), 1},
    };
    std::lock_guard<std::mutex> guard(standardErrorLock);
    // What stdio still holds for standard error goes out before the line.
    std::fflush(stderr);
    writeAll(trueStandardError >= 0 ? trueStandardError : STDERR_FILENO, parts, 4);
}

} // namespace

void setDiagnosticProgramName(const char* name) {
    programName.store(name);
}

const char* diagnosticProgramName() {
    return programName.load();
}

void setDiagnosticFilter(DiagnosticFilter filter) {
    lineFilter.store(filter);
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
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    for (char& character : line)
        if (character == '\n' || character == '\r')
            character = ' ';
    writeLine(line.data(), line.size());
}

void diagnosticFixed(const char* text) {
    writeLine(text, std::strlen(text));
}

void diagnostic(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatText(format, arguments);
    va_end(arguments);
    diagnosticLine(text);
}

std::string asOneLine(const std::string& text) {
    std::string joined;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const size_t first = text.find_first_not_of(" \t\r", start);
        if (first < end) {
            const size_t last = text.find_last_not_of(" \t\r", end - 1);
            joined += (joined.empty() ? "" : "; ") + text.substr(first, last + 1 - first);
        }
        start = end + 1;
    }
    return joined;
}

HeldStandardError::HeldStandardError() {
    // The lock comes first: a line of another thread written after standard
    // error is redirected but before the true one is known would be held.
    std::lock_guard<std::mutex> guard(standardErrorLock);
    if (trueStandardError >= 0)
        return;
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
