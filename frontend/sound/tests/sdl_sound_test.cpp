// The SDL mixer's sound: what it writes through SDL's disk audio driver,
// compared with mpg123's own decode of the same MP3, and the slots, music and
// kinds on SDL's dummy driver.
#include "frontend/sound/sdl_sound.h"
#include "frontend/sound/sound_services.h"

#include "platform/registry.h"
#include "platform/tests/outside_programs.h"
#include "sound_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace sound_fixtures;

namespace {

// Each test works in a folder of its own and leaves the device closed.
class SdlSound : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("sound-") + test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        folder = fs::absolute(name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        previous = fs::current_path();
        fs::current_path(folder);
        platform::registryClear();
        ::unsetenv("MORVANE_SOUND");
    }
    void TearDown() override {
        BXIAAPlayCleanupWait();
        BXISoundRelease();
        BXISoundShutdown();
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    // Opens the device on SDL's driver (the disk one writes to file).
    void openOn(const char* driver, const std::string& file = "") {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        if (!file.empty())
            ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        ASSERT_EQ(BXISoundStartup(), 1);
    }
    // The MP3 of a tone, or the test ends (skipped, or failed under CI).
    std::vector<uint8_t> toneMp3(const std::string& name, double seconds) {
        if (!writeToneMp3(name, seconds)) {
            ADD_FAILURE() << "lame could not encode " << name;
            return {};
        }
        return fileBytes(name);
    }
    fs::path folder, previous;
};

void waitFor(std::chrono::milliseconds span) {
    std::this_thread::sleep_for(span);
}

// One channel of the recording (0 left, 1 right) as it compares with the
// reference decode: the least-squares gain and the normalised correlation.
struct ChannelMatch {
    double gain = 0;
    double correlation = 0;
    double energyRatio = 0; // the channel's energy over the reference's
};

struct Recording {
    std::vector<int16_t> left, right;
};

Recording readDiskAudio(const std::string& file) {
    const std::vector<uint8_t> bytes = fileBytes(file);
    const std::vector<int16_t> frames = samplesOf(bytes.data(), bytes.size());
    Recording recording;
    for (size_t i = 0; i + 1 < frames.size(); i += 2) {
        recording.left.push_back(frames[i]);
        recording.right.push_back(frames[i + 1]);
    }
    return recording;
}

double dot(const int16_t* a, const int16_t* b, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(a[i]) * b[i];
    return sum;
}

// Where the reference starts in the channel: the offset of the best
// correlation; -1 when the channel is shorter than the reference.
long bestOffset(const std::vector<int16_t>& channel, const std::vector<int16_t>& reference) {
    long best = -1;
    double bestScore = 0;
    const double referenceEnergy = dot(reference.data(), reference.data(), reference.size());
    for (size_t offset = 0; offset + reference.size() <= channel.size(); ++offset) {
        const double cross = dot(channel.data() + offset, reference.data(), reference.size());
        const double energy = dot(channel.data() + offset, channel.data() + offset, reference.size());
        if (energy <= 0)
            continue;
        const double score = cross / std::sqrt(energy * referenceEnergy);
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<long>(offset);
        }
    }
    return best;
}

ChannelMatch matchAt(const std::vector<int16_t>& channel, long offset,
                     const std::vector<int16_t>& reference) {
    ChannelMatch match;
    const double referenceEnergy = dot(reference.data(), reference.data(), reference.size());
    const int16_t* part = channel.data() + offset;
    const double energy = dot(part, part, reference.size());
    const double cross = dot(part, reference.data(), reference.size());
    match.gain = cross / referenceEnergy;
    match.correlation = energy > 0 ? cross / std::sqrt(energy * referenceEnergy) : 0;
    match.energyRatio = energy / referenceEnergy;
    return match;
}

struct EffectCase {
    const char* name;
    int32_t x, y, z;
    double leftGain, rightGain; // expected, over the decode's amplitude
};

void PrintTo(const EffectCase& row, std::ostream* out) {
    *out << row.name;
}

class DiskEffect : public SdlSound, public ::testing::WithParamInterface<EffectCase> {};

// At the listener both speakers play the decode unchanged; seven cells to the
// left the left speaker plays it at the rolloff's loudness and the right one
// stays silent.
const EffectCase effectCases[] = {
    {"AtTheListener", 0, 0, 0, 1.0, 1.0},
    {"SevenCellsLeft", -210, 0, 0, 1.0 / (1 + 0.0125 * 209), 0.0},
};

