// The socket routines: the host-name cache, the bounded connect, sends that
// never raise SIGPIPE and the receives' answers.
#include "frontend/network/tcp_socket.h"

#include "platform/tests/loopback_host.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex askedLock;
std::map<std::string, int> asked;

uint32_t countingResolver(const char* host) {
    std::lock_guard<std::mutex> guard(askedLock);
    ++asked[host];
    return htonl(INADDR_LOOPBACK);
}

class TcpSocket : public ::testing::Test {
  protected:
    void SetUp() override {
        forgetResolvedHosts();
        asked.clear();
        setHostResolver(countingResolver);
        setNetworkTimeouts({1000, 500, 2000});
    }
    void TearDown() override {
        setHostResolver(nullptr);
        setNetworkTimeouts(NetworkTimeouts{});
    }
};

TEST_F(TcpSocket, TenNamesAreRememberedTheEleventhIsAskedEveryTime) {
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(BXIResolveHost(("host" + std::to_string(i) + ".example").c_str()),
                      htonl(INADDR_LOOPBACK));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(asked["host" + std::to_string(i) + ".example"], 1);
    EXPECT_EQ(asked["host10.example"], 2);
    EXPECT_EQ(BXIResolveHost("HOST0.example"), htonl(INADDR_LOOPBACK)); // case matters: a new name
    EXPECT_EQ(asked["HOST0.example"], 1);
}

TEST_F(TcpSocket, NumericHostIsNotLookedUpAndAnyOtherIsResolvedByName) {
    LoopbackHost host;
    const BXISocket numeric = BXIConnect("127.0.0.1", host.port);
    ASSERT_NE(numeric, noSocket);
    BXICloseSocket(numeric);
    EXPECT_TRUE(asked.empty());
    const BXISocket named = BXIConnect("1st.example", host.port); // starts with a digit, still a name
    ASSERT_NE(named, noSocket);
    BXICloseSocket(named);
    EXPECT_EQ(asked["1st.example"], 1);
    EXPECT_EQ(BXIConnect(nullptr, host.port), noSocket);
    EXPECT_EQ(BXIConnect("127.0.0.1", 0), noSocket);
}

TEST_F(TcpSocket, ConnectToAPeerThatNeverAcceptsEndsWithinItsBound) {
    // A connect time-out a twentieth of the built-in one, and a bound at half
    // the built-in one: a connect that kept to the built-in time-out in place
    // of the one set ends far past the bound, a loaded machine far within it.
    // The receive and request time-outs lie twenty times past the bound, so
    // that a connect keeping to either of them ends far past it too.
    constexpr int32_t connectMilliseconds = 250;
    const auto halfTheBuiltIn = std::chrono::milliseconds(NetworkTimeouts{}.connectMilliseconds / 2);
    static_assert(connectMilliseconds * 20 <= NetworkTimeouts{}.connectMilliseconds);
    constexpr int32_t farPastTheBound = NetworkTimeouts{}.connectMilliseconds / 2 * 20;
    setNetworkTimeouts({connectMilliseconds, farPastTheBound, farPastTheBound});
    // A listener with a full queue of connections it never accepts drops
    // further connection attempts.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    const uint16_t port = ntohs(address.sin_port);
    std::vector<BXISocket> queued;
    BXISocket last = noSocket;
    std::chrono::steady_clock::duration spent{};
    for (int i = 0; i < 8; ++i) {
        const auto start = std::chrono::steady_clock::now();
        last = BXIConnect("127.0.0.1", port);
        spent = std::chrono::steady_clock::now() - start;
        if (last == noSocket)
            break;
        queued.push_back(last);
    }
    EXPECT_EQ(last, noSocket);
    // The time-out set, not the built-in one nor the system's minutes of tries.
    EXPECT_GE(spent, std::chrono::milliseconds(connectMilliseconds * 9 / 10));
    EXPECT_LT(spent, halfTheBuiltIn);
    // A request's deadline that comes first ends the connect there, far
    // before the built-in time-out that is set now.
    setNetworkTimeouts(NetworkTimeouts{});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(BXIConnect("127.0.0.1", port, NetworkClock::now() + std::chrono::milliseconds(200)), noSocket);
    spent = std::chrono::steady_clock::now() - start;
    EXPECT_GE(spent, std::chrono::milliseconds(150));
    EXPECT_LT(spent, halfTheBuiltIn);
    EXPECT_EQ(BXIConnect("127.0.0.1", port, NetworkClock::now() - std::chrono::milliseconds(1)), noSocket);
    for (BXISocket socket : queued)
        BXICloseSocket(socket);
    ::close(listener);
}

