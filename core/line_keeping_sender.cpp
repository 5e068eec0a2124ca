#include "core/line_keeping_sender.h"

CommandSender& LineKeepingSender::sendByte(uint8_t byte) {
    if (open)
        waiting.push_back(static_cast<char>(byte));
    else
        out.sendByte(byte);
    return *this;
}

CommandSender& LineKeepingSender::sendString(const char* text) {
    if (!text)
        return *this;
    if (open)
        waiting.append(text);
    else
        out.sendString(text);
    return *this;
}

CommandSender& LineKeepingSender::beginLine() {
    open = true;
    return out;
}

void LineKeepingSender::endLine() {
    open = false;
    if (waiting.empty())
        return;
    // A waiting text may hold a 0 byte sent with sendByte: send it byte by
    // byte around such bytes, in strings elsewhere.
    std::string held;
    held.swap(waiting);
    size_t start = 0;
    while (start < held.size()) {
        const size_t zero = held.find('\0', start);
        const size_t end = zero == std::string::npos ? held.size() : zero;
        if (end > start)
            out.sendString(held.substr(start, end - start).c_str());
        if (zero == std::string::npos)
            break;
        out.sendByte(0);
        start = zero + 1;
    }
}
