// Archive lookups and record reads beside LMDB's mdb_get on the same keys and
// 12 KB values; prints the archive's time over LMDB's.
#include "bench/ratio_reporter.h"
#include "platform/little_endian.h"
#include "resources/resource_file.h"
#include "resources/resource_tag.h"

#include <benchmark/benchmark.h>
#include <lmdb.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t recordCount = 1000;
constexpr uint32_t recordSize = 12 * 1024;
constexpr const char* tag = "MV64";
constexpr const char* base = "bench";

std::vector<uint8_t> contentsOf(uint16_t id) {
    std::vector<uint8_t> bytes(recordSize);
    uint32_t state = id * 2654435761u;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

// The ids in a scattered order, so that successive lookups land in different pages.
std::vector<uint16_t> scatteredIds() {
    std::vector<uint16_t> ids;
    for (uint32_t i = 0; i < recordCount; ++i)
        ids.push_back(static_cast<uint16_t>(i * 389 % recordCount));
    return ids;
}

// The LMDB key of a record: its packed tag then its id, little-endian.
struct LmdbKey {
    explicit LmdbKey(uint16_t id) {
        storeU32(bytes, resourceTag(tag));
        storeU16(bytes + 4, id);
    }
    MDB_val value() { return {sizeof bytes, bytes}; }
    uint8_t bytes[6];
};

// The same records in an archive and in an LMDB environment, built once in a folder of their own.
struct Stores {
    Stores() {
        char folderName[] = "/tmp/archive_bench.XXXXXX";
        if (!::mkdtemp(folderName) || ::chdir(folderName) != 0) {
            std::perror("archive_bench");
            std::exit(1);
        }
        folder = folderName;
        {
            ResourceFile writer(base, ArchiveAccess::writable);
            const int32_t handle = writer.addType(tag);
            for (uint16_t id = 0; id < recordCount; ++id) {
                const std::vector<uint8_t> bytes = contentsOf(id);
                writer.writeRecord(id, bytes.data(), recordSize, handle, WriteMode::addOnly, 0);
            }
        }
        archive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
        handle = archive->findType(tag);
        uncachedIndex = std::make_unique<ResourceIndex>(base, ArchiveAccess::readOnly, 0, 0, 0);

        mdb_env_create(&environment);
        mdb_env_set_mapsize(environment, 64u << 20);
        mdb_env_open(environment, "lmdb", MDB_NOSUBDIR, 0644);
        MDB_txn* writing = nullptr;
        mdb_txn_begin(environment, nullptr, 0, &writing);
        mdb_dbi_open(writing, nullptr, 0, &database);
        for (uint16_t id = 0; id < recordCount; ++id) {
            std::vector<uint8_t> bytes = contentsOf(id);
            LmdbKey key(id);
            MDB_val keyValue = key.value(), data{recordSize, bytes.data()};
            mdb_put(writing, database, &keyValue, &data, 0);
        }
        mdb_txn_commit(writing);
        mdb_txn_begin(environment, nullptr, MDB_RDONLY, &reading);
    }

    ~Stores() {
        mdb_txn_abort(reading);
        mdb_env_close(environment);
        archive.reset();
        uncachedIndex.reset();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::unique_ptr<ResourceFile> archive;
    std::unique_ptr<ResourceIndex> uncachedIndex; // a tree without cache entries reads every page
    int32_t handle = -1;
    MDB_env* environment = nullptr;
    MDB_dbi database = 0;
    MDB_txn* reading = nullptr;
};

Stores& stores() {
    static Stores built;
    return built;
}

const std::vector<uint16_t> ids = scatteredIds();

// Runs one lookup an iteration, through the ids in their scattered order.
template <typename Lookup> void overIds(benchmark::State& state, Lookup lookup) {
    size_t next = 0;
    for (auto _ : state) {
        lookup(ids[next]);
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}

// The record's value in LMDB's map; an empty value when it is not there.
MDB_val lmdbValue(Stores& s, uint16_t id) {
    LmdbKey key(id);
    MDB_val keyValue = key.value(), data{0, nullptr};
    if (mdb_get(s.reading, s.database, &keyValue, &data) != 0)
        return {0, nullptr};
    return data;
}

void archiveCachedLookup(benchmark::State& state) {
    Stores& s = stores();
    overIds(state, [&](uint16_t id) { benchmark::DoNotOptimize(s.archive->dataOffset(id, s.handle)); });
}

void archiveUncachedLookup(benchmark::State& state) {
    Stores& s = stores();
    overIds(state, [&](uint16_t id) { benchmark::DoNotOptimize(s.uncachedIndex->lookup(id, 0)); });
}

void lmdbGet(benchmark::State& state) {
    Stores& s = stores();
    overIds(state, [&](uint16_t id) { benchmark::DoNotOptimize(lmdbValue(s, id).mv_data); });
}

void archiveLocateRead(benchmark::State& state) {
    Stores& s = stores();
    std::vector<uint8_t> buffer(recordSize);
    overIds(state, [&](uint16_t id) {
        const uint32_t size = s.archive->locate(id, s.handle);
        benchmark::DoNotOptimize(s.archive->read(buffer.data(), size));
        benchmark::ClobberMemory();
    });
}

// LMDB hands out a pointer into its map; the copy brings the record into the
// caller's buffer as the archive's read does.
void lmdbGetCopy(benchmark::State& state) {
    Stores& s = stores();
    std::vector<uint8_t> buffer(recordSize);
    overIds(state, [&](uint16_t id) {
        const MDB_val data = lmdbValue(s, id);
        if (data.mv_data)
            std::memcpy(buffer.data(), data.mv_data, data.mv_size);
        benchmark::ClobberMemory();
    });
}

BENCHMARK(archiveCachedLookup);
BENCHMARK(archiveUncachedLookup);
BENCHMARK(lmdbGet);
BENCHMARK(archiveLocateRead);
BENCHMARK(lmdbGetCopy);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    stores();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Pair {
        const char* what;
        const char* ours;
        const char* baseline;
    } pairs[] = {
        {"cached lookup", "archiveCachedLookup", "lmdbGet"},
        {"uncached lookup", "archiveUncachedLookup", "lmdbGet"},
        {"locate + read 12 KB", "archiveLocateRead", "lmdbGetCopy"},
    };
    for (const Pair& pair : pairs) {
        const double ours = reporter.timeOf(pair.ours), baseline = reporter.timeOf(pair.baseline);
        if (ours > 0 && baseline > 0)
            std::printf("%-20s archive %8.1f ns  LMDB %8.1f ns  ratio %.2f\n", pair.what, ours, baseline,
                        ours / baseline);
    }
    benchmark::Shutdown();
    return 0;
}
