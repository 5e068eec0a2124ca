// The BXI sound calls, handed to the installed services.
#include "frontend/sound/sound_services.h"

#include "frontend/services/front_trace.h"
#include "frontend/sound/sdl_sound.h"
#include "platform/dos_path.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Forwards each BXI call to one services object, looked up afresh every time, so a change of
// services takes effect from the next call. The pointer is atomic, so it can be swapped while
// another thread makes calls, but it does not own the object, which has to outlive any call still
// running in it.
std::atomic<SoundServices*> installed{nullptr};

// The SDL services are asked for only when nothing is installed.
SoundServices& services() {
    SoundServices* chosen = installed.load();
    return chosen ? *chosen : sdlSoundServices();
}

} // namespace

void setSoundServices(SoundServices* chosen) {
    installed.store(chosen);
}

int32_t BXISoundStartup() {
    return services().soundStartup();
}
int32_t BXISoundInit(int32_t kinds) {
    return services().soundInit(kinds);
}
void BXISetMusicPath(const char* folder) {
    services().setMusicPath(folder);
}
void BXISetSamplePath(const char* folder) {
    services().setSamplePath(folder);
}
int32_t BXIPlayEffect(const void* image, uint32_t size, int32_t x, int32_t y, int32_t z) {
    return services().playEffect(image, size, x, y, z);
}
int32_t BXISoundPlayBuffer(const void* image, uint32_t size, int32_t kinds) {
    return services().soundPlayBuffer(image, size, kinds);
}
int32_t BXISoundPlay(const char* name, int32_t kinds) {
    return services().soundPlay(name, kinds);
}
int32_t BXISoundKill(int32_t kinds) {
    return services().soundKill(kinds);
}
int32_t BXISoundLoop(int32_t kinds) {
    return services().soundLoop(kinds);
}
int32_t BXIAAPlayCleanupWait() {
    return services().cleanupWait();
}
void BXISoundRelease() {
    services().soundRelease();
}
void BXISoundShutdown() {
    services().soundShutdown();
}
int32_t BXIPlayMusic(const char* name) {
    return services().playMusic(name);
}
int32_t BXISetMusicVolume(int32_t volume) {
    return services().setMusicVolume(volume);
}

// Goes through BXIPlayEffect, so installed services see an ordinary image and never the path.
int32_t BXIPlayEffectFile(const char* path, int32_t x, int32_t y, int32_t z) {
    std::vector<uint8_t> image;
    if (path) {
        std::ifstream in(platform::hostPath(path), std::ios::binary);
        if (in)
            image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A null path, a file that does not open and an empty file all arrive here as an empty image.
    // The upper bound keeps the cast to 32 bits below lossless.
    if (image.empty() || image.size() > INT32_MAX) {
        frontTrace("Unable to read MPEG file into memory");
        return 0;
    }
    // The buffer is freed on return, so the services must not hold on to the pointer.
    return BXIPlayEffect(image.data(), static_cast<uint32_t>(image.size()), x, y, z);
}
