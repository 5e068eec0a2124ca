// The SDL mixer's sound: what it writes through SDL's disk audio driver,
// compared with mpg123's own decode of the same MP3, and the slots, music and
// kinds on SDL's dummy driver.
#include "frontend/sound/sdl_sound.h"
#include "frontend/sound/sound_services.h"

#include "platform/registry.h"
#include "platform/tests/outside_programs.h"
#include "sound_fixtures.h"
#include "testing/wait_until.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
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
        setLoopedTrackLimit(0);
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
    // Waits until the disk driver has written that much more audio (a slow
    // machine only takes longer).
    void waitForAudio(double seconds) {
        const auto written = [&] {
            std::error_code missing;
            const uintmax_t size = fs::file_size(folder / "out.raw", missing);
            return missing ? 0 : size;
        };
        const uintmax_t wanted = written() + uintmax_t(seconds * sampleRate) * 4;
        test_support::waitUntil([&] { return written() >= wanted; });
    }
    // The left channel of the mixer's own decode of an MP3 image in the open
    // device's format, mixed into silence at the mixer's volume.
    static std::vector<int16_t> mixerLeft(const std::vector<uint8_t>& image, int volume) {
        Mix_Chunk* chunk = decodeSoundImage(image.data(), static_cast<uint32_t>(image.size()));
        if (!chunk)
            return {};
        std::vector<uint8_t> mixed(chunk->alen, 0);
        SDL_MixAudioFormat(mixed.data(), chunk->abuf, AUDIO_S16SYS, chunk->alen, volume);
        Mix_FreeChunk(chunk);
        const std::vector<int16_t> frames = samplesOf(mixed.data(), mixed.size());
        std::vector<int16_t> left;
        for (size_t i = 0; i < frames.size(); i += 2)
            left.push_back(frames[i]);
        return left;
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
    waitForAudio(0.1);
    ASSERT_EQ(BXIPlayEffect(image.data(), static_cast<uint32_t>(image.size()), row.x, row.y, row.z), 1);
    // The image may go at once: it was decoded before the call returned.
    std::vector<uint8_t>().swap(image);
    EXPECT_EQ(BXIAAPlayCleanupWait(), 1);
    waitForAudio(0.15);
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

// The area track as the player hears it: held decoded in memory (a short
// track) or streamed (one over the limit), at full volume and at 50. Both
// rounds follow mpg123's own decode without a gap at the seam, and the second
// is the mixer's own decode of the file, sample for sample, at the volume's
// scale.
struct MusicCase {
    const char* name;
    uint64_t loopedLimit; // 0: the default, 1: every track is streamed
    int32_t volume;
    int mixerVolume;
};

void PrintTo(const MusicCase& row, std::ostream* out) {
    *out << row.name;
}

class DiskMusic : public SdlSound, public ::testing::WithParamInterface<MusicCase> {};

const MusicCase musicCases[] = {
    {"HeldDecoded", 0, 127, MIX_MAX_VOLUME},
    {"Streamed", 1, 127, MIX_MAX_VOLUME},
    {"HeldDecodedAtFifty", 0, 50, 40},
    {"StreamedAtFifty", 1, 50, 40},
};

TEST_P(DiskMusic, AreaTrackLoopsWithoutAGapAtItsVolume) {
    REQUIRE_LAME();
    REQUIRE_MPG123();
    const MusicCase& row = GetParam();
    fs::create_directories("Music");
    const std::vector<uint8_t> image = toneMp3("Music/town.mp3", 0.5);
    ASSERT_FALSE(image.empty());
    const std::vector<int16_t> once = mpg123Decode("Music/town.mp3");
    ASSERT_GT(once.size(), 10000u);
    std::vector<int16_t> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());

    setLoopedTrackLimit(row.loopedLimit);
    openOn("disk", (folder / "out.raw").string());
    const std::vector<int16_t> mixerRound = mixerLeft(image, row.mixerVolume);
    ASSERT_EQ(mixerRound.size(), once.size());
    ASSERT_EQ(BXIPlayMusic("town"), 1);
    ASSERT_EQ(BXISetMusicVolume(row.volume), 1);
    // Both rounds and a little more.
    waitForAudio(2.0 * once.size() / sampleRate + 0.25);
    BXISoundRelease();

    const Recording recording = readDiskAudio((folder / "out.raw").string());
    const long offset = bestOffset(recording.left, twice);
    ASSERT_GE(offset, 0) << "the recording holds " << recording.left.size() << " frames";
    const double gain = double(row.mixerVolume) / MIX_MAX_VOLUME;
    for (const std::vector<int16_t>* channel : {&recording.left, &recording.right}) {
        // A volume of its own comes just after the start, at a moment of the
        // first round that a loaded machine moves: then the second round,
        // which must follow the first without a gap, is what follows the decode.
        const ChannelMatch match = row.mixerVolume == MIX_MAX_VOLUME
                                       ? matchAt(*channel, offset, twice)
                                       : matchAt(*channel, offset + long(once.size()), once);
        EXPECT_GT(match.correlation, 0.98);
        const std::vector<int16_t> first(channel->begin() + offset,
                                         channel->begin() + offset + long(once.size()));
        const std::vector<int16_t> second(channel->begin() + offset + long(once.size()),
                                          channel->begin() + offset + long(twice.size()));
        // The volume is set just after the start: the second round has it for sure.
        EXPECT_NEAR(matchAt(second, 0, once).gain, gain, 0.05 * gain);
        // The player of an earlier test went with its volume at the release:
        // at full volume the first round is the decode from its first sample.
        if (row.mixerVolume == MIX_MAX_VOLUME) {
            EXPECT_TRUE(first == mixerRound) << "the first round differs from the mixer's decode";
        }
        // The streamed decoder, started again at the seam, may round a sample
        // of a later round by one step the other way.
        long roundedOtherwise = 0;
        for (size_t i = 0; i < once.size(); ++i) {
            ASSERT_LE(std::abs(second[i] - mixerRound[i]), 1) << "frame " << i << " of the second round";
            roundedOtherwise += second[i] != mixerRound[i];
        }
        EXPECT_LT(roundedOtherwise, long(once.size()) / 100);
    }
}

