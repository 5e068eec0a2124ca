// catalog-tool scramble|unscramble IN OUT: converts a message catalogue file
// between its plain text and the scrambled form the client reads.
#include "core/message_catalog.h"
#include "tools/common/input_file.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

int usage() {
    std::fputs("usage: catalog-tool scramble|unscramble IN OUT\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return usage();
    const bool scramble = std::strcmp(argv[1], "scramble") == 0;
    if (!scramble && std::strcmp(argv[1], "unscramble") != 0)
        return usage();
    // An empty catalogue converts to an empty file.
    std::optional<std::vector<uint8_t>> read =
        tools_common::readInputFile("catalog-tool", argv[2], tools_common::EmptyFile::taken);
    if (!read)
        return 1;
    std::vector<uint8_t>& bytes = *read;
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = scramble ? scrambleMessageByte(bytes[i], i) : unscrambleMessageByte(bytes[i], i);
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out) {
        std::fprintf(stderr, "catalog-tool: cannot create %s\n", argv[3]);
        return 1;
    }
    // An empty catalogue converts to an empty file; fwrite is not given a null buffer.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "catalog-tool: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
