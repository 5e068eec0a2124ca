// The recording sound services.
#include "frontend/sound/sound_call_recorder.h"

#include <string>

namespace {

// Stands in for the real sound device by turning each call into one line of text and answering at
// once, without playing anything. Constructing the object installs it behind the BXI calls, which
// then reach the overrides here. Each override records its line before it decides its answer, so
// refused calls show up as well. The answers come from two public settings, one private flag or a
// fixed value.
std::string quoted(const char* text) {
    return text ? "\"" + std::string(text) + "\"" : "null";
}
std::string imageArgument(uint32_t size) {
    return std::to_string(size) + " bytes";
}

} // namespace

SoundCallRecorder::SoundCallRecorder() {
    setSoundServices(this);
}
// Goes back to the default services, not to whatever was installed before this object.
SoundCallRecorder::~SoundCallRecorder() {
    setSoundServices(nullptr);
}

// A null image counts as zero bytes whatever the size says, so it empties the last image instead
// of reading from null.
void SoundCallRecorder::keepImage(const void* image, uint32_t size) {
    const auto* bytes = static_cast<const uint8_t*>(image);
    lastImage.assign(bytes, bytes + (image ? size : 0));
}

int32_t SoundCallRecorder::soundStartup() {
    record("BXISoundStartup()");
    return deviceUp ? 1 : 0;
}
// A refusal through initEnables leaves the flag unset, so a later call can still succeed. After
// one success every further call answers 0, even after a shutdown, which does not reset the flag.
int32_t SoundCallRecorder::soundInit(int32_t kinds) {
    record("BXISoundInit(" + std::to_string(kinds) + ")");
    if (initialised || !initEnables)
        return 0;
    initialised = true;
    return kinds;
}
void SoundCallRecorder::setMusicPath(const char* folder) {
    record("BXISetMusicPath(" + quoted(folder) + ")");
}
void SoundCallRecorder::setSamplePath(const char* folder) {
    record("BXISetSamplePath(" + quoted(folder) + ")");
}
int32_t SoundCallRecorder::playEffect(const void* image, uint32_t size, int32_t x, int32_t y, int32_t z) {
    keepImage(image, size);
    record("BXIPlayEffect(" + imageArgument(size) + ", " + std::to_string(x) + ", " + std::to_string(y) +
           ", " + std::to_string(z) + ")");
    return 1;
}
int32_t SoundCallRecorder::soundPlayBuffer(const void* image, uint32_t size, int32_t kinds) {
    keepImage(image, size);
    record("BXISoundPlayBuffer(" + imageArgument(size) + ", " + std::to_string(kinds) + ")");
    return 1;
}
int32_t SoundCallRecorder::soundPlay(const char* name, int32_t kinds) {
    record("BXISoundPlay(" + quoted(name) + ", " + std::to_string(kinds) + ")");
    return 0;
}
int32_t SoundCallRecorder::soundKill(int32_t kinds) {
    record("BXISoundKill(" + std::to_string(kinds) + ")");
    return 1;
}
int32_t SoundCallRecorder::soundLoop(int32_t kinds) {
    record("BXISoundLoop(" + std::to_string(kinds) + ")");
    return 1;
}
int32_t SoundCallRecorder::cleanupWait() {
    record("BXIAAPlayCleanupWait()");
    return deviceUp ? 1 : 0;
}
void SoundCallRecorder::soundRelease() {
    record("BXISoundRelease()");
}
void SoundCallRecorder::soundShutdown() {
    record("BXISoundShutdown()");
}
int32_t SoundCallRecorder::playMusic(const char* name) {
    record("BXIPlayMusic(" + quoted(name) + ")");
    return 1;
}
int32_t SoundCallRecorder::setMusicVolume(int32_t volume) {
    record("BXISetMusicVolume(" + std::to_string(volume) + ")");
    return 1;
}
