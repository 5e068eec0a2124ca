// The registry file: every access reads the file under one lock of the
// process; a write also takes the file's own lock, which other clients take
// too, reads it again, applies its change and renames a whole new file over
// it, keeping every line it does not change.
#include "platform/registry.h"

#include "platform/diagnostic.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <strings.h>
#include <vector>

namespace platform {
namespace {

std::mutex registryLock;
std::string filePath; // empty: the default, found at first use

// A file past this size is no registry of ours.
constexpr off_t registryFileLimit = 1 << 20;

// Every line of the file is kept, so that a rewrite leaves comments and lines
// it does not understand where they stood; value lines are also read.
struct Line {
    std::string text;
    bool isValue = false;
    std::string name;
    std::string value;
};
struct Section {
    std::string name;
    std::string header; // the line as it stood
    std::vector<Line> lines;
};
struct Contents {
    std::vector<Line> preamble; // the lines before the first section
    std::vector<Section> sections;
};

// A file that was refused (not a regular file, too large): the settings of
// this run live here and the file is never written.
std::optional<Contents> refusedContents;
std::string refusedPath;
bool memoryWritesFail = false;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The first section or value line of the list with the name, or null.
Section* findSection(std::vector<Section>& list, std::string_view name) {
    for (Section& found : list)
        if (sameName(found.name, name))
            return &found;
    return nullptr;
}
Line* findValue(std::vector<Line>& lines, std::string_view name) {
    for (Line& found : lines)
        if (found.isValue && sameName(found.name, name))
            return &found;
    return nullptr;
}

const std::string& pathLocked() {
    if (filePath.empty())
        filePath = defaultRegistryFile();
    return filePath;
}

Contents parse(const std::string& text) {
    Contents contents;
    std::istringstream in(text);
    std::string fileLine;
    while (std::getline(in, fileLine)) {
        if (!fileLine.empty() && fileLine.back() == '\r')
            fileLine.pop_back();
        std::vector<Line>& lines =
            contents.sections.empty() ? contents.preamble : contents.sections.back().lines;
        if (!fileLine.empty() && fileLine[0] == '[') {
            const size_t close = fileLine.find(']');
            if (close != std::string::npos) {
                contents.sections.push_back({fileLine.substr(1, close - 1), fileLine, {}});
                continue;
            }
        }
        Line line{fileLine, false, {}, {}};
        const size_t equals = fileLine.find('=');
        if (!fileLine.empty() && fileLine[0] != ';' && fileLine[0] != '#' && equals != std::string::npos &&
            !contents.sections.empty()) {
            line.isValue = true;
            line.name = fileLine.substr(0, equals);
            line.value = fileLine.substr(equals + 1);
        }
        lines.push_back(std::move(line));
    }
    return contents;
}

// Reads the whole file from descriptor; nothing when a read fails.
std::optional<std::string> readAll(int descriptor) {
    std::string text;
    char chunk[16384];
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0 || text.size() > static_cast<size_t>(registryFileLimit))
            break;
        text.append(chunk, static_cast<size_t>(count));
    }
    text.resize(std::min(text.size(), static_cast<size_t>(registryFileLimit)));
    return text;
}

// From here on the settings of the run live in memory: the file is never
// written. Said once, in one line naming the file. Writes into a file that
// could not be written answer that they were not.
void keepInMemory(const std::string& path, const Contents& contents, const char* why, const char* outcome,
                  bool writesFail = false) {
    diagnostic("registry: %s %s: %s", path.c_str(), why, outcome);
    refusedContents = contents;
    refusedPath = path;
    memoryWritesFail = writesFail;
}

constexpr const char* leftAsItIs = "the settings start empty and the file is left as it is";
constexpr const char* notSaved = "the settings of this run are kept until it ends, not saved";

