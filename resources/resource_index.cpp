// The B-tree index file: header, page I/O, cached lookup and insertion with splits.
#include "resources/resource_index.h"

#include "platform/diagnostic.h"
#include "platform/dos_path.h"
#include "platform/little_endian.h"
#include "platform/tick_clock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Page size, page offsets and node arrays all follow from the order, so an order from a file or a
// caller must pass here before it is used.
bool isUsableOrder(int16_t order) {
    return order >= minimumIndexOrder && order <= maximumIndexOrder;
}

// Both sides are signed, so the -1 of a failed call counts as not whole, just as a short transfer
// does.
bool transferWhole(ssize_t transferred, int64_t expected) {
    return transferred == expected;
}

} // namespace

// The order is checked before anything is stored, so a refused header leaves this object as it
// was.
bool IndexHeader::readFrom(const uint8_t* bytes) {
    const int16_t fileOrder = static_cast<int16_t>(loadU16(bytes));
    if (!isUsableOrder(fileOrder))
        return false;
    order = fileOrder;
    secondWord = static_cast<int16_t>(loadU16(bytes + 2));
    thirdWord = loadU16(bytes + 4);
    reserved = loadU16(bytes + 6);
    for (int32_t s = 0; s < indexSlotCount; ++s) {
        const uint8_t* field = bytes + 8 + s * indexSlotSize;
        slots[s] = {loadU16(field), loadU16(field + 2), loadU32(field + 4)};
    }
    return true;
}

// Mirrors readFrom field by field. The reserved words are written back as they were read, so
// opening and closing an index preserves them.
void IndexHeader::writeTo(uint8_t* bytes) const {
    storeU16(bytes, static_cast<uint16_t>(order));
    storeU16(bytes + 2, static_cast<uint16_t>(secondWord));
    storeU16(bytes + 4, thirdWord);
    storeU16(bytes + 6, reserved);
    for (int32_t s = 0; s < indexSlotCount; ++s) {
        uint8_t* field = bytes + 8 + s * indexSlotSize;
        storeU16(field, slots[s].rootPage);
        storeU16(field + 2, slots[s].reserved);
        storeU32(field + 4, slots[s].tag);
    }
}

// A nonzero order creates the file, 0 opens an existing one. Each failure returns before any tree
// is made, with handle at -1, so lookups then find nothing and inserts are refused.
ResourceIndex::ResourceIndex(const std::string& baseName, ArchiveAccess access, int16_t cacheEntries,
                             int16_t order, int16_t secondWord)
    : access(access) {
    const bool writable = access == ArchiveAccess::writable;
    const std::string path = platform::hostPath(baseName + ".ndx");
    uint8_t bytes[indexHeaderSize] = {};
    if (order != 0) {
        if (!writable || !isUsableOrder(order))
            return;
        IndexHeader created;
        created.order = order;
        created.secondWord = secondWord;
        created.thirdWord = 0xffff;
        created.writeTo(bytes);
        // An index left over from an earlier data file is emptied here, since its offsets would
        // point into a file that is no longer there.
        const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        if (file < 0)
            return;
        const bool written = transferWhole(::write(file, bytes, indexHeaderSize), indexHeaderSize);
        ::close(file);
        if (!written)
            return;
        handle = ::open(path.c_str(), O_RDWR);
        if (handle < 0)
            return;
        header = created;
    } else {
        handle = ::open(path.c_str(), writable ? O_RDWR : O_RDONLY);
        if (handle < 0)
            return;
        // A short or damaged header counts as a failed open: nothing of it is used or written back.
        if (!transferWhole(::pread(handle, bytes, indexHeaderSize, 0), indexHeaderSize) ||
            !header.readFrom(bytes)) {
            ::close(handle);
            handle = -1;
            return;
        }
    }
    // The size depends on the order, so this waits until the header is known. The one buffer
    // serves every page read and write; its contents last only until the next of them.
    pageBytes.reset(static_cast<uint8_t*>(gameAllocate(static_cast<uint32_t>(indexPageSize(header.order)))));
    struct stat info {};
    if (::fstat(handle, &info) == 0)
        view.map(handle, info.st_size);
    scratch = std::make_unique<IndexNode>(header.order);
    // Types fill the slots from the front without gaps, so the first tag of 0 ends the list.
    for (int32_t s = 0; s < indexSlotCount && header.slots[s].tag != 0; ++s)
        trees[s] = std::make_unique<TypeTree>(s, cacheEntries, header.order);
}

// Pages are written as they change, but slot tags and root pages are changed only in memory and
// saved here. Without this write, a root made since opening would be lost and its records could
// not be found.
ResourceIndex::~ResourceIndex() {
    for (auto& tree : trees)
        tree.reset();
    if (handle >= 0) {
        uint8_t bytes[indexHeaderSize];
        header.writeTo(bytes);
        // Fails quietly on an index opened read-only.
        (void)::pwrite(handle, bytes, indexHeaderSize, 0);
        ::close(handle);
    }
}

