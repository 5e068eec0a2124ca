// Front-end services over the platform stand-ins.
#include "frontend/services/front_services.h"

#include "platform/dos_path.h"
#include "platform/registry.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Answers the front end's small requests from state kept in this process and from the host system.
// Settings go straight to the platform registry; the client size, cursor and help request are
// plain variables that one call sets and another reads back, with no lock around them. A file
// query turns the DOS pattern into a host path, walks that folder and has fillEntry write each
// record that fits.
int32_t clientWidth = 800;
int32_t clientHeight = 600;
FrontCursor frontCursor = FrontCursor::standardArrow;
std::string helpFileName;
int32_t helpContext = 0;

// Eight characters, a tilde form and three of the extension, upper case.
void shortName(const std::string& name, char* out) {
    // Only the last dot splits off the extension: "archive.tar.gz" gives the base "archive.tar"
    // and the extension "gz", and so "ARCHIV~1.GZ".
    std::string base = name, extension;
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        base = name.substr(0, dot);
        extension = name.substr(dot + 1);
    }
    std::string stem;
    for (char c : base)
        if (c != ' ' && c != '.' && stem.size() < 6)
            stem += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string result = stem + "~1";
    if (!extension.empty()) {
        result += '.';
        for (size_t i = 0; i < extension.size() && i < 3; ++i)
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(extension[i])));
    }
    // The longest result is 6 + 2 + 1 + 3 = 12 characters, so 13 bytes take it with its zero. The
    // line after writes out[13], so out must have at least 14 bytes.
    std::strncpy(out, result.c_str(), 13);
    out[13] = 0;
}

// The record is cleared first, so when stat fails the name is still listed, with size, times and
// attributes all 0.
void fillEntry(const std::string& folder, const std::string& name, FileQueryEntry& entry) {
    std::memset(&entry, 0, sizeof entry);
    struct stat info {};
    if (::stat((folder + "/" + name).c_str(), &info) == 0) {
        entry.size = static_cast<uint32_t>(info.st_size);
        if (S_ISDIR(info.st_mode))
            entry.attributes |= fileAttributeFolder;
        else
            entry.attributes |= fileAttributeArchive;
        if (::access((folder + "/" + name).c_str(), W_OK) != 0)
            entry.attributes |= fileAttributeReadOnly;
        std::tm local {};
        time_t when = info.st_mtime;
        ::localtime_r(&when, &local);
        // DOS time packs the hour from bit 11, the minute from bit 5 and the seconds halved:
        // 13:45:30 becomes 13, 45 and 15. The date counts years from 1980 while tm_year counts
        // from 1900, hence the 80: 2024 is 124 - 80 = 44.
        entry.time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
        entry.date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    }
    // Twelve characters are the length of a full 8.3 name, dot included; up to that length the
    // name is copied as it is spelled.
    if (name.size() <= 12) {
        std::memcpy(entry.name, name.c_str(), name.size());
        entry.name[name.size()] = 0;
    } else {
        shortName(name, entry.name);
    }
}

} // namespace

int32_t BXISetRegStr(const char* section, const char* name, const char* text) {
    if (!section || !name || !text)
        return -1;
    platform::registryWrite(section, name, text);
    return 0;
}

int32_t BXIGetRegStr(const char* section, const char* name, char* buffer) {
    if (!section || !name || !buffer)
        return -1;
    auto value = platform::registryRead(section, name);
    // The terminating zero counts, so a text of 499 characters is the longest that fits in 500
    // bytes. A refusal comes before the copy and leaves the buffer alone.
    if (!value || value->size() + 1 > static_cast<size_t>(registryBufferSize))
        return -1;
    std::memcpy(buffer, value->c_str(), value->size() + 1);
    return 0;
}

void setClientAreaSize(int32_t width, int32_t height) {
    clientWidth = width;
    clientHeight = height;
}
// The answer is one more than the size that was set: 800 by 600 is reported as 801 by 601.
int32_t BXIGetClientWidth() { return clientWidth + 1; }
int32_t BXIGetClientHeight() { return clientHeight + 1; }

void BXIShowHelpPopup(const char* helpFile, int32_t context) {
    helpFileName = helpFile ? helpFile : "";
    helpContext = context;
}
void BXISetHelpCursor() { frontCursor = FrontCursor::helpSelect; }
void BXISetStandardCursor() { frontCursor = FrontCursor::standardArrow; }
FrontCursor currentFrontCursor() { return frontCursor; }
// The pointer leads into the kept string and is good only until the next BXIShowHelpPopup changes
// it.
const char* lastHelpFileName() { return helpFileName.c_str(); }
int32_t lastHelpContext() { return helpContext; }

int32_t BXIFileQuery(const char* pattern, FileQueryEntry* entries, int32_t capacity) {
    if (!pattern)
        return 0;
    std::string path = platform::hostPath(pattern);
    size_t slash = path.rfind('/');
    // The last slash parts the folder from the name pattern; only the name part may hold
    // wildcards, as the folder is opened literally.
    std::string folder = path.substr(0, slash);
    std::string namePattern = path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int32_t count = 0;
    while (dirent* found = ::readdir(dir)) {
        std::string name = found->d_name;
        if (name == "." || name == "..")
            continue;
        // DOS wildcards match without regard to case; "*.*" matches every name.
        bool matches = ::fnmatch(namePattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0 ||
                       (namePattern == "*.*");
        if (!matches)
            continue;
        // Counting goes on after the entries are full, so a caller can ask with null and 0 first
        // and then size its array by the answer.
        if (entries && count < capacity)
            fillEntry(folder, name, entries[count]);
        ++count;
    }
    ::closedir(dir);
    return count;
}

int32_t BXIListFiles(const char* pattern, FileQueryEntry* entries, int32_t capacity) {
    return BXIFileQuery(pattern, entries, capacity);
}

uint32_t BXIGetFreeMemory() {
    long pages = ::sysconf(_SC_AVPHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages < 0 || pageSize < 0)
        return 0;
    // Both factors are widened before multiplying, so memory beyond 4 GiB gives a true product
    // that the next line can cap.
    unsigned long long bytes = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

int32_t noHighlightIndex() { return -1; }

void BXIExit(int32_t code) { std::exit(code); }
