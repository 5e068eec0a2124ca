// The archive's data file: header, record blocks, the released list, and the
// record operations over the index.
#include "resources/resource_file.h"

#include "platform/dos_path.h"
#include "platform/little_endian.h"
#include "resources/resource_tag.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Cache entries per type: an existing archive is read much, a new one is being filled.
constexpr int16_t openedCacheEntries = 20;
constexpr int16_t createdCacheEntries = 4;
// A nonzero order tells the index's constructor to create a file; the call for an existing archive
// passes 0 and takes the order from the file.
constexpr int16_t createdOrder = 450;
constexpr int16_t createdSecondWord = 2;

// Four little-endian words at bytes 0, 4, 8 and 12 fill the 16-byte header. readHeader decodes the
// same offsets, so the two must change together.
void encodeHeader(const ResourceFileHeader& header, uint8_t* bytes) {
    storeU32(bytes, header.releasedHead);
    storeU32(bytes + 4, header.reservedFirst);
    storeU32(bytes + 8, header.reservedSecond);
    storeU32(bytes + 12, header.userValue);
}

} // namespace

std::string archiveFailure(const std::string& baseName) {
    for (const char* extension : {".dat", ".ndx"}) {
        const std::string path = platform::hostPath(baseName + extension);
        if (::access(path.c_str(), R_OK) == 0)
            continue;
        // errno still belongs to the access call just made. ENOTDIR means that a directory named
        // in the path is really a file, so the archive cannot be there either.
        if (errno == ENOENT || errno == ENOTDIR)
            return "not found: " + path;
        return "cannot be read: " + path + " (" + std::strerror(errno) + ")";
    }
    return "damaged: " + platform::hostPath(baseName + ".dat") + ", " + platform::hostPath(baseName + ".ndx");
}

// Failure is reported only through the members: handle stays -1 when the data file did not open,
// and an index that failed has its own handle at -1. A missing data file is created in writable
// mode and leaves the archive closed in read-only mode.
ResourceFile::ResourceFile(const std::string& baseName, ArchiveAccess access) {
    const bool writable = access == ArchiveAccess::writable;
    const std::string path = platform::hostPath(baseName + ".dat");
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!openData(path, writable ? O_RDWR : O_RDONLY))
            return;
        // Too short to hold a header: not an archive.
        if (!readHeader()) {
            ::close(handle);
            handle = -1;
            return;
        }
        index = std::make_unique<ResourceIndex>(baseName, access, openedCacheEntries, 0, 0);
        return;
    }
    if (!writable)
        return;
    header = ResourceFileHeader{};
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return;
    uint8_t bytes[dataHeaderSize];
    encodeHeader(header, bytes);
    // The header goes in before openData measures the file, so dataEnd starts at 16 and the first
    // record's block lands at offset 16.
    const bool written = ::write(file, bytes, dataHeaderSize) == dataHeaderSize;
    ::close(file);
    if (!written || !openData(path, O_RDWR))
        return;
    index = std::make_unique<ResourceIndex>(baseName, access, createdCacheEntries, createdOrder,
                                            createdSecondWord);
}

// The header must be written while the handle is still open. Destroying the index writes the index
// header too, which is when new types and tree roots reach the .ndx file.
ResourceFile::~ResourceFile() {
    if (handle >= 0) {
        // Fails quietly on an archive opened read-only.
        writeHeader();
        ::close(handle);
    }
    index.reset();
}

bool ResourceFile::openData(const std::string& path, int flags) {
    handle = ::open(path.c_str(), flags);
    if (handle < 0)
        return false;
    // A failed lseek gives -1, which becomes a size of 0; readBlockHeader then refuses every
    // offset.
    dataEnd = std::max<int64_t>(::lseek(handle, 0, SEEK_END), 0);
    position = 0;
    view.map(handle, dataEnd);
    return true;
}

// dataEnd only grows: rewriting bytes in the middle of the file leaves it alone, and appending
// moves it so that readBlockHeader accepts the new block.
void ResourceFile::noteWrittenUpTo(int64_t offset) {
    dataEnd = std::max(dataEnd, offset);
}

// The -1 for an unknown type can be passed on as a handle: the index has no tree for it, so a
// lookup simply finds nothing.
int32_t ResourceFile::findType(const char* tag) const {
    return index && tag ? index->findSlot(resourceTag(tag)) : -1;
}

uint32_t ResourceFile::typeTag(int32_t handle) const {
    if (!index || handle < 0 || handle >= indexSlotCount)
        return invalidTag;
    return index->header.slots[handle].tag;
}

int32_t ResourceFile::addType(const char* tag) {
    return index && tag ? index->addSlot(resourceTag(tag), createdCacheEntries) : -1;
}

