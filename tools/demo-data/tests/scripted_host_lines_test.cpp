// The scripted host's answers to command lines as a player or a raw client
// types them: each command of a line in turn, whole words, blanks, the
// bytes of what is said, and a client that sends without reading.
#include "support/host_framing.h"
#include "tools/demo-data/tests/scripted_host_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace host_test;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

std::string messageLine(const std::string& text) {
    return "D" + text + '\0';
}

TEST(ScriptedHostLines, EachCommandOfALineIsAnsweredInTurnAsWholeWordsWhateverTheBlanks) {
    // A reply for who, time, say and a discussion with no one named; the
    // innkeeper's question and the farewell in answer blocks.
    HostProcess host(smallTown + "@reply who Bob is here.\n@reply time It is noon.\n"
                                 "@reply say You say, \"%s\"\n@reply say Say what?\n"
                                 "@reply DISCUSS Discuss with whom?\n"
                                 "@on DISCUSS 5\nQWhat will it be?\\0\n@end\n"
                                 "@on quit\nDFarewell.\\0\ne\n@end\n",
                     "lines");
    host.connect();
    host.send(opening);
    ASSERT_EQ(host.receive(), "B");
    const std::string who = messageLine("Bob is here."), time = messageLine("It is noon.");
    const std::string question = "QWhat will it be?"s + '\0', farewell = messageLine("Farewell.");
    const std::string blocked("d\x09\0", 3); // the walk into the wall east of the player
    const struct {
        std::string line;
        std::vector<std::string> answer;
    } cases[] = {
        // A block's command first: the block, then the later commands.
        {"\x02quit;who\r", {farewell, "e", who, "B"}},
        {"\x02"
         "DISCUSS 5;who\r",
         {question, who, "B"}},
        {"\x02who;quit\r", {who, farewell, "e", "B"}},
        // Whole words: neither the block of "quit" nor the reply of "who".
        {"\x02quite so\r", {"B"}},
        {"\x02whom\r", {"B"}},
        // Blanks before a command, after a ';' or after the command.
        {"\x02 who\r", {who, "B"}},
        {"\x02who; time\r", {who, time, "B"}},
        {"  quit \r", {farewell, "e", "B"}},
        {"\x02M 5 4 ; who \r", {blocked, who, "B"}},
        // What is said never holds a control byte of its own.
        {"\x02say a\0Ne\r"s, {messageLine("You say, \"a Ne\""), "B"}},
        {"\x02say \x01\x7f\t\r", {messageLine("Say what?"), "B"}},
        // A discussion that names someone is that one's block's alone.
        {"\x02"
         "DISCUSS 0\r",
         {"B"}},
        {"\x02"
         "DISCUSS\r",
         {messageLine("Discuss with whom?"), "B"}},
    };
    for (const auto& c : cases) {
        host.send(c.line);
        // The answer's packets up to the ready letter that ends it.
        std::vector<std::string> answer;
        while (answer.empty() || (answer.back() != "B" && !answer.back().empty()))
            answer.push_back(host.receive());
        EXPECT_EQ(answer, c.answer) << c.line;
    }
    EXPECT_EQ(host.finish(), 0);
}

TEST(ScriptedHostLines, AReplySaidWithoutWordsLeavesOutItsSlotAndTheBlankBesideIt) {
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(
        smallTown + "@reply wave You wave %s.\n@reply shrug %s shrugs.\n", error);
    ASSERT_EQ(error, "");
    const struct {
        const char* command;
        std::string line;
    } replies[] = {
        {"wave", messageLine("You wave.")},
        {"wave at Bob", messageLine("You wave at Bob.")},
        {"shrug", messageLine("shrugs.")},
        {"shrug Bob", messageLine("Bob shrugs.")},
    };
    for (const auto& reply : replies) {
        std::vector<std::string> letters;
        EXPECT_TRUE(session.town.answer(reply.command, letters)) << reply.command;
        EXPECT_EQ(letters, std::vector<std::string>{reply.line}) << reply.command;
    }
}

// The most memory the process has held, in bytes, from its status file.
size_t peakMemory(pid_t pid) {
    std::istringstream status(fileText("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoul(line.substr(6)) * 1024;
    return 0;
}

TEST(ScriptedHostLines, AClientThatSendsWithoutReadingIsNoLongerReadOnceItsAnswersWait) {
    // Empty lines, each answered with the ready letter that the client never
    // reads: the host stops reading them, so that the client's sends stall
    // within a budget far larger than what the host may hold. Bounded in
    // bytes and in time.
    HostProcess host("", "unread");
    host.connect();
    host.send(opening);
    ASSERT_EQ(host.receive(), "B");
    const int client = host.socket();
    ASSERT_EQ(::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_NONBLOCK), 0);
    const std::string lines(65536, '\r');
    constexpr size_t budget = size_t(32) << 20;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    size_t sent = 0;
    bool stalled = false;
    while (sent < budget && Clock::now() < deadline) {
        pollfd writable{client, POLLOUT, 0};
        if (::poll(&writable, 1, 1000) == 0) {
            stalled = true; // a second without room: the host reads no more
            break;
        }
        const ssize_t written =
            ::send(client, lines.data(), std::min(lines.size(), budget - sent), MSG_NOSIGNAL);
        if (written < 0 && errno == EAGAIN)
            continue;
        ASSERT_GT(written, 0) << "the connection broke after " << sent << " bytes";
        sent += static_cast<size_t>(written);
    }
    EXPECT_TRUE(stalled) << "the host read all of " << sent << " bytes";
    EXPECT_LT(peakMemory(host.pid()), size_t(24) << 20) << "after " << sent << " bytes";
    EXPECT_EQ(host.finish(), 0);
}

TEST(ScriptedHostLines, ALineLongerThanAnyCommandEndsTheConnectionWithItsReason) {
    HostProcess host("", "long", true);
    host.connect();
    host.send(opening);
    ASSERT_EQ(host.receive(), "B");
    // A megabyte without the line's end, sent until the host ends the
    // connection; then the host's side is closed.
    const std::string words(1 << 20, 'x');
    for (size_t sent = 0; sent < words.size();) {
        const ssize_t written = ::send(host.socket(), words.data() + sent, words.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            break;
        sent += static_cast<size_t>(written);
    }
    EXPECT_EQ(host.receive(), "");
    EXPECT_EQ(host.finish(), 1);
    EXPECT_NE(fileText(host.errorFile)
                  .find("scripted-host: the client sent a command line of more than 4096 bytes"),
              std::string::npos)
        << fileText(host.errorFile);
}

} // namespace
