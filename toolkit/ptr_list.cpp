// Ring primitives, the two node pools and the list templates' untyped halves.
#include "toolkit/ptr_list.h"

#include "core/services/game_memory.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {

// What the singly and the doubly linked rings share: the walk's first and
// next steps and the count, through the forward links alone.
template <typename Iter> auto iterFirst(Iter* iterator) {
    // The ring is entered through its tail, whose forward link is the first node; a null tail
    // means there is no node to stand on.
    auto* tail = *iterator->list;
    iterator->current = tail ? tail->next : nullptr;
    return iterator->current;
}

template <typename Iter> auto iterNext(Iter* iterator) {
    // The tail is the last node, so stepping from it ends the walk instead of wrapping round. Over
    // A, B, C the steps after A give B, C, null, and null again from then on.
    if (iterator->current == *iterator->list)
        iterator->current = nullptr;
    else if (iterator->current)
        iterator->current = iterator->current->next;
    return iterator->current;
}

template <typename Link> int32_t ringCount(Link* const* list) {
    const Link* tail = *list;
    if (!tail)
        return 0;
    // The tail is counted up front and the loop counts the nodes before it, so a lone node, linked
    // to itself, gives 1 without a turn of the loop.
    int32_t count = 1;
    for (const Link* walk = tail->next; walk != tail; walk = walk->next)
        ++count;
    return count;
}

} // namespace

void slistPrepend(SlistLink** list, SlistLink* node) {
    if (!*list) {
        *list = node;
        // A lone node is both first and last, so it links to itself.
        node->next = node;
        return;
    }
    // The node goes between the tail and the old first node. As the tail pointer stays put, the
    // new node is the first.
    node->next = (*list)->next;
    (*list)->next = node;
}

// In a ring the place before the first node is also the place after the last, so only the tail
// pointer tells the two apart. Appending C to A, B links B to C to A, and moving the tail to C
// makes the order A, B, C.
void slistAppend(SlistLink** list, SlistLink* node) {
    slistPrepend(list, node);
    *list = node;
}

SlistLink* slistTakeFirst(SlistLink** list) {
    SlistLink* tail = *list;
    if (!tail)
        return nullptr;
    SlistLink* first = tail->next;
    if (first == tail)
        *list = nullptr;
    else
        tail->next = first->next;
    // The node's own link is left as it was and still points into the ring.
    return first;
}

SlistLink* slistRemove(SlistLink** list, SlistLink* node) {
    SlistLink* tail = *list;
    if (!tail)
        return nullptr;
    // A singly linked node does not know its predecessor, so the walk carries it along. The tail
    // is the predecessor of the first node.
    SlistLink* predecessor = tail;
    SlistLink* walk = tail->next;
    while (true) {
        if (walk == node) {
            if (node->next == node)
                *list = nullptr;
            else {
                predecessor->next = node->next;
                // When the last node goes, the one before it becomes the tail.
                if (node == tail)
                    *list = predecessor;
            }
            return node;
        }
        // Tested after the comparison, so the tail itself is also checked before the search gives
        // up.
        if (walk == tail)
            return nullptr;
        predecessor = walk;
        walk = walk->next;
    }
}

SlistIter* slistIterInit(SlistIter* iterator, SlistLink** list) {
    // Keeps the address of the tail pointer, not its value, so later steps see a tail that has
    // moved. The pointer must outlive the iterator.
    iterator->list = list;
    slistIterFirst(iterator);
    return iterator;
}

SlistLink* slistIterFirst(SlistIter* iterator) {
    return iterFirst(iterator);
}

SlistLink* slistIterNext(SlistIter* iterator) {
    return iterNext(iterator);
}

int32_t slistCount(SlistLink* const* list) {
    return ringCount(list);
}

int32_t slistCount(DlistLink* const* list) {
    return ringCount(list);
}

void dlistPrepend(DlistLink** list, DlistLink* node) {
    DlistLink* tail = *list;
    if (!tail) {
        *list = node;
        // A lone node is its own neighbour on both sides.
        node->next = node->previous = node;
        return;
    }
    DlistLink* first = tail->next;
    node->next = first;
    node->previous = tail;
    tail->next = node;
    first->previous = node;
}