// On success the position is left at the block's first data byte, which locate and writeRecord
// rely on. On failure block keeps its earlier contents.
bool ResourceFile::readBlockHeader(uint32_t offset) {
    // The sum is made in 64 bits: offset 4294967290 plus 12 would wrap to 6 in 32 bits and pass
    // the test.
    if (offset < dataHeaderSize || offset + int64_t{blockHeaderSize} > dataEnd || seek(offset, 0) != offset)
        return false;
    uint8_t bytes[blockHeaderSize];
    if (read(bytes, blockHeaderSize) != blockHeaderSize)
        return false;
    const resourceBlockHeader found{loadU32(bytes), loadU32(bytes + 4), loadU32(bytes + 8)};
    // A block whose data would run past the end of the file is damaged.
    if (found.dataSize > dataEnd - offset - blockHeaderSize)
        return false;
    block = found;
    return true;
}

// Moves the shared position to just behind the header, so a write that follows puts the data in
// its place.
bool ResourceFile::writeBlockHeader(int64_t offset, const resourceBlockHeader& written) {
    uint8_t bytes[blockHeaderSize];
    storeU32(bytes, written.blockMark);
    storeU32(bytes + 4, written.dataSize);
    storeU32(bytes + 8, written.next);
    return seek(offset, 0) == offset && write(bytes, blockHeaderSize) == blockHeaderSize;
}

namespace {
std::atomic<MissingRecordHook> missingRecordHook{nullptr};
} // namespace

MissingRecordHook setMissingRecordHook(MissingRecordHook hook) {
    return missingRecordHook.exchange(hook);
}

// A damaged block counts as absent and also calls the hook. A record of length zero answers 0 as
// well, but without the hook, so 0 alone does not prove that the record is missing.
uint32_t ResourceFile::locate(uint16_t id, int32_t handle) {
    if (!index)
        return 0;
    const uint32_t offset = index->lookup(id, handle);
    if (offset == noBlock || !readBlockHeader(offset)) {
        // The hook is loaded once and that copy is called, so a change between the test and the
        // call cannot make it null.
        if (const MissingRecordHook hook = missingRecordHook.load())
            hook(*this, id, handle);
        return 0;
    }
    return block.dataSize;
}

uint32_t ResourceFile::locateByTag(uint16_t id, const char* tag) {
    return locate(id, findType(tag));
}

int32_t ResourceFile::read(void* buffer, uint32_t count) {
    if (handle < 0 || count > INT32_MAX)
        return -1;
    // The view serves a request whole or not at all; otherwise the position is unchanged and the
    // loop below reads from the first byte.
    if (view.copy(position, buffer, count)) {
        position += count;
        return static_cast<int32_t>(count);
    }
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    while (total < count) {
        const ssize_t got = ::pread(handle, bytes + total, count - total, position);
        if (got < 0)
            return -1;
        // The end of the file is not an error: asking for 100 bytes with 40 left answers 40.
        if (got == 0)
            break;
        total += static_cast<uint32_t>(got);
        position += got;
    }
    return static_cast<int32_t>(total);
}

int32_t ResourceFile::readRecord(uint16_t id, void* buffer, uint32_t capacity, int32_t handle) {
    const uint32_t size = locate(id, handle);
    if (size == 0)
        return 0;
    // The buffer is untouched here, and block.dataSize tells the caller how much room the record
    // needs.
    if (size > capacity)
        return -1;
    return read(buffer, size);
}

int32_t ResourceFile::readRecordByTag(uint16_t id, void* buffer, uint32_t capacity, const char* tag) {
    return readRecord(id, buffer, capacity, findType(tag));
}

// Origins 0 and 1 only set the position kept here, without a system call. A refused seek leaves it
// as it was: from 100, a move of -150 would give -50 and answers -1. The descriptor's own offset
// does not matter, because pread and pwrite are given theirs.
int64_t ResourceFile::seek(int64_t offset, int32_t origin) {
    if (handle < 0 || origin < 0 || origin > 2)
        return -1;
    int64_t reached = -1;
    if (origin == 0) {
        reached = offset;
    } else if (origin == 1) {
        reached = offset > INT64_MAX - position ? -1 : position + offset;
    } else {
        // The end as the file has it now, whoever wrote it.
        reached = ::lseek(handle, offset, SEEK_END);
    }
    if (reached < 0)
        return -1;
    position = reached;
    return reached;
}

int64_t ResourceFile::seekEnd() {
    return seek(0, 2);
}

// Only the index is asked; the block is not read and the hook is not called. writeRecord starts no
// block at 65535, so the absent answer, 65547, cannot be mistaken for a record it placed.
uint32_t ResourceFile::dataOffset(uint16_t id, int32_t handle) {
    return (index ? index->lookup(id, handle) : noBlock) + blockHeaderSize;
}

uint32_t ResourceFile::dataOffsetByTag(uint16_t id, const char* tag) {
    return dataOffset(id, findType(tag));
}

