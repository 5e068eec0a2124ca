// The item action menu through its openers: the entries a mask allows, the
// action command of a choice, and the context freed however the menu ends.
#include "containers/action_menu.h"
#include "containers/pile_object.h"
#include "containers/tests/item_cells_fixture.h"

using containers_test::ItemCellsTest;
using containers_test::redItem;

namespace {

// Opens the item menu from an inventory slot or a pile cell and reads it back through the global
// actionMenuContext, whose menu holds the entries. A test stores an item with its mask, calls the
// cell's openActionMenu and lets the screen run idle, then compares the labels, chooses an entry
// or hides the menu. The recorded sends show what the choice told the host, and a null context
// shows that the menu has ended. TearDown deletes a context still open before the base fixture
// goes.
class ActionMenuTest : public ItemCellsTest {
  public:
    void TearDown() override {
        delete actionMenuContext;
        screen.runUntilIdle();
        ItemCellsTest::TearDown();
    }
    // Takes pairs of byte index and value. Action n is bit n % 8 of byte n / 8, counted from the
    // low bit, so {3, 0x10} allows action 3 * 8 + 4 = 28.
    ActionMask maskOf(std::initializer_list<std::pair<int, uint8_t>> bytes) {
        ActionMask mask;
        for (const auto& [index, value] : bytes)
            mask.setByteAt(index, value);
        return mask;
    }
    // Opens the menu of inventory slot n through the cell's opener.
    void openInventoryMenu(int n, const ActionMask& mask, bool runIdle = true) {
        holdings->setInventorySlot(n, redItem, mask);
        InputEvent event;
        event.x = 200;
        event.y = 150;
        holdings->inventorySlots[static_cast<std::size_t>(n)].openActionMenu(event);
        // Without the idle run a test sees the context just as the opener left it, before the
        // screen has dealt with the pop-up.
        if (runIdle)
            screen.runUntilIdle();
    }
    // The labels in list order. A null context also gives an empty list, so a test for an empty
    // menu must check the context first.
    std::vector<std::string> labels() {
        std::vector<std::string> shown;
        if (!actionMenuContext)
            return shown;
        PtrListIter<PopupMenuItem> walk(actionMenuContext->menu->entryList());
        for (PopupMenuItem* item = walk.firstItem(); item; item = walk.nextItem())
            shown.emplace_back(static_cast<ActionMenuEntry*>(item)->labelText());
        return shown;
    }
    // Needs an open menu, as the context is used unchecked. Returns null when the mask left the
    // action out.
    ActionMenuEntry* entryFor(int action) {
        PtrListIter<PopupMenuItem> walk(actionMenuContext->menu->entryList());
        for (PopupMenuItem* item = walk.firstItem(); item; item = walk.nextItem())
            if (static_cast<ActionMenuEntry*>(item)->action() == action)
                return static_cast<ActionMenuEntry*>(item);
        return nullptr;
    }
};

TEST_F(ActionMenuTest, TheMaskChoosesTheEntriesInActionOrder) {
    // 0x81 sets bits 0 and 7, Look At and Buy; 0x10 in byte 3 sets bit 28, Put in locker.
    openInventoryMenu(0, maskOf({{0, 0x81}, {3, 0x10}}));
    EXPECT_EQ(labels(), (std::vector<std::string>{"Look At", "Buy", "Put in locker"}));
}

// Every action of the table, each under its own label and number.
TEST_F(ActionMenuTest, EveryActionOfTheTableHasItsLabel) {
    // The position in this table is the action number: Drop is 2, Put in locker 28.
    const std::vector<std::string> table{
        "Look At", "Take",    "Drop",     "Wear",     "Remove",       "Put in sack", "Break",    "Buy",
        "Sell",    "Give to", "Throw at", "Appraise", "Swap",         "Take all",    "Drop all", "Drink",
        "Fill",    "Open",    "Close",    "Read",     "Use",          "Set",         "Disarm",   "Light",
        "Douse",   "Eat",     "Form",     "Sweep",    "Put in locker"};
    // Three full bytes give actions 0 to 23 and 0x1f adds 24 to 28, the table's 29 entries and no
    // more.
    openInventoryMenu(0, maskOf({{0, 0xff}, {1, 0xff}, {2, 0xff}, {3, 0x1f}}));
    EXPECT_EQ(labels(), table);
    // The list above proves the labels and their order; this pass proves the number behind each
    // label, which is what a choice sends.
    for (int action = 0; action < static_cast<int>(table.size()); ++action) {
        ActionMenuEntry* entry = entryFor(action);
        ASSERT_NE(entry, nullptr) << action;
        EXPECT_EQ(entry->labelText(), table[static_cast<size_t>(action)]) << action;
    }
}

TEST_F(ActionMenuTest, BitsPastTheLabelledActionsGiveNoEntries) {
    // Bit 31 and bits 120 to 127, all past the last labelled action, 28.
    openInventoryMenu(0, maskOf({{3, 0x80}, {15, 0xff}}), false);
    ASSERT_NE(actionMenuContext, nullptr);
    EXPECT_TRUE(labels().empty());
    // With nothing to show the pop-up stays closed and its context goes.
    screen.runUntilIdle();
    EXPECT_EQ(actionMenuContext, nullptr);
}

TEST_F(ActionMenuTest, ChoosingSendsTheActionCommandForTheSlot) {
    // 0x04 is bit 2, Drop. The command carries the action 2 and then the slot counted from one, so
    // slot 3 goes out as 4.
    openInventoryMenu(3, maskOf({{0, 0x04}}));
    ActionMenuEntry* drop = entryFor(2);
    ASSERT_NE(drop, nullptr);
    drop->choose();
    EXPECT_EQ(sender.sends,
              (std::vector<std::string>{"\x02", "A 4 4 2 4 " + std::to_string(redItem) + "\r"}));
    // Checked before the idle run: the choice itself ends the context.
    EXPECT_EQ(actionMenuContext, nullptr);
    screen.runUntilIdle();
}

TEST_F(ActionMenuTest, ASecondOpenerAndACloseWithoutAChoiceFreeTheContext) {
    openInventoryMenu(0, maskOf({{0, 0x01}}));
    ActionMenuContext* first = actionMenuContext;
    // Opened while the first menu is still up. The single label Take, bit 1, shows that the
    // context now belongs to the second menu.
    openInventoryMenu(1, maskOf({{0, 0x02}}));
    EXPECT_NE(actionMenuContext, nullptr);
    EXPECT_EQ(labels(), std::vector<std::string>{"Take"});
    (void)first;
    // Hiding is the way out without a choice: the context goes once the screen has run, and
    // nothing is sent.
    actionMenuContext->menu->hide();
    screen.runUntilIdle();
    EXPECT_EQ(actionMenuContext, nullptr);
    EXPECT_TRUE(sender.sends.empty());
}

// The opened pile's items: number is the host's pile number, count the
// listed pile's count.
struct PileItemCase {
    const char* name;
    char kind;
    int32_t openedPile;
    int pileItems;
    // The sends expected after the action command itself.
    std::vector<std::string> followUp;
    // The value lastPileNumber must hold afterwards.
    uint32_t lastPile;
};

TEST_F(ActionMenuTest, APileItemsMenuOffersTheEntrysActionsForTheFirstItem) {
    // 0x05 is bits 0 and 2, Look At and Drop. The mask comes with the list entry, not with a slot
    // of the holdings.
    ground.slotList.append(2, redItem, 3, maskOf({{0, 0x05}}));
    ground.slotList.assignCells();
    InputEvent event;
    event.x = 200;
    event.y = 150;
    ground.slotList.cell(0).openActionMenu(event);
    screen.runUntilIdle();
    EXPECT_EQ(labels(), (std::vector<std::string>{"Look At", "Drop"}));
    ASSERT_NE(actionMenuContext, nullptr);
    EXPECT_EQ(actionMenuContext->owner, nullptr);
    // The first cell's item goes out as number 1, counted from one like the inventory slots.
    entryFor(2)->choose();
    EXPECT_EQ(sender.sends,
              (std::vector<std::string>{"\x02", "A 4 4 2 1 " + std::to_string(redItem) + "\r"}));
    EXPECT_EQ(actionMenuContext, nullptr);
    screen.runUntilIdle();
}

TEST_F(ActionMenuTest, APileItemsActionLooksAgainAndAsksForTheOpenedPile) {
    const PileItemCase cases[] = {
        {"ground pile of three", 'g', 2, 3, {"\x02", "look g\r", "\x02", "pile g 2\r"}, 2},
        {"counter pile of one", 'c', 4, 1, {"\x02", "look c\r", "\x02", "pile c 4\r"}, 0},
        {"no opened pile", 'g', PileEntry::noNumber, 1, {"\x02", "look g\r"}, 0},
    };
    for (const PileItemCase& sample : cases) {
        SCOPED_TRACE(sample.name);
        PileObject& pile = sample.kind == 'c' ? counter : ground;
        const PilePlace place = sample.kind == 'c' ? PilePlace::counter : PilePlace::ground;
        // The ground pile serves two of the cases, so each round starts from empty lists.
        pile.clearEntries();
        pile.clearItems();
        // The entry's stored number is one below the host's: the ground case stores 1 and expects
        // "pile g 2".
        pile.appendEntry(static_cast<uint8_t>(sample.openedPile - 1), redItem,
                         static_cast<uint8_t>(sample.pileItems), ActionMask{});
        pile.setCurrentNumber(sample.openedPile);
        pile.addItem(redItem, 1);
        pile.slotList.assignCells();
        // Takes left queued, a cleared look flag and an odd last number of 9 make each change by
        // performAction visible, even a reset to 0.
        pile.setPendingTakes(2);
        holdings->clearLookPending(place);
        lastPileNumber = 9;
        sender.sends.clear();
        pile.slotList.cell(0).performAction(4, 4, 15, 1, redItem);
        // The action command comes first, then the new look, then the request for the pile if one
        // was opened.
        std::vector<std::string> sends{"\x02", "A 4 4 15 1 " + std::to_string(redItem) + "\r"};
        sends.insert(sends.end(), sample.followUp.begin(), sample.followUp.end());
        EXPECT_EQ(sender.sends, sends);
        EXPECT_TRUE(holdings->lookPending(place));
        EXPECT_EQ(pile.queuedTakes(), 0);
        // The pile of three keeps its number 2; the pile of one is asked for again as well but
        // leaves 0.
        EXPECT_EQ(lastPileNumber, sample.lastPile);
    }
}

} // namespace