INSTANTIATE_TEST_SUITE_P(SdlSound, DiskMusic, ::testing::ValuesIn(musicCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A second call with the track that plays starts it again from its
// beginning, and the stop leaves silence.
TEST_F(SdlSound, AreaTrackRestartsFromItsBeginningAndStops) {
    REQUIRE_LAME();
    fs::create_directories("Music");
    const std::vector<uint8_t> image = toneMp3("Music/town.mp3", 0.5);
    ASSERT_FALSE(image.empty());
    openOn("disk", (folder / "out.raw").string());
    const std::vector<int16_t> round = mixerLeft(image, MIX_MAX_VOLUME);
    ASSERT_GT(round.size(), 10000u);
    const double seconds = double(round.size()) / sampleRate;
    ASSERT_EQ(BXIPlayMusic("town"), 1);
    waitForAudio(seconds / 2);
    ASSERT_EQ(BXIPlayMusic("town"), 1);
    waitForAudio(seconds * 1.4);
    ASSERT_EQ(BXIPlayMusic(nullptr), 1);
    waitForAudio(0.3);
    BXISoundRelease();

    const Recording recording = readDiskAudio((folder / "out.raw").string());
    // The first start, then the whole round from the restart on: without the
    // restart the whole round would begin at the first start.
    const std::vector<int16_t> opening(round.begin(), round.begin() + sampleRate / 10);
    const long first = bestOffset(recording.left, opening);
    const long restarted = bestOffset(recording.left, round);
    ASSERT_GE(first, 0);
    ASSERT_GE(restarted, 0);
    EXPECT_GT(restarted - first, sampleRate / 10);
    EXPECT_LT(restarted - first, long(round.size()));
    EXPECT_GT(matchAt(recording.left, restarted, round).correlation, 0.999);
    // The loop went on into its next round until the stop, then silence.
    const long next = restarted + long(round.size());
    ASSERT_GT(recording.left.size(), size_t(next + sampleRate / 5));
    EXPECT_GT(matchAt(recording.left, next, opening).correlation, 0.999);
    const std::vector<int16_t> tail(recording.left.end() - sampleRate / 5, recording.left.end());
    EXPECT_EQ(std::count(tail.begin(), tail.end(), 0), long(tail.size()));
}

// The release takes the player's volume with it: a track started after the
// device opens again plays at full volume from its first sample, before any
// volume is set.
TEST_F(SdlSound, TheVolumeGoesWithTheReleasedPlayer) {
    REQUIRE_LAME();
    fs::create_directories("Music");
    const std::vector<uint8_t> image = toneMp3("Music/town.mp3", 0.5);
    ASSERT_FALSE(image.empty());
    openOn("disk", (folder / "before.raw").string());
    ASSERT_EQ(BXIPlayMusic("town"), 1);
    ASSERT_EQ(BXISetMusicVolume(50), 1);
    BXISoundRelease();

    openOn("disk", (folder / "out.raw").string());
    const std::vector<int16_t> round = mixerLeft(image, MIX_MAX_VOLUME);
    ASSERT_GT(round.size(), 10000u);
    ASSERT_EQ(BXIPlayMusic("town"), 1);
    waitForAudio(double(round.size()) / sampleRate + 0.25);
    BXISoundRelease();

    const Recording recording = readDiskAudio((folder / "out.raw").string());
    const long offset = bestOffset(recording.left, round);
    ASSERT_GE(offset, 0) << "the recording holds " << recording.left.size() << " frames";
    for (const std::vector<int16_t>* channel : {&recording.left, &recording.right})
        EXPECT_TRUE(std::equal(round.begin(), round.end(), channel->begin() + offset))
            << "the first round differs from the mixer's decode at full volume";
}

// The mixer's audio device, the one open (0 when none is).
SDL_AudioDeviceID openAudioDevice() {
    for (SDL_AudioDeviceID device = 1; device < 64; ++device)
        if (SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED)
            return device;
    return 0;
}

// Ten slots on the dummy driver: an effect that ended gives up its slot, the
// lowest first; while all ten play a new effect is dropped. The device is
// held while the slots fill, so that the short effect ends only when the
// test lets it: decoding the long ones may take longer than it lasts.
TEST_F(SdlSound, TenSlotsTheLowestEndedOneIsReusedAndAnEleventhIsDropped) {
    REQUIRE_LAME();
    const std::vector<uint8_t> shortTone = toneMp3("short.mp3", 0.1);
    const std::vector<uint8_t> longTone = toneMp3("long.mp3", 1.5);
    ASSERT_FALSE(shortTone.empty() || longTone.empty());
    openOn("dummy");
    const SDL_AudioDeviceID device = openAudioDevice();
    ASSERT_NE(device, 0u);
    const auto play = [](const std::vector<uint8_t>& image) {
        return BXIPlayEffect(image.data(), static_cast<uint32_t>(image.size()), 0, 0, 0);
    };
    SDL_PauseAudioDevice(device, 1);
    EXPECT_EQ(BXIPlayEffectFile(".\\SHORT.MP3", 0, 0, 0), 1); // read whole from the game folder
    for (int slot = 2; slot <= effectSlotCount; ++slot)
        EXPECT_EQ(play(longTone), slot);
    EXPECT_EQ(play(longTone), 0);
    // Let go until the short effect in the first slot has ended; the long
    // ones play on, held again.
    SDL_PauseAudioDevice(device, 0);
    EXPECT_TRUE(test_support::waitUntil([] { return Mix_Playing(0) == 0; }));
    SDL_PauseAudioDevice(device, 1);
    EXPECT_EQ(play(shortTone), 1);
    EXPECT_EQ(play(shortTone), 0);
    SDL_PauseAudioDevice(device, 0);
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
    std::FILE* noise = std::fopen("music/dungeon.mp3", "wb");
    ASSERT_NE(noise, nullptr);
    std::fputs("ID3 not a track at all", noise);
    std::fclose(noise);
    EXPECT_EQ(BXIPlayMusic("dungeon"), 0); // no MP3 in it: neither held nor streamed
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

// Whether SDL was built with the audio driver.
bool sdlHasAudioDriver(const char* name) {
    for (int index = 0; index < SDL_GetNumAudioDrivers(); ++index)
        if (const char* driver = SDL_GetAudioDriver(index); driver && std::string(driver) == name)
            return true;
    return false;
}

// Every line of the text begins with "morvane: ", and one of them begins with
// start and holds fragment.
::testing::Matcher<const std::string&> onlyTheGamesLines(std::string start, std::string fragment) {
    return ::testing::Truly([start, fragment](const std::string& text) {
        bool found = false;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("morvane: ", 0) != 0)
                return false;
            found = found || (line.rfind(start, 0) == 0 && line.find(fragment) != std::string::npos);
        }
        return found;
    });
}

// A named driver that cannot open, or that warns as it opens, speaks only in
// the game's lines: what its library writes on standard error is part of the
// one "no sound" line, and SDL's own log goes through the game's writer. Each
// driver opens in a process of its own, where SDL and the driver's library
// start afresh, with no pipewire server (an empty runtime folder) and no
// sound card.
TEST(SdlSoundDeathTest, ANamedDriverSaysOnlyTheGamesLines) {
    const struct {
        const char* driver;
        const char* start;
        const char* fragment;
    } rows[] = {
        {"pipewire", "morvane: no sound: ", "can't load config client.conf"},
        {"sndio", "morvane: no sound: ", "couldn't open play stream"},
        // It opens, with SDL's warning that it writes a file.
        {"disk", "morvane: SDL: ", "You are using the SDL disk i/o audio driver!"},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path folder = fs::current_path();
    std::string missing;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.driver);
        if (!sdlHasAudioDriver(row.driver)) {
            if (outside_programs::underCi())
                ADD_FAILURE() << "SDL has no " << row.driver << " audio driver";
            missing += std::string(missing.empty() ? "" : ", ") + row.driver;
            continue;
        }
        ::setenv("SDL_AUDIODRIVER", row.driver, 1);
        ::setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        ::unsetenv("PIPEWIRE_REMOTE");
        ::unsetenv("MORVANE_SOUND");
        EXPECT_EXIT(
            {
                BXISoundStartup();
                BXISoundRelease();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), onlyTheGamesLines(row.start, row.fragment));
    }
    if (!missing.empty())
        GTEST_SKIP() << "SDL here has no audio driver " << missing;
}

} // namespace
