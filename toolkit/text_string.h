// TextString: the system's own text value, a zero-terminated byte string with
// its length and the capacity of its buffer. Buffers are exactly as large as
// the text they were made for plus the terminator; every empty text shares
// one static empty text that is never released.
#pragma once

#include <cstdint>

// 0 for null, else the bytes before the first zero byte.
uint32_t safeLength(const char* chars);

class TextString {
  public:
    TextString() = default;
    explicit TextString(const char* chars);
    TextString(const char* chars, uint32_t n);
    TextString(const TextString& other);
    TextString(TextString&& other) noexcept;
    ~TextString();

    static TextString fromChars(const char* chars) { return TextString(chars); }
    static TextString copy(const TextString& other) { return TextString(other); }

    TextString& operator=(const TextString& other) { return assign(other); }
    TextString& operator=(TextString&& other) noexcept;

    // Copies n bytes of chars; the buffer is reused when n fits its capacity.
    TextString& setText(const char* chars, uint32_t n);
    TextString& assign(const TextString& other) { return setText(other.text_, other.length_); }
    TextString& assignChars(const char* chars) { return setText(chars, safeLength(chars)); }

    TextString& append(const char* chars, uint32_t n);
    TextString& appendChars(const char* chars) { return append(chars, safeLength(chars)); }
    // Room for n characters; answers the text pointer.
    char* reserve(uint32_t n);
    // n = -1 measures up to the first zero byte of the buffer. n is held to
    // the capacity.
    void setLength(int32_t n);

    uint32_t length() const { return length_; }
    uint32_t capacity() const { return capacity_; }
    const char* chars() const { return text_; }
    // Writable through the pointer up to the capacity (the shared empty text
    // has none).
    char* text() { return text_; }
    bool isEmpty() const { return length_ == 0; }
    bool usesSharedEmptyText() const;

    // Index of the first occurrence, -1 when absent; the zero byte answers the length.
    int32_t find(char character) const;
    TextString operator+(const TextString& other) const;
    TextString mid(uint32_t position) const;
    TextString mid(uint32_t position, uint32_t n) const;
    TextString lastChars(uint32_t n) const;
    TextString firstChars(uint32_t n) const;

  private:
    void release();
    // A buffer of exactly n + 1 bytes, or the shared empty text for n = 0.
    static char* newBuffer(uint32_t n);

    char* text_ = sharedEmptyText();
    uint32_t length_ = 0;
    uint32_t capacity_ = 0;

    static char* sharedEmptyText();
};
