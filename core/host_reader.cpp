// Packet framing and unscrambling of the host stream.
#include "core/host_reader.h"

#include "core/host_connection.h"
#include "platform/idle_wait.h"
#include "toolkit/event_manager.h"

#include <algorithm>
#include <cstring>

namespace {

// The first byte of value 1 is the first packet's low length byte; what comes
// before it is line noise of the connection's start.
constexpr uint8_t firstLowLengthByte = 1;

using ByteVector = uint8_t __attribute__((vector_size(16)));

// The payload bytes from position onwards: p = ((s XOR position) - key) mod 256,
// sixteen at a time, then the rest one by one.
void unscramble(const uint8_t* received, uint8_t* payload, int32_t count, uint8_t position) {
    int32_t i = 0;
    ByteVector positions;
    for (int k = 0; k < 16; ++k)
        positions[k] = static_cast<uint8_t>(position + k);
    for (; i + 16 <= count; i += 16) {
        ByteVector chunk;
        std::memcpy(&chunk, received + i, sizeof chunk);
        chunk = (chunk ^ positions) - hostScrambleKey;
        std::memcpy(payload + i, &chunk, sizeof chunk);
        positions += 16;
    }
    for (; i < count; ++i)
        payload[i] =
            static_cast<uint8_t>((received[i] ^ static_cast<uint8_t>(position + i)) - hostScrambleKey);
}

} // namespace

HostReader::HostReader(HostConnection* hostConnection, HostByteSink& hostParser)
    : connection(hostConnection), parser(hostParser) {}

void HostReader::invoke(VXWidget*, const InputEvent*) {
    poll();
}

void HostReader::poll() {
    // The idle wait polled the event: what it found quiet is not read.
    const platform::EventHandle arrival = HostConnection::arrivalEvent();
    if (!platform::idleWaitAnnounced(arrival) || !platform::isEventSet(arrival))
        return;
    uint8_t received[hostReadSize];
    const int32_t count = connection ? connection->read(received, hostReadSize) : 0;
    if (count > 0)
        frameBytes(received, std::min(count, hostReadSize));
}

void HostReader::frameByte(uint8_t byte) {
    frameBytes(&byte, 1);
}

void HostReader::frameBytes(const uint8_t* bytes, int32_t count) {
    int32_t at = 0;
    while (at < count) {
        if (framingState == FramingState::payload) {
            // The rest of the packet's payload, or what of it arrived.
            const int32_t run = std::min(count - at, payloadLength - payloadIndex);
            unscramble(bytes + at, payload + payloadIndex, run, static_cast<uint8_t>(payloadIndex));
            payloadIndex += run;
            at += run;
            if (payloadIndex >= payloadLength) {
                framingState = FramingState::lowLengthByte;
                deliverPayload();
            }
            continue;
        }
        const uint8_t byte = bytes[at++];
        switch (framingState) {
        case FramingState::beforeFirstPacket:
            if (byte == firstLowLengthByte) {
                payloadLength = firstLowLengthByte;
                framingState = FramingState::highLengthByte;
            }
            break;
        case FramingState::lowLengthByte:
            payloadLength = byte;
            framingState = FramingState::highLengthByte;
            break;
        case FramingState::highLengthByte:
            payloadLength = std::min(payloadLength + 256 * byte, hostMaxPayload);
            payloadIndex = 0;
            // An empty packet carries nothing: the next byte starts the next one.
            framingState = payloadLength == 0 ? FramingState::lowLengthByte : FramingState::payload;
            break;
        case FramingState::payload:
            break;
        }
    }
}

void HostReader::deliverPayload() {
    // What the host says may change any window under the pointer.
    pointerTargetsChanged();
    parser.feedBytes(payload, payloadLength);
}
