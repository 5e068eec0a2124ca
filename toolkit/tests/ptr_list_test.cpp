// The ring primitives, PtrList and PtrQueue with their iterators, the node
// pools' refills and the record pool's drain.
#include "toolkit/ptr_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The lists hold pointers to these and compare addresses, not values.
struct Item {
    int value;
};

// Walks with an iterator that is default-constructed and then attached by init; queueValues uses
// the attaching constructor instead. Null marks the end, so a stored null pointer would cut the
// walk short.
template <typename List> std::vector<int> values(const List& list) {
    std::vector<int> out;
    PtrListIter<Item> walk;
    walk.init(list);
    for (Item* item = walk.currentItem(); item; item = walk.nextItem())
        out.push_back(item->value);
    return out;
}

std::vector<int> queueValues(const PtrQueue<Item>& queue) {
    std::vector<int> out;
    PtrQueueIter<Item> walk(queue);
    for (Item* item = walk.currentItem(); item; item = walk.nextItem())
        out.push_back(item->value);
    return out;
}

// A new block gives out its first node and then the rest from the top down. With 2000 nodes the
// order is 0, 1999, 1998 and so on.
TEST(NodePool, RefillHandsOutTheBlocksFirstNodeThenItsHighest) {
    NodePool<PtrQueueNode> pool;
    PtrQueueNode* first = pool.take();
    PtrQueueNode* second = pool.take();
    EXPECT_EQ(second, first + NodePool<PtrQueueNode>::blockNodes - 1);
    EXPECT_EQ(pool.take(), first + NodePool<PtrQueueNode>::blockNodes - 2);
    // Three nodes are already out, so counting from 3 empties the block exactly. The block count
    // must still be 1 here: a refill happens on the take that finds nothing, not on the one that
    // uses up the last node.
    for (int i = 3; i < NodePool<PtrQueueNode>::blockNodes; ++i)
        pool.take();
    EXPECT_EQ(pool.blocks(), 1);
    PtrQueueNode* secondBlock = pool.take(); // the 2001st node
    EXPECT_EQ(pool.blocks(), 2);
    PtrQueueNode* next = pool.take();
    EXPECT_EQ(next, secondBlock + NodePool<PtrQueueNode>::blockNodes - 1);
    // This node belongs to the first block, while the second still has unused nodes. Getting it
    // straight back shows that returned nodes come before unused ones.
    pool.give(second);
    EXPECT_EQ(pool.take(), second) << "freed nodes are reused first";
}

// The list pointer refers to the tail, whose next is the head; a null pointer is the empty ring.
// That is why list equals b, not c, once the ring reads c a b.
TEST(Slist, RemoveOfAnAbsentNodeLeavesTheRing) {
    SlistLink a{}, b{}, c{}, stranger{};
    SlistLink* list = nullptr;
    EXPECT_EQ(slistRemove(&list, &a), nullptr) << "empty ring";
    slistAppend(&list, &a);
    slistAppend(&list, &b);
    // Prepending links c behind the tail and leaves the list pointer where it was.
    slistPrepend(&list, &c); // c a b
    EXPECT_EQ(slistCount(&list), 3);
    EXPECT_EQ(slistRemove(&list, &stranger), nullptr);
    EXPECT_EQ(slistCount(&list), 3);
    EXPECT_EQ(list, &b);
    // Removing the tail has to move the list pointer back to a and close the ring from a to c.
    EXPECT_EQ(slistRemove(&list, &b), &b) << "the tail";
    EXPECT_EQ(list, &a);
    EXPECT_EQ(a.next, &c);
    EXPECT_EQ(slistTakeFirst(&list), &c);
    // The last node points to itself, so removal has to set the list pointer to null and not to
    // that node.
    EXPECT_EQ(slistRemove(&list, &a), &a) << "the only node";
    EXPECT_EQ(list, nullptr);
}