int32_t ResourceIndex::findSlot(uint32_t tag) const {
    for (int32_t s = 0; s < indexSlotCount && header.slots[s].tag != 0; ++s)
        if (header.slots[s].tag == tag)
            return s;
    return -1;
}

int32_t ResourceIndex::addSlot(uint32_t tag, int16_t cacheEntries) {
    // Tag 0 marks a free slot, so it cannot name a type.
    if (tag == 0 || findSlot(tag) >= 0)
        return -1;
    for (int32_t s = 0; s < indexSlotCount; ++s) {
        if (header.slots[s].tag != 0)
            continue;
        header.slots[s].tag = tag;
        // No page is taken yet: the type's first insert makes its root.
        header.slots[s].rootPage = noPage;
        // Without a usable order no page is ever read, so such a tree needs no cache.
        const bool usable = hasUsableOrder();
        trees[s] = std::make_unique<TypeTree>(s, usable ? cacheEntries : int16_t{0},
                                              usable ? header.order : minimumIndexOrder);
        return s;
    }
    return -1;
}

uint16_t ResourceIndex::rootPage(int32_t slot) const {
    return slot >= 0 && slot < indexSlotCount ? header.slots[slot].rootPage : noPage;
}

// The range check that must come before header.slots is indexed with a caller's slot, -1 included.
// A slot in range without a type gives null too.
TypeTree* ResourceIndex::treeOf(int32_t slot) const {
    return slot >= 0 && slot < indexSlotCount ? trees[slot].get() : nullptr;
}

bool ResourceIndex::hasUsableOrder() const {
    return isUsableOrder(header.order);
}

// Answers the record's data word, or noPage when the id is absent, the slot has no tree or a page
// cannot be read.
uint32_t ResourceIndex::lookup(uint16_t id, int32_t slot) {
    TypeTree* tree = treeOf(slot);
    if (!tree)
        return noPage;
    uint16_t page = header.slots[slot].rootPage;
    // A tree without cache entries is searched in the raw page bytes, which avoids decoding whole
    // nodes.
    if (tree->entryCount == 0)
        return lookupInFile(id, page);
    // The depth limit ends the search even when damaged links form a loop.
    for (int32_t depth = 0; page != noPage && depth < maximumTreeDepth; ++depth) {
        const IndexNode* node = cachedNode(*tree, page);
        if (!node)
            return noPage;
        const IndexNode::SearchResult result = node->search(id);
        if (result.found)
            return node->data[result.position];
        // A failed search gives the child to descend to: with keys 10, 20 and 30, id 25 gives
        // position 2, the child between 20 and 30.
        page = node->children[result.position];
    }
    return noPage;
}

uint32_t ResourceIndex::lookupInFile(uint16_t id, uint16_t page) {
    if (!scratch)
        return noPage;
    for (int32_t depth = 0; page != noPage && depth < maximumTreeDepth; ++depth) {
        if (!readPageBytes(page))
            return noPage;
        // Only the keys are taken out of the page, then the one word the search leads to.
        const int16_t count = static_cast<int16_t>(loadU16(pageBytes.get()));
        // The arrays in a page have room for a full node, so offsets use the capacity and not the
        // count. With 4 key places and order 5, the keys start at byte 2, the children at 10 and
        // the data words at 20.
        const int16_t keyCount = scratch->maxKeys();
        const uint8_t* keys = pageBytes.get() + 2;
        // On a little-endian machine the file's keys already have the layout of memory and are
        // copied in one go. readPageBytes has checked count, which bounds the copy.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(scratch->keys.get(), keys, static_cast<size_t>(count) * 2);
        } else {
            for (int16_t i = 0; i < count; ++i)
                scratch->keys[i] = loadU16(keys + 2 * i);
        }
        scratch->count = count;
        const IndexNode::SearchResult result = scratch->search(id);
        const uint8_t* children = keys + 2 * keyCount;
        if (result.found)
            return loadU32(children + 2 * scratch->order + 4 * result.position);
        page = loadU16(children + 2 * result.position);
    }
    return noPage;
}

// The node returned belongs to the cache or is the shared scratch node, so use it before the next
// page is loaded; getNode makes a copy for callers that need to keep it.
const IndexNode* ResourceIndex::cachedNode(TypeTree& tree, uint16_t page) {
    if (NodeCacheEntry* hit = tree.cachedEntry(page))
        return &hit->node;
    NodeCacheEntry* entry = tree.entryToLoad(header.slots[tree.slot].rootPage);
    if (!entry) {
        if (!scratch || readPage(*scratch, page) != 0)
            return nullptr;
        return scratch.get();
    }
    if (readPage(entry->node, page) != 0) {
        // The entry must not go on naming a page whose contents it does not hold.
        entry->page = noPage;
        return nullptr;
    }
    entry->page = page;
    entry->stamp = static_cast<uint32_t>(platform::tickCount());
    return &entry->node;
}

