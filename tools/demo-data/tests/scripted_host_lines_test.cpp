// The scripted host's answers to command lines as a player or a raw client
// types them: each command of a line in turn, whole words, blanks and the
// bytes of what is said.
#include "support/host_framing.h"
#include "tools/demo-data/tests/scripted_host_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace host_test;
using namespace std::string_literals;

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

} // namespace
