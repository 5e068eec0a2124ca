// The main loop at rest: a pass without an event waits on the event ring
// after its idle tasks, so an idle client leaves the processor alone, and
// input posted by the window thread wakes it at once.
#include "toolkit/event_manager.h"

#include "graphics/pointer.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/vx_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

using toolkit_test::ColourPatch;
using toolkit_test::ToolkitScreen;
using steadyClock = std::chrono::steady_clock;

// The processor time of the calling thread: the main loop's own, without
// the thread that ends it or what the process does beside it.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Notes when each key reached it.
class KeyClock final : public ColourPatch {
  public:
    KeyClock() : ColourPatch(100, 100, 0xff0000) {}
    int32_t handleEvent(const InputEvent& event) override {
        if (event.isKeyDown()) {
            handled.push_back(steadyClock::now());
            handledCount.store(static_cast<int32_t>(handled.size()));
        }
        return 0;
    }
    std::vector<steadyClock::time_point> handled;
    std::atomic<int32_t> handledCount{0};
};

TEST(IdleWait, AnIdleMainLoop_UsesUnderFivePercentOfAProcessor) {
    ToolkitScreen screen;
    const double cpuStart = threadSeconds();
    const auto wallStart = steadyClock::now();
    std::thread window([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        bxiquit();
    });
    screen.app().run();
    const double cpu = threadSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(steadyClock::now() - wallStart).count();
    window.join();
    EXPECT_GE(wall, 0.5);
    EXPECT_LT(cpu / wall, 0.05) << cpu << " s of processor time in " << wall << " s";
}

// The delays of keys posted 13 ms apart, in milliseconds, sorted. The
// clock ticks every 10 ms, so the posts fall at every point of a tick: a
// key left for the next tick would wait 5 ms on the median.
std::vector<double> keyDelays(ToolkitScreen& screen, KeyClock& target, int32_t keys) {
    target.handled.clear();
    target.handledCount.store(0);
    std::vector<steadyClock::time_point> posted(keys);
    std::thread window([&] {
        for (int32_t key = 0; key < keys; ++key) {
            std::this_thread::sleep_for(std::chrono::milliseconds(13));
            posted[key] = steadyClock::now();
            PostKeyEvent(keyDownEvent, toolkit_test::scan::a, 'a', 0);
        }
        // Quit once the last key is handled, not after a guessed pause: a
        // busy machine may run the loop late. The deadline only stops a
        // loop that never handles them (the count then says so).
        const auto deadline = steadyClock::now() + std::chrono::seconds(10);
        while (target.handledCount.load() < keys && steadyClock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bxiquit();
    });
    screen.app().run();
    window.join();
    std::vector<double> delays;
    for (std::size_t key = 0; key < target.handled.size(); ++key)
        delays.push_back(
            std::chrono::duration<double, std::milli>(target.handled[key] - posted[key]).count());
    std::sort(delays.begin(), delays.end());
    return delays;
}

TEST(IdleWait, AKeyPostedByTheWindowThread_IsHandledAtOnceNotAtTheNextTick) {
    constexpr int32_t keys = 40;
    // Woken at once, the median key waits a few microseconds, and a machine
    // busy with other work stalls a thread only now and then; left for the
    // next tick it waits 5 ms (4 ms or more in the best of five rounds). A
    // round spoilt by the machine is run again.
    constexpr int32_t rounds = 5;
    constexpr double bound = 2.0;
    double best = 1e9;
    for (int32_t round = 0; round < rounds && best >= bound; ++round) {
        ToolkitScreen screen;
        std::unique_ptr<VXPlainShell> shell(new VXPlainShell(100, 100));
        auto* target = new KeyClock;
        shell->add(target);
        shell->createFrame(0, 0);
        ASSERT_EQ(shell->focusWidget(), target);
        const std::vector<double> delays = keyDelays(screen, *target, keys);
        ASSERT_EQ(delays.size(), static_cast<std::size_t>(keys)) << "every key was handled";
        best = std::min(best, delays[keys / 2 - 1]);
    }
    EXPECT_LT(best, bound) << "half the keys took up to " << best << " ms";
}

} // namespace
