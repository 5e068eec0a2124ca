// hostdump: reads a file of host payload bytes (or, with --framed, the framed
// and scrambled stream as the host sends it), runs it through the client's
// host stream parser and prints every call the letters make, one per line,
// after the offset of the byte that made it.
#include "core/host_call_recorder.h"
#include "core/host_reader.h"
#include "core/host_stream_parser.h"
#include "tools/common/input_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int failed = 1;
constexpr int misused = 2;

int usage() {
    std::fputs("usage: hostdump [--framed] FILE\n"
               "  FILE holds host payload bytes; with --framed, packets as the host sends them.\n",
               stderr);
    return misused;
}

// Prints each call after the offset of the payload byte that made it, one
// line each.
class PrintingRecorder : public HostCallRecorder {
  public:
    size_t offset = 0;

  protected:
    void record(const char* name, std::initializer_list<Arg> args) override {
        std::printf("%8zu  %s\n", offset, format(name, args).c_str());
    }
};

// Counts the payload bytes on their way to the parser, and notes where the
// message that the parser is inside began.
class CountingFeed : public HostByteSink {
  public:
    CountingFeed(HostStreamParser& parser, PrintingRecorder& recorder) : parser(parser), recorder(recorder) {}
    void feed(uint8_t byte) override {
        if (parser.idle())
            messageStart = count;
        recorder.offset = count++;
        parser.feed(byte);
    }
    size_t messageStart = 0;

  private:
    HostStreamParser& parser;
    PrintingRecorder& recorder;
    size_t count = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Line by line, so that the parser's diagnostics on standard error fall
    // between the calls they came with.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool framed = false;
    const char* path = nullptr;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--framed") == 0)
            framed = true;
        else if (!path && argv[index][0] != '-')
            path = argv[index];
        else
            return usage();
    }
    if (!path)
        return usage();
    const std::optional<std::vector<uint8_t>> bytes = tools_common::readInputFile("hostdump", path);
    if (!bytes)
        return failed;

    PrintingRecorder recorder;
    HostStreamParser parser(recorder.sinks());
    CountingFeed counting(parser, recorder);
    if (framed) {
        HostReader reader(nullptr, counting);
        // Byte by byte, so that the start of a packet cut short is known.
        size_t packetStart = 0;
        bool packetSeen = false;
        for (size_t at = 0; at < bytes->size(); ++at) {
            if (!reader.insidePacket())
                packetStart = at;
            reader.frameByte((*bytes)[at]);
            packetSeen = packetSeen || reader.insidePacket();
        }
        if (!packetSeen) {
            tools_common::sayFileFault("hostdump", path, "holds no packet (no byte of value 1 begins one)");
            return failed;
        }
        if (reader.insidePacket()) {
            const std::string what = reader.payloadReceived() > 0
                                         ? ": " + std::to_string(reader.payloadReceived()) + " of its " +
                                               std::to_string(reader.payloadExpected()) +
                                               " payload bytes came"
                                         : ", in its length or before its payload";
            tools_common::sayFileFault("hostdump", path,
                                       "the stream is cut inside the packet that begins at byte " +
                                           std::to_string(packetStart) + what);
            return failed;
        }
    } else {
        for (const uint8_t byte : *bytes)
            counting.feed(byte);
    }
    if (!parser.idle()) {
        tools_common::sayFileFault("hostdump", path,
                                   "the stream ends inside the message that begins at payload byte " +
                                       std::to_string(counting.messageStart));
        return failed;
    }
    return 0;
}
