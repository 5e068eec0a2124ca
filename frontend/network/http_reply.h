// Reading the reply to an advertisement's GET: the status line, header
// lines within the header's bound (a line over headerLineLimit characters is
// read in pieces, of which only a "Location:" counts), a redirect, and a body
// by its length, chunked, or up to the close.
#pragma once

#include "frontend/network/tcp_socket.h"

#include <string>

// The largest body delivered.
constexpr size_t replyBodyLimit = 4 * 1024 * 1024;
// The largest header, all lines together.
constexpr size_t replyHeaderLimit = 64 * 1024;

struct HttpReply {
    enum class End {
        complete, // header and body are in (statusCode tells whether it is a success)
        redirect, // a "Location:" line came: reading stopped there
        cut,      // the peer closed before the blank line or the body's end, or a receive failed
        timedOut, // a receive or the deadline ran out
        refused,  // a line, the header or the body over its limit, or a malformed body
    };
    End end = End::cut;
    int statusCode = 0;   // of "HTTP/x.y NNN", 0 when the first line is not a status line
    std::string header;   // as received, through the blank line
    std::string body;     // de-chunked
    std::string location; // the "Location:" line without its line break
};

// Reads one reply; stops after the header of a reply that is not a 2xx.
HttpReply readReply(BXISocket socket, NetworkClock::time_point deadline);