// The nodes form a ring, yet the iterator must not wrap round. Past the tail it answers null, and
// keeps doing so until slistIterFirst rewinds it.
TEST(Slist, IteratorRunsOffTheEnd) {
    SlistLink a{}, b{};
    SlistLink* list = nullptr;
    slistAppend(&list, &a);
    slistAppend(&list, &b);
    SlistIter walk;
    slistIterInit(&walk, &list);
    EXPECT_EQ(walk.current, &a);
    EXPECT_EQ(slistIterNext(&walk), &b);
    EXPECT_EQ(slistIterNext(&walk), nullptr);
    EXPECT_EQ(slistIterNext(&walk), nullptr);
    EXPECT_EQ(slistIterFirst(&walk), &a);
}

// The position node belongs to no ring. On an empty list it must be ignored, and the new node is
// linked to itself in both directions.
TEST(Dlist, InsertAfterOnAnEmptyRingIgnoresThePosition) {
    DlistLink node{}, elsewhere{};
    DlistLink* list = nullptr;
    dlistInsertAfter(&list, &node, &elsewhere);
    EXPECT_EQ(list, &node);
    EXPECT_EQ(node.next, &node);
    EXPECT_EQ(node.previous, &node);
}

TEST(Dlist, LinksStayARingBothWays) {
    DlistLink a{}, b{}, c{}, d{};
    DlistLink* list = nullptr;
    dlistAppend(&list, &a);
    dlistAppend(&list, &c);
    dlistInsertAfter(&list, &b, &a);
    // Inserting after the tail makes the new node the tail, so the list pointer moves from c to d.
    // Inserting b after a, one line earlier, leaves it alone.
    dlistInsertAfter(&list, &d, &c); // a b c d, d the new tail
    EXPECT_EQ(list, &d);
    const DlistLink* order[] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(order[i]->next, order[(i + 1) % 4]);
        // Adding 3 modulo 4 steps back by one without going negative: for i = 0 it gives 3, so the
        // head's previous is the tail.
        EXPECT_EQ(order[i]->previous, order[(i + 3) % 4]);
    }
    EXPECT_EQ(dlistRemove(&list, &d), &d);
    EXPECT_EQ(list, &c);
    EXPECT_EQ(dlistTakeFirst(&list), &a);
    // With a gone, b is the head, and its back link has to be turned to the tail.
    EXPECT_EQ(b.previous, &c);
    DlistIter walk;
    dlistIterInit(&walk, &list);
    EXPECT_EQ(walk.current, &b);
    // The back link of the head leads to the tail, but stepping back from the head ends the walk.
    EXPECT_EQ(dlistIterPrevious(&walk), nullptr) << "previous from the first node";
    EXPECT_EQ(dlistIterPrevious(&walk), nullptr);
    dlistIterFirst(&walk);
    EXPECT_EQ(dlistIterNext(&walk), &c);
    EXPECT_EQ(dlistIterNext(&walk), nullptr);
}

// one, two, one: an item held by two nodes.
void appendOneTwoOne(PtrList<Item>& list, Item& one, Item& two) {
    list.append(&one);
    list.append(&two);
    list.append(&one);
}

// One item may sit in several nodes. From 1 2 1 the first match goes and 2 1 remains, so a single
// remove does not guarantee that the item has left the list.
TEST(PtrList, RemoveUnlinksOnlyTheFirstNodeHoldingTheItem) {
    Item one{1}, two{2};
    PtrList<Item> list;
    appendOneTwoOne(list, one, two);
    EXPECT_EQ(list.remove(&one), &one);
    EXPECT_EQ(values(list), (std::vector<int>{2, 1}));
    Item absent{9};
    EXPECT_EQ(list.remove(&absent), nullptr);
    EXPECT_EQ(list.countEntries(), 2);
}

TEST(PtrList, InsertAfterEveryNodeHoldingThePosition) {
    Item one{1}, two{2}, three{3};
    PtrList<Item> list;
    appendOneTwoOne(list, one, two);
    // Both nodes holding one get a successor, so a single call adds two nodes.
    list.insertAfter(&three, &one);
    EXPECT_EQ(values(list), (std::vector<int>{1, 3, 2, 1, 3}));
    // Item and position are the same here. The two nodes present at the start each gain one,
    // making seven in all; if the walk looked at the nodes it had just added, it would never end.
    list.insertAfter(&three, &three);
    EXPECT_EQ(values(list), (std::vector<int>{1, 3, 3, 2, 1, 3, 3})) << "inserted nodes are not examined";
}

