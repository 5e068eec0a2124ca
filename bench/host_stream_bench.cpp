// The host stream parser on a mixed session of every letter, with receivers
// that discard each call, beside memcpy of the same bytes; then the
// allocations per message, counted through the game allocator's hook and the
// heap's operator new.
#include "bench/counted_allocations.h"
#include "bench/discarding_host_sink.h"
#include "bench/ratio_reporter.h"
#include "core/host_stream_parser.h"
#include "core/services/game_memory.h"
#include "core/tests/host_stream_sample.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Raised only by the hook main installs for the counted pass, so it starts that pass at zero and
// needs no before-and-after difference, unlike heapAllocations.
uint64_t gameAllocations = 0;

// The sample session repeated to about one megabyte.
const std::vector<uint8_t>& stream() {
    // Built on the first call and kept, so both benchmarks and the counted pass read the same
    // bytes.
    static const std::vector<uint8_t> bytes = [] {
        const std::vector<uint8_t> session = hostsample::session();
        std::vector<uint8_t> repeated;
        // Appends whole sessions, never a cut one, so main can divide the sizes exactly to count
        // messages. A 3000-byte session would be repeated 350 times, giving 1,050,000 bytes. The
        // session must not be empty, or the loop would not end.
        while (repeated.size() < (1u << 20))
            repeated.insert(repeated.end(), session.begin(), session.end());
        return repeated;
    }();
    return bytes;
}

void parser(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = stream();
    DiscardingHostSink sink;
    // One parser serves every iteration, which keeps its construction out of the timing.
    HostStreamParser parser(sink.sinks());
    for (auto _ : state) {
        for (const uint8_t byte : bytes)
            parser.feed(byte);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void memcpyOfTheStream(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = stream();
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        // Makes the copy's address visible, so that ClobberMemory counts as a possible read of it
        // and the compiler can't drop the memcpy.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(parser);
BENCHMARK(memcpyOfTheStream);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double ours = reporter.timeOf("parser");
    const double baseline = reporter.timeOf("memcpyOfTheStream");
    const double megabytes = static_cast<double>(stream().size()) / 1e6;
    // Both times are divisors, so a zero skips the line. They are in nanoseconds: 1.05 MB in
    // 2,000,000 ns prints as 525 MB/s.
    if (ours > 0 && baseline > 0)
        std::printf("parser %.0f MB/s, memcpy %.0f MB/s (parser time over memcpy's: %.1f)\n",
                    megabytes / (ours * 1e-9), megabytes / (baseline * 1e-9), ours / baseline);

    // Allocations while a parser that already exists reads the stream.
    const size_t messages = hostsample::messages().size() * (stream().size() / hostsample::session().size());
    DiscardingHostSink sink;
    HostStreamParser counted(sink.sinks());
    setGameAllocationHook([](uint32_t) { ++gameAllocations; });
    // Taken after the parser, sink and stream exist, so that only allocations made while feeding
    // are counted.
    const uint64_t heapBefore = heapAllocations.load();
    for (const uint8_t byte : stream())
        counted.feed(byte);
    // Read before printing, so that printf can't add to the count.
    const uint64_t heap = heapAllocations.load() - heapBefore;
    setGameAllocationHook(nullptr);
    std::printf("allocations per message over %zu messages: game allocator %.3f, heap %.3f\n", messages,
                static_cast<double>(gameAllocations) / static_cast<double>(messages),
                static_cast<double>(heap) / static_cast<double>(messages));
    benchmark::Shutdown();
    return 0;
}
