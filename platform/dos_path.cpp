// DOS path to Linux path mapping with a case-insensitive match per component.
#include "platform/dos_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace platform {
namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Finds an entry of folder whose name equals component ignoring case.
std::string matchInFolder(const std::string& folder, const std::string& component) {
    if (exists(folder + "/" + component))
        return component;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return component;
    std::string found = component;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, component.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

std::string sharedLibraryName(std::string_view fileName) {
    const std::string_view extension = ".dll";
    if (fileName.size() <= extension.size() ||
        ::strncasecmp(fileName.data() + fileName.size() - extension.size(), extension.data(),
                      extension.size()) != 0)
        return std::string(fileName);
    std::string name = "lib";
    for (char c : fileName.substr(0, fileName.size() - extension.size()))
        name += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return name + ".so";
}

std::string hostPath(std::string_view dosPath) {
    // DOS paths never hold a forward slash: one at the start names a Linux folder.
    const bool linuxRoot = !dosPath.empty() && dosPath[0] == '/';
    std::string path(dosPath);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // "C:" and a root of the current drive both mean the working folder here.
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        path.erase(0, 2);
    while (!path.empty() && path[0] == '/')
        path.erase(0, 1);

    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(start, end - start);
        if (!component.empty() && component != ".")
            components.push_back(component);
        start = end + 1;
    }

    if (!components.empty())
        components.back() = sharedLibraryName(components.back());
    std::string result = linuxRoot ? "" : ".";
    for (const std::string& component : components) {
        if (component == "..")
            result += "/..";
        else
            result += "/" + matchInFolder(result, component);
    }
    return result.empty() ? "/" : result;
}

} // namespace platform