TEST(PtrList, IteratorWalksBothWaysAndAnswersNullOffTheList) {
    Item one{1}, two{2}, three{3};
    PtrList<Item> list;
    list.prepend(&two);
    list.prepend(&one);
    list.append(&three);
    PtrListIter<Item> walk(list);
    EXPECT_EQ(walk.current(), &one);
    // Stepping back from the first item takes the iterator off the list, so current is null as
    // well, until lastItem or firstItem gives it a place again.
    EXPECT_EQ(walk.previous(), nullptr);
    EXPECT_EQ(walk.current(), nullptr);
    EXPECT_EQ(walk.lastItem(), &three);
    EXPECT_EQ(walk.previous(), &two);
    EXPECT_EQ(walk.next(), &three);
    EXPECT_EQ(walk.next(), nullptr);
    EXPECT_EQ(walk.next(), nullptr);
    EXPECT_EQ(walk.current(), nullptr);
    EXPECT_EQ(walk.firstItem(), &one);
    PtrList<Item> empty;
    PtrListIter<Item> none(empty);
    EXPECT_EQ(none.currentItem(), nullptr);
    EXPECT_EQ(none.lastItem(), nullptr);
}

TEST(PtrList, ClearingLeavesTheItemsAlone) {
    // Allocated as one array, so a list that deleted its items would be freeing memory it must not
    // free.
    auto* items = new Item[3]{{4}, {5}, {6}};
    {
        PtrList<Item> list;
        for (int i = 0; i < 3; ++i)
            list.append(&items[i]);
        EXPECT_EQ(list.takeFirst(), &items[0]);
        list.clear();
        EXPECT_TRUE(list.isEmpty());
        EXPECT_EQ(list.first(), nullptr);
        EXPECT_EQ(list.takeFirst(), nullptr);
        // Shows that a cleared list can be used again, and leaves one node in it for the
        // destructor to handle.
        list.append(&items[2]);
    }
    EXPECT_EQ(items[0].value + items[1].value + items[2].value, 15);
    delete[] items;
}

TEST(PtrQueue, AppendPrependRemoveAndTakeInOrder) {
    Item one{1}, two{2}, three{3};
    PtrQueue<Item> queue;
    EXPECT_TRUE(queue.isEmpty());
    queue.append(&two);
    queue.append(&three);
    queue.prepend(&one);
    EXPECT_EQ(queueValues(queue), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.remove(&three), &three);
    // A second removal finds nothing and answers null; it is not an error.
    EXPECT_EQ(queue.remove(&three), nullptr);
    EXPECT_EQ(queue.firstItem(), &one);
    EXPECT_EQ(queue.takeFirst(), &one);
    EXPECT_EQ(queueValues(queue), (std::vector<int>{2}));
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    PtrQueueIter<Item> walk(queue);
    EXPECT_EQ(walk.currentItem(), nullptr);
    EXPECT_EQ(walk.nextItem(), nullptr);
}

// Records that are ring nodes themselves: the forward link, then a word the
// pool takes for its chain, then a value.
struct CellRecord {
    // Must stay the first member: the ring links this field, and the drain passes the node's
    // address to the pool as the record's address.
    SlistLink link;
    void* poolWord;
    int value;
};

// With a pool the drained records go onto its free chain; with null they are only unlinked. The
// ring ends up empty in both cases.
TEST(ListNodePool, DrainGivesTheRecordsBackOnlyWhenAsked) {
    ListNodePool pool(sizeof(CellRecord));
    for (bool dispose : {true, false}) {
        SlistLink* ring = nullptr;
        CellRecord records[3] = {};
        for (CellRecord& record : records)
            slistAppend(&ring, &record.link);
        // The test compares the difference, so it does not depend on how many free records the
        // pool already had.
        const int32_t before = pool.freeCount();
        drainRing(&ring, dispose ? &pool : nullptr);
        EXPECT_EQ(ring, nullptr);
        EXPECT_EQ(pool.freeCount() - before, dispose ? 3 : 0);
        // The pool outlives each round but the records do not. Left on the free chain, their
        // addresses would dangle when the next round starts.
        while (pool.freeCount() > 0)
            pool.take(); // the records are on the stack: out of the pool again
    }
}

} // namespace