int32_t ResourceFile::write(const void* buffer, uint32_t count) {
    if (handle < 0 || count > INT32_MAX)
        return -1;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    uint32_t total = 0;
    while (total < count) {
        const ssize_t put = ::pwrite(handle, bytes + total, count - total, position);
        if (put <= 0)
            break;
        total += static_cast<uint32_t>(put);
        position += put;
    }
    noteWrittenUpTo(position);
    // A partial write answers the bytes that went in; -1 means that none did. A count of 0 answers
    // 0.
    return total == 0 && count > 0 ? -1 : static_cast<int32_t>(total);
}

int32_t ResourceFile::writeRecord(uint16_t id, const void* buffer, uint32_t size, int32_t handle,
                                  WriteMode mode, uint16_t mark) {
    if (!index || size > INT32_MAX)
        return -1;
    const uint32_t oldOffset = index->lookup(id, handle);
    // Present with a readable block: block holds its header and the file stands at its data.
    const bool present = oldOffset != noBlock && readBlockHeader(oldOffset);
    const bool replace = mode == WriteMode::replaceExisting;
    // Data of the same size overwrites the old bytes in place: index, block header and released
    // list stay as they are. Any other size goes to a new block at the end.
    if (present && replace && block.dataSize == size)
        return write(buffer, size) == static_cast<int64_t>(size) ? 1 : -1;
    const resourceBlockHeader oldBlock = block;

    const int64_t end = seekEnd();
    if (end < dataHeaderSize)
        return -1;
    // Offset 0xffff means "absent" to the index, so no live block may start there.
    const bool needsFiller = end == noBlock;
    // With the end at 65535, an empty 12-byte block fills the gap and the record's block starts at
    // 65547.
    const int64_t blockOffset = needsFiller ? end + blockHeaderSize : end;
    if (blockOffset + blockHeaderSize + int64_t{size} > UINT32_MAX)
        return -1;

    // The index is changed before the data file, so a refused insert returns with no byte of the
    // data file written.
    const int32_t answer = index->insert(id, static_cast<uint32_t>(blockOffset), handle, mode);
    if (answer < 0)
        return answer;
    // The old block goes to the front of the released list. With an empty list, releasing the
    // block at 16 gives it next 0xffff and makes the head 16; releasing one at 500 then gives that
    // next 16 and head 500. New records do not take space from this list.
    if (answer == 1 && present) {
        resourceBlockHeader released = oldBlock;
        released.next = header.releasedHead;
        header.releasedHead = oldOffset;
        writeBlockHeader(oldOffset, released);
        writeHeader();
    }
    if (needsFiller)
        writeBlockHeader(end, resourceBlockHeader{});
    block = {mark, size, noBlock};
    if (writeBlockHeader(blockOffset, block))
        write(buffer, size);
    return answer;
}

int32_t ResourceFile::writeRecordByTag(uint16_t id, const void* buffer, uint32_t size, const char* tag,
                                       WriteMode mode, uint16_t mark) {
    return writeRecord(id, buffer, size, findType(tag), mode, mark);
}

// Writes at offset 0 without moving the shared position, so it can come between a seek and the
// read or write that follows.
bool ResourceFile::writeHeader() {
    if (handle < 0)
        return false;
    uint8_t bytes[dataHeaderSize];
    encodeHeader(header, bytes);
    if (::pwrite(handle, bytes, dataHeaderSize, 0) != dataHeaderSize)
        return false;
    noteWrittenUpTo(dataHeaderSize);
    return true;
}

bool ResourceFile::readHeader() {
    uint8_t bytes[dataHeaderSize];
    if (handle < 0 || ::pread(handle, bytes, dataHeaderSize, 0) != dataHeaderSize)
        return false;
    header = {loadU32(bytes), loadU32(bytes + 4), loadU32(bytes + 8), loadU32(bytes + 12)};
    return true;
}

// Stored at once. On a read-only archive the write fails, and the value lasts only as long as the
// object.
void ResourceFile::setUserValue(uint32_t value) {
    header.userValue = value;
    writeHeader();
}

// Follows the list with readBlockHeader, so it overwrites block and moves the position; locate a
// record again before reading on. Headers count too: blocks of 100 and 50 data bytes give 112 + 62
// = 174. A link that cannot be read ends the sum there.
uint32_t ResourceFile::releasedBytes() {
    uint64_t total = 0;
    uint32_t offset = header.releasedHead;
    // Each block takes at least a header's bytes, which bounds a list that loops.
    for (int64_t steps = dataEnd / blockHeaderSize; offset != noBlock && steps > 0; --steps) {
        if (!readBlockHeader(offset))
            break;
        total += uint64_t{block.dataSize} + blockHeaderSize;
        offset = block.next;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}
