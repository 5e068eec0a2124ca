// The advertisement cache's two limits at the ends of their ranges: a cache
// of exactly its size limit stays and one byte more loses its file, at 5 and
// 999 units and just past them; a file just inside the age limit stays and
// one just past it goes, at 1 and 99 days and just past them.
#include "frontend/network/ad_cache.h"
#include "frontend/network/tests/network_fixture.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class AdCacheLimits : public NetworkTest {
  protected:
    // A fresh cache folder holding one file of size bytes last written daysAgo
    // days ago (its size kept by the file system, not written out).
    void cacheOne(std::uintmax_t size, double daysAgo) {
        const fs::path ads = home / "ads";
        fs::remove_all(ads);
        fs::create_directories(ads);
        const fs::path file = ads / "_one";
        writeFile(file, "");
        fs::resize_file(file, size);
        const std::time_t when =
            (std::time(nullptr) - static_cast<std::time_t>(daysAgo * 86400)) & ~std::time_t(1);
        utimbuf times{when, when};
        ASSERT_EQ(::utime(file.c_str(), &times), 0);
    }
    // The limits as the registry holds them, read anew, then a clean-up:
    // whether the file stayed.
    bool staysWith(const char* units, const char* days) {
        forgetAdCacheLimits();
        EXPECT_EQ(BXISetRegStr("FRONTEND", "Cache Limit", units), 0);
        EXPECT_EQ(BXISetRegStr("FRONTEND", "Cache Expiration", days), 0);
        EXPECT_EQ(BXICleanAdCache(), 1);
        return !namesIn(home / "ads").empty();
    }
};

constexpr std::uintmax_t unit = 102400;

TEST_F(AdCacheLimits, TheSizeLimitAtFiveAndNineHundredNinetyNineUnitsAndPastThem) {
    const struct {
        const char* units;
        std::uintmax_t size;
        bool stays;
    } cases[] = {
        {"5", 5 * unit, true},           {"5", 5 * unit + 1, false},     {"4", 5 * unit, true},
        {"4", 5 * unit + 1, false},      {"6", 6 * unit, true},          {"6", 6 * unit + 1, false},
        {"999", 999 * unit, true},       {"999", 999 * unit + 1, false}, {"1000", 999 * unit, true},
        {"1000", 999 * unit + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " units, " + std::to_string(c.size) + " bytes");
        cacheOne(c.size, 0.5);
        EXPECT_EQ(staysWith(c.units, "10"), c.stays);
    }
}

TEST_F(AdCacheLimits, TheAgeLimitAtOneAndNinetyNineDaysAndPastThem) {
    const struct {
        const char* days;
        double age;
        bool stays;
    } cases[] = {
        {"1", 0.9, true},    {"1", 1.1, false},    {"0", 0.9, true},    {"0", 1.1, false},
        {"2", 1.9, true},    {"2", 2.1, false},    {"99", 98.9, true},  {"99", 99.1, false},
        {"100", 98.9, true}, {"100", 99.1, false}, {"98", 98.1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.days) + " days, " + std::to_string(c.age) + " days old");
        cacheOne(10, c.age);
        EXPECT_EQ(staysWith("10", c.days), c.stays);
    }
}

} // namespace
