// The client's one channel to the host, over the network's communication
// library: sends commands and collects what the host sent once the arrival
// event says bytes are waiting.
#pragma once

#include "platform/named_event.h"

#include <cstdint>

class HostConnection {
  public:
    // Loads "\system\BXICom.dll" under the front end's home, connects and
    // registers the arrival event "BComEvent". The two values are not used.
    // Nothing is reported: without a library, a connection or an event, the
    // sends do nothing and nothing ever arrives.
    HostConnection(int32_t unused, int32_t unusedToo);
    // Tells the library to stop signalling; the library stays loaded.
    ~HostConnection();
    HostConnection(const HostConnection&) = delete;
    HostConnection& operator=(const HostConnection&) = delete;

    // Copies at most maximum received bytes into buffer; the library's count
    // (0 or less means nothing was read).
    int32_t read(uint8_t* buffer, int32_t maximum);
    // Both send operations answer the connection, so that a command goes out
    // as one chained expression: prefix byte, then text.
    HostConnection& sendByte(uint8_t byte);
    HostConnection& sendString(const char* text);
    // The host's busy letter calls this; there is nothing to do.
    void setReady(int32_t flag);

    // Whether the last opening connected and can signal arrivals.
    static bool linked();
    // The arrival event, 0 when the connection has none.
    static platform::EventHandle arrivalEvent();
};
