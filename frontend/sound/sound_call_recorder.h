// Sound services for tests: each call is written as one line,
// "BXIPlayEffect(1234 bytes, -60, 0, 0)", and answered from a few settings.
#pragma once

#include "frontend/sound/sound_services.h"

#include <cstdint>
#include <string>
#include <vector>

class SoundCallRecorder final : public SoundServices {
  public:
    // Installs itself for the BXI calls until it goes.
    SoundCallRecorder();
    ~SoundCallRecorder() override;
    SoundCallRecorder(const SoundCallRecorder&) = delete;
    SoundCallRecorder& operator=(const SoundCallRecorder&) = delete;

    // The device comes up; the first soundInit then enables the kinds asked for.
    bool deviceUp = true;
    bool initEnables = true;

    std::vector<std::string> calls;
    // The bytes of the last image played, which the caller may free at once.
    std::vector<uint8_t> lastImage;

    int32_t soundStartup() override;
    int32_t soundInit(int32_t kinds) override;
    void setMusicPath(const char* folder) override;
    void setSamplePath(const char* folder) override;
    int32_t playEffect(const void* image, uint32_t size, int32_t x, int32_t y, int32_t z) override;
    int32_t soundPlayBuffer(const void* image, uint32_t size, int32_t kinds) override;
    int32_t soundPlay(const char* name, int32_t kinds) override;
    int32_t soundKill(int32_t kinds) override;
    int32_t soundLoop(int32_t kinds) override;
    int32_t cleanupWait() override;
    void soundRelease() override;
    void soundShutdown() override;
    int32_t playMusic(const char* name) override;
    int32_t setMusicVolume(int32_t volume) override;

  private:
    void record(const std::string& line) { calls.push_back(line); }
    void keepImage(const void* image, uint32_t size);
    bool initialised = false;
};