TEST_F(TcpSocket, ReceivesAnswerAsTheirContractsSay) {
    LoopbackHost host;
    const BXISocket socket = BXIConnect("127.0.0.1", host.port);
    ASSERT_NE(socket, noSocket);
    host.accept();
    char buffer[16];
    EXPECT_EQ(BXIRecv(socket, buffer, sizeof buffer), 0); // nothing waiting: at once
    EXPECT_EQ(BXISendAll(socket, "", 0), 1);

    host.send("line\nlonger line\n");
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(BXIRecvLine(socket, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "line\n");
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(BXIRecvLine(socket, buffer, 6), 6); // cut at the buffer's size, not terminated
    EXPECT_EQ(std::string(buffer, 7), "longer#");
    ASSERT_EQ(BXIRecvLine(socket, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, " line\n");

    // The peer says nothing: the receive ends at the fixture's half second,
    // far below the built-in time-out that a receive ignoring the one set
    // would keep to, and the bound lies halfway to that.
    const auto start = std::chrono::steady_clock::now();
    errno = 0;
    EXPECT_EQ(BXIRecvLine(socket, buffer, sizeof buffer), 0);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(NetworkTimeouts{}.receiveMilliseconds / 2));

    host.send("abcd");
    EXPECT_EQ(BXIRecvWait(socket, buffer, 4, 1), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(host.receive(0), "");
    BXISendFormat(socket, "GET %s HTTP/1.1\r\n", "/x");
    EXPECT_EQ(host.receive(17), "GET /x HTTP/1.1\r\n");

    host.closeClient();
    ASSERT_EQ(BXIWaitReadable(socket), 1);
    EXPECT_EQ(BXIRecv(socket, buffer, sizeof buffer), -1); // closed by the peer
    EXPECT_EQ(BXIRecvAll(socket, buffer, 4), 0);
    BXICloseSocket(socket);
}

// A peer that keeps sending must not keep a wait going past its deadline:
// with bytes waiting, a passed deadline still ends every receive at once.
TEST_F(TcpSocket, APassedDeadlineEndsTheWaitsWhileBytesAreWaiting) {
    LoopbackHost host;
    const BXISocket socket = BXIConnect("127.0.0.1", host.port);
    ASSERT_NE(socket, noSocket);
    host.accept();
    host.send(std::string(4096, 'x') + "\n");
    ASSERT_EQ(BXIWaitReadable(socket), 1);
    const auto passed = NetworkClock::now() - std::chrono::milliseconds(1);
    char buffer[64];
    const struct {
        const char* what;
        int32_t answer;
        int32_t expected;
    } cases[] = {
        {"the wait", BXIWaitReadable(socket, passed), 0},
        {"a line", BXIRecvLine(socket, buffer, sizeof buffer, passed), 0},
        {"a receive of a count", BXIRecvWait(socket, buffer, sizeof buffer, 0), 0},
    };
    for (const auto& sample : cases)
        EXPECT_EQ(sample.answer, sample.expected) << sample.what;
    // Nothing of the line was taken by the waits that timed out.
    EXPECT_EQ(BXIRecv(socket, buffer, 1), 1);
    EXPECT_EQ(buffer[0], 'x');
    BXICloseSocket(socket);
}

TEST_F(TcpSocket, SendToAClosedPeerFailsWithoutSigpipe) {
    LoopbackHost host;
    const BXISocket socket = BXIConnect("127.0.0.1", host.port);
    ASSERT_NE(socket, noSocket);
    host.accept();
    host.closeClient();
    const std::string bytes(1 << 20, 'x');
    int32_t answer = 1;
    for (int i = 0; i < 20 && answer == 1; ++i)
        answer = BXISendAll(socket, bytes.data(), int32_t(bytes.size()));
    EXPECT_EQ(answer, 0); // and the process is still here
    BXICloseSocket(socket);
}

} // namespace
