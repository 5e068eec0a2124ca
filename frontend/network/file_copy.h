// Copies and temporary files of the advertisement download, opened without
// following links.
#pragma once

#include <string>

enum class CopyTarget {
    overwrite, // the target exists (a temporary file of ours) and is rewritten
    replace,   // the target is made anew, replacing any file of that name
};

// Paths of the download and the cache are held in 260 bytes: whether path
// fits; one that does not is traced by name as refused.
bool adPathFits(const std::string& path);

// Copies a regular file; false when either cannot be opened or the copy
// fails (a replaced target is then removed).
bool copyFile(const char* from, const char* to, CopyTarget target);

// Makes an empty temporary file in folder (made when missing) with mkstemp:
// its descriptor and name, or -1 when it cannot, or when the name would not
// fit in 260 bytes.
int makeTempFile(const std::string& folder, std::string& name);

// Writes all of bytes; false on an error.
bool writeAll(int file, const char* bytes, size_t size);
