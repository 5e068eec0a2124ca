// Where the host stream's own requests go out: the host connection's sends.
#pragma once

#include <cstdint>

class CommandSender {
  public:
    virtual ~CommandSender() = default;
    // Each answers the sender, so that a command is sent as one chained expression.
    virtual CommandSender& sendByte(uint8_t byte) = 0;
    // The characters of a zero-terminated text, without the terminator.
    virtual CommandSender& sendString(const char* text) = 0;
    // A line whose pieces go out over several passes of the game loop: the
    // answer takes the line's own pieces, and a sender that keeps lines whole
    // holds back whatever else is sent until endLine. A plain sender answers
    // itself and holds nothing.
    virtual CommandSender& beginLine() { return *this; }
    virtual void endLine() {}
};
