// The front end's sound on SDL2_mixer. The mixer mixes on SDL's audio thread
// under SDL's audio lock; every call of ours takes one lock of its own as
// well, so that the game thread and the window thread (clean-up and
// shutdown) never meet inside the state below.
#include "frontend/sound/sdl_sound.h"

#include "frontend/services/front_trace.h"
#include "frontend/services/registry_settings.h"
#include "frontend/sound/looped_track.h"
#include "frontend/sound/sdl_log.h"
#include "frontend/sound/sound_placement.h"
#include "platform/diagnostic.h"
#include "platform/dos_path.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <mpg123.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>
#include <thread>

namespace {

constexpr int outputRate = 22050;
constexpr int outputChannels = 2; // placement needs two speakers
constexpr int outputChunkSamples = 1024;
// Channels 0 to 9 are the effect slots; the plain sample output has its own.
constexpr int sampleChannel = effectSlotCount;
// The clean-up waits this long at most for the effects to end, then cuts them.
constexpr auto cleanupWaitLimit = std::chrono::seconds(10);
constexpr auto cleanupPollInterval = std::chrono::milliseconds(10);

void copyFolder(char (&folder)[soundFolderSize], const char* text) {
    if (!text) {
        folder[0] = 0;
        return;
    }
    std::strncpy(folder, text, soundFolderSize - 1);
    folder[soundFolderSize - 1] = 0;
}

// ALSA writes its complaints (no card, "Unknown PCM default") to standard
// error from its error handler; they go to the trace instead. SDL loads the
// library itself, by the same name, so the handler set here is the one it
// gets. Without the library there is nothing to quiet.
extern "C" void quietAlsaError(const char* file, int line, const char* function, int, const char*, ...) {
    frontTrace("ALSA lib %s:%d:(%s)", file ? file : "", line, function ? function : "");
}

void quietAlsa() {
    static const bool quieted = [] {
        using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetErrorHandler = int (*)(ErrorHandler);
        void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        auto setHandler = reinterpret_cast<SetErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"));
        return setHandler && setHandler(quietAlsaError) == 0;
    }();
    (void)quieted;
}

// A looped track is held decoded when that takes at most this much: about
// 47 seconds in the device's format.
constexpr uint64_t defaultLoopedTrackLimit = 4u << 20;
uint64_t loopedTrackLimit = defaultLoopedTrackLimit;

// The open device's rate and the bytes of one of its frames; a frame of 0
// bytes when no device is open or its samples are not the 16 bits that the
// looped track mixes.
struct DeviceFormat {
    int frequency = 0;
    uint32_t frameBytes = 0;
};
DeviceFormat deviceFormat() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || channels <= 0 ||
        frequency <= 0)
        return {};
    return {frequency, static_cast<uint32_t>(channels) * 2};
}

// Whether the MP3 at path decodes to at most loopedTrackLimit bytes in the
// device's format. The decoder's scan walks every frame header, so the length
// is exact whatever the file's own header claims; anything it cannot read
// answers false, and the track is streamed. A file larger than the limit is
// streamed unscanned: at 22050 Hz stereo its samples would take more still.
bool fitsInMemory(const std::string& path) {
    const DeviceFormat device = deviceFormat();
    std::error_code unreadable;
    const uintmax_t fileSize = std::filesystem::file_size(path, unreadable);
    if (device.frameBytes == 0 || unreadable || fileSize > loopedTrackLimit)
        return false;
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    if (!decoder)
        return false;
    bool fits = false;
    long rate = 0;
    int trackChannels = 0, encoding = 0;
    // Its complaints (a missing file, no frames) would go to standard error.
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open(decoder, path.c_str()) == MPG123_OK &&
        mpg123_getformat(decoder, &rate, &trackChannels, &encoding) == MPG123_OK && rate > 0 &&
        mpg123_scan(decoder) == MPG123_OK) {
        const off_t samples = mpg123_length(decoder);
        if (samples > 0) {
            // The device's frames, with room for the rate conversion's rounding.
            const uint64_t frames = uint64_t(samples) * uint64_t(device.frequency) / uint64_t(rate) + 64;
            fits = frames * device.frameBytes <= loopedTrackLimit;
        }
    }
    mpg123_close(decoder);
    mpg123_delete(decoder);
    return fits;
}

