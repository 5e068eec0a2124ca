// The resarc tool, run as built: a create, put, list and get round trip and its errors.
#include "archive_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using archive_test::fileBytes;
using archive_test::freshBase;
using archive_test::recordBytes;
using archive_test::writeFileBytes;

namespace {

using archive_test::ToolRun;

// Runs resarc with the arguments; standard error goes to errorFile.
ToolRun resarc(const std::string& arguments, const std::string& errorFile) {
    // The redirection empties errorFile on each run, so it holds only the messages of the last
    // one, while the output in ToolRun is standard output alone.
    return archive_test::runBuiltTool("resarc", arguments + " 2>" + errorFile);
}

std::string textOf(const std::string& path) {
    const std::vector<uint8_t> bytes = fileBytes(path);
    return {bytes.begin(), bytes.end()};
}

} // namespace

// Follows three files through the tool: they are put into a new archive, listed with their sizes,
// and got back byte for byte.
TEST(Resarc, CreatePutListGetRoundTrip) {
    const std::string base = freshBase();
    const std::string errors = base + ".err";
    writeFileBytes(base + "-a", recordBytes(1, 5000));
    writeFileBytes(base + "-b", recordBytes(2, 12));
    writeFileBytes(base + "-c", recordBytes(3, 7));

    ASSERT_EQ(resarc("create " + base, errors).status, 0) << textOf(errors);
    // An archive without records is just its headers: 16 bytes of data file, and 8 bytes plus 32
    // slots of 8 in the index.
    EXPECT_EQ(fileBytes(base + ".dat").size(), 16u);
    EXPECT_EQ(fileBytes(base + ".ndx").size(), 264u);
    // Each pattern takes the base twice, once for the archive and once for the input file. MV64 2
    // is put twice, first with 5000 bytes and then with 7.
    for (const char* put : {"put %s SNDS 300 %s-a", "put %s MV64 65535 %s-b", "put %s MV64 2 %s-a",
                            "put %s MV64 2 %s-c"}) { // the last replaces
        char arguments[512];
        std::snprintf(arguments, sizeof arguments, put, base.c_str(), base.c_str());
        ASSERT_EQ(resarc(arguments, errors).status, 0) << arguments << textOf(errors);
    }

    const ToolRun listing = resarc("list " + base, errors);
    EXPECT_EQ(listing.status, 0);
    // The listing is sorted by tag and then by id, not in the order of the puts: SNDS went in
    // first and 65535 before 2. The size 7 shows that the second put of MV64 2 replaced the first.
    EXPECT_EQ(listing.output, "MV64 2 7\nMV64 65535 12\nSNDS 300 5000\n");

    ASSERT_EQ(resarc("get " + base + " SNDS 300 " + base + "-out", errors).status, 0) << textOf(errors);
    EXPECT_EQ(fileBytes(base + "-out"), recordBytes(1, 5000));
    // Writes over the 5000 bytes of the get before, so the comparison would also catch an old tail
    // left after the 7 new bytes.
    ASSERT_EQ(resarc("get " + base + " MV64 2 " + base + "-out", errors).status, 0) << textOf(errors);
    EXPECT_EQ(fileBytes(base + "-out"), recordBytes(3, 7));
}

TEST(Resarc, ErrorsGoToStandardErrorWithFailingStatus) {
    const std::string base = freshBase();
    const std::string errors = base + ".err";
    writeFileBytes(base + "-a", recordBytes(1, 10));
    writeFileBytes(base + "-empty", {});
    ASSERT_EQ(resarc("create " + base, errors).status, 0);

    // The message is only the beginning of what is expected on standard error; the tool may go on
    // after it, as with the usage text.
    struct Case {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"", "usage: resarc create BASE"},
        {"create " + base, "resarc: " + base + ".dat already exists"},
        {"get " + base + " SNDS 1 " + base + "-out", "resarc: no record SNDS 1 in " + base},
        {"put " + base + " SND 1 " + base + "-a", "resarc: a tag has four characters: SND"},
        {"put " + base + " SNDS 65536 " + base + "-a", "resarc: an id is a number from 0 to 65535: 65536"},
        {"put " + base + " SNDS 1 " + base + "-missing",
         "resarc: " + base + "-missing: cannot be opened (No such file or directory)"},
        {"put " + base + " SNDS 1 " + base + "-empty", "resarc: " + base + "-empty: is empty"},
        {"put " + base + "-none SNDS 1 " + base + "-a", "resarc: no archive " + base + "-none"},
        {"list " + base + "-none",
         "resarc: ./" + base + "-none.dat: cannot be opened (No such file or directory)"},
    };
    for (const Case& row : cases) {
        const ToolRun run = resarc(row.arguments, errors);
        EXPECT_NE(run.status, 0) << row.arguments;
        EXPECT_EQ(run.output, "") << row.arguments;
        // rfind with position 0 can match only at the start, so 0 means that the text begins with
        // the message.
        EXPECT_EQ(textOf(errors).rfind(row.message, 0), 0u) << row.arguments << ": " << textOf(errors);
    }
}