// The file's contents by an open descriptor, or nothing when it is refused
// (then said and the settings kept in memory): not a regular file, too large,
// or not readable.
std::optional<Contents> readOpened(const std::string& path, int descriptor) {
    struct stat status {};
    std::string why;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        why = "is not a regular file";
    else if (status.st_size > registryFileLimit)
        why = "is larger than 1 MiB";
    std::optional<std::string> text;
    if (why.empty() && !(text = readAll(descriptor)))
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
    if (!why.empty()) {
        keepInMemory(path, {}, why.c_str(), leftAsItIs);
        return std::nullopt;
    }
    return parse(*text);
}

// The settings as the file holds them. A missing file is an empty registry;
// one that cannot be opened for another reason is refused, so that no write
// replaces settings that could not be read. The file is opened without
// waiting (a FIFO would hang the start).
Contents loadLocked() {
    const std::string& path = pathLocked();
    if (refusedContents && refusedPath == path)
        return *refusedContents;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            const std::string why = std::string("cannot be read (") + std::strerror(errno) + ")";
            keepInMemory(path, {}, why.c_str(), leftAsItIs);
        }
        return {};
    }
    std::optional<Contents> contents = readOpened(path, descriptor);
    ::close(descriptor);
    return contents ? std::move(*contents) : Contents{};
}

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The file a path names once its symbolic links are followed (a settings
// file that is a link is written at its target); the path itself when it is
// no link.
std::string linkTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return path;
        target[length] = 0;
        const size_t slash = path.rfind('/');
        path = target[0] == '/' || slash == std::string::npos ? std::string(target)
                                                              : path.substr(0, slash + 1) + target;
    }
    return path;
}

std::string textOf(const Contents& contents) {
    std::ostringstream text;
    for (const Line& line : contents.preamble)
        text << line.text << '\n';
    for (const Section& section : contents.sections) {
        text << section.header << '\n';
        for (const Line& line : section.lines)
            text << line.text << '\n';
    }
    return text.str();
}

bool writeAll(int descriptor, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

// Opens the file and takes its lock, which every writing process takes: the
// file it holds is the one at the path once the lock is held (a writer that
// renamed a new one in while this waited makes it try again). A missing file
// is made empty. -1 with errno when it cannot be opened.
int lockFile(const std::string& path) {
    for (;;) {
        int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0 && errno == ENOENT) {
            descriptor = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (descriptor < 0 && errno == EEXIST)
                continue;
        }
        if (descriptor < 0)
            return -1;
        int locked;
        do
            locked = ::flock(descriptor, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat held {
        }, named{};
        if (locked == 0 && ::fstat(descriptor, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return descriptor;
        const int error = errno;
        ::close(descriptor);
        if (locked != 0) {
            errno = error;
            return -1;
        }
    }
}

// A new file beside the target, made with mkstemp (nothing at a guessed name
// is followed), with the target's permissions, renamed over it.
bool replaceFile(const std::string& target, const std::string& text, mode_t mode) {
    std::string aside = target + ".XXXXXX";
    const int descriptor = ::mkstemp(aside.data());
    if (descriptor < 0)
        return false;
    const bool written =
        ::fchmod(descriptor, mode) == 0 && writeAll(descriptor, text) && ::fsync(descriptor) == 0;
    const int error = errno;
    if (::close(descriptor) != 0 || !written || ::rename(aside.c_str(), target.c_str()) != 0) {
        const int failure = written ? errno : error;
        ::unlink(aside.c_str());
        errno = failure;
        return false;
    }
    return true;
}

// One write of the file: under the file's lock it is read again, the change
// applied to what it holds then, and a whole new file renamed over it, so
// that two clients saving at once keep both changes.
template <typename Change> bool updateLocked(Change change) {
    const std::string& path = pathLocked();
    if (refusedContents && refusedPath == path) {
        change(*refusedContents);
        return !memoryWritesFail;
    }
    const std::string target = linkTarget(path);
    // The file cannot be made or replaced: said once, and the run's settings
    // are kept in memory from here on.
    const auto cannotWrite = [&] {
        const std::string why = std::string("cannot be written (") + std::strerror(errno) + ")";
        Contents contents = loadLocked();
        if (refusedContents && refusedPath == path) {
            change(*refusedContents);
            return true;
        }
        change(contents);
        keepInMemory(path, contents, why.c_str(), notSaved, true);
        return false;
    };
    if (!makeFolders(target))
        return cannotWrite();
    const int descriptor = lockFile(target);
    if (descriptor < 0) {
        const int error = errno;
        if (error == EACCES && ::access(target.c_str(), F_OK) == 0) {
            // There but not readable: refused, never replaced.
            const std::string why = std::string("cannot be read (") + std::strerror(error) + ")";
            keepInMemory(path, {}, why.c_str(), leftAsItIs);
            change(*refusedContents);
            return true;
        }
        errno = error;
        return cannotWrite();
    }
    std::optional<Contents> contents = readOpened(path, descriptor);
    if (!contents) {
        ::close(descriptor);
        change(*refusedContents);
        return true;
    }
    struct stat status {};
    const mode_t mode = ::fstat(descriptor, &status) == 0 ? status.st_mode & 07777 : 0600;
    change(*contents);
    const bool replaced = replaceFile(target, textOf(*contents), mode);
    const int error = errno;
    ::close(descriptor); // the lock goes with it
    if (!replaced) {
        const std::string why = std::string("cannot be written (") + std::strerror(error) + ")";
        keepInMemory(path, *contents, why.c_str(), notSaved, true);
    }
    return replaced;
}

bool keepsInALine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool fitsAsName(std::string_view name, std::string_view forbidden) {
    return !name.empty() && keepsInALine(name) && name.find_first_of(forbidden) == std::string_view::npos &&
           name[0] != ';' && name[0] != '#' && name[0] != '[';
}

} // namespace

std::string defaultRegistryFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && *config) {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home && *home ? home : ".") + "/.config";
    }
    return folder + "/morvane/registry.ini";
}

