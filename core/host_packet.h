// The host's packet form, shared by the client's reader and the scripted host:
// a 16-bit little-endian payload length, then the payload, each byte scrambled
// with its position in the packet and the one-byte key.
#pragma once

#include <cstdint>

// The host sends s = ((p + hostScrambleKey) mod 256) XOR (i mod 256) for the
// payload byte p at position i of its packet.
constexpr uint8_t hostScrambleKey = 0x3d;

// The longest payload one packet carries; a longer declared length is cut.
constexpr int32_t hostMaxPayload = 2048;

// The reader takes at most this many received bytes per signal.
constexpr int32_t hostReadSize = 400;
