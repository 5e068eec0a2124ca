// The cache's names, its limits from the settings and its clean-up by age and
// size over files with set modification times.
#include "frontend/network/ad_cache.h"

#include "frontend/network/tests/network_fixture.h"
#include "frontend/services/file_query.h"

#include <gtest/gtest.h>

#include <utime.h>

#include <cstring>
#include <ctime>

namespace {

namespace fs = std::filesystem;

// Checks how host and path become a cache file name, and how clean-up, placement and lookup treat
// real files. The name mapping is tested on its own; the other tests fill the ads folder under the
// test's home with files whose sizes, ages or name lengths lie around a limit, run the cache calls
// and compare what is left. The size and age limits come from the FRONTEND registry section and
// are kept once read, so a test that wants its own must store them before its first clean-up.
TEST(AdCacheName, SlashesDotsAndColonsAreReplacedAndAShortBufferIsLeftAlone) {
    const struct {
        const char* host;
        const char* path;
        const char* name;
    } cases[] = {
        {"a.b:81", "/x/y.gif", "_a-bI81_x_y-gif"},
        {"ads.example", "/../../etc/passwd.gif", "_ads-example_--_--_etc_passwd-gif"}, // stays one name
        {"h", "/", "_h_"},
    };
    for (const auto& sample : cases) {
        char name[260];
        ASSERT_EQ(BXIAdCacheName(sample.host, sample.path, name, sizeof name), 1);
        EXPECT_STREQ(name, sample.name);
    }
    char name[18];
    std::strcpy(name, "untouched");
    // The name itself would fit, since _a-bI81_x_y-gif needs 16 bytes with its terminator. The
    // refusal comes from the margin of 10 over the two lengths, and it has to come before anything
    // is written to the buffer.
    EXPECT_EQ(BXIAdCacheName("a.b:81", "/x/y.gif", name, 17), 0); // 6 + 8 + 10 > 17
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(BXIAdCacheName("a.b:81", "/x/y.gif", name, 24), 1);
}

class AdCache : public NetworkTest {
  protected:
    void SetUp() override {
        // The base set-up runs first because ads is built from home.
        NetworkTest::SetUp();
        ads = home / "ads";
        fs::create_directories(ads);
    }

    // A cached file of size bytes last written daysAgo days ago.
    void cached(const std::string& name, size_t size, double daysAgo, const fs::path& folder = {}) {
        const fs::path file = (folder.empty() ? ads : folder) / name;
        // Writing stamps the file with the present time, so the wanted age can only be set
        // afterwards.
        writeFile(file, std::string(size, 'g'));
        // Even seconds: the listing keeps the time to two seconds.
        const std::time_t when = (now - static_cast<std::time_t>(daysAgo * 86400)) & ~std::time_t(1);
        utimbuf times{when, when};
        // A failed assertion here ends only this helper; the calling test runs on.
        ASSERT_EQ(::utime(file.c_str(), &times), 0);
    }

    std::set<std::string> left() const { return namesIn(ads); }

