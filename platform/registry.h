// The stand-in for the registry: string values under the maker's key, by
// section and value name. Held in memory for the run; a host may preload it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::optional<std::string> registryRead(std::string_view section, std::string_view name);
void registryWrite(std::string_view section, std::string_view name, std::string_view value);
// Tests: forget every value.
void registryClear();

} // namespace platform
