// A read-only memory view of an open archive file, so that record and page
// reads cost a copy instead of a system call. The view covers the bytes the
// file held when it was mapped; a read outside it, or one that meets a part of
// the file that has since been cut off, answers false and the caller reads
// through the file handle instead, which reports the short read. (Of a cut
// that ends inside a memory page, the rest of that page reads as zeros, as
// the system maps it.)
#pragma once

#include <cstddef>
#include <cstdint>

class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile() { unmap(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the first size bytes of the open file; without a view when size
    // is 0 or the map cannot be made.
    void map(int handle, int64_t size);
    void unmap();

    // Copies count bytes from offset into buffer: true when they lie inside
    // the view and could all be read.
    bool copy(int64_t offset, void* buffer, size_t count) const;

  private:
    const uint8_t* bytes = nullptr;
    size_t length = 0;
};
