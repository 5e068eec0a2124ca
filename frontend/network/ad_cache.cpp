// The advertisement cache in "<home>/ads". Its files are opened without
// following links, and every path is refused rather than cut when it would
// not fit in 260 bytes.
#include "frontend/network/ad_cache.h"

#include "frontend/network/file_copy.h"
#include "frontend/services/dos_time.h"
#include "frontend/services/front_trace.h"
#include "frontend/services/registry_settings.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

// Keeps advertisement files in one folder under names made from their host and path, looks them
// up, hands them out and deletes them again. Placing a file runs the clean-up first and then
// copies the file in; fetching goes through the lookup and then copies the cached file out or
// hands out its path. The limits on size and age come from the settings, are read once under
// limitsLock, and are shared by the setters and the clean-up.
constexpr int64_t cacheUnitBytes = 102400;
constexpr size_t maxPath = 260;

struct CacheLimits {
    bool read = false;
    uint16_t units = 0;
    uint16_t days = 0;
};
std::mutex limitsLock;
CacheLimits limits;

// A setting that cannot be read is written with its default. Text that does not begin with a
// number counts as 0.
uint16_t readLimit(const char* name, uint16_t missing) {
    char text[registryBufferSize];
    if (BXIGetRegStr("FRONTEND", name, text) != 0) {
        BXISetRegStr("FRONTEND", name, std::to_string(missing).c_str());
        return missing;
    }
    const long value = std::strtol(text, nullptr, 10);
    // Clamped before the narrowing, which would otherwise wrap 65536 to 0.
    return static_cast<uint16_t>(value < 0 ? 0 : (value > 65535 ? 65535 : value));
}

// Under limitsLock.
void readLimitsOnce() {
    if (limits.read)
        return;
    limits.units = readLimit("Cache Limit", 5);
    limits.days = readLimit("Cache Expiration", 10);
    limits.read = true;
}

std::string homeFolder() {
    char home[frontendCacheSize];
    if (BXIGetHomePath("FRONTEND", home) != 0 || home[0] == 0)
        return {};
    return home;
}

std::string inHome(const char* folder) {
    const std::string home = homeFolder();
    if (home.empty())
        return {};
    const std::string path = home + folder;
    return adPathFits(path) ? path : std::string();
}

enum class Missing { fails, isMade };

// Whether folder is a real folder (not a link to one).
bool folderReady(const std::string& folder, Missing missing) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return missing == Missing::isMade && ::mkdir(folder.c_str(), 0700) == 0;
    return S_ISDIR(info.st_mode);
}

// "<home>/ads/NAME" of host and path, empty when it is refused.
std::string cacheFileOf(const char* host, const char* path) {
    char name[maxPath];
    if (!BXIAdCacheName(host, path, name, sizeof name))
        return {};
    const std::string folder = adCacheFolder();
    if (folder.empty())
        return {};
    const std::string file = folder + "/" + name;
    return adPathFits(file) ? file : std::string();
}

bool isCachedFile(const std::string& file) {
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A last-write time as a DOS time and date hold it (to two seconds, local).
std::time_t timeOfDos(uint16_t time, uint16_t date) {
    // Date 0x586F and time 0x6D45 give 15 March 2024, 13:42:10: year 44 + 80 counts from 1900,
    // month 3 becomes 2 since tm counts from 0, and the 5 stored for the seconds is doubled.
    std::tm when{};
    when.tm_sec = (time & 0x1f) * 2;
    when.tm_min = (time >> 5) & 0x3f;
    when.tm_hour = time >> 11;
    when.tm_mday = date & 0x1f;
    when.tm_mon = ((date >> 5) & 0x0f) - 1;
    when.tm_year = (date >> 9) + 80;
    when.tm_isdst = -1; // the daylight state of that date, not of today
    return std::mktime(&when);
}

struct CachedFile {
    std::string path;
    std::time_t written;
    int64_t size;
};

// One look at each entry of the cache folder: answers the bytes of its files
// and of every file in its sub-folders, and lists the entries that are not
// folders (links as what they lead to, and kept as links), in the folder's
// order, as the clean-up may delete them.
int64_t scanCacheFolder(const std::string& folder, std::vector<CachedFile>& files) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int64_t total = 0;
    while (const dirent* found = ::readdir(dir)) {
        if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0)
            continue;
        const std::string path = folder + "/" + found->d_name;
        struct stat info {};
        const bool known = ::stat(path.c_str(), &info) == 0;
        bool link = found->d_type == DT_LNK;
        if (found->d_type == DT_UNKNOWN) {
            struct stat own {};
            link = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
        }
        // A real folder adds its bytes but is not listed, so the clean-up does not delete it; a
        // link to a folder is passed over altogether.
        if (known && S_ISDIR(info.st_mode)) {
            if (!link)
                total += BXICacheSize(path.c_str());
            continue;
        }
        const int64_t size = known ? static_cast<int64_t>(info.st_size) : 0;
        if (known && !link && S_ISREG(info.st_mode))
            total += size;
        // An entry that stat cannot read gets DOS time 0, which mktime turns into 30 November
        // 1979, and size 0: it counts as expired, and deleting it takes nothing off the total.
        files.push_back(
            {path, known ? timeOfDos(dosTimeOf(info.st_mtime), dosDateOf(info.st_mtime)) : timeOfDos(0, 0),
             size});
    }
    ::closedir(dir);
    return total;
}

