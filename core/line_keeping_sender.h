// Keeps a line that goes out in pieces whole: while it is open, the bytes
// every other part of the client sends wait, and follow the line's end in
// the order they were sent.
#pragma once

#include "core/command_sender.h"

#include <string>

class LineKeepingSender : public CommandSender {
  public:
    // The sender the bytes finally go to; not owned.
    explicit LineKeepingSender(CommandSender& out) : out(out) {}

    CommandSender& sendByte(uint8_t byte) override;
    CommandSender& sendString(const char* text) override;
    // Opens the line and answers the sender of its own pieces: the one the
    // bytes finally go to, so they pass what waits.
    CommandSender& beginLine() override;
    // Closes the line and sends what waited meanwhile.
    void endLine() override;

    bool lineOpen() const { return open; }

  private:
    CommandSender& out;
    bool open = false;
    std::string waiting;
};
