// The stand-in for the registry: string values under the maker's key, by
// section and value name, kept in a text file in INI form (one [section] per
// registry section, one "name=value" line per value). Section and value names
// are matched without regard to case, as the registry matches them. A file
// that is not a regular file, is larger than 1 MiB or cannot be read is
// refused, and one that cannot be written gives up: either is said on
// standard error in one line naming the file, and the settings of the run
// then live in memory and are never written to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// $XDG_CONFIG_HOME/morvane/registry.ini, ~/.config/morvane/registry.ini when
// XDG_CONFIG_HOME is unset or empty.
std::string defaultRegistryFile();
// The file in use (the default until setRegistryFile).
std::string registryFile();
void setRegistryFile(std::string path);

// The value, or nothing when the file, the section or the value is missing.
std::optional<std::string> registryRead(std::string_view section, std::string_view name);
// Writes the value, creating the file, its folder and the section as needed.
// Under the file's lock (other clients take it too) the file is read again,
// the value set in what it holds then, and a whole new file made beside it
// with mkstemp is renamed over it: a reader never sees half of it, two
// clients saving at once keep both changes, and comments and lines it does
// not understand stay. A settings file that is a symbolic link is written at
// its target. False when a name or the value cannot be kept in the file's
// lines (line breaks, '=' or ']' in names), and when the file cannot be
// written (the value is then kept for the run in memory).
bool registryWrite(std::string_view section, std::string_view name, std::string_view value);
// Tests: switches to an empty registry file of this process in the working
// folder, so that no test ever touches the user's own file.
void registryClear();

} // namespace platform
