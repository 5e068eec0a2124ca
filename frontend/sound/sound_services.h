// The front end's sound: one-shot effects in ten slots, placed relative to the
// listener, the plain sample output, the looped area music and the folders of
// the music and sample files. The game calls these from its game thread; the
// process entry calls the clean-up and the shutdown before and after it runs.
// Answers are 1 or 0 (or a slot number) unless said otherwise.
#pragma once

#include <cstdint>

// The kinds that BXISoundInit enables and the calls below take, as bits.
constexpr int32_t soundKindMusic = 1;   // music from the music folder (kept, never played)
constexpr int32_t soundKindSamples = 2; // the plain sample output
constexpr int32_t effectSlotCount = 10;
// The plain sample output plays at most this much of an image.
constexpr uint32_t sampleBufferSize = 100000;
// Folder texts keep at most 255 characters.
constexpr int32_t soundFolderSize = 256;

// Opens the sound device (22050 samples per second, 16 bits); 1 when it is
// up, whether or not the effect decoder is, 0 when there is no device or a
// setting turned sound off.
int32_t BXISoundStartup();
// First call only: the folders become "music\" and "samples\" and the kinds
// asked for are enabled; answers the enabled kinds, 0 without a sound device
// and on every later call.
int32_t BXISoundInit(int32_t kinds);
// Null empties the folder.
void BXISetMusicPath(const char* folder);
void BXISetSamplePath(const char* folder);
// Plays an MP3 (or wave) image once at (x, y, z) relative to the listener, in
// the first slot whose sound has ended; the image is decoded before the call
// returns. Answers the slot (1 to 10), 0 when nothing plays (all ten slots
// busy, no device or decoder, an image that does not decode).
int32_t BXIPlayEffect(const void* image, uint32_t size, int32_t x, int32_t y, int32_t z);
// The same for an image read whole from a file.
int32_t BXIPlayEffectFile(const char* path, int32_t x, int32_t y, int32_t z);
// The plain sample output: plays the first 100000 bytes of the image at the
// centre, cutting off the sample before it. Answers 0 for kind 1 or without
// kind 2 enabled.
int32_t BXISoundPlayBuffer(const void* image, uint32_t size, int32_t kinds);
// Files from the music and sample folders: there is no MIDI or wave-file
// output here, so nothing plays and the answer is 0.
int32_t BXISoundPlay(const char* name, int32_t kinds);
// Kind 2 stops the plain sample output; kind 1 ends the music folder's loop.
int32_t BXISoundKill(int32_t kinds);
int32_t BXISoundLoop(int32_t kinds);
// Waits, within a bound, for every effect slot's sound to end and empties the
// slots; 0 at once when the device is not up.
int32_t BXIAAPlayCleanupWait();
// Ends the music, frees the effects and closes the sound device.
void BXISoundRelease();
// Stops the enabled kinds and frees the sample buffer; the kinds become 0.
void BXISoundShutdown();
// Null stops the music (1 when there was a music player, else 0); a name
// plays "Music\NAME.mp3" of the game folder from its start, looped without
// end. 0 when it cannot be played.
int32_t BXIPlayMusic(const char* name);
// 0 to 255, above 100 counts as 100: 0 is silence, otherwise 20 x (100 -
// volume) hundredths of a decibel below full. 0 while no track is loaded.
int32_t BXISetMusicVolume(int32_t volume);

// The services behind the calls above: the SDL mixer's by default, a
// recording one in tests.
class SoundServices {
  public:
    virtual ~SoundServices() = default;
    virtual int32_t soundStartup() = 0;
    virtual int32_t soundInit(int32_t kinds) = 0;
    virtual void setMusicPath(const char* folder) = 0;
    virtual void setSamplePath(const char* folder) = 0;
    virtual int32_t playEffect(const void* image, uint32_t size, int32_t x, int32_t y, int32_t z) = 0;
    virtual int32_t soundPlayBuffer(const void* image, uint32_t size, int32_t kinds) = 0;
    virtual int32_t soundPlay(const char* name, int32_t kinds) = 0;
    virtual int32_t soundKill(int32_t kinds) = 0;
    virtual int32_t soundLoop(int32_t kinds) = 0;
    virtual int32_t cleanupWait() = 0;
    virtual void soundRelease() = 0;
    virtual void soundShutdown() = 0;
    virtual int32_t playMusic(const char* name) = 0;
    virtual int32_t setMusicVolume(int32_t volume) = 0;
};

// Tests: the services the calls go to (null: the SDL mixer's again). The
// caller keeps the object.
void setSoundServices(SoundServices* services);
