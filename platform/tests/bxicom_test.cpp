// The communication library loaded as the client loads it, against a small
// loopback host run by the test.
#include "platform/bxicom/bxicom.h"
#include "platform/dynamic_library.h"
#include "platform/named_event.h"
#include "platform/tests/loopback_host.h"
#include "testing/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Library {
    BXICommInitializeEntry initialize;
    BXICommGetBufferEntry getBuffer;
    BXICommSendByteEntry sendByte;
    BXICommSendStringEntry sendString;
    BXICommSetNotifyEventEntry setNotifyEvent;
};

const Library& library() {
    static const Library loaded = [] {
        platform::LibraryHandle handle = platform::loadLibraryFile(BXICOM_LIBRARY_FILE);
        EXPECT_NE(handle, nullptr);
        auto entry = [&](const char* name) { return platform::findLibraryEntry(handle, name); };
        return Library{reinterpret_cast<BXICommInitializeEntry>(entry(bxiCommInitializeName)),
                       reinterpret_cast<BXICommGetBufferEntry>(entry(bxiCommGetBufferName)),
                       reinterpret_cast<BXICommSendByteEntry>(entry(bxiCommSendByteName)),
                       reinterpret_cast<BXICommSendStringEntry>(entry(bxiCommSendStringName)),
                       reinterpret_cast<BXICommSetNotifyEventEntry>(entry(bxiCommSetNotifyEventName))};
    }();
    return loaded;
}

// The library connects to the test's host.
void connectLibraryTo(const LoopbackHost& host) {
    ::setenv(bxiCommAddressVariable, host.address().c_str(), 1);
}

// Connects the library to host; the event is fresh and registered.
platform::EventHandle connectTo(LoopbackHost& host) {
    connectLibraryTo(host);
    EXPECT_GE(library().initialize(), 0);
    host.accept();
    const platform::EventHandle event = platform::createNamedEvent(nullptr);
    library().setNotifyEvent(event);
    return event;
}

// Waits for the event with a bound on the time; false when it never came.
bool waitFor(platform::EventHandle event) {
    return test_support::waitUntil([event] { return platform::isEventSet(event) != 0; });
}

// The ids of this process's threads; a thread's goes when it ends.
std::set<std::string> threadsOfThisProcess() {
    std::set<std::string> ids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
        ids.insert(entry.path().filename().string());
    return ids;
}

std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, 0);
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

TEST(BXICom, InitializeAnswersNegativeAndNamesTheAddressWhenItCannotConnect) {
    const RefusingPort nobody;
    const int closedPort = nobody.port;
    // A port past 65535 would wrap round to this listening one.
    LoopbackHost listening;
    const std::string wrapped = "127.0.0.1:" + std::to_string(listening.port + 65536);
    struct {
        std::string address;
        std::string shown;
    } const cases[] = {
        {"127.0.0.1:" + std::to_string(closedPort), "127.0.0.1:" + std::to_string(closedPort)},
        {"no-port-here", "no-port-here"},
        {"127.0.0.1:12x", "127.0.0.1:12x"},
        {wrapped, wrapped + ": not of the form host:port"},
        {"127.0.0.1:99999999999999999999", "127.0.0.1:99999999999999999999: not of the form"},
    };
    for (const auto& c : cases) {
        ::setenv(bxiCommAddressVariable, c.address.c_str(), 1);
        testing::internal::CaptureStderr();
        EXPECT_LT(library().initialize(), 0) << c.address;
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown.rfind("morvane: bxicom: cannot connect to the host at " + c.shown, 0), 0u) << shown;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
        // Without a connection sends and reads do nothing.
        library().sendString("look\r");
        library().sendByte(2);
        char buffer[8];
        EXPECT_EQ(library().getBuffer(buffer, sizeof buffer), 0);
    }
}

TEST(BXICom, SendsArriveWholeAndInOrder) {
    LoopbackHost host;
    connectTo(host);
    const std::string large = randomBytes(1 << 20, 7);
    std::string expected = std::string("\x02look g\r") + "\xff";
    library().sendByte(2);
    library().sendString("look g\r");
    library().sendByte(0x1ff); // the low 8 bits go out
    std::thread sender([&] {
        for (size_t at = 0; at < large.size(); at += 1000)
            library().sendString(large.substr(at, 1000).c_str());
    });
    std::string largeSent;
    for (size_t at = 0; at < large.size(); at += 1000)
        largeSent += large.substr(at, 1000).c_str();
    expected += largeSent;
    const std::string received = host.receive(expected.size());
    sender.join();
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
}

// The time this thread has spent neither running nor waiting for a processor
// (Linux's schedstat): what it slept, for a lock or a condition. A thread
// starved on a loaded machine waits for a processor, which does not count.
// Without schedstat the whole time counts.
class SleepMeter {
  public:
    SleepMeter() : wallStart(Clock::now()), startRunning(running()) {}
    std::chrono::nanoseconds slept() const {
        const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - wallStart);
        const std::chrono::nanoseconds busy = running() - startRunning;
        return std::max(wall - busy, std::chrono::nanoseconds::zero());
    }

  private:
    // Time on a processor plus time runnable on a run queue.
    static std::chrono::nanoseconds running() {
        std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
        unsigned long long onProcessor = 0;
        unsigned long long runnable = 0;
        if (file) {
            if (std::fscanf(file, "%llu %llu", &onProcessor, &runnable) != 2)
                onProcessor = runnable = 0;
            std::fclose(file);
        }
        return std::chrono::nanoseconds(onProcessor + runnable);
    }
    Clock::time_point wallStart;
    std::chrono::nanoseconds startRunning;
};

