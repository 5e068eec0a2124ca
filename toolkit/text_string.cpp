// TextString buffers from the game's heap, sized exactly to their text.
#include "toolkit/text_string.h"

#include "core/services/game_memory.h"

#include <cstring>
#include <utility>

namespace {

// Texts without a buffer of their own point here, so text_ is never null. The byte must stay 0: it
// is shared, and any other value would show in every empty text at once.
char emptyText[1] = {0};

} // namespace

uint32_t safeLength(const char* chars) {
    return chars ? static_cast<uint32_t>(std::strlen(chars)) : 0;
}

char* TextString::sharedEmptyText() {
    return emptyText;
}

bool TextString::usesSharedEmptyText() const {
    return text_ == emptyText;
}

// The extra byte holds the terminator, which the caller writes: the buffer arrives unfilled.
char* TextString::newBuffer(uint32_t n) {
    if (n == 0)
        return emptyText;
    return static_cast<char*>(gameAllocate(n + 1));
}

void TextString::release() {
    // The shared text is static and must not reach gameFree. Resetting all three fields leaves a
    // valid empty text, so callers that still need the length save it first.
    if (text_ != emptyText)
        gameFree(text_);
    text_ = emptyText;
    length_ = capacity_ = 0;
}

TextString::TextString(const char* chars) : TextString(chars, safeLength(chars)) {}

TextString::TextString(const char* chars, uint32_t n) {
    // The member defaults already describe the shared empty text, with length and capacity 0.
    if (n == 0 || !chars)
        return;
    text_ = newBuffer(n);
    std::memcpy(text_, chars, n);
    text_[n] = 0;
    length_ = capacity_ = n;
}

// The copy gets room for the text only: 3 characters in a buffer for 10 are copied to a capacity
// of 3.
TextString::TextString(const TextString& other) : TextString(other.text_, other.length_) {}

// other is left as a valid empty text, so its destructor frees nothing.
TextString::TextString(TextString&& other) noexcept
    : text_(std::exchange(other.text_, emptyText)), length_(std::exchange(other.length_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TextString::~TextString() {
    release();
}

TextString& TextString::operator=(TextString&& other) noexcept {
    // Moving a text onto itself would release the buffer it is about to take.
    if (this != &other) {
        release();
        text_ = std::exchange(other.text_, emptyText);
        length_ = std::exchange(other.length_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

TextString& TextString::setText(const char* chars, uint32_t n) {
    if (!chars)
        n = 0;
    if (n > capacity_) {
        // The source may lie in the old buffer: copy before releasing it.
        char* buffer = newBuffer(n);
        std::memcpy(buffer, chars, n);
        release();
        text_ = buffer;
        capacity_ = n;
    } else if (n > 0) {
        // memmove, because chars may be a part of this same buffer.
        std::memmove(text_, chars, n);
    }
    length_ = n;
    if (text_ != emptyText)
        text_[n] = 0;
    return *this;
}

TextString& TextString::append(const char* chars, uint32_t n) {
    if (!chars || n == 0)
        return *this;
    const uint32_t total = length_ + n;
    if (total > capacity_) {
        char* buffer = newBuffer(total);
        // Both copies come before release(), since chars may point into the old buffer.
        std::memcpy(buffer, text_, length_);
        std::memcpy(buffer + length_, chars, n);
        const uint32_t kept = length_;
        release();
        text_ = buffer;
        length_ = kept;
        capacity_ = total;
    } else {
        std::memmove(text_ + length_, chars, n);
    }
    length_ = total;
    // n is above 0 here, so total is too and text_ is a real buffer, not the shared text.
    text_[total] = 0;
    return *this;
}

char* TextString::reserve(uint32_t n) {
    if (n > capacity_) {
        char* buffer = newBuffer(n);
        std::memcpy(buffer, text_, length_);
        buffer[length_] = 0;
        const uint32_t kept = length_;
        release();
        text_ = buffer;
        length_ = kept;
        capacity_ = n;
    }
    return text_;
}

void TextString::setLength(int32_t n) {
    // The count stops at the capacity, so a buffer filled without a zero byte is not read past its
    // end.
    uint32_t length = n < 0 ? static_cast<uint32_t>(strnlen(text_, capacity_)) : static_cast<uint32_t>(n);
    if (length > capacity_)
        length = capacity_;
    length_ = length;
    if (text_ != emptyText)
        text_[length] = 0;
}

int32_t TextString::find(char character) const {
    // The terminator is searched too, so find(0) gives the length unless a zero byte lies earlier
    // in the text.
    const void* found = std::memchr(text_, character, length_ + 1);
    return found ? static_cast<int32_t>(static_cast<const char*>(found) - text_) : -1;
}

TextString TextString::operator+(const TextString& other) const {
    TextString joined;
    // Reserving the sum first means one allocation: for "ab" and "cde" the capacity is 5, and
    // setText and append both fit.
    joined.reserve(length_ + other.length_);
    joined.setText(text_, length_);
    joined.append(other.text_, other.length_);
    return joined;
}

TextString TextString::mid(uint32_t position) const {
    return mid(position, position <= length_ ? length_ - position : 0);
}

TextString TextString::mid(uint32_t position, uint32_t n) const {
    if (position > length_)
        return TextString();
    // Comparing with the remainder avoids a sum that could wrap. In a text of 5, mid(3, 10) has 2
    // characters left and returns those.
    if (n > length_ - position)
        n = length_ - position;
    return TextString(text_ + position, n);
}

TextString TextString::lastChars(uint32_t n) const {
    if (n > length_)
        n = length_;
    return TextString(text_ + length_ - n, n);
}

TextString TextString::firstChars(uint32_t n) const {
    if (n > length_)
        n = length_;
    return TextString(text_, n);
}
