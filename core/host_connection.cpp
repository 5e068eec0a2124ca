// The host connection: the communication library's entry points and the
// arrival event, one of each for the program.
#include "core/host_connection.h"

#include "frontend/services/front_services.h"
#include "platform/bxicom/bxicom.h"
#include "platform/dynamic_library.h"

#include <cstring>

namespace {

constexpr const char* libraryFile = "\\system\\BXICom.dll";
constexpr const char* arrivalEventName = "BComEvent";
constexpr size_t pathBufferSize = 256;

platform::LibraryHandle library = nullptr;
BXICommInitializeEntry initializeEntry = nullptr;
BXICommGetBufferEntry getBufferEntry = nullptr;
BXICommSendByteEntry sendByteEntry = nullptr;
BXICommSendStringEntry sendStringEntry = nullptr;
BXICommSetNotifyEventEntry setNotifyEventEntry = nullptr;
platform::EventHandle arrival = 0;

template <typename Entry> Entry entry(const char* name) {
    return reinterpret_cast<Entry>(platform::findLibraryEntry(library, name));
}

// The front end's home folder: the value "home" of the section "FRONTEND".
int32_t frontHomePath(char* buffer) {
    return BXIGetRegStr("FRONTEND", "home", buffer);
}

// The library's path in the 256-byte buffer; false when there is no home or
// the path would not fit.
bool libraryPath(char (&path)[pathBufferSize]) {
    char home[registryBufferSize] = {};
    if (frontHomePath(home) != 0)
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
    library = nullptr;
    initializeEntry = nullptr;
    getBufferEntry = nullptr;
    sendByteEntry = nullptr;
    sendStringEntry = nullptr;
    setNotifyEventEntry = nullptr;
    arrival = 0;

    char path[pathBufferSize] = {};
    if (!libraryPath(path))
        return;
    library = platform::loadLibraryFile(path);
    if (!library)
        return;
    initializeEntry = entry<BXICommInitializeEntry>(bxiCommInitializeName);
    getBufferEntry = entry<BXICommGetBufferEntry>(bxiCommGetBufferName);
    sendByteEntry = entry<BXICommSendByteEntry>(bxiCommSendByteName);
    sendStringEntry = entry<BXICommSendStringEntry>(bxiCommSendStringName);
    setNotifyEventEntry = entry<BXICommSetNotifyEventEntry>(bxiCommSetNotifyEventName);
    // Reading needs all of initialising, reading and signalling.
    if (!initializeEntry || !getBufferEntry || !setNotifyEventEntry)
        return;
    if (initializeEntry() < 0)
        return;
    arrival = platform::createNamedEvent(arrivalEventName);
    if (!arrival)
        return;
    setNotifyEventEntry(arrival);
}

HostConnection::~HostConnection() {
    if (arrival && setNotifyEventEntry)
        setNotifyEventEntry(0);
}

int32_t HostConnection::read(uint8_t* buffer, int32_t maximum) {
    if (!getBufferEntry)
        return 0;
    return getBufferEntry(reinterpret_cast<char*>(buffer), maximum);
}

HostConnection& HostConnection::sendByte(uint8_t byte) {
    if (sendByteEntry)
        sendByteEntry(byte);
    return *this;
}

HostConnection& HostConnection::sendString(const char* text) {
    if (sendStringEntry && text)
        sendStringEntry(text);
    return *this;
}

void HostConnection::setReady(int32_t) {}

platform::EventHandle HostConnection::arrivalEvent() {
    return arrival;
}
