// The receivers of the host stream's letters, wired by the application.
#pragma once

#include "core/character_message_sink.h"
#include "core/command_sender.h"
#include "core/core_message_sink.h"
#include "core/holdings_message_sink.h"
#include "core/map_message_sink.h"
#include "core/panel_message_sink.h"

#include <cstdint>

struct HostMessageSinks {
    MapMessageSink& map;
    HoldingsMessageSink& holdings;
    CharacterMessageSink& character;
    PanelMessageSink& panel;
    CoreMessageSink& core;
    // The parser's own requests to the host go out here.
    CommandSender& commands;
    // The byte that starts every command sent to the host.
    uint8_t commandPrefix = 2;
};

// One object that receives every letter itself, for stand-ins such as the
// recording receiver; sinks() wires it as every receiver.
class AllHostMessageSinks : public MapMessageSink,
                            public HoldingsMessageSink,
                            public CharacterMessageSink,
                            public PanelMessageSink,
                            public CoreMessageSink,
                            public CommandSender {
  public:
    HostMessageSinks sinks() { return {*this, *this, *this, *this, *this, *this}; }
};
