// The application object: its construction starts the toolkit's managers and
// its destruction stops them; it holds the quit code that ends the main loop
// and receives application messages.
#pragma once

#include "core/services/game_heap_object.h"
#include "platform/idle_wait.h"

#include <atomic>
#include <cstdint>

class Desktop;
class ResourceFile;

class vxapp : public GameHeapObject {
  public:
    vxapp();
    virtual ~vxapp();
    vxapp(const vxapp&) = delete;
    vxapp& operator=(const vxapp&) = delete;
    // Empty here; the game's application overrides it.
    virtual void msghandler(uint32_t) {}

    // Runs the main loop until the quit code is set.
    void run();
    // 0 is stored as 1, so every call ends the main loop.
    // Any thread; a loop asleep in its idle wait comes round to see the code.
    void setQuitCode(int32_t code) {
        quit.store(code == 0 ? 1 : code);
        platform::wakeIdleWait();
    }
    int32_t quitCode() const { return quit.load(); }
    // At most 15 characters are kept.
    void setHelpFile(const char* name);
    const char* helpFile() const { return helpName; }

  private:
    // Written by the window thread, read by the game thread.
    std::atomic<int32_t> quit{0};
    char helpName[16] = {};
};

extern vxapp* theApp;
extern ResourceFile* systemArchive;

// Creates the managers unless they already run.
void startSystem();
// The front end's quit request; harmless once the application is gone.
void bxiquit();
int32_t appGone();
// Queues an application message carrying value; the application is not consulted.
void postAppMessage(vxapp* app, uint32_t value);
int32_t vmm_lock(const void* address, int32_t words);
int32_t vmm_unlock(const void* address, int32_t words);
