// The callback kinds of the game's widgets and idle tasks, on the toolkit's
// Callback: an object and one of its members (the toolkit's MemberCallback)
// and a plain function. Widgets own their callbacks; no callback owns its target.
#pragma once

#include "toolkit/callback.h"

#include <cstdint>

// A plain function without arguments: the quick commands, the input-mode
// selectors and the game menu's plain entries.
using FunctionCallback = IdleFunction;

// Constant arguments that the game's builders pass by name.
constexpr int32_t textViewDefaultA = 0;
constexpr int32_t textViewDefaultB = 0;
constexpr int32_t appQuitDefault = 0;
constexpr int32_t appBaseDefault = 0;
constexpr int32_t tipTextDefault = 0;
constexpr int32_t macroButtonDefaultIndex = 0;
constexpr uint16_t choiceMenuDefaultSelector = 0;
