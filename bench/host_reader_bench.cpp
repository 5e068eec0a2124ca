// The host link's speed: framing, unscrambling and feeding a discarding parser
// beside memcpy of the same bytes; the time from the host's send to the
// parser's feed over loopback beside a plain socket hand-over; and draining a
// 1 MB backlog at 400 bytes a pass beside memcpy in the same pieces.
#include "core/host_connection.h"
#include "core/host_reader.h"
#include "platform/bxicom/bxicom.h"
#include "platform/registry.h"
#include "platform/tests/loopback_host.h"
#include "ratio_reporter.h"
#include "support/host_framing.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr size_t streamPayload = 1u << 20;

// Keeps a sum so that the bytes are not optimised away.
struct DiscardingParser {
    void feed(uint8_t byte) { sum += byte; }
    uint64_t sum = 0;
};

struct CountingParser : HostByteSink {
    void feed(uint8_t) override { ++count; }
    uint64_t count = 0;
};

// 1 MB of random payload framed by the host in packets of 2048 bytes, opened
// by a one-byte packet.
const std::string& framedStream() {
    static const std::string stream = [] {
        std::mt19937 random(3);
        std::string payload(streamPayload, 0);
        for (char& c : payload)
            c = static_cast<char>(random());
        std::string framed;
        scripted_host::appendPackets(framed, "B");
        scripted_host::appendPackets(framed, payload);
        return framed;
    }();
    return stream;
}

void frameUnscrambleFeed(benchmark::State& state) {
    const std::string& stream = framedStream();
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    DiscardingParser discarding;
    HostByteSinkFor<DiscardingParser> parser(discarding);
    for (auto _ : state) {
        HostReader reader(nullptr, parser);
        reader.frameBytes(bytes, static_cast<int32_t>(stream.size()));
        benchmark::DoNotOptimize(discarding.sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void memcpyStream(benchmark::State& state) {
    const std::string& stream = framedStream();
    std::string copy(stream.size(), 0);
    for (auto _ : state) {
        std::memcpy(copy.data(), stream.data(), stream.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

// The client side as the game opens it: the library from a home folder.
struct ClientLink {
    ClientLink() {
        home = fs::temp_directory_path() / ("host-reader-bench-" + std::to_string(::getpid()));
        fs::create_directories(home / "system");
        fs::copy_file(BXICOM_LIBRARY_FILE, home / "system" / "libbxicom.so",
                      fs::copy_options::overwrite_existing);
        platform::registryWrite("FRONTEND", "home", home.string());
        ::setenv(bxiCommAddressVariable, host.address().c_str(), 1);
        std::thread accepting([this] { host.accept(); });
        connection = std::make_unique<HostConnection>(1, 2400);
        accepting.join();
        reader = std::make_unique<HostReader>(connection.get(), parser);
        // Open the framing with a one-byte packet.
        std::string opening;
        scripted_host::appendPackets(opening, "B");
        host.send(opening);
        while (parser.count < 1)
            reader->poll();
    }
    ~ClientLink() {
        reader.reset();
        connection.reset();
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    LoopbackHost host;
    fs::path home;
    CountingParser parser;
    std::unique_ptr<HostConnection> connection;
    std::unique_ptr<HostReader> reader;
};

ClientLink& clientLink() {
    static ClientLink link;
    return link;
}

void sendToFeed(benchmark::State& state) {
    ClientLink& link = clientLink();
    std::string packet;
    scripted_host::appendPackets(packet, "D");
    for (auto _ : state) {
        const uint64_t before = link.parser.count;
        link.host.send(packet);
        while (link.parser.count == before)
            link.reader->poll();
    }
}

// The same byte over a plain loopback socket pair, read with a blocking recv.
void socketHandOver(benchmark::State& state) {
    LoopbackHost host;
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(host.port));
    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    host.accept();
    std::string packet;
    scripted_host::appendPackets(packet, "D");
    char buffer[16];
    for (auto _ : state) {
        host.send(packet);
        for (size_t got = 0; got < packet.size();)
            got += static_cast<size_t>(::recv(client, buffer, sizeof buffer, 0));
    }
    ::close(client);
}

void drainBacklog(benchmark::State& state) {
    ClientLink& link = clientLink();
    // The framing is between packets here: the stream opens with a 1-byte packet.
    const std::string& stream = framedStream();
    for (auto _ : state) {
        state.PauseTiming();
        const uint64_t target = link.parser.count + streamPayload + 1;
        link.host.send(stream);
        // Let the library's receive thread queue the whole backlog.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        state.ResumeTiming();
        while (link.parser.count < target)
            link.reader->poll();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void memcpyIn400BytePieces(benchmark::State& state) {
    const std::string& stream = framedStream();
    char piece[hostReadSize];
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += hostReadSize) {
            std::memcpy(piece, stream.data() + at, std::min<size_t>(hostReadSize, stream.size() - at));
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

BENCHMARK(frameUnscrambleFeed);
BENCHMARK(memcpyStream);
BENCHMARK(sendToFeed)->UseRealTime();
BENCHMARK(socketHandOver)->UseRealTime();
BENCHMARK(drainBacklog)->UseRealTime()->Iterations(50);
BENCHMARK(memcpyIn400BytePieces);

void printRatio(const RatioReporter& reporter, const char* ours, const char* baseline, double bytes) {
    const double oursTime = reporter.timeOf(ours), theirs = reporter.timeOf(baseline);
    if (oursTime <= 0 || theirs <= 0)
        return;
    if (bytes > 0)
        std::printf("%-36s %9.1f MB/s  %-24s %9.1f MB/s  speed ratio %.3f\n", ours, bytes / oursTime * 1e3,
                    baseline, bytes / theirs * 1e3, theirs / oursTime);
    else
        std::printf("%-36s %9.1f us    %-24s %9.1f us    speed ratio %.3f\n", ours, oursTime / 1e3, baseline,
                    theirs / 1e3, theirs / oursTime);
}

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bytes = static_cast<double>(framedStream().size());
    printRatio(reporter, "frameUnscrambleFeed", "memcpyStream", bytes);
    printRatio(reporter, "sendToFeed/real_time", "socketHandOver/real_time", 0);
    printRatio(reporter, "drainBacklog/iterations:50/real_time", "memcpyIn400BytePieces", bytes);
    benchmark::Shutdown();
    return 0;
}
