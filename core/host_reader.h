// The host reader: an idle task that collects what the host sent, cuts it into
// packets, unscrambles each payload and feeds it to the host stream's parser.
#pragma once

#include "core/host_byte_sink.h"
#include "core/host_packet.h"
#include "toolkit/callback.h"

#include <cstdint>

class HostConnection;

// Runs as an idle task of the event manager: each run is one poll.
class HostReader : public Callback {
  public:
    // Reads from connection (not owned) and feeds parser (not owned).
    HostReader(HostConnection* connection, HostByteSink& parser);

    void invoke(VXWidget* widget, const InputEvent* event) override;
    // Bytes wake the loop through the arrival event: nothing is due before.
    int32_t ticksUntilDue(int32_t) const override { return idleNotDue; }

    // One pass: when the arrival event is signalled, reads at most 400 bytes
    // and frames them; otherwise returns at once. An event that the last idle
    // wait found quiet is not read.
    void poll();
    // Advances the framing by one received byte.
    void frameByte(uint8_t byte);
    // The same for a run of received bytes.
    void frameBytes(const uint8_t* bytes, int32_t count);
    // Whether the bytes framed so far end inside a packet (after its first
    // length byte); of its payload, the bytes that came and the length.
    bool insidePacket() const {
        return framingState == FramingState::highLengthByte || framingState == FramingState::payload;
    }
    int32_t payloadReceived() const { return framingState == FramingState::payload ? payloadIndex : 0; }
    int32_t payloadExpected() const { return payloadLength; }

  private:
    enum class FramingState { beforeFirstPacket, lowLengthByte, highLengthByte, payload };

    void deliverPayload();

    HostConnection* connection;
    HostByteSink& parser;
    FramingState framingState = FramingState::beforeFirstPacket;
    int32_t payloadIndex = 0;
    int32_t payloadLength = 0;
    uint8_t payload[hostMaxPayload] = {};
};