int32_t ResourceIndex::getNode(TypeTree& tree, uint16_t page, IndexNode& node) {
    if (node.order != header.order)
        return -1;
    const IndexNode* found = cachedNode(tree, page);
    if (!found)
        return -1;
    node.copy(*found);
    return 0;
}

// Must follow each rewrite of an existing page, or lookups would go on answering from the old
// copy. A page that is not cached is left to be read when needed.
void ResourceIndex::refreshCached(TypeTree& tree, uint16_t page, const IndexNode& node) {
    if (NodeCacheEntry* entry = tree.cachedEntry(page))
        entry->node.copy(node);
}

// Page 0 starts right behind the header. The multiplication is done in 64 bits.
int64_t ResourceIndex::pageOffset(uint16_t page) const {
    return indexHeaderSize + static_cast<int64_t>(page) * indexPageSize(header.order);
}

bool ResourceIndex::readPageBytes(uint16_t page) {
    const int32_t size = indexPageSize(header.order);
    const bool read =
        handle >= 0 && page != noPage &&
        (view.copy(pageOffset(page), pageBytes.get(), static_cast<size_t>(size)) ||
         transferWhole(::pread(handle, pageBytes.get(), static_cast<size_t>(size), pageOffset(page)), size));
    // A count out of range is a damaged page.
    const int16_t count = read ? static_cast<int16_t>(loadU16(pageBytes.get())) : -1;
    // A failed read arrives here as -1, and a stored count above 32767 is negative too. Order 450
    // accepts counts 0 to 449.
    if (count < 0 || count >= header.order) {
        platform::diagnostic("error reading page");
        return false;
    }
    return true;
}

int32_t ResourceIndex::readPage(IndexNode& node, uint16_t page) {
    if (node.order != header.order) {
        platform::diagnostic("error reading page");
        return -1;
    }
    if (!readPageBytes(page))
        return -1;
    node.readFrom(pageBytes.get());
    return 0;
}

// Encodes into the shared page buffer, so raw bytes read earlier are gone afterwards. Cached
// copies are not updated here; the callers do that through refreshCached.
int32_t ResourceIndex::writePage(const IndexNode& node, uint16_t page) {
    const int32_t size = indexPageSize(header.order);
    bool written = false;
    if (handle >= 0 && page != noPage && node.order == header.order) {
        node.writeTo(pageBytes.get());
        written = transferWhole(::pwrite(handle, pageBytes.get(), size, pageOffset(page)), size);
    }
    if (!written) {
        platform::diagnostic("error writing page");
        return -1;
    }
    return 0;
}

// Works out the next number from the file's size and reserves nothing: with pages 0 to 2 in the
// file it answers 3, and again 3 until that page is written. An incomplete page at the end is not
// counted, so its place is used again.
uint16_t ResourceIndex::allocPage() {
    struct stat info {};
    if (handle < 0 || !hasUsableOrder() || ::fstat(handle, &info) != 0 || info.st_size < indexHeaderSize)
        return noPage;
    const int64_t pages = (info.st_size - indexHeaderSize) / indexPageSize(header.order);
    return pages >= noPage ? noPage : static_cast<uint16_t>(pages);
}

// The result travels in insertStatus: 0 for a new key, 1 for a replaced one, -1 for a refusal.
// insertInto's own answer says only whether a key is left for the level above.
int32_t ResourceIndex::insert(uint16_t id, uint32_t dataWord, int32_t slot, WriteMode mode) {
    insertStatus = 0;
    TypeTree* tree = treeOf(slot);
    // An insert appends at most one page a level and one root; refuse it
    // rather than let page numbers run into "none".
    const uint16_t nextPage = allocPage();
    if (!tree || access != ArchiveAccess::writable || nextPage == noPage ||
        noPage - nextPage <= maximumTreeDepth)
        return insertStatus = -1;
    const uint16_t root = header.slots[slot].rootPage;
    if (root == noPage) {
        makeRoot(slot, id, dataWord, noPage, noPage);
        return insertStatus;
    }
    uint16_t child = noPage;
    // The old root was split. insertInto has changed id and dataWord to the raised key and child
    // to the new right page, so the new root holds that key between the two halves and the tree is
    // one level higher.
    if (insertInto(*tree, root, id, dataWord, child, mode, 0))
        makeRoot(slot, id, dataWord, root, child);
    return insertStatus;
}

