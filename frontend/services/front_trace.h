// The front end's trace: failures and notes of the BXI services go here and are
// discarded, as the game's own trace is; a test may install a sink to read them.
#pragma once

// Formats one trace line (printf style) and hands it to the sink, if any.
void frontTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A failure the player should see: the same line on standard error (after the
// program's name, as every line there: platform/diagnostic.h) and in the trace.
void frontDiagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests: where trace lines go (null: nowhere). The sink must be thread-safe
// when several threads trace.
using FrontTraceSink = void (*)(const char* line);
void setFrontTraceSink(FrontTraceSink sink);