TEST_P(DiskEffect, WritesTheIndependentDecodeAtItsPlace) {
    REQUIRE_LAME();
    REQUIRE_MPG123();
    const EffectCase& row = GetParam();
    std::vector<uint8_t> image = toneMp3("effect.mp3", 0.4);
    ASSERT_FALSE(image.empty());
    const std::vector<int16_t> reference = mpg123Decode("effect.mp3");
    ASSERT_GT(reference.size(), 8000u);

    openOn("disk", (folder / "out.raw").string());
    waitFor(std::chrono::milliseconds(100));
    ASSERT_EQ(BXIPlayEffect(image.data(), static_cast<uint32_t>(image.size()), row.x, row.y, row.z), 1);
    // The image may go at once: it was decoded before the call returned.
    std::vector<uint8_t>().swap(image);
    EXPECT_EQ(BXIAAPlayCleanupWait(), 1);
    waitFor(std::chrono::milliseconds(150));
    BXISoundRelease();

    const Recording recording = readDiskAudio((folder / "out.raw").string());
    const long offset = bestOffset(recording.left, reference);
    ASSERT_GE(offset, 0) << "the recording holds " << recording.left.size() << " frames";
    const ChannelMatch left = matchAt(recording.left, offset, reference);
    const ChannelMatch right = matchAt(recording.right, offset, reference);
    EXPECT_GT(left.correlation, 0.98);
    EXPECT_NEAR(left.gain, row.leftGain, 0.05 * row.leftGain + 0.01);
    if (row.rightGain > 0) {
        EXPECT_GT(right.correlation, 0.98);
        EXPECT_NEAR(right.gain, row.rightGain, 0.05 * row.rightGain + 0.01);
    } else {
        EXPECT_LT(right.energyRatio, 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(SdlSound, DiskEffect, ::testing::ValuesIn(effectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlSound, AreaTrackLoopsWithoutAGapOnTheDisk) {
    REQUIRE_LAME();
    REQUIRE_MPG123();
    fs::create_directories("Music");
    ASSERT_FALSE(toneMp3("Music/town.mp3", 0.5).empty());
    const std::vector<int16_t> once = mpg123Decode("Music/town.mp3");
    ASSERT_GT(once.size(), 10000u);
    std::vector<int16_t> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());

    openOn("disk", (folder / "out.raw").string());
    ASSERT_EQ(BXIPlayMusic("town"), 1);
    // The disk driver writes in real time: wait for both rounds and a little
    // more (a slow machine only takes longer).
    const uintmax_t wanted = (twice.size() + sampleRate / 4) * 4;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto written = [&] {
        std::error_code missing;
        const uintmax_t size = fs::file_size(folder / "out.raw", missing);
        return missing ? 0 : size;
    };
    while (written() < wanted && std::chrono::steady_clock::now() < end)
        waitFor(std::chrono::milliseconds(20));
    BXISoundRelease();

    const Recording recording = readDiskAudio((folder / "out.raw").string());
    const long offset = bestOffset(recording.left, twice);
    ASSERT_GE(offset, 0) << "the recording holds " << recording.left.size() << " frames";
    for (const std::vector<int16_t>* channel : {&recording.left, &recording.right}) {
        const ChannelMatch match = matchAt(*channel, offset, twice);
        EXPECT_GT(match.correlation, 0.98);
        EXPECT_NEAR(match.gain, 1.0, 0.05);
    }
}

// Ten slots on the dummy driver: an effect that ended gives up its slot, the
// lowest first; while all ten play a new effect is dropped.
TEST_F(SdlSound, TenSlotsTheLowestEndedOneIsReusedAndAnEleventhIsDropped) {
    REQUIRE_LAME();
    const std::vector<uint8_t> shortTone = toneMp3("short.mp3", 0.1);
    const std::vector<uint8_t> longTone = toneMp3("long.mp3", 1.5);
    ASSERT_FALSE(shortTone.empty() || longTone.empty());
    openOn("dummy");
    const auto play = [](const std::vector<uint8_t>& image) {
        return BXIPlayEffect(image.data(), static_cast<uint32_t>(image.size()), 0, 0, 0);
    };
    EXPECT_EQ(BXIPlayEffectFile(".\\SHORT.MP3", 0, 0, 0), 1); // read whole from the game folder
    for (int slot = 2; slot <= effectSlotCount; ++slot)
        EXPECT_EQ(play(longTone), slot);
    EXPECT_EQ(play(longTone), 0);
    waitFor(std::chrono::milliseconds(500));
    EXPECT_EQ(play(shortTone), 1);
    EXPECT_EQ(play(shortTone), 0);
}

TEST_F(SdlSound, ImagesThatDoNotDecodePlayNothing) {
    openOn("dummy");
    const uint8_t noise[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'M', 'P', '3', 0xFF, 0x00, 0x13};
    EXPECT_EQ(BXIPlayEffect(noise, sizeof noise, 0, 0, 0), 0);
    EXPECT_EQ(BXIPlayEffect(nullptr, 0, 0, 0, 0), 0);
    EXPECT_EQ(BXIPlayEffectFile(".\\no-such.mp3", 0, 0, 0), 0);
}

TEST_F(SdlSound, MusicPlaysFromTheGameFolderAndAMissingTrackLeavesItSilent) {
    REQUIRE_LAME();
    openOn("dummy");
    EXPECT_EQ(BXIPlayMusic(nullptr), 0);  // no music player yet
    EXPECT_EQ(BXISetMusicVolume(127), 0); // nothing to set it on
    EXPECT_EQ(BXIPlayMusic("forest"), 0); // no such file
    EXPECT_EQ(BXISetMusicVolume(127), 0);
    fs::create_directories("music");
    ASSERT_FALSE(toneMp3("music/Forest.mp3", 0.3).empty());
    EXPECT_EQ(BXIPlayMusic("forest"), 1); // the name is matched without regard to case
    EXPECT_EQ(BXIPlayMusic("forest"), 1); // again from its start
    EXPECT_EQ(BXISetMusicVolume(50), 1);
    EXPECT_EQ(BXIPlayMusic(nullptr), 1);
    EXPECT_EQ(BXISetMusicVolume(127), 0);
}

TEST_F(SdlSound, InitEnablesOnceAndTheSampleOutputNeedsItsKind) {
    REQUIRE_LAME();
    const std::vector<uint8_t> tone = toneMp3("tone.mp3", 0.2);
    ASSERT_FALSE(tone.empty());
    openOn("dummy");
    const uint32_t size = static_cast<uint32_t>(tone.size());
    EXPECT_EQ(BXISoundPlayBuffer(tone.data(), size, soundKindSamples), 0); // not enabled yet
    EXPECT_EQ(BXISoundInit(soundKindMusic | soundKindSamples), 3);
    EXPECT_EQ(BXISoundInit(soundKindMusic), 0);
    EXPECT_EQ(BXISoundPlayBuffer(tone.data(), size, soundKindMusic | soundKindSamples), 0);
    EXPECT_EQ(BXISoundPlayBuffer(tone.data(), size, soundKindSamples), 1);
    EXPECT_EQ(BXISoundKill(soundKindSamples), 1);
    EXPECT_EQ(BXISoundPlay("town", soundKindMusic), 0); // no MIDI output here
    BXISoundShutdown();
    EXPECT_EQ(BXISoundPlayBuffer(tone.data(), size, soundKindSamples), 0);
    EXPECT_EQ(BXISoundInit(soundKindSamples), 2); // the kinds went back to none
}

// No device, or sound turned off: the start-up fails, the initialisation
// enables nothing and effects and music answer 0. A device that cannot be
// opened is said once on standard error; sound turned off says nothing.
TEST_F(SdlSound, WithoutADeviceEverythingAnswersNothing) {
    const struct {
        const char* driver;
        const char* environment;
        const char* registry;
        const char* diskFile;
        bool said;
    } cases[] = {
        {"no-such-driver", nullptr, nullptr, nullptr, true},
        {"disk", nullptr, nullptr, "/proc/no/such/folder/sound.raw", true},
        {"dummy", "off", nullptr, nullptr, false},
        {"dummy", nullptr, "0", nullptr, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.driver);
        ::setenv("SDL_AUDIODRIVER", row.driver, 1);
        if (row.diskFile)
            ::setenv("SDL_DISKAUDIOFILE", row.diskFile, 1);
        else
            ::unsetenv("SDL_DISKAUDIOFILE");
        if (row.environment)
            ::setenv("MORVANE_SOUND", row.environment, 1);
        else
            ::unsetenv("MORVANE_SOUND");
        platform::registryClear();
        if (row.registry)
            platform::registryWrite("FRONTEND", "sound", row.registry);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(BXISoundStartup(), 0);
        EXPECT_EQ(BXISoundStartup(), 0);
        EXPECT_EQ(BXISoundInit(soundKindMusic), 0);
        const uint8_t image[] = {0xFF, 0xFB, 0x90, 0x00};
        EXPECT_EQ(BXIPlayEffect(image, sizeof image, 0, 0, 0), 0);
        EXPECT_EQ(BXIPlayMusic("town"), 0);
        EXPECT_EQ(BXIAAPlayCleanupWait(), 0);
        const std::string shown = ::testing::internal::GetCapturedStderr();
        if (row.said) {
            EXPECT_EQ(shown.rfind("morvane: no sound: ", 0), 0u) << shown;
            EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
        } else {
            EXPECT_EQ(shown, "");
        }
        BXISoundRelease();
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
}

// ALSA's own complaints (no card here, or a PCM it does not know) stay off
// the terminal: at most the one line of ours.
TEST_F(SdlSound, TheAudioLibrarysNoiseStaysOffTheTerminal) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("ALSA_CONFIG_PATH", (folder / "alsa.conf").c_str(), 1);
    std::FILE* config = std::fopen((folder / "alsa.conf").c_str(), "w");
    ASSERT_NE(config, nullptr);
    std::fputs("pcm.!default { type nosuchplugin }\n", config);
    std::fclose(config);
    ::testing::internal::CaptureStderr();
    const int32_t started = BXISoundStartup();
    const std::string shown = ::testing::internal::GetCapturedStderr();
    ::unsetenv("ALSA_CONFIG_PATH");
    EXPECT_EQ(shown.find("ALSA lib"), std::string::npos) << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), started ? 0 : 1) << shown;
}

} // namespace
