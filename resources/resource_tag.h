// Record types of the archive: four characters packed into one 32-bit tag.
#pragma once

#include <cstdint>
#include <string>

// The packed form of a record type, first character in the low byte, so that
// stored little-endian a tag reads as its four characters in order.
constexpr uint32_t resourceTag(const char* tag) {
    return static_cast<uint32_t>(static_cast<unsigned char>(tag[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(tag[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(tag[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(tag[3])) << 24;
}

// The four characters of a packed tag, for listings.
std::string tagText(uint32_t tag);
