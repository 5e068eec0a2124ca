// The network's communication library: the five entry points that the client
// looks up by name once the library is loaded.
#pragma once

#include <cstdint>

// Entry names, as the library exports them.
constexpr const char* bxiCommInitializeName = "_BXICommInitialize";
constexpr const char* bxiCommGetBufferName = "_BXICommGetBuffer";
constexpr const char* bxiCommSendByteName = "_BXICommSendByte";
constexpr const char* bxiCommSendStringName = "_BXICommSendString";
constexpr const char* bxiCommSetNotifyEventName = "_BXICommSetNotifyEvent";

// The environment variable that holds the host's address as host:port, and
// the address used when it is not set.
constexpr const char* bxiCommAddressVariable = "BXICOM_ADDRESS";
constexpr const char* bxiCommDefaultAddress = "127.0.0.1:7370";

extern "C" {
// Connects to the host; 0 or more when ready, negative when it cannot.
using BXICommInitializeEntry = int32_t (*)();
// Copies at most maximum received bytes, oldest first; answers how many.
using BXICommGetBufferEntry = int32_t (*)(char* buffer, int32_t maximum);
// Queues one byte (the low 8 bits) to the host after everything sent before.
using BXICommSendByteEntry = int32_t (*)(int32_t byte);
// Queues the characters up to the zero terminator.
using BXICommSendStringEntry = int32_t (*)(const char* text);
// From now on signals that event whenever received bytes wait; 0 signals none.
using BXICommSetNotifyEventEntry = int32_t (*)(intptr_t event);
}
