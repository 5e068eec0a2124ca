// The hostdump tool: payload files and framed streams read into one line per call.
#include "core/tests/host_stream_sample.h"
#include "core/tests/letter_table.h"
#include "resources/tests/archive_test_support.h"
#include "support/host_framing.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using archive_test::ToolRun;

// Runs the built hostdump tool on small files and compares its exit status and its text word for
// word. The helper merges standard error into the captured output, so diagnostics appear among the
// printed calls. Status 0 means the input was read to its end, 1 that the file could not be used
// or was cut short, and 2 a wrong command line.
ToolRun hostdump(const std::string& arguments) {
    return archive_test::runBuiltTool("hostdump", arguments + " 2>&1");
}

// The stream is a temporary that ends with the statement, so the file is complete and closed
// before the tool opens it.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Hostdump, PrintsEachCallAfterTheOffsetOfItsByte) {
    // The length 7 keeps the zero byte, which would otherwise end the string. Byte 0 prints
    // nothing, and the zero at 3 ends the text with three calls. Bytes 4 and 5 give only the
    // complaint about field 2, and reading goes on with byte 6.
    writeFile("payload.bin", std::string("HD\x78\0\x46\x22\x62", 7));
    const ToolRun run = hostdump("payload.bin");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "       1  appendMessageChar(\"\\r\")\n"
                          "       2  appendMessageChar(\"x\")\n"
                          "       3  beginDraw(0, 0, 0, 0)\n"
                          "       3  flushMessages()\n"
                          "       3  endDraw()\n"
                          "morvane: got invalid field number (2)\n"
                          "       6  setHostReady(false)\n");
}

TEST(Hostdump, FramedStreamGivesTheSameCallsAsItsPayload) {
    const std::vector<uint8_t> session = hostsample::session();
    const std::string payload(session.begin(), session.end());
    std::string stream = "noise";
    scripted_host::appendPackets(stream, "b");
    scripted_host::appendPackets(stream, payload);
    writeFile("framed.bin", stream);
    writeFile("plain.bin", "b" + payload);
    const ToolRun framed = hostdump("--framed framed.bin");
    const ToolRun plain = hostdump("plain.bin");
    EXPECT_EQ(framed.status, 0);
    // Two empty outputs would also be equal. Offsets count payload bytes across packets, without
    // noise or framing, or the framed lines would differ.
    EXPECT_GT(plain.output.size(), 1000u);
    EXPECT_EQ(framed.output, plain.output);
}

TEST(Hostdump, ReportsMisuse) {
    EXPECT_EQ(hostdump("").status, 2);
    EXPECT_EQ(hostdump("--frame x").status, 2);
}

// A file that cannot be used, or a stream cut short, is one line on standard
// error naming the file and where the stream ends, and status 1.
TEST(Hostdump, RefusesAMissingEmptyOrCutFileSayingWhereItEnds) {
    // Whole packets: the first of one byte, then "D" (text follows) cut short.
    std::string cutMessage = "noise";
    scripted_host::appendPackets(cutMessage, "b");
    scripted_host::appendPackets(cutMessage, "D");
    // The noise fills bytes 0 to 4 and the packet of one payload byte takes 5 to 7, so the second
    // packet begins at byte 8.
    std::string whole = "noise";
    scripted_host::appendPackets(whole, "b");
    scripted_host::appendPackets(whole, std::string("HD\x78\0", 4));
    struct Case {
        const char* name;
        const char* options;
        std::string bytes;
        bool absent; // no file is written
        std::string line;
    } cases[] = {
        {"Missing", "", "", true, "hostdump: input.bin: cannot be opened (No such file or directory)"},
        {"Empty", "", "", false, "hostdump: input.bin: is empty"},
        {"EmptyFramed", "--framed ", "", false, "hostdump: input.bin: is empty"},
        // "D" begins a text that ends at a zero byte.
        {"CutInAMessage", "", "HD", false,
         "hostdump: input.bin: the stream ends inside the message that begins at payload byte 1"},
        {"FramedWithoutAPacket", "--framed ", "noise", false,
         "hostdump: input.bin: holds no packet (no byte of value 1 begins one)"},
        {"FramedCutInALength", "--framed ", whole.substr(0, 5 + 3 + 1), false,
         "hostdump: input.bin: the stream is cut inside the packet that begins at byte 8, in its length or "
         "before "
         "its payload"},
        {"FramedCutInAPayload", "--framed ", whole.substr(0, whole.size() - 1), false,
         "hostdump: input.bin: the stream is cut inside the packet that begins at byte 8: 3 of its 4 payload "
         "bytes came"},
        {"FramedCutInAMessage", "--framed ", cutMessage, false,
         "hostdump: input.bin: the stream ends inside the message that begins at payload byte 1"},
    };
    for (const Case& row : cases) {
        std::remove("input.bin");
        if (!row.absent)
            writeFile("input.bin", row.bytes);
        // The order of the redirections matters: standard error takes over the captured output
        // first, and only then is standard output thrown away. The other order would discard both.
        const ToolRun run =
            archive_test::runBuiltTool("hostdump", row.options + std::string("input.bin 2>&1 >/dev/null"));
        EXPECT_EQ(run.status, 1) << row.name;
        EXPECT_EQ(run.output, row.line + "\n") << row.name;
    }
    // The same stream whole.
    writeFile("input.bin", whole);
    const ToolRun run = archive_test::runBuiltTool("hostdump", "--framed input.bin 2>&1 >/dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}

} // namespace
