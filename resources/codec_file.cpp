// Buffered files and heap buffers of the image codecs.
#include "resources/codec_file.h"

#include "platform/dos_path.h"

#include <new>

// Opens codec files by their host path and reads them at absolute offsets. Each read seeks first,
// so it does not matter that codecFileLength leaves the position at the end.
CodecFile openCodecFile(const char* fileName, const char* mode) {
    if (!fileName)
        return nullptr;
    return CodecFile(std::fopen(platform::hostPath(fileName).c_str(), mode));
}

int64_t codecFileLength(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(file);
}

bool readCodecBytes(FILE* file, int64_t offset, uint8_t* bytes, size_t count) {
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(bytes, 1, count, file) == count;
}

std::unique_ptr<uint8_t[]> codecBuffer(size_t size) {
    // The empty parentheses zero the buffer; when memory runs out the answer is null, not an
    // exception.
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]());
}
