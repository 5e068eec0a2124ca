// File listing: matching, counting beyond the capacity, the records' fields.
#include "frontend/services/file_query.h"

#include "frontend/services/dos_time.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Local time is UTC in these tests, so that the DOS fields are known.
class FileQuery : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // A folder of each test's own: the tests run side by side.
        folder = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A folder left by an earlier run would add its files to the counts.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void makeFile(const std::string& name, const std::string& text = "abc") const {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before any listing reads its size.
        std::ofstream(folder + "/" + name) << text;
    }
    // Builds the pattern with backslashes, so every listing also exercises the change from a DOS
    // path to a host path.
    std::string pattern(const std::string& names) const { return ".\\" + folder + "\\" + names; }
    std::string folder;
};

TEST_F(FileQuery, ThirtyFilesIntoTenRecordsAnswersThirty) {
    for (int i = 0; i < 30; ++i)
        makeFile("f" + std::to_string(i) + ".txt");
    // A file that does not match, to show that the answer counts matches and not the folder's
    // contents.
    makeFile("other.bin");
    FileQueryEntry entries[11];
    // The filler makes any write to the eleventh record visible.
    std::memset(entries, 0x5A, sizeof entries);
    EXPECT_EQ(BXIListFiles(pattern("*.TXT").c_str(), entries, 10), 30);
    // The folder's order is not fixed, so the test asks for ten different names rather than for
    // particular ones.
    std::set<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.insert(entries[i].name);
        EXPECT_EQ(entries[i].size, 3u);
    }
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(entries[10].size, 0x5A5A5A5Au); // the eleventh record is not touched
    // With no records to fill, the count must be the same.
    EXPECT_EQ(BXIListFiles(pattern("*.txt").c_str(), nullptr, 0), 30);
}

TEST_F(FileQuery, WildcardsMatchAsDosMatchesThem) {
    // A pattern has to cover the whole name, so "*.txt" refuses "notes.txt.bak", and ? stands for
    // exactly one character, so "f?.dat" refuses "f12.dat". An ending ".*" may match nothing at
    // all, which lets "morvane.*" take "MORVANE" but not "morvanes".
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true}, // "*.*" also takes names without a dot
        {"*.*", "archive.tar.gz", true},  {"*", "README", true},
        {"*.txt", "NOTES.TXT", true},     {"*.txt", "notes.txt.bak", false},
        {"f?.dat", "f1.dat", true},       {"f?.dat", "f12.dat", false},
        {"morvane.*", "MORVANE", true},   {"morvane.*", "morvane.ndx", true},
        {"morvane.*", "morvanes", false}, {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYc.d", false},      {"[ab].txt", "[AB].TXT", true}, // brackets are plain characters
        {"[ab].txt", "a.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

TEST_F(FileQuery, RecordsHoldFullNamesSizesAttributesAndLocalDosTimes) {
    const std::string longName = "a rather long name of a saved character.chr";
    makeFile(longName, "12345");
    fs::create_directories(folder + "/sub");
    // 2024-03-15 13:45:30 UTC
    const std::time_t when = 1710510330;
    // The first time is the last access and the second the last write; the listing reports the
    // write.
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/" + longName).c_str(), times, 0), 0);

    FileQueryEntry entry;
    // The pattern is in capitals and the file in small letters, so this also checks matching
    // without regard to case.
    ASSERT_EQ(BXIListFiles(pattern("A RATHER*").c_str(), &entry, 1), 1);
    EXPECT_STREQ(entry.name, longName.c_str());
    EXPECT_EQ(entry.size, 5u);
    EXPECT_EQ(entry.attributes & fileAttributeFolder, 0);
    // The year counts from 1980, so 2024 is stored as 44.
    EXPECT_EQ(entry.date, (44 << 9) | (3 << 5) | 15);
    // Seconds are stored in steps of two, so 30 is stored as 15.
    EXPECT_EQ(entry.time, (13 << 11) | (45 << 5) | 15);

    EXPECT_EQ(entry.attributes & fileAttributeHidden, 0);

    // Folders are listed along with files, told apart by their attribute bit.
    ASSERT_EQ(BXIListFiles(pattern("SUB").c_str(), &entry, 1), 1);
    EXPECT_NE(entry.attributes & fileAttributeFolder, 0);
    EXPECT_STREQ(entry.name, "sub");

    // A name that begins with a dot is hidden, as the system's own files are.
    makeFile(".hidden");
    ASSERT_EQ(BXIListFiles(pattern(".HIDDEN").c_str(), &entry, 1), 1);
    EXPECT_NE(entry.attributes & fileAttributeHidden, 0);
}

// A pattern without matches, a folder that does not exist and a null pattern all give the same
// answer.
TEST_F(FileQuery, NothingMatchingOrNoFolderAnswersZero) {
    makeFile("one.txt");
    FileQueryEntry entry;
    EXPECT_EQ(BXIListFiles(pattern("*.gif").c_str(), &entry, 1), 0);
    EXPECT_EQ(BXIListFiles(".\\nowhere\\*.*", &entry, 1), 0);
    EXPECT_EQ(BXIListFiles(nullptr, &entry, 1), 0);
}

TEST(DosTime, KnownLocalTimesAndTheEndsOfTheRange) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(dosDateOf(1710510330), (44 << 9) | (3 << 5) | 15);
    // Second 31 halves to 15, the same as second 30.
    EXPECT_EQ(dosTimeOf(1710510331), (13 << 11) | (45 << 5) | 15); // odd seconds round down
    EXPECT_EQ(dosDateOf(315532800), (0 << 9) | (1 << 5) | 1);      // 1980-01-01
    // DOS dates cannot go below 1980, so a time in 1970 is expected to give the first day of the
    // range.
    EXPECT_EQ(dosDateOf(0), (0 << 9) | (1 << 5) | 1);              // before 1980
    EXPECT_EQ(BXIIsDaylightTime(), 0);
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    // The shift leaves only the hour: 9 in UTC plus two hours of summer time is 11, where winter
    // time would give 10.
    EXPECT_EQ(dosTimeOf(1720000000) >> 11, 11); // 2024-07-03 09:46:40 UTC is 11:46 in summer time
}

} // namespace
