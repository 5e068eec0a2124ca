// The reply reader: header lines as they come, then the body.
#include "frontend/network/http_reply.h"

#include "frontend/network/http_request.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// A body in chunks: hexadecimal size lines, data, a line break after each
// chunk, and trailer lines after the last (empty) one.
class ChunkedBody {
  public:
    enum class State { more, done, malformed, tooLarge };

    // Takes bytes that may break off anywhere: phase, line and remaining carry the position over
    // to the next call, so "1" at the end of one receive and "a\r\n" at the start of the next
    // still read as size 0x1a. Data goes straight into body; anything else is gathered in line
    // until its '\n' and then judged by endLine. Bytes after the blank line that ends the trailer
    // are not looked at.
    State feed(std::string_view bytes, std::string& body) {
        while (!bytes.empty()) {
            if (phase == Phase::data) {
                const size_t take = std::min<size_t>(remaining, bytes.size());
                body.append(bytes.substr(0, take));
                bytes.remove_prefix(take);
                remaining -= take;
                if (remaining == 0)
                    phase = Phase::dataEnd;
                continue;
            }
            const size_t end = bytes.find('\n');
            line.append(bytes.substr(0, end));
            // The extra character is room for a '\r', which is removed only once the '\n' is in.
            // The test comes before the return for more bytes, so a line without a break cannot
            // grow from call to call.
            if (line.size() > headerLineLimit + 1)
                return State::malformed;
            if (end == std::string_view::npos)
                return State::more;
            bytes.remove_prefix(end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const State state = endLine(body);
            line.clear();
            if (state != State::more)
                return state;
        }
        return State::more;
    }

  private:
    enum class Phase { size, data, dataEnd, trailer, finished };

    // Judges one gathered line by the current phase and picks the next. A size leads to data or,
    // when zero, to the trailer; the line after the data must be empty and leads back to a size.
    // Data is consumed in feed itself, so default is met only by lines fed after the end.
    State endLine(const std::string& body) {
        switch (phase) {
        case Phase::size: {
            // In "1a;x=1" the first character that is no digit is at 2, so count is 2 and
            // remaining becomes 26; the rest of the line is ignored. At most eight digits keep the
            // value within 32 bits.
            const size_t digits = line.find_first_not_of("0123456789abcdefABCDEF");
            const size_t count = digits == std::string::npos ? line.size() : digits;
            if (count == 0 || count > 8 ||
                (digits != std::string::npos && line[digits] != ';' && line[digits] != ' '))
                return State::malformed;
            remaining = std::strtoull(line.substr(0, count).c_str(), nullptr, 16);
            // The size is held against the room left before any of its data is stored: with
            // 4194000 bytes in, a chunk of 304 fits and one of 305 does not. As body stays within
            // the limit, the subtraction cannot wrap.
            if (remaining > replyBodyLimit - body.size())
                return State::tooLarge;
            phase = remaining == 0 ? Phase::trailer : Phase::data;
            return State::more;
        }
        case Phase::dataEnd:
            if (!line.empty())
                return State::malformed;
            phase = Phase::size;
            return State::more;
        case Phase::trailer:
            // Trailer lines count against the header's bound: they may not go on without end.
            trailerBytes += line.size() + 2;
            if (trailerBytes > replyHeaderLimit)
                return State::malformed;
            if (!line.empty())
                return State::more;
            phase = Phase::finished;
            return State::done;
        default:
            return State::malformed;
        }
    }

    Phase phase = Phase::size;
    std::string line;
    // Data bytes of the current chunk still to come.
    uint64_t remaining = 0;
    size_t trailerBytes = 0;
};

// Answers 0 for a line of another form. In the example below the blank is at 8, so the line needs
// at least 12 characters for the three digits at 9 to be there; the text after them may be
// missing.
int statusCodeOf(std::string_view line) {
    // "HTTP/1.1 200 OK"
    if (line.substr(0, 5) != "HTTP/")
        return 0;
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos || line.size() < blank + 4)
        return 0;
    const std::string_view code = line.substr(blank + 1, 3);
    for (char digit : code)
        if (digit < '0' || digit > '9')
            return 0;
    return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

// The result is a view into line and is valid only as long as its characters are. Without a colon,
// npos + 1 wraps to 0 and the whole line is taken.
std::string_view valueOf(std::string_view line) {
    std::string_view value = line.substr(line.find(':') + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    return value;
}

bool containsNoCase(std::string_view text, std::string_view word) {
    // Adding word.size() on the left, not subtracting it on the right, keeps the bound from
    // wrapping when word is longer than text; the loop then does not run.
    for (size_t at = 0; at + word.size() <= text.size(); ++at)
        if (startsWithNoCase(text.substr(at), word))
            return true;
    return false;
}

// Reads a single reply and is then spent, since finish moves the result out. read fetches the
// bytes, take hands them to the header or body steps, and the first step that answers an End stops
// the reading; nullopt asks for more bytes.
class ReplyReader {
  public:
    ReplyReader(BXISocket socket, NetworkClock::time_point deadline) : socket(socket), deadline(deadline) {}

    HttpReply read() {
        std::vector<char> chunk(16384);
        for (;;) {
            // The same deadline goes into each wait, so a peer that trickles bytes renews the
            // receive time-out but gains no time in all. An answer of -1 skips the receive and
            // leaves got at -1, which ends as cut.
            const int32_t ready = BXIWaitReadable(socket, deadline);
            if (ready == 0)
                return finish(HttpReply::End::timedOut);
            ssize_t got = -1;
            if (ready == 1) {
                do
                    got = ::recv(socket, chunk.data(), chunk.size(), 0);
                while (got < 0 && errno == EINTR);
            }
            // Only the peer's orderly close ends a body sent up to the close:
            // after a reset what came is a piece of the reply, not all of it.
            if (got < 0)
                return finish(HttpReply::End::cut);
            if (got == 0)
                return closed();
            if (auto end = take(std::string_view(chunk.data(), static_cast<size_t>(got))))
                return finish(*end);
        }
    }

  private:
    enum class BodyKind { untilClose, sized, chunked };

    // What the bytes end, if anything.
    std::optional<HttpReply::End> take(std::string_view bytes) {
        // Until the blank line is in, bytes collect in pending, because a line may be spread over
        // several receives; pieces already read are erased from its front. Afterwards received
        // bytes go straight to bodyBytes.
        if (!headerDone) {
            pending.append(bytes);
            bytes = {};
            size_t pieceStart = 0;
            for (;;) {
                size_t pieceEnd = 0;
                bool lineEnds = false;
                if (!nextPiece(pieceStart, pieceEnd, lineEnds)) {
                    pending.erase(0, pieceStart);
                    return std::nullopt;
                }
                std::string_view piece(pending.data() + pieceStart, pieceEnd - pieceStart);
                pieceStart = pieceEnd;
                // The piece is stored with its line break before it is trimmed, so the limit also
                // counts breaks and the skipped parts of long lines.
                reply.header.append(piece);
                if (reply.header.size() > replyHeaderLimit)
                    return HttpReply::End::refused;
                piece = piece.substr(0, piece.find_first_of("\r\n"));
                // insideLongLine still speaks of the previous piece here and must be read before
                // it is overwritten. A line of 1500 characters comes as pieces of 1023 and 477:
                // the second ends the line but is continued, so it is not taken for a whole line.
                // lines counts only pieces that start a line.
                const bool continued = insideLongLine;
                insideLongLine = !lineEnds;
                const bool first = !continued && lines++ == 0;
                const bool wholeLine = lineEnds && !continued;
                if (auto end = wholeLine ? headerLine(piece, first) : longLinePiece(piece, first))
                    return end;
                if (headerDone) {
                    // What followed the blank line in the same receive is the start of the body.
                    // The view points into pending, so pending may be cleared only after bodyBytes
                    // has copied from it.
                    bytes = std::string_view(pending).substr(pieceStart);
                    break;
                }
            }
        }
        std::optional<HttpReply::End> end = bodyBytes(bytes);
        if (headerDone && pending.size())
            pending.clear();
        return end;
    }

    // The next piece of the header from start: a whole line with its break
    // when it holds at most headerLineLimit characters, else the next
    // headerLineLimit characters of it; false until enough bytes are in.
    bool nextPiece(size_t start, size_t& end, bool& lineEnds) const {
        const size_t lineBreak = pending.find('\n', start);
        if (lineBreak != std::string::npos) {
            size_t length = lineBreak - start;
            // The '\r' is not counted, so 1023 characters and "\r\n" still make a whole line.
            if (length > 0 && pending[lineBreak - 1] == '\r')
                --length;
            if (length <= headerLineLimit) {
                end = lineBreak + 1;
                lineEnds = true;
                return true;
            }
        } else if (pending.size() - start <= headerLineLimit + 1) {
            return false; // the line may still end within the limit
        }
        end = start + headerLineLimit;
        lineEnds = false;
        return true;
    }

    // A piece of a line longer than headerLineLimit: only a "Location:" at
    // its start counts; the rest of the line is skipped, and its end is no
    // empty line.
    std::optional<HttpReply::End> longLinePiece(std::string_view piece, bool first) {
        if (first) {
            reply.statusCode = statusCodeOf(piece);
        } else if (startsWithNoCase(piece, "Location:")) {
            reply.location = piece;
            return HttpReply::End::redirect;
        }
        return std::nullopt;
    }

    // Takes a whole line without its break. A "Location:" ends the reading at once, whatever the
    // status code, so a body that follows is not read. Lines of other names are kept in
    // reply.header and have no further effect.
    std::optional<HttpReply::End> headerLine(std::string_view line, bool first) {
        if (line.empty()) {
            headerDone = true;
            if (reply.statusCode < 200 || reply.statusCode > 299)
                return HttpReply::End::complete; // not delivered: the body is not needed
            // bodyBytes answers nothing when it gets no bytes, so an empty body must be completed
            // here; otherwise read would go on waiting for bytes that were never announced.
            if (kind == BodyKind::sized && expected == 0)
                return HttpReply::End::complete;
            return std::nullopt;
        }
        if (first) {
            reply.statusCode = statusCodeOf(line);
        } else if (startsWithNoCase(line, "Location:")) {
            reply.location = line;
            return HttpReply::End::redirect;
        } else if (startsWithNoCase(line, "Content-Length:") && kind != BodyKind::chunked) {
            // Twelve digits fit in 64 bits, so stoull cannot throw. A sign, an empty value or a
            // list such as "5, 5" is refused.
            const std::string value(valueOf(line));
            if (value.empty() || value.size() > 12 ||
                value.find_first_not_of("0123456789") != std::string::npos)
                return HttpReply::End::refused;
            expected = std::stoull(value);
            if (expected > replyBodyLimit)
                return HttpReply::End::refused;
            kind = BodyKind::sized;
        } else if (startsWithNoCase(line, "Transfer-Encoding:") && containsNoCase(valueOf(line), "chunked")) {
            // Chunked wins over a length in either order: it replaces kind here, and the test
            // above passes over a length that comes later.
            kind = BodyKind::chunked;
        }
        return std::nullopt;
    }

    std::optional<HttpReply::End> bodyBytes(std::string_view bytes) {
        if (bytes.empty())
            return std::nullopt;
        switch (kind) {
        case BodyKind::chunked:
            switch (chunked.feed(bytes, reply.body)) {
            case ChunkedBody::State::more:
                return std::nullopt;
            case ChunkedBody::State::done:
                return HttpReply::End::complete;
            default:
                return HttpReply::End::refused;
            }
        case BodyKind::sized:
            // Bytes past the announced length are dropped. Reading stops once expected bytes are
            // in, so the subtraction cannot wrap.
            reply.body.append(bytes.substr(0, expected - reply.body.size()));
            if (reply.body.size() >= expected)
                return HttpReply::End::complete;
            return std::nullopt;
        case BodyKind::untilClose:
            // Checked before appending, so body itself does not pass the limit.
            if (reply.body.size() + bytes.size() > replyBodyLimit)
                return HttpReply::End::refused;
            reply.body.append(bytes);
            return std::nullopt;
        }
        return std::nullopt;
    }

    // A sized or chunked body that is whole has already ended the reading in take, so a close that
    // still finds one open came too early.
    HttpReply closed() {
        if (!headerDone || kind != BodyKind::untilClose)
            return finish(HttpReply::End::cut);
        return finish(HttpReply::End::complete);
    }

    HttpReply finish(HttpReply::End end) {
        reply.end = end;
        return std::move(reply);
    }

    BXISocket socket;
    NetworkClock::time_point deadline;
    HttpReply reply;
    std::string pending; // header bytes not yet read as lines
    bool headerDone = false;
    bool insideLongLine = false; // the last piece did not end its line
    int lines = 0;
    // Stands unless a length or chunked coding is announced.
    BodyKind kind = BodyKind::untilClose;
    uint64_t expected = 0;
    ChunkedBody chunked;
};

} // namespace

HttpReply readReply(BXISocket socket, NetworkClock::time_point deadline) {
    return ReplyReader(socket, deadline).read();
}
