// Packet framing and unscrambling of the host stream.
#include "core/host_reader.h"

#include "core/host_connection.h"

#include <algorithm>

namespace {

// The first byte of value 1 is the first packet's low length byte; what comes
// before it is line noise of the connection's start.
constexpr uint8_t firstLowLengthByte = 1;

} // namespace

HostReader::HostReader(HostConnection* hostConnection, HostByteSink& hostParser)
    : connection(hostConnection), parser(hostParser) {}

void HostReader::poll() {
    if (!platform::isEventSet(HostConnection::arrivalEvent()))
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
            for (int32_t i = 0; i < run; ++i) {
                const uint8_t position = static_cast<uint8_t>(payloadIndex + i);
                payload[payloadIndex + i] =
                    static_cast<uint8_t>((bytes[at + i] ^ position) - hostScrambleKey);
            }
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
    for (int32_t i = 0; i < payloadLength; ++i)
        parser.feed(payload[i]);
}
