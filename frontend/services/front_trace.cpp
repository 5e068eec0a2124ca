// The front end's trace: one formatted line to an optional sink.
#include "frontend/services/front_trace.h"

#include "platform/diagnostic.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

// Formats a message and passes it to a replaceable sink, held in an atomic pointer so that it can
// be changed while other threads trace. Diagnostics also go to the platform's line output, sink or
// not.
std::atomic<FrontTraceSink> traceSink{nullptr};

} // namespace

void setFrontTraceSink(FrontTraceSink sink) {
    traceSink.store(sink);
}

void frontTrace(const char* format, ...) {
    // Loaded once, so the pointer tested is the one called.
    FrontTraceSink sink = traceSink.load();
    if (!sink)
        return;
    // Longer lines are cut to 511 characters.
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    sink(line);
}

void frontDiagnostic(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string line = platform::formatText(format, arguments);
    va_end(arguments);
    platform::diagnosticLine(line);
    if (FrontTraceSink sink = traceSink.load())
        sink(line.c_str());
}
