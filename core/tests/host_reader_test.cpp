// Packet framing and unscrambling, on hand-made byte vectors and on streams
// framed by the scripted host's own code.
#include "core/host_reader.h"

#include "support/host_framing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct RecordingParser : HostByteSink {
    void feed(uint8_t byte) override { bytes += static_cast<char>(byte); }
    std::string bytes;
};

std::string framed(const std::vector<std::string>& payloads) {
    std::string stream;
    for (const std::string& payload : payloads)
        scripted_host::appendPackets(stream, payload);
    return stream;
}

void frame(HostReader& reader, const std::string& bytes) {
    reader.frameBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}

// Scrambled with the key 0x3d: 'D' (0x44) at position 0 arrives as 0x81, 'x'
// (0x78) at position 0 as 0xb5, 'A' (0x41) at positions 0, 1 and 255 as 0x7e,
// 0x7f and 0x81.
struct FramingCase {
    const char* name;
    std::string received;
    std::string delivered;
};

TEST(HostReader, FramesAndUnscramblesTheReceivedBytes) {
    const std::string aaa(2048, 'A');
    std::string scrambledA; // 2048 bytes of 'A' as the host sends them
    for (int i = 0; i < 2048; ++i)
        scrambledA += static_cast<char>(0x7e ^ (i % 256));
    const FramingCase cases[] = {
        // 0x41 and 0x42 come before the first byte of value 1 and are skipped.
        {"NoiseBeforeTheFirstPacket", std::string("\x41\x42\x01\x00\x81", 5), "D"},
        {"NothingBeforeTheFirstByteOfValueOne", std::string("\x00\x02\x00\xb5\xb5", 5), ""},
        {"PacketsFollowWithoutGaps", std::string("\x01\x00\x81\x01\x00\xb5\x02\x00\x7e\x7f", 10), "DxAA"},
        // The empty packet is followed by the next low length byte, not payload.
        {"EmptyPacketKeepsTheFramingOfTheNext", std::string("\x01\x00\x81\x00\x00\x01\x00\xb5", 8), "Dx"},
        // 3000 = 0x0bb8: 2048 bytes are payload, then 01 00 b5 is the next packet.
        {"DeclaredLengthIsCutTo2048",
         std::string("\x01\x00\x81\xb8\x0b", 5) + scrambledA + std::string("\x01\x00\xb5", 3),
         "D" + aaa + "x"},
        // The limit's own length is whole, one byte more is cut.
        {"DeclaredLengthOf2048IsWhole",
         std::string("\x01\x00\x81\x00\x08", 5) + scrambledA + std::string("\x01\x00\xb5", 3),
         "D" + aaa + "x"},
        {"DeclaredLengthOf2049IsCutTo2048",
         std::string("\x01\x00\x81\x01\x08", 5) + scrambledA + std::string("\x01\x00\xb5", 3),
         "D" + aaa + "x"},
    };
    for (const FramingCase& c : cases) {
        RecordingParser parser;
        HostReader reader(nullptr, parser);
        frame(reader, c.received);
        EXPECT_EQ(parser.bytes.size(), c.delivered.size()) << c.name;
        EXPECT_TRUE(parser.bytes == c.delivered) << c.name;
    }
}

TEST(HostReader, PositionRestartsInEachPacketAndWrapsAt256) {
    const std::string payload(300, 'A');
    // A first packet of one byte opens the framing.
    const std::string stream = framed({"D", payload, payload});
    const size_t first = 3 + 2;
    // The host side: position 256 scrambles as position 0 does.
    EXPECT_EQ(stream[first + 256], stream[first]);
    EXPECT_EQ(static_cast<uint8_t>(stream[first + 255]), 0x81);
    // The second packet starts again at position 0.
    EXPECT_EQ(stream[first + 300 + 2], stream[first]);
    RecordingParser parser;
    HostReader reader(nullptr, parser);
    frame(reader, stream);
    EXPECT_TRUE(parser.bytes == "D" + payload + payload);
}

TEST(HostReader, PacketSplitAcrossReadsIsDeliveredOnceWhole) {
    const std::string stream = framed({"B", "Dwelcome"});
    RecordingParser parser;
    HostReader reader(nullptr, parser);
    frame(reader, stream.substr(0, 4));
    EXPECT_EQ(parser.bytes, "B");
    frame(reader, stream.substr(4, 3));
    EXPECT_EQ(parser.bytes, "B");
    for (size_t i = 7; i + 1 < stream.size(); ++i)
        reader.frameByte(static_cast<uint8_t>(stream[i]));
    EXPECT_EQ(parser.bytes, "B");
    reader.frameByte(static_cast<uint8_t>(stream.back()));
    EXPECT_EQ(parser.bytes, "BDwelcome");
}

// Random payloads, empty and longer than a packet among them, framed by the
// host's code and cut at random read sizes, arrive equal to the payloads.
TEST(HostReader, RandomPayloadsCutAtRandomReadsArriveEqual) {
    std::mt19937 random(1234);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> payloads;
        std::string expected;
        for (int count = 1 + random() % 20; count > 0; --count) {
            const size_t length = random() % 4 == 0 ? random() % 5000 : random() % 64;
            std::string payload(length, 0);
            for (char& c : payload)
                c = static_cast<char>(random());
            payloads.push_back(payload);
            expected += payload;
        }
        // The first packet must start with a low length byte of 1.
        payloads.insert(payloads.begin(), "B");
        expected = "B" + expected;
        const std::string stream = framed(payloads);
        RecordingParser recorder;
        // A parser reached through the adapter, as the host stream parser is.
        HostByteSinkFor<RecordingParser> parser(recorder);
        HostReader reader(nullptr, parser);
        for (size_t at = 0; at < stream.size();) {
            const size_t piece = std::min<size_t>(stream.size() - at, 1 + random() % hostReadSize);
            frame(reader, stream.substr(at, piece));
            at += piece;
        }
        ASSERT_EQ(recorder.bytes.size(), expected.size()) << "round " << round;
        EXPECT_TRUE(recorder.bytes == expected) << "round " << round;
    }
}

} // namespace
