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

ToolRun hostdump(const std::string& arguments) {
    return archive_test::runBuiltTool("hostdump", arguments + " 2>&1");
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Hostdump, PrintsEachCallAfterTheOffsetOfItsByte) {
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
    EXPECT_GT(plain.output.size(), 1000u);
    EXPECT_EQ(framed.output, plain.output);
}

TEST(Hostdump, ReportsMisuseAMissingFileAndAStreamCutShort) {
    EXPECT_EQ(hostdump("").status, 2);
    EXPECT_EQ(hostdump("--frame x").status, 2);
    const ToolRun missing = hostdump("no-such-file.bin");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot read no-such-file.bin"), std::string::npos);
    writeFile("cut.bin", "D");
    const ToolRun cut = hostdump("cut.bin");
    EXPECT_EQ(cut.status, 0);
    EXPECT_NE(cut.output.find("the stream ends inside a message"), std::string::npos);
}

} // namespace
