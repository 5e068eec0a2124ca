// bdf2fnt INPUT.bdf OUTPUT.fon: converts a BDF bitmap font into an "FNT1"
// font file of the characters with codes 0 to 255.
#include "graphics/font_record.h"
#include "tools/bdf2fnt/bdf_font.h"
#include "tools/common/input_file.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Converts the font wholly in memory and opens the output only once the record is complete, so
// input that cannot be parsed or fitted leaves an existing output file untouched. The text becomes
// a BdfFont, FontCells sets that into cells, and their description is what the record writer
// takes. The exit status is 2 for wrong usage and 1 for other failures.
int failure(const char* what, const std::string& detail) {
    std::fprintf(stderr, "bdf2fnt: %s: %s\n", what, detail.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bdf2fnt INPUT.bdf OUTPUT.fon\n");
        return 2;
    }
    const std::optional<std::vector<uint8_t>> bytes = tools_common::readInputFile("bdf2fnt", argv[1]);
    if (!bytes)
        return 1;
    std::istringstream input(std::string(bytes->begin(), bytes->end()));
    BdfFont font;
    std::string error;
    if (!readBdfFont(input, font, error))
        return failure(argv[1], error);
    FontCells cells;
    if (!cells.build(font, error))
        return failure(argv[1], error);

    const fontDescription description = cells.description();
    const uint32_t size = fontRecordSize(description);
    // This test has to precede the buffer, which is allocated at exactly this size.
    if (size == 0)
        return failure(argv[1], "font too large for a font record");
    std::vector<uint8_t> record(size);
    writeFontRecord(description, record.data());

    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    // Closing flushes what is still buffered, so the test below catches late write errors as well
    // as a failed open.
    output.close();
    if (!output) {
        std::remove(argv[2]);
        return failure(argv[2], "cannot write");
    }
    std::printf("%s: characters %d to %d, cell %d x %d, %u bytes\n", argv[2], description.firstChar,
                description.lastChar, description.maxWidth, description.height, size);
    return 0;
}