std::atomic<bool> cleaning{false};
std::mutex sizeLock;

} // namespace

std::string adCacheFolder() {
    return inHome("/ads");
}

std::string adTempFolder() {
    return inHome("/temp");
}

void forgetAdCacheLimits() {
    std::lock_guard<std::mutex> guard(limitsLock);
    limits = {};
}

void BXISetCacheLimit(uint16_t units) {
    std::lock_guard<std::mutex> guard(limitsLock);
    // Read before the comparison, which needs the stored value; a first read coming later would
    // also replace the value set here.
    readLimitsOnce();
    if (units == limits.units)
        return;
    limits.units = units;
    BXISetRegStr("FRONTEND", "Cache Limit", std::to_string(units).c_str());
}

void BXISetCacheExpiration(uint16_t days) {
    std::lock_guard<std::mutex> guard(limitsLock);
    readLimitsOnce();
    if (days == limits.days)
        return;
    limits.days = days;
    BXISetRegStr("FRONTEND", "Cache Expiration", std::to_string(days).c_str());
}

// Answers 0 and leaves the buffer alone when the name may not fit: a size of 260 takes up to 250
// characters of host and path together. "a.b:80" and "/x.gif" give "_a-bI80_x-gif". With no slash
// or dot left, the name is a single entry of the cache folder.
int32_t BXIAdCacheName(const char* host, const char* path, char* buffer, int32_t size) {
    if (!host || !path || !buffer)
        return 0;
    const size_t hostLength = std::strlen(host), pathLength = std::strlen(path);
    if (size < 0 || hostLength + pathLength + 10 > static_cast<size_t>(size))
        return 0;
    char* out = buffer;
    *out++ = '_';
    for (const char* text : {host, path})
        for (; *text; ++text)
            *out++ = *text == '/' ? '_' : (*text == '.' ? '-' : (*text == ':' ? 'I' : *text));
    *out = 0;
    return 1;
}

int32_t BXIIsAdInCache(const char* host, const char* path) {
    if (!host || !path)
        return 0;
    if (std::strlen(host) + std::strlen(path) >= 245) {
        frontTrace("BXIIsAdInCache: - Filename greater than max path %s%s", host, path);
        return 0;
    }
    const std::string folder = adCacheFolder();
    const std::string file = cacheFileOf(host, path);
    // A lookup does not make the folder. Folder and file are both checked with lstat, so a link in
    // either place counts as not cached.
    if (file.empty() || !folderReady(folder, Missing::fails) || !isCachedFile(file))
        return 0;
    frontTrace("BXIIsAdInCache: - File name cached");
    return 1;
}

int32_t BXIGetAdFromCache(AdRequest* request, const char* fileName) {
    if (!request || std::strlen(request->host) + std::strlen(request->path) >= 250)
        return 0;
    if (!BXIIsAdInCache(request->host, request->path))
        return 0;
    const std::string file = cacheFileOf(request->host, request->path);
    // The caller gets the path of the cache's own file, not a copy, and fileName is not used.
    if (request->flags & adHandOutCacheFile) {
        std::strcpy(request->result, file.c_str());
        return 1;
    }
    return fileName && copyFile(file.c_str(), fileName, CopyTarget::overwrite) ? 1 : 0;
}

