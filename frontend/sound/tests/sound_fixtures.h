// Sound fixtures made on the spot: a rising tone synthesised here and encoded
// to MP3 by lame, and PCM read back from the independent decode (mpg123's
// WAV) and from SDL's disk audio file.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace sound_fixtures {

constexpr int sampleRate = 22050;

inline bool runQuietly(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A mono tone rising from 300 Hz, half of full scale, faded in and out over
// 5 ms: its samples never repeat, so an alignment by correlation is unique.
inline std::vector<int16_t> risingTone(double seconds) {
    const int count = static_cast<int>(seconds * sampleRate);
    const int fade = sampleRate / 200;
    std::vector<int16_t> samples(count);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        const double phase = 2 * std::numbers::pi * (300 * t + 600 * t * t / seconds);
        const double envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        samples[i] = static_cast<int16_t>(std::lround(16000 * envelope * std::sin(phase)));
    }
    return samples;
}

// Writes the tone as MP3 (22050 Hz mono, 64 kbit/s) through lame; false when lame fails.
inline bool writeToneMp3(const std::string& path, double seconds) {
    const std::string raw = path + ".raw";
    {
        const std::vector<int16_t> samples = risingTone(seconds);
        std::ofstream out(raw, std::ios::binary);
        for (int16_t sample : samples) {
            const uint16_t bits = static_cast<uint16_t>(sample);
            out.put(static_cast<char>(bits & 0xff)).put(static_cast<char>(bits >> 8));
        }
    }
    const bool made =
        runQuietly("lame --quiet -r -s 22.05 --bitwidth 16 --signed --little-endian -m m -b 64 '" + raw +
                   "' '" + path + "'");
    std::remove(raw.c_str());
    return made;
}

// Little-endian 16-bit samples from bytes.
inline std::vector<int16_t> samplesOf(const uint8_t* bytes, size_t size) {
    std::vector<int16_t> samples(size / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// The mono samples of a 16-bit WAV file (its "data" chunk); empty when it is none.
inline std::vector<int16_t> wavSamples(const std::string& path) {
    const std::vector<uint8_t> bytes = fileBytes(path);
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size =
            bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | uint32_t(bytes[at + 7]) << 24;
        if (std::string(bytes.begin() + at, bytes.begin() + at + 4) == "data")
            return samplesOf(bytes.data() + at + 8, std::min<size_t>(size, bytes.size() - at - 8));
        at += 8 + size + (size & 1);
    }
    return {};
}

// mpg123's own decode of an MP3 file to mono samples.
inline std::vector<int16_t> mpg123Decode(const std::string& mp3) {
    const std::string wav = mp3 + ".wav";
    if (!runQuietly("mpg123 -q -w '" + wav + "' '" + mp3 + "'"))
        return {};
    std::vector<int16_t> samples = wavSamples(wav);
    std::remove(wav.c_str());
    return samples;
}

} // namespace sound_fixtures
