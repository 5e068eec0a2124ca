// Tables of host stream cases: the bytes fed to a fresh parser and the calls
// its receivers must get, in order.
#pragma once

#include "core/host_call_recorder.h"
#include "core/host_stream_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct LetterCase {
    std::string name;
    std::vector<uint8_t> bytes;
    std::vector<std::string> calls;
    // Sets the state the parser asks about before the bytes arrive.
    std::function<void(HostCallRecorder::Answers&)> given = nullptr;
};

// A recorder wired to a parser, fed with whole byte strings.
struct ParserUnderTest {
    ParserUnderTest() : parser(recorder.sinks()) {}
    const std::vector<std::string>& feed(const std::vector<uint8_t>& bytes) {
        for (const uint8_t byte : bytes)
            parser.feed(byte);
        return recorder.calls;
    }
    HostCallRecorder recorder;
    HostStreamParser parser;
};

// Joins byte strings, so that long fields can be built in code.
inline std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const auto& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}
inline std::vector<uint8_t> textBytes(const std::string& text) {
    return {text.begin(), text.end()};
}
inline std::vector<uint8_t> repeated(size_t count, uint8_t byte) {
    return std::vector<uint8_t>(count, byte);
}

// Cases show by their names in failure reports.
inline void PrintTo(const LetterCase& row, std::ostream* out) {
    *out << row.name;
}

class LetterTable : public testing::TestWithParam<LetterCase> {};

inline std::string letterCaseName(const testing::TestParamInfo<LetterCase>& info) {
    return info.param.name;
}