class SdlSound final : public SoundServices {
  public:
    int32_t soundStartup() override {
        std::lock_guard guard(lock);
        if (mixerOpen)
            return 1;
        if (soundTurnedOff()) {
            frontTrace("Sound is turned off by the settings");
            return 0;
        }
        quietAlsa();
        routeSdlLog();
        // A driver's library may say why it fails on standard error (pipewire's
        // missing configuration, sndio's stream): held while the device opens,
        // it becomes part of the one line.
        platform::HeldStandardError held;
        bool opened = false;
        std::string failure;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(outputRate, AUDIO_S16SYS, outputChannels, outputChunkSamples) != 0) {
            failure = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            opened = true;
        }
        const std::string said = platform::asOneLine(held.take());
        if (!opened) {
            noSound(failure, said);
            return 0;
        }
        if (!said.empty())
            frontDiagnostic("%s", said.c_str());
        Mix_AllocateChannels(effectSlotCount + 1);
        mixerOpen = true;
        // Without the MP3 decoder the device stays up and effects stay silent.
        decoderPresent = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
        if (!decoderPresent)
            frontTrace("Failed to load the MP3 decoder: %s", Mix_GetError());
        return 1;
    }

    int32_t soundInit(int32_t kinds) override {
        std::lock_guard guard(lock);
        if (soundKinds != 0 || !mixerOpen)
            return 0;
        copyFolder(musicFolder, "music\\");
        copyFolder(sampleFolder, "samples\\");
        soundKinds = kinds & (soundKindMusic | soundKindSamples);
        if (soundKinds & soundKindSamples)
            sampleBuffer = std::make_unique<uint8_t[]>(sampleBufferSize);
        return soundKinds;
    }

    void setMusicPath(const char* folder) override {
        std::lock_guard guard(lock);
        copyFolder(musicFolder, folder);
    }
    void setSamplePath(const char* folder) override {
        std::lock_guard guard(lock);
        copyFolder(sampleFolder, folder);
    }

    int32_t playEffect(const void* image, uint32_t size, int32_t x, int32_t y, int32_t z) override {
        std::lock_guard guard(lock);
        if (!mixerOpen || !decoderPresent)
            return 0;
        // The first slot that is empty or has ended; with all ten playing the
        // new effect is dropped and nothing is cut.
        int slot = 0;
        while (slot < effectSlotCount && effectSlots[slot] && Mix_Playing(slot))
            ++slot;
        if (slot == effectSlotCount)
            return 0;
        freeChunk(effectSlots[slot]);
        effectSlots[slot] = decodeSoundImage(image, size);
        if (!effectSlots[slot]) {
            frontTrace("Can't create buffer from wave buffer");
            return 0;
        }
        const MixerPlacement placement = placeEffect(x, y, z);
        Mix_SetPosition(slot, placement.angle, placement.distance);
        if (Mix_PlayChannel(slot, effectSlots[slot], 0) != slot) {
            frontTrace("Can't play the effect: %s", Mix_GetError());
            return 0;
        }
        return slot + 1;
    }

    int32_t soundPlayBuffer(const void* image, uint32_t size, int32_t kinds) override {
        std::lock_guard guard(lock);
        if ((kinds & soundKindMusic) || !(kinds & soundKindSamples) || !(soundKinds & soundKindSamples) ||
            !mixerOpen || !image)
            return 0;
        const uint32_t kept = std::min(size, sampleBufferSize);
        std::memcpy(sampleBuffer.get(), image, kept);
        Mix_HaltChannel(sampleChannel);
        freeChunk(sampleChunk);
        sampleChunk = decodeSoundImage(sampleBuffer.get(), kept);
        if (!sampleChunk || Mix_PlayChannel(sampleChannel, sampleChunk, 0) != sampleChannel) {
            frontTrace("Can't play the sample: %s", Mix_GetError());
            return 0;
        }
        return 1;
    }

    int32_t soundPlay(const char* name, int32_t kinds) override {
        // The music and sample folders are kept, but nothing here plays
        // their MIDI or wave files.
        frontTrace("BXISoundPlay(%s, %d): no file output", name ? name : "", kinds);
        return 0;
    }

    int32_t soundKill(int32_t kinds) override {
        std::lock_guard guard(lock);
        if (kinds & soundKindMusic)
            musicLoop = false;
        if ((kinds & soundKindSamples) && mixerOpen)
            Mix_HaltChannel(sampleChannel);
        return 1;
    }

    int32_t soundLoop(int32_t kinds) override {
        std::lock_guard guard(lock);
        if (kinds & soundKindMusic)
            musicLoop = true;
        return 1;
    }

    int32_t cleanupWait() override {
        std::lock_guard guard(lock);
        if (!mixerOpen)
            return 0;
        const auto deadline = std::chrono::steady_clock::now() + cleanupWaitLimit;
        for (int slot = 0; slot < effectSlotCount; ++slot) {
            while (effectSlots[slot] && Mix_Playing(slot) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(cleanupPollInterval);
            Mix_HaltChannel(slot);
            freeChunk(effectSlots[slot]);
        }
        return 1;
    }

    void soundRelease() override {
        std::lock_guard guard(lock);
        stopMusic();
        // The player goes, and its volume with it: the next one starts at full.
        musicPlayer = false;
        musicVolume = MIX_MAX_VOLUME;
        failureSaid = false;
        if (!mixerOpen)
            return;
        // The chunks are in the device's format: they go with it.
        Mix_HaltChannel(-1);
        for (Mix_Chunk*& chunk : effectSlots)
            freeChunk(chunk);
        freeChunk(sampleChunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen = false;
        decoderPresent = false;
    }

    void soundShutdown() override {
        std::lock_guard guard(lock);
        if (soundKinds == 0)
            return;
        if (soundKinds & soundKindMusic)
            musicLoop = false;
        if (soundKinds & soundKindSamples) {
            if (mixerOpen)
                Mix_HaltChannel(sampleChannel);
            freeChunk(sampleChunk);
            sampleBuffer.reset();
        }
        soundKinds = 0;
    }

    int32_t playMusic(const char* name) override {
        std::lock_guard guard(lock);
        if (!name) {
            if (!musicPlayer)
                return 0;
            stopMusic();
            return 1;
        }
        if (!mixerOpen) {
            frontTrace("Failed: Amp->Init!");
            return 0;
        }
        musicPlayer = true;
        // Every call starts from the track's beginning, the same track too.
        stopMusic();
        const std::string path = platform::hostPath("Music\\" + std::string(name) + ".mp3");
        // A short track is decoded once and looped from memory; a long one,
        // or one whose length cannot be read beforehand, is streamed.
        if (fitsInMemory(path)) {
            SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
            loopedSamples = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
            if (loopedSamples && loopedSamples->alen > 0 && loopedSamples->alen <= loopedTrackLimit) {
                loopedTrack = std::make_unique<LoopedTrack>(loopedSamples->abuf, loopedSamples->alen,
                                                            deviceFormat().frameBytes);
                loopedTrack->setVolume(musicVolume);
                Mix_HookMusic(LoopedTrack::mixHook, loopedTrack.get());
                frontTrace("Success: Amp->Play!");
                return 1;
            }
            freeChunk(loopedSamples);
        }
        music = Mix_LoadMUS(path.c_str());
        if (music)
            Mix_VolumeMusic(musicVolume);
        if (!music || Mix_PlayMusic(music, -1) != 0) {
            frontTrace("%s", path.c_str());
            frontTrace("Failed: Amp->Play!");
            stopMusic();
            return 0;
        }
        frontTrace("Success: Amp->Play!");
        return 1;
    }

    int32_t setMusicVolume(int32_t volume) override {
        std::lock_guard guard(lock);
        if (!musicPlayer) {
            frontTrace("Failed: Amp not created!");
            return 0;
        }
        if (!music && !loopedTrack) {
            frontTrace("You need to Play first!");
            frontTrace("Failed: Amp->SetVolume!");
            return 0;
        }
        musicVolume = mixerMusicVolume(volume);
        if (loopedTrack)
            loopedTrack->setVolume(musicVolume);
        else
            Mix_VolumeMusic(musicVolume);
        return 1;
    }

  private:
    // The player hears nothing from here on: said once, in one line with
    // what the driver's library said, and the game runs on silent.
    void noSound(const std::string& reason, const std::string& said) {
        if (failureSaid)
            return;
        failureSaid = true;
        const char* why = reason.empty() ? "the sound device cannot be opened" : reason.c_str();
        if (said.empty())
            frontDiagnostic("no sound: %s", why);
        else
            frontDiagnostic("no sound: %s (%s)", why, said.c_str());
    }

    static void freeChunk(Mix_Chunk*& chunk) {
        if (chunk)
            Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    void stopMusic() {
        if (loopedTrack) {
            // The hook is gone once the call returns: the audio thread holds
            // the mixer's lock while it mixes.
            Mix_HookMusic(nullptr, nullptr);
            loopedTrack.reset();
            freeChunk(loopedSamples);
        }
        if (!music)
            return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }

    std::mutex lock;
    bool failureSaid = false; // until the release
    bool mixerOpen = false;
    bool decoderPresent = false;
    std::array<Mix_Chunk*, effectSlotCount> effectSlots{};
    Mix_Chunk* sampleChunk = nullptr;
    int32_t soundKinds = 0;
    char musicFolder[soundFolderSize] = {};
    char sampleFolder[soundFolderSize] = {};
    std::unique_ptr<uint8_t[]> sampleBuffer;
    bool musicLoop = false;
    // Made by the first call that names a track, gone at the release.
    bool musicPlayer = false;
    // One of the two at most: the streamed track or the decoded loop.
    Mix_Music* music = nullptr;
    Mix_Chunk* loopedSamples = nullptr;
    std::unique_ptr<LoopedTrack> loopedTrack;
    // Kept for the next track, as the mixer keeps its music volume, until
    // the release.
    int musicVolume = MIX_MAX_VOLUME;
};

} // namespace

void setLoopedTrackLimit(uint64_t bytes) {
    loopedTrackLimit = bytes ? bytes : defaultLoopedTrackLimit;
}

SoundServices& sdlSoundServices() {
    static SdlSound sound;
    return sound;
}

Mix_Chunk* decodeSoundImage(const void* image, uint32_t size) {
    if (!image || size == 0 || size > uint32_t(INT32_MAX))
        return nullptr;
    SDL_RWops* bytes = SDL_RWFromConstMem(image, static_cast<int>(size));
    return bytes ? Mix_LoadWAV_RW(bytes, 1) : nullptr;
}

bool soundTurnedOff() {
    const auto off = [](const char* text) {
        return strcasecmp(text, "off") == 0 || std::strcmp(text, "0") == 0;
    };
    if (const char* setting = std::getenv("MORVANE_SOUND"); setting && off(setting))
        return true;
    char value[registryBufferSize] = {};
    return BXIGetRegStr("FRONTEND", "sound", value) == 0 && off(value);
}
