// The index file of an archive: one B-tree per record type over shared pages,
// mapping a record id to the offset of its block in the data file.
#pragma once

#include "core/services/game_heap_object.h"
#include "resources/index_node.h"
#include "resources/mapped_file.h"
#include "resources/type_tree.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

constexpr int32_t indexSlotCount = 32;
constexpr int32_t indexSlotSize = 8;
constexpr int32_t indexHeaderSize = 8 + indexSlotCount * indexSlotSize;
static_assert(indexHeaderSize == 264);

// A well-formed tree of 65535 ids is far shallower than this even at the
// smallest order; a descent that goes deeper is in a damaged file.
constexpr int32_t maximumTreeDepth = 24;

// Whether an archive may be written: a read-only one changes nothing on disc.
enum class ArchiveAccess { readOnly, writable };
// Whether storing an id that is already present replaces its entry.
enum class WriteMode { addOnly, replaceExisting };

struct IndexSlot {
    uint16_t rootPage = noPage; // "none": the type's tree is empty
    uint16_t reserved = 0;
    uint32_t tag = 0; // 0: slot unused
};

struct IndexHeader {
    int16_t order = 0;
    int16_t secondWord = 0;
    uint16_t thirdWord = 0;
    uint16_t reserved = 0;
    std::array<IndexSlot, indexSlotCount> slots;

    // False, leaving the header as it was, when the bytes declare an order no tree can have.
    bool readFrom(const uint8_t* bytes);
    void writeTo(uint8_t* bytes) const;
};

class ResourceIndex : public GameHeapObject {
  public:
    // Opens base name + ".ndx"; order 0 opens an existing file, any other
    // order creates a new one (only when writable). A file that cannot be
    // opened or read leaves an index without types.
    ResourceIndex(const std::string& baseName, ArchiveAccess access, int16_t cacheEntries, int16_t order,
                  int16_t secondWord);
    // Writes the header back and closes the file; cached pages are not written.
    ~ResourceIndex();
    ResourceIndex(const ResourceIndex&) = delete;
    ResourceIndex& operator=(const ResourceIndex&) = delete;

    // The slot of a packed tag, -1 when none; the scan stops at the first unused slot.
    int32_t findSlot(uint32_t tag) const;
    // Takes the first unused slot for a new tag; -1 for a tag already present or a full table.
    int32_t addSlot(uint32_t tag, int16_t cacheEntries);
    uint16_t rootPage(int32_t slot) const;

    // The id's data word, "none" (0xffff) when the id is absent.
    uint32_t lookup(uint16_t id, int32_t slot);
    // 0 new id, 1 data word replaced, -1 id present without replace (or an
    // index opened read-only, or no room for the pages an insert may need);
    // nothing changes on -1.
    int32_t insert(uint16_t id, uint32_t dataWord, int32_t slot, WriteMode mode);

    // Fills node (of the file's order) with a page through the tree's cache; 0, or -1.
    int32_t getNode(TypeTree& tree, uint16_t page, IndexNode& node);
    int32_t readPage(IndexNode& node, uint16_t page);
    int32_t writePage(const IndexNode& node, uint16_t page);
    // The number of the next page to append; "none" when the file cannot take one.
    uint16_t allocPage();

    void dumpPage(uint16_t page);
    void dumpTree(int32_t slot);
    // Calls visitor with every id of the slot's type and its data word, in no set order.
    void visitKeys(int32_t slot, const std::function<void(uint16_t id, uint32_t dataWord)>& visitor);

    IndexHeader header;
    int32_t handle = -1;
    int32_t insertStatus = 0;
    std::array<std::unique_ptr<TypeTree>, indexSlotCount> trees;

  private:
    TypeTree* treeOf(int32_t slot) const;
    bool hasUsableOrder() const;
    // The page as cached (or as read into scratch when the tree has no
    // entries); null when it cannot be read.
    const IndexNode* cachedNode(TypeTree& tree, uint16_t page);
    // The lookup of a tree without cache entries: each page read from the
    // file, only its keys and the one word found taken out of it.
    uint32_t lookupInFile(uint16_t id, uint16_t page);
    // Reads one page's bytes into pageBytes; false, after printing the error,
    // when it cannot be read whole or its count is out of range.
    bool readPageBytes(uint16_t page);
    void refreshCached(TypeTree& tree, uint16_t page, const IndexNode& node);
    // Inserts below page; true when a key comes up (id, dataWord and child hold it).
    bool insertInto(TypeTree& tree, uint16_t page, uint16_t& id, uint32_t& dataWord, uint16_t& child,
                    WriteMode mode, int32_t depth);
    void makeRoot(int32_t slot, uint16_t id, uint32_t dataWord, uint16_t left, uint16_t right);
    int64_t pageOffset(uint16_t page) const;
    // Visits each page of a subtree once, depth first, children in order.
    void walkPages(uint16_t root, const std::function<void(const IndexNode&, uint16_t page)>& enter,
                   const std::function<void(uint16_t page)>& leave);

    ArchiveAccess access;
    GameArray<uint8_t> pageBytes;
    MappedFile view; // the file as it was opened; pages written since are read from the file
    std::unique_ptr<IndexNode> scratch;
};
