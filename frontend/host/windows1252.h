// The game's texts are Windows-1252; SDL speaks UTF-8.
#pragma once

#include <string>
#include <string_view>

// Each character of text that Windows-1252 has, as its one byte; characters
// it lacks and malformed bytes are dropped.
std::string windows1252FromUtf8(std::string_view text);
// The UTF-8 form of a Windows-1252 text (its five unused bytes are dropped).
std::string utf8FromWindows1252(std::string_view text);