    // Taken once per test, so two files cached with the same daysAgo get exactly the same time,
    // however long the writing between them takes.
    const std::time_t now = std::time(nullptr);
    fs::path ads;
};

TEST_F(AdCache, MissingLimitsAreWrittenAndFilesPastTheExpirationGoEvenUnderTheLimit) {
    cached("_old", 100, 10.5);
    // Together the files hold 200 bytes, so size plays no part; their ages lie half a day either
    // side of the default 10 days.
    cached("_young", 100, 9.5);
    ASSERT_EQ(BXICleanAdCache(), 1);
    EXPECT_EQ(left(), std::set<std::string>{"_young"});
    char text[registryBufferSize];
    ASSERT_EQ(BXIGetRegStr("FRONTEND", "Cache Limit", text), 0);
    EXPECT_STREQ(text, "5");
    ASSERT_EQ(BXIGetRegStr("FRONTEND", "Cache Expiration", text), 0);
    EXPECT_STREQ(text, "10");
}

TEST_F(AdCache, OverTheLimitTheOldestFilesGoUntilTheTotalFits) {
    // 5 units are 512000 bytes: four files of 150000 are 600000.
    cached("_a", 150000, 3);
    cached("_b", 150000, 1);
    cached("_c", 150000, 4);
    cached("_d", 150000, 2);
    ASSERT_EQ(BXICleanAdCache(), 1);
    // Removing _c, the oldest at 4 days, leaves 450000 bytes, which fits in 512000, so _a at 3
    // days must stay.
    EXPECT_EQ(left(), (std::set<std::string>{"_a", "_b", "_d"}));
}

TEST_F(AdCache, OfTwoFilesOfTheSameTimeTheOneListedFirstGoesFirst) {
    cached("_one", 300000, 1);
    cached("_two", 300000, 1);
    FileQueryEntry entries[2];
    // The order of a folder listing is up to the file system, so the test asks for it instead of
    // assuming names sort. The two files make 600000 bytes, and dropping the first one listed is
    // enough.
    ASSERT_EQ(BXIListFiles((ads.string() + "/*.*").c_str(), entries, 2), 2);
    ASSERT_EQ(BXICleanAdCache(), 1);
    EXPECT_EQ(left(), std::set<std::string>{entries[1].name});
}

TEST_F(AdCache, LimitsAreClampedAndKeptForTheRun) {
    ASSERT_EQ(BXISetRegStr("FRONTEND", "Cache Limit", "3"), 0);      // counts as 5
    ASSERT_EQ(BXISetRegStr("FRONTEND", "Cache Expiration", "0"), 0); // counts as 1 day
    cached("_two-days", 10, 2);
    cached("_big1", 300000, 0.5);
    cached("_big2", 300000, 0.25);
    ASSERT_EQ(BXICleanAdCache(), 1);
    // _two-days falls to the age limit of one day. _big2 is only six hours old and stays, so the
    // stored 0 is not taken literally; _big1 goes because 600000 bytes exceed 512000.
    EXPECT_EQ(left(), std::set<std::string>{"_big2"});
    char text[registryBufferSize];
    ASSERT_EQ(BXIGetRegStr("FRONTEND", "Cache Limit", text), 0);
    EXPECT_STREQ(text, "3"); // the stored text is not rewritten

    ASSERT_EQ(BXISetRegStr("FRONTEND", "Cache Limit", "999"), 0); // read once: still 5 units
    cached("_big3", 300000, 0.1);
    ASSERT_EQ(BXICleanAdCache(), 1);
    // With 999 units both big files would fit. That _big2 goes shows the clean-up still works with
    // the 5 units it read earlier.
    EXPECT_EQ(left(), std::set<std::string>{"_big3"});

    BXISetCacheLimit(20); // kept and written at once
    ASSERT_EQ(BXIGetRegStr("FRONTEND", "Cache Limit", text), 0);
    EXPECT_STREQ(text, "20");
    cached("_big4", 300000, 0.05);
    ASSERT_EQ(BXICleanAdCache(), 1);
    // 20 units are 2048000 bytes, so 600000 bytes fit and nothing is removed.
    EXPECT_EQ(left(), (std::set<std::string>{"_big3", "_big4"}));
}

TEST_F(AdCache, FilesInSubFoldersCountButStayAndLinksAreRemovedNotFollowed) {
    fs::create_directories(ads / "sub");
    // This file alone exceeds the 512000 bytes allowed, but the clean-up removes only entries
    // directly in ads.
    cached("_inner", 600000, 1, ads / "sub");
    cached("_top", 10, 0.5);
    fs::create_directories(home / "outside");
    writeFile(home / "outside" / "keep", "keep");
    fs::create_symlink(home / "outside" / "keep", ads / "_link");
    EXPECT_EQ(BXIIsAdInCache("", "link"), 0); // "_link" is a link, not a cached file
    ASSERT_EQ(BXICleanAdCache(), 1);
    // _top is 10 bytes and half a day old, so it goes only because the bytes in sub count towards
    // the total.
    EXPECT_EQ(left(), std::set<std::string>{"sub"});
    EXPECT_EQ(namesIn(ads / "sub"), std::set<std::string>{"_inner"});
    EXPECT_EQ(fileContents(home / "outside" / "keep"), "keep");
}

TEST_F(AdCache, CacheSizeCountsEveryFileDownTheTree) {
    fs::create_directories(ads / "a" / "b");
    writeFile(ads / "one", std::string(100, 'x'));
    writeFile(ads / "a" / "two", std::string(20, 'x'));
    writeFile(ads / "a" / "b" / "three", std::string(3, 'x'));
    EXPECT_EQ(BXICacheSize(ads.c_str()), 123);
    EXPECT_EQ(BXICacheSize((home / "missing").c_str()), 0);
}

TEST_F(AdCache, TheLongestNameThatFitsThePathLimitIsPlacedAndFoundOneMoreIsRefused) {
    // "<home>/ads/_" and the name must stay under 260 bytes.
    const size_t longest = 259 - (home.string() + "/ads/_").size();
    // Keeps the accepted name below 245 characters, where lookups fail for another reason, so that
    // the path limit alone decides here.
    ASSERT_LT(longest, 245u);
    for (size_t total : {longest, longest + 1}) {
        SCOPED_TRACE(total);
        AdRequest request;
        request.flags = adUseCache;
        std::strcpy(request.host, "h");
        // Host, slash and total - 2 letters add up to total characters, and the cache name adds
        // one leading underscore, already counted in the prefix above.
        std::strcpy(request.path, ("/" + std::string(total - 2, 'p')).c_str());
        writeFile(home / "download", "reply");
        char fileName[260];
        std::strcpy(fileName, (home / "download").c_str());
        // Without this the second pass could find lines left by the first.
        KeptTrace::clear();
        EXPECT_EQ(BXIPlaceAdInCache(&request, fileName), total == longest ? 1 : 0);
        EXPECT_EQ(BXIIsAdInCache(request.host, request.path), total == longest ? 1 : 0);
        // The refused path is named in the trace.
        EXPECT_EQ(KeptTrace::has("Path refused, 260 characters where at most 259 fit: " + home.string() +
                                 "/ads/_h_p"),
                  total != longest)
            << KeptTrace::text();
    }
}

// The length limits of host and path together, with a home so short (a
// folder of the test's working folder, named relatively) that no cache path
// comes near 260 bytes: 244 is placed and found, from 245 the name is placed
// but never found, from 250 it is not placed.
TEST_F(AdCache, HostAndPathAreFoundBelow245AndPlacedBelow250) {
    fs::create_directories("h/temp");
    ASSERT_EQ(BXISetRegStr("FRONTEND", "home", "h"), 0);
    // Called after the registry changes, so that the new home is the one in use from here on.
    forgetFrontendCaches();
    const struct {
        size_t length;
        bool placed;
        bool found;
    } cases[] = {{244, true, true}, {245, true, false}, {249, true, false}, {250, false, false}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(std::to_string(sample.length) + " characters");
        KeptTrace::clear();
        AdRequest request;
        request.flags = adUseCache;
        std::strcpy(request.host, "h");
        // The slash, .gif and the one-letter host take 6 characters: for 244 there are 238 letters
        // and a path of 243.
        std::strcpy(request.path, ("/" + std::string(sample.length - 6, 'p') + ".gif").c_str());
        ASSERT_EQ(std::strlen(request.host) + std::strlen(request.path), sample.length);
        writeFile("h/download", "reply");
        char fileName[260] = "h/download";
        char name[260];
        ASSERT_EQ(BXIAdCacheName(request.host, request.path, name, sizeof name), 1);
        EXPECT_EQ(BXIPlaceAdInCache(&request, fileName), sample.placed ? 1 : 0);
        EXPECT_EQ(fs::exists(fs::path("h/ads") / name), sample.placed);
        EXPECT_EQ(BXIIsAdInCache(request.host, request.path), sample.found ? 1 : 0);
        // Emptied in each pass, so that a reply found in it was copied from the cache just now.
        writeFile("h/fetched", "");
        EXPECT_EQ(BXIGetAdFromCache(&request, "h/fetched"), sample.found ? 1 : 0);
        EXPECT_EQ(fileContents("h/fetched"), sample.found ? "reply" : "");
        // Lengths 245 and 249 are placed and still leave this line, because the lookup has the
        // tighter limit.
        EXPECT_EQ(KeptTrace::has("Filename greater than max path"), !sample.found) << KeptTrace::text();
        EXPECT_FALSE(KeptTrace::has("Path refused")) << KeptTrace::text();
        // Each length starts without a cache folder; the test does not create it, so placing the
        // file has to.
        fs::remove_all("h/ads");
    }
}

TEST_F(AdCache, CacheNamesOfAddressesThatMapAlikeShareOneFileInsideTheFolder) {
    // "a.b" and "a-b" give one name: the later placement replaces the earlier.
    AdRequest first, second;
    first.flags = second.flags = adUseCache;
    std::strcpy(first.host, "a.b");
    std::strcpy(second.host, "a-b");
    std::strcpy(first.path, "/x.gif");
    std::strcpy(second.path, "/x.gif");
    char fileName[260];
    writeFile(home / "d1", "first");
    std::strcpy(fileName, (home / "d1").c_str());
    ASSERT_EQ(BXIPlaceAdInCache(&first, fileName), 1);
    writeFile(home / "d2", "second");
    std::strcpy(fileName, (home / "d2").c_str());
    ASSERT_EQ(BXIPlaceAdInCache(&second, fileName), 1);
    EXPECT_EQ(left(), std::set<std::string>{"_a-b_x-gif"});
    EXPECT_EQ(fileContents(ads / "_a-b_x-gif"), "second");
}

TEST_F(AdCache, AHomeTooLongForTheCachePathIsRefused) {
    // Two folders are used because one name may hold at most 255 bytes. They add 252 characters to
    // home, and /ads/_h_a-gif another 13, so the path passes 259 whatever the length of home.
    const fs::path deep = home / std::string(200, 'd') / std::string(50, 'e');
    fs::create_directories(deep);
    ASSERT_EQ(BXISetRegStr("FRONTEND", "home", deep.c_str()), 0);
    forgetFrontendCaches();
    AdRequest request;
    request.flags = adUseCache;
    std::strcpy(request.host, "h");
    std::strcpy(request.path, "/a.gif");
    // home is still the fixture's short folder; only the registry points to the deep one, so the
    // source file itself is no cause for refusal.
    writeFile(home / "download", "reply");
    char fileName[260];
    std::strcpy(fileName, (home / "download").c_str());
    EXPECT_EQ(BXIPlaceAdInCache(&request, fileName), 0);
    EXPECT_EQ(BXIIsAdInCache("h", "/a.gif"), 0);
    EXPECT_FALSE(fs::exists(deep / "ads" / "_h_a-gif"));
}

} // namespace
