// An open resource archive: the data file of record blocks and its index.
#pragma once

#include "core/services/game_heap_object.h"
#include "resources/mapped_file.h"
#include "resources/resource_index.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

constexpr int32_t dataHeaderSize = 16;
constexpr int32_t blockHeaderSize = 12;
// End of the released list, and the index's word for an absent record.
constexpr uint32_t noBlock = 0xffff;
// What typeTag answers for a handle that names no slot.
constexpr uint32_t invalidTag = 0xffffffff;

struct resourceBlockHeader {
    uint32_t blockMark = 0; // low 16 bits: the writer's mark
    uint32_t dataSize = 0;
    uint32_t next = noBlock; // "none" for a live record; the released list's link otherwise
};

struct ResourceFileHeader {
    uint32_t releasedHead = noBlock;
    uint32_t reservedFirst = noBlock;
    uint32_t reservedSecond = 0;
    uint32_t userValue = 0;
};

class ResourceFile;
// Told of every lookup that finds no record (tag handle and id), for tests
// that check a data set is complete; null tells nothing. Answers the previous hook.
using MissingRecordHook = void (*)(const ResourceFile& archive, uint16_t id, int32_t handle);
MissingRecordHook setMissingRecordHook(MissingRecordHook hook);

// Why an archive that did not open failed, naming the file that was looked
// for: "not found: PATH.ndx", "cannot be read: PATH.dat (...)", or, with
// both files there and readable, "damaged: PATH.dat, PATH.ndx".
std::string archiveFailure(const std::string& baseName);

class ResourceFile : public GameHeapObject {
  public:
    // Opens base name + ".dat" and + ".ndx"; a writable archive whose data
    // file does not exist is created empty.
    ResourceFile(const std::string& baseName, ArchiveAccess access);
    // Writes the header back, closes the data file and destroys the index.
    ~ResourceFile();
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    int32_t isOpen() const { return handle >= 0 ? 1 : 0; }
    // Whether the index opened too: an archive without it finds no record.
    int32_t indexIsOpen() const { return index && index->handle >= 0 ? 1 : 0; }

    // Tag handles: index slots 0 to 31, -1 for a type the archive lacks.
    int32_t findType(const char* tag) const;
    uint32_t typeTag(int32_t handle) const;
    int32_t addType(const char* tag);

    // The record's size with the file at its first data byte; 0 when absent.
    uint32_t locate(uint16_t id, int32_t handle);
    uint32_t locateByTag(uint16_t id, const char* tag);
    // Reads from the current position: bytes read, or -1.
    int32_t read(void* buffer, uint32_t count);
    // Reads the whole record into a buffer of capacity bytes: its size, 0
    // when absent, -1 when it does not fit or cannot be read.
    int32_t readRecord(uint16_t id, void* buffer, uint32_t capacity, int32_t handle);
    int32_t readRecordByTag(uint16_t id, void* buffer, uint32_t capacity, const char* tag);
    // Origin 0 start, 1 current, 2 end; the new offset or -1.
    int64_t seek(int64_t offset, int32_t origin);
    int64_t seekEnd();
    // Offset of the record's first data byte; absent records give 0xffff + 12.
    uint32_t dataOffset(uint16_t id, int32_t handle);
    uint32_t dataOffsetByTag(uint16_t id, const char* tag);

    // Writes at the current position: bytes written, or -1.
    int32_t write(const void* buffer, uint32_t count);
    // 0 new record, 1 replaced, -1 present without replace or written short.
    int32_t writeRecord(uint16_t id, const void* buffer, uint32_t size, int32_t handle, WriteMode mode,
                        uint16_t mark);
    int32_t writeRecordByTag(uint16_t id, const void* buffer, uint32_t size, const char* tag, WriteMode mode,
                             uint16_t mark);

    bool writeHeader();
    bool readHeader();
    void setUserValue(uint32_t value);
    uint32_t userValue() const { return header.userValue; }
    int32_t hasReleasedBlocks() const { return header.releasedHead != noBlock ? 1 : 0; }
    uint32_t releasedBytes();

    std::unique_ptr<ResourceIndex> index;
    ResourceFileHeader header;
    resourceBlockHeader block;
    int32_t handle = -1;

  private:
    // Reads the block header at offset into block; false when it is not a
    // whole block inside the file.
    bool readBlockHeader(uint32_t offset);
    bool writeBlockHeader(int64_t offset, const resourceBlockHeader& written);
    bool openData(const std::string& path, int flags);
    void noteWrittenUpTo(int64_t offset);

    int64_t dataEnd = 0; // size of the data file, which bounds every block
    // The file position that seek, read and write share; reads come from the
    // view where it holds the bytes.
    int64_t position = 0;
    MappedFile view;
};