// A host that holds the connection without reading: sends return at once
// while their queue fills, and past its bound the connection closes with one
// line on standard error.
TEST(BXICom, SendsToAHostThatDoesNotReadNeverWaitAndPastTheBoundCloseTheConnection) {
    const std::string piece(64 * 1024, 'm');
    // A send only copies into the queue: it sleeps at most for a lock the
    // send thread holds a moment, which a loaded machine can stretch now and
    // then. So rounds go on until one whose every send slept less than the
    // bound; a send that waited for room in the full queue, even for a few
    // hundred milliseconds before giving up, keeps every round past it.
    constexpr auto bound = std::chrono::milliseconds(100);
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    auto longestSleep = std::chrono::nanoseconds::max();
    int32_t rounds = 0;
    while (longestSleep >= bound && Clock::now() < giveUp) {
        ++rounds;
        LoopbackHost host;
        connectTo(host);
        testing::internal::CaptureStderr();
        longestSleep = std::chrono::nanoseconds::zero();
        for (int i = 0; i < 400; ++i) { // 25 MiB: past the socket buffers and the queue's bound
            const SleepMeter meter;
            library().sendString(piece.c_str());
            longestSleep = std::max(longestSleep, meter.slept());
        }
        const std::string shown = testing::internal::GetCapturedStderr();
        ASSERT_EQ(shown.rfind("morvane: bxicom: the host reads nothing", 0), 0u) << shown;
        ASSERT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
        // The host reads what got through, then finds the connection closed.
        ASSERT_LT(host.receive(64u << 20).size(), 400 * piece.size());
    }
    EXPECT_LT(longestSleep, bound)
        << "no round of " << rounds << " without a send that slept that long; the last one's: "
        << std::chrono::duration_cast<std::chrono::milliseconds>(longestSleep).count() << " ms";
}

TEST(BXICom, ReceivedBytesAreSignalledAndReadInOrderWithinTheMaximum) {
    LoopbackHost host;
    const platform::EventHandle event = connectTo(host);
    EXPECT_EQ(platform::isEventSet(event), 0);
    const std::string sent = randomBytes(1000, 3);
    host.send(sent);
    std::string received;
    char buffer[400];
    while (received.size() < sent.size() && waitFor(event)) {
        const int32_t count = library().getBuffer(buffer, sizeof buffer);
        ASSERT_GE(count, 0);
        ASSERT_LE(count, 400);
        received.append(buffer, static_cast<size_t>(count));
    }
    EXPECT_TRUE(received == sent);
    // Drained: no signal is left behind for bytes that are gone.
    EXPECT_EQ(platform::isEventSet(event), 0);
    EXPECT_EQ(library().getBuffer(buffer, 0), 0);
}

TEST(BXICom, BytesQueuedBeforeTheEventIsRegisteredSignalItAtOnce) {
    LoopbackHost host;
    library().setNotifyEvent(0);
    connectLibraryTo(host);
    ASSERT_GE(library().initialize(), 0);
    host.accept();
    host.send("abc");
    char buffer[8];
    // Once the bytes have come, a newly registered event is signalled at once.
    EXPECT_TRUE(test_support::waitUntil([] {
        const platform::EventHandle probe = platform::createNamedEvent(nullptr);
        library().setNotifyEvent(probe);
        return platform::isEventSet(probe) != 0;
    }));
    EXPECT_EQ(library().getBuffer(buffer, sizeof buffer), 3);
}

TEST(BXICom, HostClosingLeavesQueuedBytesReadableAndLaterSendsDoNothing) {
    LoopbackHost host;
    const platform::EventHandle event = connectTo(host);
    const std::set<std::string> running = threadsOfThisProcess();
    host.send("bye");
    host.closeClient();
    ASSERT_TRUE(waitFor(event));
    char buffer[8];
    std::string received;
    test_support::waitUntil([&] {
        received.append(buffer, static_cast<size_t>(library().getBuffer(buffer, sizeof buffer)));
        return received.size() >= 3;
    });
    EXPECT_EQ(received, "bye");
    // The receive thread ends once it has seen the end; then sends go to a
    // closed connection.
    EXPECT_TRUE(test_support::waitUntil([&] {
        const std::set<std::string> now = threadsOfThisProcess();
        return !std::includes(now.begin(), now.end(), running.begin(), running.end());
    }));
    for (int i = 0; i < 100; ++i)
        library().sendString("still there?\r");
    EXPECT_EQ(library().getBuffer(buffer, sizeof buffer), 0);
}

// The receive thread, the client reading at 400 bytes a signal and a host
// writing in random pieces: nothing lost, nothing reordered.
TEST(BXICom, ReceiveThreadAndReaderShareTheQueueWithoutLoss) {
    LoopbackHost host;
    const platform::EventHandle event = connectTo(host);
    const std::string sent = randomBytes(1 << 20, 11);
    std::thread writer([&] {
        std::mt19937 random(5);
        for (size_t at = 0; at < sent.size();) {
            const size_t piece = std::min<size_t>(sent.size() - at, 1 + random() % 3000);
            host.send(sent.substr(at, piece));
            at += piece;
        }
    });
    std::string received;
    char buffer[400];
    while (received.size() < sent.size() && waitFor(event))
        received.append(buffer, static_cast<size_t>(library().getBuffer(buffer, sizeof buffer)));
    writer.join();
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

} // namespace