void dlistAppend(DlistLink** list, DlistLink* node) {
    dlistPrepend(list, node);
    *list = node;
}

void dlistInsertAfter(DlistLink** list, DlistLink* node, DlistLink* position) {
    // There is no position to link to in an empty ring, so the node becomes its only member.
    if (!*list) {
        dlistPrepend(list, node);
        return;
    }
    node->next = position->next;
    position->next->previous = node;
    node->previous = position;
    position->next = node;
    // Without this, a node put after the tail would count as the first node of the ring, not the
    // last.
    if (position == *list)
        *list = node;
}

DlistLink* dlistTakeFirst(DlistLink** list) {
    DlistLink* tail = *list;
    if (!tail)
        return nullptr;
    DlistLink* first = tail->next;
    if (first == tail) {
        *list = nullptr;
        return first;
    }
    // With two nodes, first->next is the tail, so these two lines leave the tail linked to itself
    // both ways.
    tail->next = first->next;
    first->next->previous = tail;
    return first;
}

DlistLink* dlistRemove(DlistLink** list, DlistLink* node) {
    DlistLink* tail = *list;
    if (!tail)
        return nullptr;
    // A lone node's links point to itself, so unlinking could not empty the ring; the tail pointer
    // has to be cleared.
    if (tail->next == tail) {
        *list = nullptr;
        return node;
    }
    node->next->previous = node->previous;
    node->previous->next = node->next;
    // The removed node's own links are untouched, so its previous link still names the new tail.
    if (node == tail)
        *list = node->previous;
    return node;
}

DlistIter* dlistIterInit(DlistIter* iterator, DlistLink** list) {
    iterator->list = list;
    dlistIterFirst(iterator);
    return iterator;
}

DlistLink* dlistIterFirst(DlistIter* iterator) {
    return iterFirst(iterator);
}

DlistLink* dlistIterNext(DlistIter* iterator) {
    return iterNext(iterator);
}

DlistLink* dlistIterPrevious(DlistIter* iterator) {
    DlistLink* tail = *iterator->list;
    // Stepping back from the first node ends the walk instead of wrapping to the tail. From null
    // the walk stays at null, so a backward walk has to be started on the tail, as lastItem does.
    if (iterator->current && tail && iterator->current == tail->next)
        iterator->current = nullptr;
    else if (iterator->current)
        iterator->current = iterator->current->previous;
    return iterator->current;
}

template <typename Node> Node* NodePool<Node>::take() {
    // A reused node keeps its old contents; only nodes of a new block are zeroed. Callers must set
    // the fields themselves.
    if (Node* node = head) {
        head = node->poolLink;
        return node;
    }
    // One block of blockNodes nodes that is never released; every node but the
    // first goes on the chain, the highest address first out.
    auto* block = static_cast<Node*>(gameAllocate(sizeof(Node) * blockNodes));
    blockList.push_back(block);
    for (int32_t i = 0; i < blockNodes; ++i)
        std::memset(static_cast<void*>(&block[i]), 0, sizeof(Node));
    // With 2000 nodes the chain runs from index 1999 down to 1, whose link is null; index 0 is
    // returned and never enters the chain.
    head = &block[blockNodes - 1];
    for (int32_t i = blockNodes - 1; i >= 1; --i)
        block[i].poolLink = i > 1 ? &block[i - 1] : nullptr;
    return &block[0];
}

// Frees whole blocks, including nodes that were taken and not given back, so no list may still
// hold nodes of this pool.
template <typename Node> NodePool<Node>::~NodePool() {
    for (Node* block : blockList)
        gameFree(block);
}

// The member bodies are visible only in this source, and the header declares these instantiations
// extern, so a pool for another node type needs its own line here.
template class NodePool<PtrListNode>;
template class NodePool<PtrQueueNode>;

NodePool<PtrListNode>& ptrListPool() {
    // Built on first use and held by pointer, so no destructor runs at exit and lists destroyed
    // late can still give their nodes back.
    static auto* pool = new (gameAllocate(sizeof(NodePool<PtrListNode>))) NodePool<PtrListNode>;
    return *pool;
}

