// The scripted host's answers to command lines as a player or a raw client
// types them: each command of a line in turn, whole words, blanks, the
// bytes of what is said, a client that sends without reading; and the demo
// session's answers to its default macros.
#include "support/host_framing.h"
#include "tools/demo-data/catalog.h"
#include "tools/demo-data/manifest.h"
#include "tools/demo-data/session.h"
#include "tools/demo-data/tests/scripted_host_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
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
        // A tab or a run of blanks between a block's words is one gap.
        {"\x02"
         "DISCUSS\t5;who\r",
         {question, who, "B"}},
        {"\x02"
         "DISCUSS  5\r",
         {question, "B"}},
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

// The texts of the message-window lines ('D') and the first letters of the
// other letters that answer a command line.
std::vector<std::string> answerOf(scripted_host::Session& session, const std::string& line) {
    std::vector<std::string> answer;
    for (const scripted_host::SessionStep& step : session.answer(line))
        answer.push_back(step.message[0] == 'D' ? step.message.substr(1, step.message.size() - 2)
                                                : step.message.substr(0, 1));
    return answer;
}

TEST(DemoSession, SpeechRepeatsEveryWordAndOnlyACommandThatTakesATargetLeavesItOut) {
    // What a click on the goblin (#4104) or on a cell (#39) completes a line
    // with: "#N" after the line's own blank, "at #N" after a "form".
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(demo::townSession(), error);
    ASSERT_EQ(error, "");
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"say meet me at #5", "You say, \"meet me at #5\""},
        {"say  #4104", "You say, \"#4104\""}, // Say, then a click on the goblin
        {"say at #4104", "You say, \"at #4104\""},
        {"\"meet me at #5", "You say, \"meet me at #5\""},
        {"@over here  #39", "You yell, \"over here  #39\""},
        {"form heal at #4104", "You have not learned to form heal."},
        {"form fire bolt  #39", "You have not learned to form fire bolt."},
        {"form fire bolt at #4104", "You have not learned to form fire bolt."},
        // The command's word with only a target asks what its own word asks.
        {"form at #4104", "Form what spell?"},
        {"form  #39", "Form what spell?"},
        // A target is what attack and follow act on.
        {"attack #4104", "Your foe slips out of reach before you can strike."},
        {"follow  #4104", "No one here wants to be followed."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answerOf(session, c.line), std::vector<std::string>{c.text}) << c.line;
}

