// The host connection: the communication library's entry points and the
// arrival event, one of each for the program.
#include "core/host_connection.h"

#include "platform/diagnostic.h"
#include "platform/idle_wait.h"

#include "frontend/services/front_services.h"
#include "platform/bxicom/bxicom.h"
#include "platform/dynamic_library.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* libraryFile = "\\system\\BXICom.dll";
constexpr const char* arrivalEventName = "BComEvent";
constexpr size_t pathBufferSize = 256;

// The program-wide state of the one connection, empty until it opens.
struct LinkState {
    platform::LibraryHandle library = nullptr;
    BXICommInitializeEntry initialize = nullptr;
    BXICommGetBufferEntry getBuffer = nullptr;
    BXICommSendByteEntry sendByte = nullptr;
    BXICommSendStringEntry sendString = nullptr;
    BXICommSetNotifyEventEntry setNotifyEvent = nullptr;
    platform::EventHandle arrival = 0;
};
LinkState state;

template <typename Entry> Entry entry(const char* name) {
    return reinterpret_cast<Entry>(platform::findLibraryEntry(state.library, name));
}

// The library's path in the 256-byte buffer; false when there is no home or
// the path would not fit.
bool libraryPath(char (&path)[pathBufferSize]) {
    char home[frontendCacheSize] = {};
    if (BXIGetHomePath("FRONTEND", home) != 0)
        return false;
    if (std::strlen(home) + std::strlen(libraryFile) + 1 > pathBufferSize)
        return false;
    std::strcpy(path, home);
    std::strcat(path, libraryFile);
    return true;
}

} // namespace

HostConnection::HostConnection(int32_t, int32_t) {
    // Each opening starts from nothing, so that a failed one leaves no entry
    // or event of an earlier one behind.
    state = {};

    char path[pathBufferSize] = {};
    if (!libraryPath(path))
        return;
    state.library = platform::loadLibraryFile(path);
    if (!state.library) {
        // The loader's text names the file that was looked for and why.
        platform::diagnostic("no communication library: %s", platform::libraryLoadError());
        return;
    }
    state.initialize = entry<BXICommInitializeEntry>(bxiCommInitializeName);
    state.getBuffer = entry<BXICommGetBufferEntry>(bxiCommGetBufferName);
    state.sendByte = entry<BXICommSendByteEntry>(bxiCommSendByteName);
    state.sendString = entry<BXICommSendStringEntry>(bxiCommSendStringName);
    state.setNotifyEvent = entry<BXICommSetNotifyEventEntry>(bxiCommSetNotifyEventName);
    // Reading needs all of initialising, reading and signalling.
    if (!state.initialize || !state.getBuffer || !state.setNotifyEvent)
        return;
    if (state.initialize() < 0) {
        // No connection: nothing is sent to or read from a dead link.
        state = {};
        return;
    }
    state.arrival = platform::createNamedEvent(arrivalEventName);
    if (!state.arrival)
        return;
    state.setNotifyEvent(state.arrival);
    // Host bytes end the game loop's idle wait at once.
    platform::watchInIdleWait(state.arrival);
}

HostConnection::~HostConnection() {
    platform::unwatchInIdleWait(state.arrival);
    if (state.arrival && state.setNotifyEvent)
        state.setNotifyEvent(0);
}

int32_t HostConnection::read(uint8_t* buffer, int32_t maximum) {
    if (!state.getBuffer)
        return 0;
    return state.getBuffer(reinterpret_cast<char*>(buffer), maximum);
}

HostConnection& HostConnection::sendByte(uint8_t byte) {
    if (state.sendByte)
        state.sendByte(byte);
    return *this;
}

HostConnection& HostConnection::sendString(const char* text) {
    if (state.sendString && text)
        state.sendString(text);
    return *this;
}

void HostConnection::setReady(int32_t) {}

bool HostConnection::linked() {
    return state.arrival != 0;
}

platform::EventHandle HostConnection::arrivalEvent() {
    return state.arrival;
}
