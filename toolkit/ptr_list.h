// The toolkit's collections: rings reached through their tail pointer, a
// doubly linked PtrList and a singly linked PtrQueue of item pointers, with
// nodes from two global pools that grow by 2000 nodes and never shrink. A
// list owns its nodes, never its items.
#pragma once

#include <cstdint>
#include <vector>

// Ring primitives. A singly linked record has its forward link first; a doubly
// linked one its forward then its backward link. "list" is the address of the
// tail pointer, null for an empty ring; the first node is the tail's forward link.
struct SlistLink {
    SlistLink* next;
};
struct DlistLink {
    DlistLink* next;
    DlistLink* previous;
};

struct SlistIter {
    SlistLink* current; // null when the walk has run off the ring
    SlistLink** list;
};
struct DlistIter {
    DlistLink* current;
    DlistLink** list;
};

void slistPrepend(SlistLink** list, SlistLink* node);
void slistAppend(SlistLink** list, SlistLink* node);
SlistLink* slistTakeFirst(SlistLink** list);
// The node, or null when it is not in the ring (the ring is then unchanged).
SlistLink* slistRemove(SlistLink** list, SlistLink* node);
SlistIter* slistIterInit(SlistIter* iterator, SlistLink** list);
SlistLink* slistIterFirst(SlistIter* iterator);
SlistLink* slistIterNext(SlistIter* iterator);
// Nodes in one turn of the ring; serves doubly linked rings too.
int32_t slistCount(SlistLink* const* list);
int32_t slistCount(DlistLink* const* list);

void dlistPrepend(DlistLink** list, DlistLink* node);
void dlistAppend(DlistLink** list, DlistLink* node);
// On an empty ring the position is ignored.
void dlistInsertAfter(DlistLink** list, DlistLink* node, DlistLink* position);
DlistLink* dlistTakeFirst(DlistLink** list);
// The node must be in the ring; a ring of one node is emptied whatever is passed.
DlistLink* dlistRemove(DlistLink** list, DlistLink* node);
DlistIter* dlistIterInit(DlistIter* iterator, DlistLink** list);
DlistLink* dlistIterFirst(DlistIter* iterator);
DlistLink* dlistIterNext(DlistIter* iterator);
DlistLink* dlistIterPrevious(DlistIter* iterator);

// Nodes of the two templates.
struct PtrListNode {
    DlistLink links;
    void* item;
    PtrListNode* poolLink; // used only while the node lies in the pool
};
struct PtrQueueNode {
    SlistLink link;
    void* item;
    PtrQueueNode* poolLink;

    // Clears the link and stores the item.
    explicit PtrQueueNode(void* stored) : link{nullptr}, item(stored), poolLink(nullptr) {}
};

// A free chain of nodes refilled a block at a time. A refill hands out the
// block's first node at once and chains the other N - 1 from the highest
// address down; freed nodes are reused first.
template <typename Node> class NodePool {
  public:
    static constexpr int32_t blockNodes = 2000;

    NodePool() = default;
    // Only pools of their own (tests) are destroyed; the two global pools live
    // as long as the process.
    ~NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    Node* take();
    void give(Node* node) {
        node->poolLink = head;
        head = node;
    }
    // Blocks allocated so far (never released).
    int32_t blocks() const { return static_cast<int32_t>(blockList.size()); }

  private:
    Node* head = nullptr;
    std::vector<Node*> blockList;
};

extern template class NodePool<PtrListNode>;
extern template class NodePool<PtrQueueNode>;

NodePool<PtrListNode>& ptrListPool();
NodePool<PtrQueueNode>& ptrQueuePool();

// Untyped doubly linked list of item pointers; PtrList<T> types it.
class PtrListBase {
  public:
    PtrListBase() = default;
    ~PtrListBase() { clear(); }
    PtrListBase(const PtrListBase&) = delete;
    PtrListBase& operator=(const PtrListBase&) = delete;

    void append(void* item);
    void prepend(void* item);
    // After every node holding position, a new node holding item.
    void insertAfter(void* item, const void* position);
    // Unlinks the first node holding item: item, or null when none does.
    void* remove(const void* item);
    void* first() const;
    void* takeFirst();
    void clear();
    bool isEmpty() const { return tail == nullptr; }
    int32_t countEntries() const { return slistCount(&tail); }
    int32_t listCount() const { return countEntries(); }
    bool contains(const void* item) const;

    static PtrListNode* allocNode();
    static void freeNode(PtrListNode* node);

    DlistLink* tail = nullptr;
};

