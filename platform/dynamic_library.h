// Loading the client's external libraries by their DOS path: the path is
// mapped to the Linux file (a ".dll" name to its shared object) and opened.
#pragma once

#include <cstdint>

namespace platform {

// A loaded library's handle; 0 is none.
using LibraryHandle = void*;

// Loads the library at the DOS path; 0 when it cannot be loaded.
LibraryHandle loadLibraryFile(const char* path);
// Why the last load of this thread failed, naming the file ("" when none did).
const char* libraryLoadError();

// The address of the library's entry of that name; 0 when it has none.
void* findLibraryEntry(LibraryHandle library, const char* name);

} // namespace platform
