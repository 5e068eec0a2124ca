// The connection's end: once it is destroyed the communication library, which
// stays loaded and connected, signals its arrival event no more.
#include "core/host_connection.h"

#include "platform/bxicom/bxicom.h"
#include "platform/dynamic_library.h"
#include "platform/named_event.h"
#include "platform/registry.h"
#include "support/spawned_host.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

class HostConnectionEnds : public ::testing::Test {
  protected:
    void SetUp() override {
        home = fs::absolute("connection-ends-" + std::to_string(::getpid()));
        fs::create_directories(home / "system");
        fs::copy_file(BXICOM_LIBRARY_FILE, home / "system" / "libbxicom.so",
                      fs::copy_options::overwrite_existing);
        platform::registryClear();
        platform::registryWrite("FRONTEND", "home", home.string());
    }
    void TearDown() override {
        if (host > 0) {
            ::kill(host, SIGTERM);
            ::waitpid(host, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    void startHost() {
        const fs::path session = home / "session.txt";
        std::ofstream(session) << "D\\nWelcome\\0\n";
        const scripted_host::SpawnedHost spawned =
            scripted_host::spawnHost(SCRIPTED_HOST_FILE, {"--timeout", "30", "--session", session.string()});
        host = spawned.pid;
        ASSERT_GT(host, 0);
        ASSERT_NE(spawned.port, 0);
        ::setenv(bxiCommAddressVariable, ("127.0.0.1:" + std::to_string(spawned.port)).c_str(), 1);
    }
    fs::path home;
    pid_t host = 0;
};

TEST_F(HostConnectionEnds, ADestroyedConnectionLeavesTheLibraryNothingToSignal) {
    startHost();
    platform::EventHandle arrival = 0;
    {
        HostConnection connection(1, 2400);
        arrival = HostConnection::arrivalEvent();
        ASSERT_NE(arrival, 0);
    }
    // The named event outlives every connection of the process: what an
    // earlier one left signalled is taken first.
    platform::isEventSet(arrival);
    // The library stays loaded and connected: the opening goes out through
    // its own entries, and the host answers.
    const std::string path = home.string() + "\\system\\BXICom.dll";
    const platform::LibraryHandle library = platform::loadLibraryFile(path.c_str());
    ASSERT_NE(library, nullptr);
    const auto sendString =
        reinterpret_cast<BXICommSendStringEntry>(platform::findLibraryEntry(library, bxiCommSendStringName));
    const auto getBuffer =
        reinterpret_cast<BXICommGetBufferEntry>(platform::findLibraryEntry(library, bxiCommGetBufferName));
    ASSERT_TRUE(sendString && getBuffer);
    sendString("V3.36R\n\r");
    sendString("\x02\r");
    // Taken a byte at a time: a library still told of the event would signal
    // it for the bytes left behind each take, as it does on every arrival.
    std::string taken;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (taken.size() < 3 && std::chrono::steady_clock::now() < end) {
        char byte = 0;
        if (getBuffer(&byte, 1) == 1)
            taken += byte;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(taken.size(), 3u) << "the host's ready letter arrives";
    EXPECT_EQ(platform::isEventSet(arrival), 0);
}

} // namespace
