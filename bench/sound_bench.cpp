// Sound effects: decoding a 2-second MP3 effect into a mixer chunk beside
// libmpg123 decoding the same image on its own, and the whole time the game
// thread spends in SoundController::playEffect (the record read from the
// archive, decoded, placed and started). The mixer runs on SDL's dummy
// driver, so no sound device is needed; the effect is made by lame.
#include "bench/ratio_reporter.h"
#include "core/sound_controller.h"
#include "frontend/sound/sdl_sound.h"
#include "frontend/sound/sound_services.h"
#include "frontend/sound/tests/sound_fixtures.h"
#include "resources/resource_file.h"

#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <cstdio>
#include <cstdlib>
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
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
    }
    soundController.reset();
    effect.archive.reset();
    if (!effect.folder.empty())
        std::filesystem::remove_all(effect.folder);
    return ready ? 0 : 1;
}