TEST(DemoSession, AWordEndsAtABlankATabOrAMarkAndItsCaseChangesNothing) {
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(demo::townSession(), error);
    ASSERT_EQ(error, "");
    const std::string who = "Adventurers in Greywater: Aldric, and no one else today.";
    const std::vector<std::string> farewell = {"d", "e"}, ground = {"L", "O", "O"};
    const struct {
        std::string line;
        std::vector<std::string> answer;
    } cases[] = {
        // Replies.
        {"who", {who}},
        {"Who", {who}},
        {"WHO", {who}},
        {"who?", {who}},
        {"\twho", {who}},
        {"who\t", {who}},
        {"say\thi", {"You say, \"hi\""}},
        {"SAY hi", {"You say, \"hi\""}},
        {"say, hi", {"You say, \", hi\""}},
        {"Form Heal", {"You have not learned to form Heal."}},
        {"whom", {}},
        {"whoever", {}},
        // Blocks.
        {"quit", farewell},
        {"QUIT", farewell},
        {"Quit", farewell},
        {"quit.", farewell},
        {"\tquit", farewell},
        {"quit\tnow", farewell},
        {"quite", {}},
        // The town's commands.
        {"look g", ground},
        {"LOOK G", ground},
        {"Look\tg", ground},
        {"\tlook g", ground},
        {"look g.", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answerOf(session, c.line), c.answer) << c.line;
    // A town command in other letters does what it does in its own.
    std::vector<std::string> letters, again;
    scripted_host::Session other = scripted_host::parseSessionFile(demo::townSession(), error);
    ASSERT_TRUE(session.town.answer("take 10 coins from ground", letters));
    ASSERT_TRUE(other.town.answer("TAKE 10 Coins\tfrom GROUND", again));
    EXPECT_EQ(again, letters);
    EXPECT_FALSE(letters.empty());
}

TEST(DemoSession, ABlockTheClicksAtAndALoneMarkAreReadAsTheTownsCommandsAre) {
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(demo::townSession(), error);
    ASSERT_EQ(error, "");
    const std::string who = "Adventurers in Greywater: Aldric, and no one else today.";
    const std::vector<std::string> question = {"Q"}, farewell = {"d", "e"};
    const struct {
        std::string line;
        std::vector<std::string> answer;
    } cases[] = {
        // A tab or a run of blanks between a block's words is one gap.
        {"DISCUSS 5", question},
        {"DISCUSS\t5", question},
        {"DISCUSS  5", question},
        {"discuss \t 5", question},
        {"DISCUSS  5;who", {"Q", who}},
        {"DISCUSS 50", {}},
        {"DISCUSS\t50", {}},
        // The "at" a click completes a line with, in any case.
        {"FORM AT #4104", {"Form what spell?"}},
        {"Form At #4104", {"Form what spell?"}},
        {"form fire bolt AT #4104", {"You have not learned to form fire bolt."}},
        {"form fire bolt at  #4104", {"You have not learned to form fire bolt."}},
        {"form that #4104", {"You have not learned to form that."}},
        // A Chat or Yell line with nothing said asks, as Say alone does.
        {"\"", {"Say what?"}},
        {"\"  ", {"Say what?"}},
        {"\"\t", {"Say what?"}},
        {"@", {"Yell what?"}},
        {"@ ", {"Yell what?"}},
        {"\"hi", {"You say, \"hi\""}},
        {"@hi", {"You yell, \"hi\""}},
        // A byte above 0x7F is a letter of its word (Windows-1252), in
        // either case.
        {"who\xe9", {}},
        {"quit\xe9", {}},
        {"\xe9who", {}},
        {"say caf\xe9", {"You say, \"caf\xe9\""}},
        {"form \xe9"
         "clair",
         {"You have not learned to form \xe9"
          "clair."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answerOf(session, c.line), c.answer) << c.line;
    // Such a letter's case changes nothing either: a block of "caf\xe9"
    // answers "CAF\xc9".
    scripted_host::Session cafe = scripted_host::parseSessionFile("@on caf\\xe9\nDcoffee\\0\n@end\n", error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(answerOf(cafe, "CAF\xc9"), std::vector<std::string>{"coffee"});
    EXPECT_EQ(answerOf(cafe, "caf\xe9s"), std::vector<std::string>{});
}

TEST(ScriptedHostLines, OfBlocksThatBeginAlikeTheLongerTextAnswersAndTheSameTextTwiceIsRefused) {
    const std::string yes = "@on yes\nDyes\\0\n@end\n", please = "@on yes please\nDplease\\0\n@end\n";
    for (const std::string& blocks : {yes + please, please + yes}) {
        std::string error;
        scripted_host::Session session = scripted_host::parseSessionFile(blocks, error);
        ASSERT_EQ(error, "");
        const struct {
            const char* line;
            const char* text;
        } cases[] = {
            {"yes", "yes"},
            {"yes please", "please"},
            {"Yes Please!", "please"},
            {"yes pleased", "yes"},
            {"yes thanks", "yes"},
            {"yes  please", "please"},
            {"yes\tplease", "please"},
            {"YES \t PLEASE.", "please"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(answerOf(session, c.line), std::vector<std::string>{c.text}) << blocks << c.line;
    }
    // The same text twice, in any case: the second block could never answer.
    for (const char* second : {"@on yes\n", "@on YES\n"}) {
        std::string error;
        scripted_host::parseSessionFile("Dhello\\0\n" + yes + please + second + "Dagain\\0\n@end\n", error);
        EXPECT_EQ(error, "line 8: @on \"" + std::string(second + 4, 3) +
                             "\" has the text of the @on of line 2, which answers it first")
            << second;
    }
    // Nor does one whose words are another's with other blanks between them.
    std::string error;
    scripted_host::parseSessionFile(yes + please + "@on YES\\tplease\nDagain\\0\n@end\n", error);
    EXPECT_EQ(error, "line 7: @on \"YES\tplease\" has the text of the @on of line 4, which answers it first");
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
    // AddressSanitizer keeps freed memory back for a while (up to 256 MB):
    // the host measured here keeps none, so that what it holds shows.
    const char* const sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string sanitizerOptions = sanitizer ? sanitizer : "";
    ::setenv(
        "ASAN_OPTIONS",
        (sanitizerOptions + (sanitizer ? ":" : "") + "quarantine_size_mb=0:thread_local_quarantine_size_kb=0")
            .c_str(),
        1);
    HostProcess host("", "unread");
    if (sanitizer)
        ::setenv("ASAN_OPTIONS", sanitizerOptions.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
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

// The demo's default macros as demo-data writes them ("MACR" records 1001
// to 1023: a name, then the command, '^' a blank and '`' the end of its
// line), by name: what the command line sends of each, without its end,
// the leading '*' the host's prefix byte.
std::map<std::string, std::string> demoMacroCommands() {
    std::map<std::string, std::string> commands;
    for (const demo::ManifestEntry& entry : demo::gameManifest()) {
        if (entry.tag != "MACR" || entry.id <= 1000 || entry.id >= 2000)
            continue;
        std::istringstream fields(entry.text);
        std::string name, command;
        fields >> name >> command;
        std::replace(command.begin(), command.end(), '^', ' ');
        command = command.substr(0, command.find('`'));
        if (!command.empty() && command.front() == '*')
            command.front() = '\x02';
        commands[name] = command;
    }
    return commands;
}

// The demo catalogue's message of a 'd' letter.
std::string catalogueText(const std::string& letter) {
    std::istringstream texts(demo::catalogFiles().front().plain);
    std::string text;
    for (int number = 0; letter.size() > 1 && number < static_cast<unsigned char>(letter[1]); ++number)
        std::getline(texts, text);
    return text;
}

TEST(DemoSession, EachDefaultMacrosCommandGetsTheAnswerTheKeysTableNames) {
    // Each macro's command as its key sends it, with what is typed after it
    // (Say, Follow) or a creature's number (Attack), or its first word
    // alone; the answer's text as the README's Keys table gives it.
    std::string error;
    scripted_host::Session session = scripted_host::parseSessionFile(demo::townSession(), error);
    ASSERT_EQ(error, "");
    const std::map<std::string, std::string> macros = demoMacroCommands();
    const struct {
        const char* macro;
        const char* after; // null: the command as its key sends it; "": its first word alone
        const char* text;
    } answers[] = {
        {"Attack", nullptr, "What do you want to attack?"},
        {"Attack", " #4104", "Your foe slips out of reach before you can strike."},
        {"Get", nullptr, "Open the ground window (F1) and drag what you want onto a hand."},
        {"Get", "", "What do you want to get?"},
        {"Drop", nullptr, "Drag what you hold onto the ground window (F1) to drop it."},
        {"Drop", "", "What do you want to drop?"},
        {"Say", "hello", "You say, \"hello\""},
        {"Say", " ", "Say what?"},
        {"Rest", nullptr, "You sit down and rest a while."},
        {"Search", nullptr, "You search around you and find nothing of use."},
        {"Trade", nullptr, "Trade with whom? Click a shopkeeper or the banker."},
        {"Discuss", nullptr, "Discuss with whom? Click a townsperson."},
        {"Train", nullptr, "Train with whom? Click a trainer."},
        {"Heal", nullptr, "You have not learned to form heal."},
        {"Fire", nullptr, "You have not learned to form fire bolt."},
        {"Heal", " at #4104", "You have not learned to form heal."},
        {"Fire", " at #4104", "You have not learned to form fire bolt."},
        {"Fire", "  #39", "You have not learned to form fire bolt."},
        {"Shield", nullptr, "You have not learned to form shield."},
        {"Heal", "", "Form what spell?"},
        {"Eat", nullptr, "You are not hungry."},
        {"Eat", "", "What do you want to eat?"},
        {"Drink", nullptr, "You are not thirsty."},
        {"Drink", "", "What do you want to drink?"},
        {"Wield", nullptr, "What you hold in your hands is what you wield."},
        {"Wield", "", "What do you want to wield?"},
        {"Who", nullptr, "Adventurers in Greywater: Aldric, and no one else today."},
        {"Time", nullptr, "It is the middle of the afternoon; the market is open until dusk."},
        {"Party", nullptr, "You travel alone: you are in no party."},
        {"Follow", "Marta", "No one here wants to be followed."},
        {"Follow", " ", "Follow whom?"},
        {"Pray", nullptr, "You kneel and pray. A quiet calm comes over you."},
        {"Flee", nullptr, "You turn to flee, but nothing gives chase."},
    };
    std::set<std::string> answered = {"Look", "Quit"};
    for (const auto& a : answers) {
        ASSERT_TRUE(macros.count(a.macro)) << a.macro;
        const std::string& command = macros.at(a.macro);
        const std::string line = !a.after                       ? command
                                 : std::string(a.after).empty() ? command.substr(0, command.find(' '))
                                                                : command + a.after;
        const std::vector<scripted_host::SessionStep> steps = session.answer(line);
        ASSERT_EQ(steps.size(), 1u) << line;
        EXPECT_EQ(steps.front().message, messageLine(a.text)) << line;
        answered.insert(a.macro);
    }
    // Look opens the ground window; Quit says farewell, then the exit letter.
    const std::vector<scripted_host::SessionStep> look = session.answer(macros.at("Look"));
    ASSERT_FALSE(look.empty());
    EXPECT_EQ(look.front().message[0], 'L');
    const std::vector<scripted_host::SessionStep> quit = session.answer(macros.at("Quit"));
    ASSERT_EQ(quit.size(), 2u);
    EXPECT_EQ(quit.front().message[0], 'd');
    EXPECT_EQ(catalogueText(quit.front().message), "Farewell, traveller.");
    EXPECT_EQ(quit.back().message, "e");
    // None of the demo's macros is left out.
    for (const auto& [name, command] : macros)
        EXPECT_TRUE(answered.count(name)) << name << ": " << command;
    // What is said in Chat mode and yelled in Yell mode.
    EXPECT_EQ(session.answer("\"hello town").front().message, messageLine("You say, \"hello town\""));
    EXPECT_EQ(session.answer("@hello town").front().message, messageLine("You yell, \"hello town\""));
}

} // namespace
