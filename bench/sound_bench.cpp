// Sound effects: decoding a 2-second MP3 effect into a mixer chunk beside
// libmpg123 decoding the same image on its own, and the whole time the game
// thread spends in SoundController::playEffect (the record read from the
// archive, decoded, placed and started). The area music: what one wake of the
// audio thread does for a 6-second mono track held decoded (a device buffer
// copied from the loop) beside the streamed way of the mixer (libmpg123
// decoding the buffer's samples, SDL's conversion to stereo). The mixer runs
// on SDL's dummy driver, so no sound device is needed; the sounds are made by
// lame.
#include "bench/ratio_reporter.h"
#include "core/sound_controller.h"
#include "frontend/sound/looped_track.h"
#include "frontend/sound/sdl_sound.h"
#include "frontend/sound/sound_services.h"
#include "frontend/sound/tests/sound_fixtures.h"
#include "resources/resource_file.h"

#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint16_t effectId = 3001;

struct Effect {
    std::vector<uint8_t> image;
    std::unique_ptr<ResourceFile> archive;
    int32_t soundType = -1;
    std::filesystem::path folder;
};

Effect effect;

// One device buffer of the mixer: 1024 frames of 16-bit stereo.
constexpr int wakeFrames = 1024;
constexpr int wakeBytes = wakeFrames * 4;

struct Track {
    std::string path;
    Mix_Chunk* decoded = nullptr;
};

Track track;

// As the mixer does on each wake: the buffer cleared to silence, then the
// music written into it.
void heldLoopWake(benchmark::State& state) {
    if (!track.decoded) {
        state.SkipWithError("the track does not decode");
        return;
    }
    LoopedTrack looped(track.decoded->abuf, track.decoded->alen, 4);
    uint8_t stream[wakeBytes];
    for (auto _ : state) {
        std::memset(stream, 0, sizeof stream);
        looped.mix(stream, sizeof stream);
        benchmark::DoNotOptimize(stream);
    }
}

// The track's file read and decoded by libmpg123, back to its start at its
// end, and each buffer's mono samples made stereo by SDL's audio stream.
void streamedWake(benchmark::State& state) {
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (!decoder || mpg123_open(decoder, track.path.c_str()) != MPG123_OK ||
        mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK || channels != 1) {
        state.SkipWithError("libmpg123 cannot open the track");
        mpg123_delete(decoder);
        return;
    }
    SDL_AudioStream* stereo = SDL_NewAudioStream(AUDIO_S16SYS, 1, int(rate), AUDIO_S16SYS, 2, 22050);
    uint8_t mono[wakeFrames * 2];
    uint8_t stream[wakeBytes];
    for (auto _ : state) {
        size_t done = 0;
        size_t filled = 0;
        while (filled < sizeof mono) {
            const int status = mpg123_read(decoder, mono + filled, sizeof mono - filled, &done);
            filled += done;
            if (status == MPG123_DONE)
                mpg123_seek(decoder, 0, SEEK_SET);
            else if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
                break;
        }
        SDL_AudioStreamPut(stereo, mono, int(filled));
        std::memset(stream, 0, sizeof stream);
        benchmark::DoNotOptimize(SDL_AudioStreamGet(stereo, stream, sizeof stream));
        benchmark::DoNotOptimize(stream);
    }
    SDL_FreeAudioStream(stereo);
    mpg123_close(decoder);
    mpg123_delete(decoder);
}

void decodeEffect(benchmark::State& state) {
    for (auto _ : state) {
        Mix_Chunk* chunk = decodeSoundImage(effect.image.data(), static_cast<uint32_t>(effect.image.size()));
        if (!chunk) {
            state.SkipWithError("the effect does not decode");
            return;
        }
        benchmark::DoNotOptimize(chunk->abuf);
        Mix_FreeChunk(chunk);
    }
}

// libmpg123 fed the whole image and read out into one growing buffer.
void mpg123DecodeEffect(benchmark::State& state) {
    std::vector<uint8_t> pcm;
    for (auto _ : state) {
        mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
        mpg123_open_feed(decoder);
        mpg123_feed(decoder, effect.image.data(), effect.image.size());
        pcm.clear();
        uint8_t block[16384];
        for (;;) {
            size_t done = 0;
            const int status = mpg123_read(decoder, block, sizeof block, &done);
            pcm.insert(pcm.end(), block, block + done);
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
                break;
        }
        mpg123_delete(decoder);
        benchmark::DoNotOptimize(pcm.data());
    }
    if (pcm.size() < 2 * 22050)
        state.SkipWithError("libmpg123 decoded less than a second");
}

void playEffect(benchmark::State& state) {
    if (!soundAvailable(soundController.get())) {
        state.SkipWithError("the mixer did not open");
        return;
    }
    for (auto _ : state) {
        soundController->playEffect(effect.archive.get(), effectId, effect.soundType, 3, 9, 7);
        // The ten slots would stay busy for two seconds: free them untimed.
        state.PauseTiming();
        Mix_HaltChannel(-1);
        state.ResumeTiming();
    }
}

BENCHMARK(decodeEffect)->Unit(benchmark::kMillisecond);
BENCHMARK(mpg123DecodeEffect)->Unit(benchmark::kMillisecond);
BENCHMARK(playEffect)->Unit(benchmark::kMillisecond);
BENCHMARK(heldLoopWake)->Unit(benchmark::kMicrosecond);
BENCHMARK(streamedWake)->Unit(benchmark::kMicrosecond);

bool prepare() {
    char pattern[] = "/tmp/sound-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        return false;
    effect.folder = pattern;
    const std::string mp3 = (effect.folder / "effect.mp3").string();
    if (!sound_fixtures::writeToneMp3(mp3, 2.0)) {
        std::fprintf(stderr, "sound_bench: lame could not make the effect (is lame installed?)\n");
        return false;
    }
    effect.image = sound_fixtures::fileBytes(mp3);
    const std::string base = (effect.folder / "sounds").string();
    {
        ResourceFile written(base, ArchiveAccess::writable);
        written.addType("SNDS");
        written.writeRecordByTag(effectId, effect.image.data(), static_cast<uint32_t>(effect.image.size()),
                                 "SNDS", WriteMode::addOnly, 0);
    }
    effect.archive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
    effect.soundType = effect.archive->findType("SNDS");
    soundController = std::make_unique<SoundController>();
    track.path = (effect.folder / "town.mp3").string();
    if (!sound_fixtures::writeToneMp3(track.path, 6.0))
        return false;
    const std::vector<uint8_t> trackImage = sound_fixtures::fileBytes(track.path);
    track.decoded = decodeSoundImage(trackImage.data(), static_cast<uint32_t>(trackImage.size()));
    return effect.soundType >= 0;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const bool ready = prepare();
    if (ready) {
        initializeInterleaved(&argc, argv);
        RatioReporter reporter;
        reporter.compare("decodeEffect", "mpg123DecodeEffect");
        reporter.compare("playEffect", "decodeEffect");
        reporter.compare("heldLoopWake", "streamedWake");
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
    }
    if (track.decoded)
        Mix_FreeChunk(track.decoded);
    soundController.reset();
    effect.archive.reset();
    if (!effect.folder.empty())
        std::filesystem::remove_all(effect.folder);
    return ready ? 0 : 1;
}
