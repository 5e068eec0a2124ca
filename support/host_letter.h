// A host letter under construction, in the host stream's field encodings:
// raw bytes, small numbers (0x20 + n), indexes (0x21 + n), words high byte
// first, and texts ended by a zero byte.
#pragma once

#include <cstdint>
#include <string>

namespace scripted_host {

class HostLetter {
  public:
    explicit HostLetter(char letter) { bytes += letter; }
    HostLetter& raw(int32_t v) {
        bytes += static_cast<char>(v);
        return *this;
    }
    HostLetter& small(int32_t v) { return raw(0x20 + v); }
    HostLetter& index(int32_t v) { return raw(0x21 + v); }
    HostLetter& word(int32_t v) { return raw((v >> 8) & 0xff).raw(v & 0xff); }
    HostLetter& text(const std::string& t) {
        bytes += t;
        return raw(0);
    }
    HostLetter& chars(const std::string& t) {
        bytes += t;
        return *this;
    }
    std::string bytes;
};

} // namespace scripted_host