// An answer of 0 can still change fileName: when the copy into the cache fails, the file may move
// to the temp folder and its new path is written into the caller's buffer, which needs room for
// it.
int32_t BXIPlaceAdInCache(AdRequest* request, char* fileName) {
    if (!request || !fileName)
        return 0;
    if (std::strlen(request->host) + std::strlen(request->path) >= 250) {
        frontTrace("BXIIsAdInCache: - Filename greater than max path %s%s", request->host, request->path);
        return 0;
    }
    const std::string file = cacheFileOf(request->host, request->path);
    if (file.empty())
        return 0;
    // Cleaning before the copy keeps the new copy out of this pass, so the folder can exceed its
    // limit by that file until the next clean-up.
    BXICleanAdCache();
    if (!folderReady(adCacheFolder(), Missing::isMade) ||
        !copyFile(fileName, file.c_str(), CopyTarget::replace)) {
        const std::string fallback = adTempFolder() + "/_dummy.ad";
        // Without the folder test the fallback would be "/_dummy.ad" in the root. The source is
        // deleted once its copy exists.
        if (!adTempFolder().empty() && copyFile(fileName, fallback.c_str(), CopyTarget::replace)) {
            ::unlink(fileName);
            std::strcpy(fileName, fallback.c_str());
        }
        return 0;
    }
    if (request->flags & adHandOutCacheFile) {
        ::unlink(fileName);
        std::strcpy(request->result, file.c_str());
    }
    return 1;
}

// Links are neither followed nor counted. A folder that cannot be opened answers 0, an error
// during the walk ends it with the sum so far, and a file whose size cannot be read is left out.
// The caller must not hold sizeLock.
int64_t BXICacheSize(const char* folder) {
    namespace fs = std::filesystem;
    std::lock_guard<std::mutex> guard(sizeLock);
    std::error_code error;
    int64_t total = 0;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        std::error_code entryError;
        if (walk->is_regular_file(entryError) && !walk->is_symlink(entryError)) {
            const auto size = walk->file_size(entryError);
            if (!entryError)
                total += static_cast<int64_t>(size);
        }
    }
    return total;
}

int32_t BXICleanAdCache() {
    int64_t limitBytes;
    std::time_t cutoff;
    {
        std::lock_guard<std::mutex> guard(limitsLock);
        readLimitsOnce();
        // The settings are brought into range here, not where they are stored: 0 units still allow
        // 5 * 102400 = 512000 bytes.
        const int64_t units = limits.units < 5 ? 5 : (limits.units > 999 ? 999 : limits.units);
        const int64_t days = limits.days < 1 ? 1 : (limits.days > 99 ? 99 : limits.days);
        limitBytes = units * cacheUnitBytes;
        cutoff = std::time(nullptr) - days * 86400;
    }
    // Testing and setting the mark in one step lets one of two simultaneous callers through; the
    // other answers 0 without waiting.
    if (cleaning.exchange(true))
        return 0;
    const std::string folder = adCacheFolder();
    if (!folder.empty() && folderReady(folder, Missing::isMade)) {
        std::vector<CachedFile> files;
        int64_t total = scanCacheFolder(folder, files);
        if (total > 0) {
            std::vector<CachedFile> kept;
            for (const CachedFile& file : files) {
                // Expired files go even when the total is under the limit. One that cannot be
                // deleted keeps its bytes in the total but leaves the list, so the second pass
                // does not try it again.
                if (file.written < cutoff) {
                    if (::unlink(file.path.c_str()) == 0)
                        total -= file.size;
                } else {
                    kept.push_back(file);
                }
            }
            files.swap(kept);
            // With a limit of 512000 and files of 300000, 200000 and 100000 bytes, oldest first,
            // deleting the first brings 600000 down to 300000 and the loop stops. Of equally old
            // files the first listed goes. The entry leaves the list even when unlink fails, so
            // the loop ends.
            while (total > limitBytes && !files.empty()) {
                auto oldest = files.begin();
                for (auto file = files.begin(); file != files.end(); ++file)
                    if (file->written < oldest->written)
                        oldest = file;
                ::unlink(oldest->path.c_str());
                total -= oldest->size;
                files.erase(oldest);
            }
        }
    }
    cleaning.store(false);
    return 1;
}
