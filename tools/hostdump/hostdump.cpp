// hostdump: reads a file of host payload bytes (or, with --framed, the framed
// and scrambled stream as the host sends it), runs it through the client's
// host stream parser and prints every call the letters make, one per line,
// after the offset of the byte that made it.
#include "core/host_call_recorder.h"
#include "core/host_reader.h"
#include "core/host_stream_parser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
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

// Counts the payload bytes on their way to the parser.
class CountingFeed : public HostByteSink {
  public:
    CountingFeed(HostStreamParser& parser, PrintingRecorder& recorder) : parser(parser), recorder(recorder) {}
    void feed(uint8_t byte) override {
        recorder.offset = count++;
        parser.feed(byte);
    }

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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "hostdump: cannot read %s\n", path);
        return failed;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

    PrintingRecorder recorder;
    HostStreamParser parser(recorder.sinks());
    CountingFeed counting(parser, recorder);
    if (framed) {
        HostReader reader(nullptr, counting);
        constexpr size_t chunk = size_t{1} << 20;
        for (size_t at = 0; at < bytes.size(); at += chunk)
            reader.frameBytes(bytes.data() + at, static_cast<int32_t>(std::min(chunk, bytes.size() - at)));
    } else {
        for (const uint8_t byte : bytes)
            counting.feed(byte);
    }
    if (!parser.idle())
        std::fputs("hostdump: the stream ends inside a message\n", stderr);
    return 0;
}
