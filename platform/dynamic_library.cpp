// dlopen behind the library loader. Libraries are never unloaded, as the
// client never unloads them.
#include "platform/dynamic_library.h"

#include "platform/dos_path.h"

#include <dlfcn.h>

#include <string>

namespace platform {

LibraryHandle loadLibraryFile(const char* path) {
    if (!path || !*path)
        return nullptr;
    const std::string file = hostPath(path);
    // A mapped name without a folder would make dlopen search the system's
    // library path; hostPath always answers a path with a folder.
    return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

const char* libraryLoadError() {
    const char* error = ::dlerror();
    return error ? error : "";
}

void* findLibraryEntry(LibraryHandle library, const char* name) {
    if (!library || !name)
        return nullptr;
    return ::dlsym(library, name);
}

} // namespace platform
