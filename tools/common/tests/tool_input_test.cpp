// The picture tools on bad input: an archive or a font named on the command
// line that is missing, empty or cut short is refused with one line on
// standard error naming the file and what is wrong, status 1 and no picture.
// A whole archive and font of the same making are drawn from.
#include "graphics/font_record.h"
#include "resources/index_node.h"
#include "resources/resource_file.h"
#include "resources/resource_index.h"
#include "testing/built_tool.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Enough records that the index holds several pages.
constexpr int32_t recordCount = 600;
constexpr int32_t pageSize = indexPageSize(450);

std::string absolute(const std::string& name) {
    return (fs::current_path() / name).string();
}

// A new archive of small DOBS records at base (BASE.dat and BASE.ndx).
void writeArchive(const std::string& base) {
    fs::remove(base + ".dat");
    fs::remove(base + ".ndx");
    ResourceFile archive(base, ArchiveAccess::writable);
    ASSERT_TRUE(archive.isOpen());
    archive.addType("DOBS");
    const std::vector<uint8_t> record(40, 0x5a);
    for (int32_t id = 1; id <= recordCount; ++id)
        ASSERT_GE(archive.writeRecordByTag(static_cast<uint16_t>(id), record.data(), 40, "DOBS",
                                           WriteMode::addOnly, 0),
                  0);
}