NodePool<PtrQueueNode>& ptrQueuePool() {
    static auto* pool = new (gameAllocate(sizeof(NodePool<PtrQueueNode>))) NodePool<PtrQueueNode>;
    return *pool;
}

namespace {

// The cast holds only while the links are the node's first member, which the static_asserts below
// enforce.
PtrListNode* listNode(DlistLink* link) {
    return reinterpret_cast<PtrListNode*>(link);
}
PtrQueueNode* queueNode(SlistLink* link) {
    return reinterpret_cast<PtrQueueNode*>(link);
}

PtrListNode* newListNode(void* item) {
    PtrListNode* node = PtrListBase::allocNode();
    // The node may come from the free chain with old values, so links and item are both set.
    // poolLink has no meaning outside the pool.
    node->links = {nullptr, nullptr};
    node->item = item;
    return node;
}

// The first link of the ring whose node holds item; null when none does.
template <typename Node, typename Link> Link* nodeHolding(Link* tail, const void* item) {
    if (!tail)
        return nullptr;
    // Starts on the tail but steps before comparing, so the first node is looked at first and the
    // tail last. With duplicates the earliest one is found.
    Link* walk = tail;
    do {
        walk = walk->next;
        if (reinterpret_cast<Node*>(walk)->item == item)
            return walk;
    } while (walk != tail);
    return nullptr;
}

// Unlinks the link and pools its node: the node's item, null without a link.
template <typename Node, typename Link, typename Unlink>
void* takeNode(Link* link, Unlink unlink, void (*release)(Node*)) {
    if (!link)
        return nullptr;
    // Unlinked before it is released, because a pooled node may be handed out again at once and
    // must not still be part of a ring.
    unlink(link);
    Node* node = reinterpret_cast<Node*>(link);
    void* item = node->item;
    release(node);
    return item;
}

PtrQueueNode* newQueueNode(void* item) {
    // Constructs over the pooled memory, which resets every field of a reused node.
    return new (PtrQueueBase::allocNode()) PtrQueueNode(item);
}

} // namespace

static_assert(offsetof(PtrListNode, links) == 0);
static_assert(offsetof(PtrQueueNode, link) == 0);

PtrListNode* PtrListBase::allocNode() {
    return ptrListPool().take();
}
void PtrListBase::freeNode(PtrListNode* node) {
    ptrListPool().give(node);
}

void PtrListBase::append(void* item) {
    dlistAppend(&tail, &newListNode(item)->links);
}
void PtrListBase::prepend(void* item) {
    dlistPrepend(&tail, &newListNode(item)->links);
}

void PtrListBase::insertAfter(void* item, const void* position) {
    // An empty list holds no position, so nothing is added. dlistInsertAfter would otherwise
    // accept the node into the empty ring.
    if (!tail)
        return;
    // Nodes the walk inserts lie right after the one it stands on: skip them.
    DlistLink* walk = tail->next;
    while (true) {
        // Both the next node and the end test are taken before inserting, because inserting after
        // the tail moves the tail. With A, B and X to go after B, last is already true at B and
        // the walk stops there, though the tail is now X. An item equal to position cannot make
        // the walk endless either.
        DlistLink* following = walk->next;
        const bool last = walk == tail;
        if (listNode(walk)->item == position)
            dlistInsertAfter(&tail, &newListNode(item)->links, walk);
        if (last)
            return;
        walk = following;
    }
}

void* PtrListBase::remove(const void* item) {
    return takeNode(
        nodeHolding<PtrListNode>(tail, item), [&](DlistLink* link) { dlistRemove(&tail, link); }, &freeNode);
}

bool PtrListBase::contains(const void* item) const {
    return nodeHolding<PtrListNode>(tail, item) != nullptr;
}

void* PtrListBase::first() const {
    return tail ? listNode(tail->next)->item : nullptr;
}

void* PtrListBase::takeFirst() {
    // The lambda can ignore its argument, as dlistTakeFirst unlinks the same tail->next that is
    // passed as the link.
    return takeNode(
        tail ? tail->next : nullptr, [&](DlistLink*) { dlistTakeFirst(&tail); }, &freeNode);
}

void PtrListBase::clear() {
    while (!isEmpty())
        takeFirst();
}