std::string registryFile() {
    std::lock_guard<std::mutex> guard(registryLock);
    return pathLocked();
}

void setRegistryFile(std::string path) {
    std::lock_guard<std::mutex> guard(registryLock);
    filePath = std::move(path);
    refusedContents.reset();
}

std::optional<std::string> registryRead(std::string_view section, std::string_view name) {
    std::lock_guard<std::mutex> guard(registryLock);
    // A value in a later section of the same name counts too.
    for (Section& found : loadLocked().sections)
        if (sameName(found.name, section))
            if (const Line* value = findValue(found.lines, name))
                return value->value;
    return std::nullopt;
}

bool registryWrite(std::string_view section, std::string_view name, std::string_view value) {
    if (!fitsAsName(section, "]") || !fitsAsName(name, "=") || !keepsInALine(value))
        return false;
    std::lock_guard<std::mutex> guard(registryLock);
    return updateLocked([&](Contents& contents) {
        Section* target = findSection(contents.sections, section);
        if (!target) {
            // A new section follows the others after an empty line, and ends with one.
            std::vector<Line>& before =
                contents.sections.empty() ? contents.preamble : contents.sections.back().lines;
            if (!before.empty() && !before.back().text.empty())
                before.push_back({});
            target = &contents.sections.emplace_back(
                Section{std::string(section), "[" + std::string(section) + "]", {Line{}}});
        }
        const std::string text = std::string(name) + "=" + std::string(value);
        if (Line* existing = findValue(target->lines, name)) {
            existing->text = std::string(existing->name) + "=" + std::string(value);
            existing->value = std::string(value);
        } else {
            // After the section's last line that is not empty.
            auto at = target->lines.end();
            while (at != target->lines.begin() && std::prev(at)->text.empty())
                --at;
            target->lines.insert(at, Line{text, true, std::string(name), std::string(value)});
        }
    });
}

void registryClear() {
    std::lock_guard<std::mutex> guard(registryLock);
    // One file per process: tests of one folder run side by side.
    filePath = "registry." + std::to_string(::getpid()) + ".ini";
    refusedContents.reset();
    std::remove(filePath.c_str());
}

} // namespace platform