// A font record of characters 32 to 126, 6 by 10, every glyph a bar.
std::vector<uint8_t> fontBytes() {
    const std::vector<uint8_t> widths(95, 6);
    const std::vector<uint8_t> bitmaps(95 * 10, 0x30);
    const fontDescription description{6, 10, 8, 32, 126, widths, bitmaps};
    std::vector<uint8_t> record(fontRecordSize(description));
    writeFontRecord(description, record.data());
    return record;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void cutTo(const std::string& path, uintmax_t size) {
    fs::resize_file(path, size);
}

struct ToolRun {
    int status = -1;
    std::string said; // standard error
};

// Runs the shell command; what it wrote on standard output and its status.
ToolRun runCommand(const std::string& command) {
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char chunk[256];
    while (const size_t got = std::fread(chunk, 1, sizeof chunk, pipe))
        run.said.append(chunk, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs the built tool with the arguments in the test's folder; said is its
// standard error. A tool that has not ended after 60 seconds (it ends within
// a second on right input or wrong) is ended, status 124.
ToolRun runTool(const std::string& tool, const std::string& arguments) {
    return runCommand("timeout 60 " + test_support::builtTool(tool) + " " + arguments + " 2>&1 >/dev/null");
}

// A tool and its command line: ARCHIVE, FONT, SESSION and OUT1 to OUT3 stand
// for the files the test makes; outputs is how many pictures it writes.
struct Tool {
    const char* name;
    const char* arguments;
    int32_t outputs;
};

std::string commandLine(std::string arguments, const std::string& archive, const std::string& font) {
    const auto replace = [&](const std::string& word, const std::string& with) {
        for (size_t at; (at = arguments.find(word)) != std::string::npos;)
            arguments.replace(at, word.size(), with);
    };
    replace("ARCHIVE", archive);
    replace("FONT", font);
    replace("SESSION", absolute("town.session"));
    for (int32_t k = 1; k <= 3; ++k)
        replace("OUT" + std::to_string(k), absolute("out" + std::to_string(k) + ".ppm"));
    return arguments;
}

int32_t picturesWritten() {
    int32_t count = 0;
    for (int32_t k = 1; k <= 3; ++k)
        count += fs::exists("out" + std::to_string(k) + ".ppm") ? 1 : 0;
    return count;
}

// The one line the tool is to say: "TOOL: FILE: " and what is wrong.
void expectOneLine(const ToolRun& run, const std::string& tool, const std::string& file,
                   const std::string& what) {
    EXPECT_EQ(run.status, 1) << run.said;
    EXPECT_EQ(run.said.rfind(tool + ": " + file + ": ", 0), 0u) << run.said;
    EXPECT_NE(run.said.find(what), std::string::npos) << run.said;
    EXPECT_EQ(std::count(run.said.begin(), run.said.end(), '\n'), 1) << run.said;
    EXPECT_EQ(picturesWritten(), 0);
}

// What is wrong with the archive: which file, what is done to it, what the
// tool says of it.
struct ArchiveFault {
    const char* name;
    const char* extension;
    std::function<void(const std::string& path)> spoil;
    const char* what;
};

const ArchiveFault archiveFaults[] = {
    {"IndexMissing", ".ndx", [](const std::string& path) { fs::remove(path); },
     "cannot be opened (No such file or directory)"},
    {"IndexEmpty", ".ndx", [](const std::string& path) { cutTo(path, 0); }, "is empty"},
    // 100 bytes of its 264-byte header.
    {"IndexCutInItsHeader", ".ndx", [](const std::string& path) { cutTo(path, 100); },
     "is cut short: 100 bytes, shorter than its 264-byte header"},
    {"IndexCutInAPage", ".ndx",
     [](const std::string& path) { cutTo(path, indexHeaderSize + pageSize + 1000); },
     "not a whole number of its 3596-byte pages"},
    // Whole pages, but the trees name pages beyond the first.
    {"IndexCutAfterItsFirstPage", ".ndx",
     [](const std::string& path) { cutTo(path, indexHeaderSize + pageSize); }, "records lies past its end"},
    {"DataMissing", ".dat", [](const std::string& path) { fs::remove(path); },
     "cannot be opened (No such file or directory)"},
    {"DataEmpty", ".dat", [](const std::string& path) { cutTo(path, 0); }, "is empty"},
    {"DataCutInItsHeader", ".dat", [](const std::string& path) { cutTo(path, 10); },
     "shorter than its 16-byte header"},
    // The last records lie past the end.
    {"DataCutInItsRecords", ".dat", [](const std::string& path) { cutTo(path, fs::file_size(path) / 2); },
     "record"},
};

const Tool archiveTools[] = {
    {"trainer-picture", "ARCHIVE OUT1", 1},
    {"shop-picture", "ARCHIVE OUT1", 1},
    {"options-picture", "ARCHIVE OUT1 OUT2", 2},
    {"advisors-picture", "ARCHIVE OUT1 OUT2", 2},
    {"character-picture", "ARCHIVE OUT1 OUT2 OUT3", 3},
    {"containers-picture", "ARCHIVE SESSION OUT1", 1},
    {"map-render", "--archive ARCHIVE SESSION OUT1", 1},
};

class ToolArchive : public ::testing::TestWithParam<Tool> {
  protected:
    void SetUp() override { std::ofstream("town.session") << "# no messages\n"; }
    const std::string base = absolute("game");
};

TEST_P(ToolArchive, RefusesAnArchiveMissingEmptyOrCutWithOneLineNamingTheFile) {
    const Tool& tool = GetParam();
    for (const ArchiveFault& fault : archiveFaults) {
        SCOPED_TRACE(fault.name);
        writeArchive(base);
        const std::string file = base + fault.extension;
        fault.spoil(file);
        const ToolRun run = runTool(tool.name, commandLine(tool.arguments, base, ""));
        expectOneLine(run, tool.name, file, fault.what);
    }
}

// The options dialogs' pictures are looked for before the dialogs open:
// without them Cancel lies nowhere and the dialog would stand for good.
TEST(OptionsPicture, RefusesAnArchiveWithoutTheDialogsPictures) {
    const std::string base = absolute("game");
    writeArchive(base);
    const ToolRun run = runTool("options-picture", commandLine("ARCHIVE OUT1 OUT2", base, ""));
    expectOneLine(run, "options-picture", base + ".dat",
                  "has no DOBS 2002 (the client options dialog's face)");
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolArchive, ::testing::ValuesIn(archiveTools), [](const auto& info) {
    std::string name = info.param.name;
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
});

// What is wrong with the font, and what the tool says of it.
struct FontFault {
    const char* name;
    std::function<void(const std::string& path)> spoil;
    const char* what;
};

const FontFault fontFaults[] = {
    {"Missing", [](const std::string& path) { fs::remove(path); },
     "cannot be opened (No such file or directory)"},
    {"Empty", [](const std::string& path) { cutTo(path, 0); }, "is empty"},
    {"NotAFont",
     [](const std::string& path) {
         writeBytes(path, {'B', 'D', 'F', ' ', '2', '.', '1', '\n'});
     },
     "is not a font"},
    // The header and tables whole, the glyphs cut in half.
    {"CutInItsGlyphs", [](const std::string& path) { cutTo(path, fs::file_size(path) - 95 * 10 / 2); },
     "is cut short or damaged"},
};

const Tool fontTools[] = {
    {"panels-picture", "OUT1 FONT", 1},
    {"advisors-picture", "ARCHIVE OUT1 OUT2 FONT", 2},
    {"character-picture", "ARCHIVE OUT1 OUT2 OUT3 FONT", 3},
    // The message font mtext.fon beside the archive.
    {"map-render", "--names --archive ARCHIVE SESSION OUT1", 1},
};

class ToolFont : public ::testing::TestWithParam<Tool> {
  protected:
    void SetUp() override {
        fs::create_directories("data");
        writeArchive(base);
        std::ofstream("town.session") << "# no messages\n";
    }
    const std::string base = absolute("data/game");
    const std::string font = absolute("data/mtext.fon");
};

TEST_P(ToolFont, RefusesAFontMissingEmptyOrCutWithOneLineNamingTheFile) {
    const Tool& tool = GetParam();
    for (const FontFault& fault : fontFaults) {
        SCOPED_TRACE(fault.name);
        writeBytes(font, fontBytes());
        fault.spoil(font);
        const ToolRun run = runTool(tool.name, commandLine(tool.arguments, base, font));
        expectOneLine(run, tool.name, font, fault.what);
    }
}

TEST_P(ToolFont, DrawsWithAWholeFontAndArchive) {
    const Tool& tool = GetParam();
    writeBytes(font, fontBytes());
    const ToolRun run = runTool(tool.name, commandLine(tool.arguments, base, font));
    EXPECT_EQ(run.status, 0) << run.said;
    EXPECT_EQ(run.said, "");
    EXPECT_EQ(picturesWritten(), tool.outputs);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolFont, ::testing::ValuesIn(fontTools), [](const auto& info) {
    std::string name = info.param.name;
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
});

// scripts/update-docs shows what a failing tool said, then fails; it used to
// stop at the failure before it showed anything.
TEST(UpdateDocs, ShowsWhatAFailingToolSaidThenFails) {
    fs::create_directories("bin");
    std::ofstream("bin/toolkit-gallery") << "#!/bin/sh\n"
                                            "echo 'toolkit-gallery: the toolkit would not start' >&2\n"
                                            "exit 3\n";
    fs::permissions("bin/toolkit-gallery", fs::perms::owner_all);
    const std::string command = std::string(CLIENT_SOURCE_DIR) + "/scripts/update-docs --check " +
                                absolute("bin") + " toolkit-gallery 2>&1";
    const ToolRun run = runCommand(command);
    if (run.status == 77)
        GTEST_SKIP() << run.said;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.said,
              "update-docs: toolkit-gallery said:\n"
              "toolkit-gallery: the toolkit would not start\n"
              "update-docs: toolkit-gallery ended with status 3; its pictures are left as they are\n");
}

} // namespace