void PtrListIterBase::init(const PtrListBase& list) {
    // The cast only fits the iterator's field type; the walk reads the tail through it and never
    // writes. The iterator already stands on the first item afterwards, so next() answers the
    // second.
    dlistIterInit(&iter, const_cast<DlistLink**>(&list.tail));
}

void* PtrListIterBase::next() {
    DlistLink* link = dlistIterNext(&iter);
    // A stored null item gives the same answer as the end of the walk.
    return link ? listNode(link)->item : nullptr;
}

void* PtrListIterBase::previous() {
    DlistLink* link = dlistIterPrevious(&iter);
    return link ? listNode(link)->item : nullptr;
}

void* PtrListIterBase::current() const {
    return iter.current ? listNode(iter.current)->item : nullptr;
}

void* PtrListIterBase::firstItem() {
    DlistLink* link = dlistIterFirst(&iter);
    return link ? listNode(link)->item : nullptr;
}

void* PtrListIterBase::lastItem() {
    // The one way to start a backward walk; on an empty list the tail is null and so is the
    // answer.
    iter.current = *iter.list;
    return current();
}

PtrQueueNode* PtrQueueBase::allocNode() {
    return ptrQueuePool().take();
}
void PtrQueueBase::freeNode(PtrQueueNode* node) {
    ptrQueuePool().give(node);
}

void PtrQueueBase::append(void* item) {
    slistAppend(&tail, &newQueueNode(item)->link);
}
void PtrQueueBase::prepend(void* item) {
    slistPrepend(&tail, &newQueueNode(item)->link);
}

void* PtrQueueBase::remove(const void* item) {
    // Walks the ring twice: once to find the item, then in slistRemove to find the predecessor.
    return takeNode(
        nodeHolding<PtrQueueNode>(tail, item), [&](SlistLink* link) { slistRemove(&tail, link); }, &freeNode);
}

bool PtrQueueBase::contains(const void* item) const {
    return nodeHolding<PtrQueueNode>(tail, item) != nullptr;
}

void* PtrQueueBase::first() const {
    return tail ? queueNode(tail->next)->item : nullptr;
}

void* PtrQueueBase::takeFirst() {
    return takeNode(
        tail ? tail->next : nullptr, [&](SlistLink*) { slistTakeFirst(&tail); }, &freeNode);
}

void PtrQueueBase::clear() {
    while (!isEmpty())
        takeFirst();
}

PtrQueueIterBase& PtrQueueIterBase::init(const PtrQueueBase& queue) {
    slistIterInit(&iter, const_cast<SlistLink**>(&queue.tail));
    return *this;
}

void* PtrQueueIterBase::currentItem() const {
    return iter.current ? queueNode(iter.current)->item : nullptr;
}

void* PtrQueueIterBase::nextItem() {
    SlistLink* link = slistIterNext(&iter);
    return link ? queueNode(link)->item : nullptr;
}

// A record needs room for two pointers, as the free chain uses the second word. With 8-byte
// pointers, a request for 8 bytes is raised to 16.
ListNodePool::ListNodePool(uint32_t recordBytes)
    : bytes(recordBytes < 2 * sizeof(void*) ? 2 * sizeof(void*) : recordBytes) {}

namespace {

void*& chainLink(void* record) {
    return static_cast<void**>(record)[1];
}

} // namespace

void* ListNodePool::take() {
    if (void* record = head) {
        // The record is not cleared, so the caller must initialise it.
        head = chainLink(record);
        return record;
    }
    return gameAllocate(bytes);
}

void ListNodePool::free(void* record, uint32_t) {
    // Overwrites the record's second word. A record must be freed only once: a second free would
    // close the chain into a loop, and freeCount would not end.
    chainLink(record) = head;
    head = record;
}

int32_t ListNodePool::freeCount() const {
    int32_t count = 0;
    for (void* record = head; record; record = chainLink(record))
        ++count;
    return count;
}

void drainRing(SlistLink** list, ListNodePool* pool) {
    // Each record is off the ring before the pool writes to it. Without a pool the records are
    // only unlinked, and their memory stays with whoever owns it.
    while (SlistLink* record = slistTakeFirst(list))
        if (pool)
            pool->free(record);
}