// An archive whose index is missing or cut short, or whose data file is cut
// short, opens but finds nothing: list, get and put refuse it, naming the file.
TEST(Resarc, RefusesAnArchiveWithoutItsWholeIndexOrData) {
    const std::string base = freshBase();
    const std::string errors = base + ".err";
    writeFileBytes(base + "-a", recordBytes(1, 300));
    ASSERT_EQ(resarc("create " + base, errors).status, 0);
    // Three records of 300 bytes, each with a 12-byte block header, start at 16, 328 and 640 and
    // end at 952.
    for (const char* id : {"1", "2", "3"})
        ASSERT_EQ(resarc("put " + base + " SNDS " + id + " " + base + "-a", errors).status, 0)
            << textOf(errors);

    // The sizes are chosen to cut in particular places. The last row leaves 16 + 624 + 100 = 740
    // bytes, which ends inside the third record, begun at 640, and spares the first two.
    struct Case {
        const char* name;
        const char* extension; // of the file spoilt
        uintmax_t size;        // what is left of it; none: it is removed
        const char* what;
    } cases[] = {
        {"IndexMissing", ".ndx", UINTMAX_MAX, "cannot be opened (No such file or directory)"},
        {"IndexEmpty", ".ndx", 0, "is empty"},
        {"IndexCutInItsHeader", ".ndx", 100, "is cut short: 100 bytes, shorter than its 264-byte header"},
        {"IndexCutInItsPage", ".ndx", 264 + 1000, "is cut short: 1264 bytes, not a whole number of its"},
        {"DataEmpty", ".dat", 0, "is empty"},
        {"DataCutInItsLastRecord", ".dat", 16 + 2 * (12 + 300) + 100,
         "is cut short: the SNDS record 3 lies past its end"},
    };
    for (const Case& row : cases) {
        // Each row spoils a copy, so the archive at base stays whole for the next one. Copies left
        // by an earlier run are overwritten.
        for (const char* extension : {".dat", ".ndx"})
            std::filesystem::copy_file(base + extension, base + "-" + row.name + extension,
                                       std::filesystem::copy_options::overwrite_existing);
        const std::string spoilt = base + "-" + row.name;
        if (row.size == UINTMAX_MAX)
            std::filesystem::remove(spoilt + row.extension);
        else
            std::filesystem::resize_file(spoilt + row.extension, row.size);
        // The tool puts "./" before the base it was given when it names one of the files.
        const std::string line = "resarc: ./" + spoilt + row.extension + ": " + row.what;
        // SNDS 1 lies whole before the cut in DataCutInItsLastRecord and is refused all the same.
        // The put uses the new id 4, so it cannot be refused for an id already there.
        for (const std::string& arguments : {"list " + spoilt, "get " + spoilt + " SNDS 1 " + base + "-out",
                                             "put " + spoilt + " SNDS 4 " + base + "-a"}) {
            const ToolRun run = resarc(arguments, errors);
            EXPECT_EQ(run.status, 1) << row.name << ": " << arguments;
            EXPECT_EQ(run.output, "") << row.name << ": " << arguments;
            const std::string said = textOf(errors);
            EXPECT_EQ(said.rfind(line, 0), 0u) << row.name << ": " << arguments << ": " << said;
            // One line break means one message: the tool stops at the first fault it names.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << row.name << ": " << said;
        }
        // A refused get must not leave an output file, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(base + "-out")) << row.name;
    }
}
