// The registry file: every access reads the file under one lock; a write
// rewrites it through a temporary file and a rename, keeping every line it
// does not change.
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// A missing or unreadable file is an empty registry. The file is opened
// without waiting (a FIFO would hang the start) and refused, with one line on
// standard error, when it is not a regular file or is too large.
Contents loadLocked() {
    const std::string& path = pathLocked();
    if (refusedContents && refusedPath == path)
        return *refusedContents;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat status {};
    const char* refusal = nullptr;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        refusal = "is not a regular file";
    else if (status.st_size > registryFileLimit)
        refusal = "is larger than 1 MiB";
    if (refusal) {
        ::close(descriptor);
        std::fprintf(stderr, "registry: %s %s: the settings start empty and the file is left as it is\n",
                     path.c_str(), refusal);
        refusedContents = Contents{};
        refusedPath = path;
        return {};
    }
    std::string text;
    char chunk[16384];
    ssize_t count;
    while (text.size() <= static_cast<size_t>(registryFileLimit) &&
           ((count = ::read(descriptor, chunk, sizeof chunk)) > 0 || (count < 0 && errno == EINTR)))
        if (count > 0)
            text.append(chunk, static_cast<size_t>(count));
    ::close(descriptor);
    text.resize(std::min(text.size(), static_cast<size_t>(registryFileLimit)));
    return parse(text);
}

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool storeLocked(const Contents& contents) {
    const std::string& path = pathLocked();
    if (refusedContents && refusedPath == path) {
        refusedContents = contents;
        return true;
    }
    if (!makeFolders(path))
        return false;
    std::ostringstream text;
    for (const Line& line : contents.preamble)
        text << line.text << '\n';
    for (const Section& section : contents.sections) {
        text << section.header << '\n';
        for (const Line& line : section.lines)
            text << line.text << '\n';
    }
    const std::string aside = path + ".tmp";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << text.str();
        out.flush();
        if (!out)
            return false;
    }
    return std::rename(aside.c_str(), path.c_str()) == 0;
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
    Contents contents = loadLocked();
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
    return storeLocked(contents);
}

void registryClear() {
    std::lock_guard<std::mutex> guard(registryLock);
    // One file per process: tests of one folder run side by side.
    filePath = "registry." + std::to_string(::getpid()) + ".ini";
    refusedContents.reset();
    std::remove(filePath.c_str());
}

} // namespace platform
