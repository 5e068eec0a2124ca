// Buffered files and heap buffers of the image codecs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

struct CodecFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using CodecFile = std::unique_ptr<FILE, CodecFileCloser>;

// Opens the system's file name (a DOS path) with mode; null when it fails.
CodecFile openCodecFile(const char* fileName, const char* mode);
// The length of an open file (its position moves to the end), or -1.
int64_t codecFileLength(FILE* file);
// Reads count bytes at offset: false unless all of them arrived.
bool readCodecBytes(FILE* file, int64_t offset, uint8_t* bytes, size_t count);
// Cleared bytes from the run-time heap, or null when memory runs out.
std::unique_ptr<uint8_t[]> codecBuffer(size_t size);
