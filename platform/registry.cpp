// The registry file: every access reads the file under one lock; a write
// rewrites it through a temporary file and a rename.
#include "platform/registry.h"

#include <sys/stat.h>
#include <unistd.h>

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

struct Value {
    std::string name;
    std::string text;
};
struct Section {
    std::string name;
    std::vector<Value> values;
};

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The first section or value of the list with the name, or null.
template <class Named> Named* findNamed(std::vector<Named>& list, std::string_view name) {
    for (Named& found : list)
        if (sameName(found.name, name))
            return &found;
    return nullptr;
}

const std::string& pathLocked() {
    if (filePath.empty())
        filePath = defaultRegistryFile();
    return filePath;
}

// A missing or unreadable file is an empty registry.
std::vector<Section> loadLocked() {
    std::vector<Section> sections;
    std::ifstream in(pathLocked(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close != std::string::npos)
                sections.push_back({line.substr(1, close - 1), {}});
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos || sections.empty())
            continue;
        sections.back().values.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
    return sections;
}

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool storeLocked(const std::vector<Section>& sections) {
    const std::string& path = pathLocked();
    if (!makeFolders(path))
        return false;
    std::ostringstream text;
    for (const Section& section : sections) {
        text << '[' << section.name << "]\n";
        for (const Value& value : section.values)
            text << value.name << '=' << value.text << '\n';
        text << '\n';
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
}

std::optional<std::string> registryRead(std::string_view section, std::string_view name) {
    std::lock_guard<std::mutex> guard(registryLock);
    // A value in a later section of the same name counts too.
    for (Section& found : loadLocked())
        if (sameName(found.name, section))
            if (const Value* value = findNamed(found.values, name))
                return value->text;
    return std::nullopt;
}

bool registryWrite(std::string_view section, std::string_view name, std::string_view value) {
    if (!fitsAsName(section, "]") || !fitsAsName(name, "=") || !keepsInALine(value))
        return false;
    std::lock_guard<std::mutex> guard(registryLock);
    std::vector<Section> sections = loadLocked();
    Section* target = findNamed(sections, section);
    if (!target)
        target = &sections.emplace_back(Section{std::string(section), {}});
    if (Value* existing = findNamed(target->values, name))
        existing->text = std::string(value);
    else
        target->values.push_back({std::string(name), std::string(value)});
    return storeLocked(sections);
}

void registryClear() {
    std::lock_guard<std::mutex> guard(registryLock);
    // One file per process: tests of one folder run side by side.
    filePath = "registry." + std::to_string(::getpid()) + ".ini";
    std::remove(filePath.c_str());
}

} // namespace platform
