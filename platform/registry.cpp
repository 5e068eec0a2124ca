// In-memory registry values, guarded for the worker threads that read them.
#include "platform/registry.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

std::mutex registryLock;

std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> store;
    return store;
}

// Key names are compared without regard to case, as the registry does.
std::string keyOf(std::string_view section, std::string_view name) {
    std::string key;
    for (char c : section)
        key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    key += '\\';
    for (char c : name)
        key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return key;
}

} // namespace

std::optional<std::string> registryRead(std::string_view section, std::string_view name) {
    std::lock_guard<std::mutex> guard(registryLock);
    auto found = values().find(keyOf(section, name));
    if (found == values().end())
        return std::nullopt;
    return found->second;
}

void registryWrite(std::string_view section, std::string_view name, std::string_view value) {
    std::lock_guard<std::mutex> guard(registryLock);
    values()[keyOf(section, name)] = std::string(value);
}

void registryClear() {
    std::lock_guard<std::mutex> guard(registryLock);
    values().clear();
}

} // namespace platform
