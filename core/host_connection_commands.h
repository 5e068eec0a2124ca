// The parser's own requests to the host, sent through the host connection.
#pragma once

#include "core/command_sender.h"
#include "core/host_connection.h"

class HostConnectionCommands : public CommandSender {
  public:
    // The connection is not owned.
    explicit HostConnectionCommands(HostConnection& connection) : connection(connection) {}
    CommandSender& sendByte(uint8_t byte) override {
        connection.sendByte(byte);
        return *this;
    }
    CommandSender& sendString(const char* text) override {
        connection.sendString(text);
        return *this;
    }

  private:
    HostConnection& connection;
};
