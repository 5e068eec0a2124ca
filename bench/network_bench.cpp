// The advertisement cache: a cached advertisement's lookup beside a plain
// stat of its file, and a clean-up over 1000 cached files beside listing the
// folder and reading each file's size and time; prints ours over the baseline.
#include "bench/ratio_reporter.h"
#include "frontend/network/ad_cache.h"
#include "frontend/network/ad_request.h"
#include "frontend/services/registry_settings.h"
#include "platform/registry.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int cachedFiles = 1000;

// A home whose cache holds 1000 advertisements of 1 KB, all within the
// limits, so that every clean-up lists and weighs them all and deletes none.
struct CacheHome {
    CacheHome() {
        char folderName[] = "/tmp/network_bench.XXXXXX";
        // mkdtemp replaces the X's in place, so the name has to be a writable array and not a
        // string literal.
        if (!::mkdtemp(folderName)) {
            std::perror("network_bench");
            std::exit(1);
        }
        home = folderName;
        // The registry file is set before the values are stored, since the two writes below are
        // meant for this home's own file.
        platform::setRegistryFile(home + "/registry.ini");
        BXISetRegStr("FRONTEND", "home", home.c_str());
        BXISetRegStr("FRONTEND", "Cache Limit", "999");
        std::filesystem::create_directories(home + "/ads");
        const std::string body(1024, 'g');
        for (int i = 0; i < cachedFiles; ++i) {
            char name[260];
            BXIAdCacheName("ads.example:8080", ("/rotation/" + std::to_string(i) + ".gif").c_str(), name,
                           sizeof name);
            // The temporary stream is destroyed at the end of the statement, so each file is
            // flushed and closed before the next is made.
            std::ofstream(home + "/ads/" + name, std::ios::binary) << body;
        }
        request.flags = adUseCache | adHandOutCacheFile;
        std::strcpy(request.host, "ads.example:8080");
        std::strcpy(request.path, "/rotation/500.gif");
        // Written out by hand, this must equal the name BXIAdCacheName gives for i = 500. The
        // baseline does not check its result, so with another name it would time a failed stat.
        cacheFile = home + "/ads/_ads-exampleI8080_rotation_500-gif";
    }
    ~CacheHome() { std::filesystem::remove_all(home); }

    std::string home, cacheFile;
    AdRequest request;
};

CacheHome& cacheHome() {
    // Built on the first call and shared by all four benchmarks; the folder is removed when the
    // program exits normally.
    static CacheHome built;
    return built;
}

void cachedAdLookup(benchmark::State& state) {
    CacheHome& c = cacheHome();
    for (auto _ : state)
        benchmark::DoNotOptimize(BXIGetAdFromCache(&c.request, nullptr));
}

void statOfCacheFile(benchmark::State& state) {
    CacheHome& c = cacheHome();
    for (auto _ : state) {
        struct stat info {};
        benchmark::DoNotOptimize(::stat(c.cacheFile.c_str(), &info));
    }
}

void cleanAdCache(benchmark::State& state) {
    // Called only to have the cache in place before timing starts.
    cacheHome();
    for (auto _ : state)
        benchmark::DoNotOptimize(BXICleanAdCache());
}

void listAndStatFolder(benchmark::State& state) {
    const std::string folder = cacheHome().home + "/ads";
    for (auto _ : state) {
        // The sum uses both size and time, so neither read can be optimized away: 1000 files of
        // 1024 bytes give 1,024,000, plus 1 for each odd time.
        int64_t total = 0;
        DIR* dir = ::opendir(folder.c_str());
        while (dirent* entry = ::readdir(dir)) {
            struct stat info {};
            // Looking names up relative to the open folder avoids joining paths, and the
            // regular-file test drops "." and "..".
            if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode))
                total += info.st_size + info.st_mtime % 2;
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(cachedAdLookup);
BENCHMARK(statOfCacheFile);
BENCHMARK(cleanAdCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(listAndStatFolder)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    // Pairs are named before the run because rows are labelled as they are reported; the strings
    // must match the registered function names.
    reporter.compare("cachedAdLookup", "statOfCacheFile");
    reporter.compare("cleanAdCache", "listAndStatFolder");
    // Making the files here lets a failed mkdtemp end the program before any benchmark runs.
    cacheHome();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