// True asks the caller to place id, dataWord and child in its own page; false means that the
// insert is finished or refused. The three references carry the new key down and, after a split,
// the raised key up.
bool ResourceIndex::insertInto(TypeTree& tree, uint16_t page, uint16_t& id, uint32_t& dataWord,
                               uint16_t& child, WriteMode mode, int32_t depth) {
    // Below a leaf the id is known to be absent. The key is handed back to the leaf unchanged,
    // with no page to its right.
    if (page == noPage) {
        child = noPage;
        return true;
    }
    // Every page is read before any is written, so a refusal here leaves the file as it was.
    IndexNode node(header.order);
    if (depth >= maximumTreeDepth || readPage(node, page) != 0) {
        insertStatus = -1;
        return false;
    }
    const IndexNode::SearchResult result = node.search(id);
    if (result.found) {
        if (mode != WriteMode::replaceExisting) {
            insertStatus = -1;
            return false;
        }
        node.data[result.position] = dataWord;
        writePage(node, page);
        refreshCached(tree, page, node);
        insertStatus = 1;
        return false;
    }
    if (!insertInto(tree, node.children[result.position], id, dataWord, child, mode, depth + 1))
        return false;
    // A page with room takes the key and ends the climb, so the pages above stay unchanged.
    if (node.count < node.maxKeys()) {
        node.insertKey(id, dataWord, child);
        writePage(node, page);
        refreshCached(tree, page, node);
        return false;
    }
    IndexNode right(header.order);
    // The left part keeps this page's number, so the parent's link to it stays right; only the new
    // right page has to be linked above.
    const IndexNode::RaisedKey raised = node.split(id, dataWord, child, right);
    writePage(node, page);
    refreshCached(tree, page, node);
    // The right page must be written before the next allocPage, which would otherwise hand the
    // same number to a split or root further up.
    const uint16_t rightPage = allocPage();
    writePage(right, rightPage);
    id = raised.id;
    dataWord = raised.dataWord;
    child = rightPage;
    return true;
}

void ResourceIndex::makeRoot(int32_t slot, uint16_t id, uint32_t dataWord, uint16_t left, uint16_t right) {
    IndexNode node(header.order);
    node.count = 1;
    node.keys[0] = id;
    node.data[0] = dataWord;
    node.children[0] = left;
    node.children[1] = right;
    const uint16_t page = allocPage();
    writePage(node, page);
    // Set only after the page is written. The file's header learns of it when the index is
    // destroyed.
    header.slots[slot].rootPage = page;
}

// Calls enter for a page before its children and leave after them. Pages are read past the cache,
// and one that cannot be read is skipped with everything below it, without either call.
void ResourceIndex::walkPages(uint16_t root,
                              const std::function<void(const IndexNode&, uint16_t page)>& enter,
                              const std::function<void(uint16_t page)>& leave) {
    if (!hasUsableOrder())
        return;
    // A damaged file may link a page twice or into a loop; each page is visited once.
    std::vector<bool> seen(noPage, false);
    std::function<void(uint16_t, int32_t)> visit = [&](uint16_t page, int32_t depth) {
        // noPage must be tested first: seen has places only for the numbers below it.
        if (page == noPage || seen[page] || depth >= maximumTreeDepth)
            return;
        seen[page] = true;
        IndexNode node(header.order);
        if (readPage(node, page) != 0)
            return;
        enter(node, page);
        // A node of count keys has count + 1 children, hence the <=. The links of a leaf are
        // noPage and return at once.
        for (int16_t i = 0; i <= node.count; ++i)
            visit(node.children[i], depth + 1);
        leave(page);
    };
    visit(root, 0);
}

// Prints the whole subtree, not one page: the end line of a page comes after the output of its
// children.
void ResourceIndex::dumpPage(uint16_t page) {
    walkPages(
        page,
        [](const IndexNode& node, uint16_t number) {
            std::printf("\n\nshowing page (%d)", number);
            for (int16_t i = 0; i < node.count; ++i)
                std::printf("\n%u", node.keys[i]);
        },
        [](uint16_t number) { std::printf("\nend of page (%d)", number); });
}

void ResourceIndex::dumpTree(int32_t slot) {
    dumpPage(rootPage(slot));
}

// Ids come page by page, not in ascending order: a root with key 50 over leaves 10, 20 and 70
// gives 50, 10, 20, 70.
void ResourceIndex::visitKeys(int32_t slot,
                              const std::function<void(uint16_t id, uint32_t dataWord)>& visitor) {
    if (!treeOf(slot))
        return;
    walkPages(
        header.slots[slot].rootPage,
        [&](const IndexNode& node, uint16_t) {
            for (int16_t i = 0; i < node.count; ++i)
                visitor(node.keys[i], node.data[i]);
        },
        [](uint16_t) {});
}
