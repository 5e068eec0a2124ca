// File listing over a folder of the host's file system.
#include "frontend/services/file_query.h"

#include "frontend/services/dos_time.h"
#include "frontend/services/process_exit.h"
#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Lists the entries of one folder whose names match a DOS-style pattern, ignoring letter case.
// BXIFileQuery converts the pattern to a host path, splits it at the last slash and tests each
// directory entry against the part behind it; fillEntry then describes a match. Wildcards
// therefore work only in the last part of the path.
bool sameLetter(char a, char b) {
    // The casts matter for bytes above 127: tolower is undefined for negative values other than
    // EOF.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// * any run, ? any one character; iterative with one back-track point.
bool wildcardMatch(const char* pattern, const char* name) {
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            // The star first stands for no characters at all; both positions are kept for a later
            // retry.
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern && sameLetter(*pattern, *name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            // On a mismatch the latest star takes one more character. "*ab" on "aab" fails at the
            // second a, gives the first a to the star and then matches.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a".
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

void fillEntry(const std::string& path, const char* name, FileQueryEntry& entry) {
    // Cleared first, so when stat fails the entry still has its name, with zero size, time and
    // date.
    std::memset(&entry, 0, sizeof entry);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        entry.size = static_cast<uint32_t>(static_cast<uint64_t>(info.st_size));
        entry.attributes = S_ISDIR(info.st_mode) ? fileAttributeFolder : fileAttributeArchive;
        if (::access(path.c_str(), W_OK) != 0)
            entry.attributes |= fileAttributeReadOnly;
        entry.time = dosTimeOf(info.st_mtime);
        entry.date = dosDateOf(info.st_mtime);
    }
    if (name[0] == '.')
        entry.attributes |= fileAttributeHidden;
    // A name too long for the field is cut, leaving room for its zero.
    const size_t length = ::strnlen(name, fileQueryNameSize - 1);
    std::memcpy(entry.name, name, length);
    entry.name[length] = 0;
}

} // namespace

bool matchesDosPattern(const char* pattern, const char* name) {
    if (wildcardMatch(pattern, name))
        return true;
    // "NAME.*" also matches NAME without any extension.
    size_t length = std::strlen(pattern);
    // Only a name without a dot gets the second try: "README.*" is cut to "README", which then
    // matches the file README.
    if (length < 2 || std::strcmp(pattern + length - 2, ".*") != 0 || std::strchr(name, '.'))
        return false;
    std::string stem(pattern, length - 2);
    return wildcardMatch(stem.c_str(), name);
}

int32_t BXIFileQuery(const char* pattern, FileQueryEntry* entries, int32_t capacity) {
    traceServiceDuringShutdown("BXIFileQuery()");
    if (!pattern)
        return 0;
    const std::string path = platform::hostPath(pattern);
    const size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash);
    const std::string namePattern = path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int32_t count = 0;
    // Entries come in the order readdir gives them, which is not sorted.
    while (dirent* found = ::readdir(dir)) {
        if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0)
            continue;
        if (!matchesDosPattern(namePattern.c_str(), found->d_name))
            continue;
        // Matches beyond capacity are still counted: 25 matches with room for 10 fill 10 entries
        // and answer 25. Null entries thus give the count alone.
        if (entries && count < capacity)
            fillEntry(folder + "/" + found->d_name, found->d_name, entries[count]);
        if (count < INT32_MAX)
            ++count;
    }
    ::closedir(dir);
    return count;
}

int32_t BXIListFiles(const char* pattern, FileQueryEntry* entries, int32_t capacity) {
    traceServiceDuringShutdown("BXIListFiles()");
    return BXIFileQuery(pattern, entries, capacity);
}