class PtrListIterBase {
  public:
    PtrListIterBase() = default;
    explicit PtrListIterBase(const PtrListBase& list) { init(list); }
    void init(const PtrListBase& list);
    // Step and answer the new node's item; null at either end.
    void* next();
    void* previous();
    void* current() const;
    void* firstItem();
    void* lastItem();
    void* nextItem() { return next(); }
    void* currentItem() const { return current(); }

  private:
    DlistIter iter{nullptr, nullptr};
};

template <typename T> class PtrList : public PtrListBase {
  public:
    void append(T* item) { PtrListBase::append(item); }
    void prepend(T* item) { PtrListBase::prepend(item); }
    void insertAfter(T* item, const T* position) { PtrListBase::insertAfter(item, position); }
    T* remove(const T* item) { return static_cast<T*>(PtrListBase::remove(item)); }
    T* first() const { return static_cast<T*>(PtrListBase::first()); }
    T* takeFirst() { return static_cast<T*>(PtrListBase::takeFirst()); }
};

template <typename T> class PtrListIter : public PtrListIterBase {
  public:
    PtrListIter() = default;
    explicit PtrListIter(const PtrList<T>& list) : PtrListIterBase(list) {}
    T* next() { return static_cast<T*>(PtrListIterBase::next()); }
    T* previous() { return static_cast<T*>(PtrListIterBase::previous()); }
    T* current() const { return static_cast<T*>(PtrListIterBase::current()); }
    T* firstItem() { return static_cast<T*>(PtrListIterBase::firstItem()); }
    T* lastItem() { return static_cast<T*>(PtrListIterBase::lastItem()); }
    T* nextItem() { return next(); }
    T* currentItem() const { return current(); }
};

// Untyped singly linked queue of item pointers; PtrQueue<T> types it.
class PtrQueueBase {
  public:
    PtrQueueBase() = default;
    ~PtrQueueBase() { clear(); }
    PtrQueueBase(const PtrQueueBase&) = delete;
    PtrQueueBase& operator=(const PtrQueueBase&) = delete;

    void append(void* item);
    void prepend(void* item);
    void* remove(const void* item);
    void* first() const;
    void* firstItem() const { return first(); }
    void* takeFirst();
    void clear();
    bool isEmpty() const { return tail == nullptr; }
    int32_t countEntries() const { return slistCount(&tail); }
    bool contains(const void* item) const;

    static PtrQueueNode* allocNode();
    static void freeNode(PtrQueueNode* node);

    SlistLink* tail = nullptr;
};

class PtrQueueIterBase {
  public:
    PtrQueueIterBase() = default;
    explicit PtrQueueIterBase(const PtrQueueBase& queue) { init(queue); }
    PtrQueueIterBase& init(const PtrQueueBase& queue);
    PtrQueueNode* currentNode() const { return reinterpret_cast<PtrQueueNode*>(iter.current); }
    void* currentItem() const;
    void* nextItem();

  private:
    SlistIter iter{nullptr, nullptr};
};

template <typename T> class PtrQueue : public PtrQueueBase {
  public:
    void append(T* item) { PtrQueueBase::append(item); }
    void prepend(T* item) { PtrQueueBase::prepend(item); }
    T* remove(const T* item) { return static_cast<T*>(PtrQueueBase::remove(item)); }
    T* first() const { return static_cast<T*>(PtrQueueBase::first()); }
    T* firstItem() const { return first(); }
    T* takeFirst() { return static_cast<T*>(PtrQueueBase::takeFirst()); }
};

template <typename T> class PtrQueueIter : public PtrQueueIterBase {
  public:
    PtrQueueIter() = default;
    explicit PtrQueueIter(const PtrQueue<T>& queue) : PtrQueueIterBase(queue) {}
    PtrQueueIter& init(const PtrQueue<T>& queue) {
        PtrQueueIterBase::init(queue);
        return *this;
    }
    T* currentItem() const { return static_cast<T*>(PtrQueueIterBase::currentItem()); }
    T* nextItem() { return static_cast<T*>(PtrQueueIterBase::nextItem()); }
};

// A pool of fixed-size records that are ring nodes themselves (the map view's
// cell item records): a record's second word is its free-chain link.
class ListNodePool {
  public:
    explicit ListNodePool(uint32_t recordBytes);
    // A record from the free chain, or a new one from gameAllocate.
    void* take();
    // Puts the record on the head of the chain; the size is not consulted.
    void free(void* record, uint32_t size = 0);
    int32_t freeCount() const;

  private:
    uint32_t bytes;
    void* head = nullptr;
};

// Takes records off the front of a ring until it is empty, and with a pool
// gives every record taken back to it.
void drainRing(SlistLink** list, ListNodePool* pool);
