// Scripted drags of container cells through the headless screen, each with
// the exact sends the host receives.
#include "containers/container_windows.h"
#include "containers/pile_windows.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/preferences.h"
#include "map/critter_table.h"
#include "panels/game_button.h"

#include <functional>

using containers_test::greenItem;
using containers_test::ItemCellsTest;
using containers_test::redItem;
using containers_test::StandInApplication;

namespace {

// Runs a table of drags, each from one container cell to a point on the screen. A row arranges
// slots, hands and windows, names its source cell and drop point, and lists the sends, refusals
// and thanks to expect. SendsExactly arranges the row, forgets what that sent, performs the drag
// with the row's modifier held and compares the records. The fixture supplies what a drop can land
// on: the main screen strip, target windows and a shop. Source and target are functions because
// their cells may exist only after the row has opened its windows.
constexpr uint16_t shiftKeys = modifierShiftLeft;
constexpr uint16_t ctrlKeys = modifierControl;
// The number that ends the sell command, as in "SELLR 40".
constexpr int32_t selectedCreature = 40;

// Declared ahead because the row's functions take the fixture, while the fixture needs the
// complete row type as its parameter.
class DropTableTest;

// One drag and its outcome. The three members with defaults let a row stop after its sends when it
// expects no refusal, no thanks and no further check.
struct DropRow {
    const char* name;
    std::function<void(DropTableTest&)> arrange;
    std::function<ContainerSlotView&(DropTableTest&)> source;
    std::function<Point(DropTableTest&)> target;
    uint16_t modifiers;
    std::vector<std::string> sends;
    std::vector<std::string> refusals = {};
    int thanks = 0;
    // What else must hold once the drop is done.
    std::function<void(DropTableTest&)> after = {};
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const DropRow& row, std::ostream* out) {
    *out << row.name;
}

// Builds the screen that the rows share and offers the helpers their functions call, which is why
// its members are public.
class DropTableTest : public ItemCellsTest, public ::testing::WithParamInterface<DropRow> {
  public:
    void SetUp() override {
        ItemCellsTest::SetUp();
        // The main screen along the bottom: the hands, the figure and the
        // six panel buttons, then open ground.
        mainShell = new VXPlainShell(800, 40);
        board = new VXComposite;
        board->setSize(800, 40);
        addMainScreenCells(*board, 0);
        mainShell->add(board);
        mainShell->setLayer(1);
        // A strip 40 high at y 560 reaches down to 600, so a row's point 700, 580 lies inside it,
        // to the right of the cells.
        mainShell->createFrame(0, 560);
        application.main = mainShell;
        // Enabled by default; the row about the disabled button turns it off in its own
        // arrangement.
        application.lockerButton = true;
        critters.set(selectedCreature, selectedCreature, 1, 0, 100, 0, equipment, 10, 0, 0, "Keeper");
        critters.select("Keeper");
        // The global table points at a member of this fixture, so TearDown must set it back to
        // null before the fixture dies.
        critterTable = &critters;
        prefs.sackColumns = 6;
        // Sources at the top left, target windows over the right half.
        prefs.inventoryWindow = {0, 0, 0};
        prefs.beltWindow = {0, 0, 0};
        prefs.pouchWindow = {0, 0, 0};
        prefs.lockerWindow = {0, 0, 0};
        prefs.sackWindow = {0, 0, 0};
        screen.runUntilIdle();
    }
    // The container windows close first, while the main screen and the creature table are still
    // there; the base fixture goes last.
    void TearDown() override {
        holdings->saveAndCloseWindows();
        shop.reset();
        delete mainShell;
        critterTable = nullptr;
        ItemCellsTest::TearDown();
    }

    Point button(MainPanelButton which) { return centre(*application.buttons[static_cast<int>(which)]); }
    // Opens a target window over the right half of the screen.
    template <typename Open> void openTarget(WindowPlacement& block, Open open) {
        // The placement must be written before the opener runs, as the window takes its position
        // from it.
        block = {0, 420, 200};
        open();
        screen.runUntilIdle();
    }
    // 80 right and 50 below the corner 420, 200 that openTarget sets.
    static Point inTarget() { return {500, 250}; }
    // A patch 150 square at 600, 300. The shop rows drop at 650, 350, which is 50 inside it both
    // ways. The fixture owns the shell; the application only gets a pointer.
    void openShop() {
        toolkit_test::PatchWindow window = toolkit_test::openPatchWindow(600, 300, 150, 150, 0x445566);
        shop.reset(window.shell);
        application.shop = window.shell;
        screen.runUntilIdle();
    }
    // All 30 slots, so that a drop finds none free.
    void fillSack() {
        for (int slot = 0; slot < 30; ++slot)
            holdings->setSackSlot(slot, greenItem, ActionMask{});
    }
    // Leaves the first freeSlots slots empty and fills the rest of the five: 1 keeps slot 0 free,
    // 0 fills the pouch.
    void fillPouchBut(int freeSlots) {
        for (int slot = freeSlots; slot < 5; ++slot)
            holdings->setPouchSlot(slot, greenItem);
    }
    // Selects a cell before the drag proper. The key goes down before the press so that the press
    // already carries the modifier. Anything but Ctrl is sent as the Shift key, so a modifier of 0
    // does not belong here.
    void clickWith(ContainerSlotView& cell, uint16_t modifiers) {
        const Point p = centre(cell);
        screen.keyDown(modifiers == ctrlKeys ? 29 : 42, 0, modifiers);
        screen.press(p.x, p.y);
        screen.runUntilIdle();
        screen.release(p.x, p.y);
        screen.runUntilIdle();
        releaseKeys(modifiers);
    }
    // The modifiers stay with the kernel until a key event without them.
    void releaseKeys(uint16_t modifiers) {
        if (!modifiers)
            return;
        screen.keyUp(modifiers == ctrlKeys ? 29 : 42, 0, 0);
        screen.runUntilIdle();
    }
    // The modifier is held from before the press until after the drop, so both ends of the drag
    // see it. With 0 no key event is sent at all.
    void drag(ContainerSlotView& cell, Point to, uint16_t modifiers) {
        if (modifiers)
            screen.keyDown(modifiers == ctrlKeys ? 29 : 42, 0, modifiers);
        dragTo(cell, to);
        releaseKeys(modifiers);
    }

    // Owned here by hand: TearDown deletes it.
    VXPlainShell* mainShell = nullptr;
    VXComposite* board = nullptr;
    std::unique_ptr<VXShell> shop;
    CritterTable critters;
    const uint32_t equipment[3] = {};
};

// The send that goes ahead of a command when the two are sent separately. Other rows write the
// byte and the command as joined literals, which make one single send. Those literals are split
// because the B of "BTR" is a hex digit and would otherwise be read as part of the \x02 escape.
const char prefix[] = "\x02";

const DropRow dropRows[] = {
    {"BeltSlotOntoTheRightHand",
     [](DropTableTest& t) {
         // A hand is the end of the trip, so one command is enough. Slots count from zero here:
         // belt slot 1 is "BTR 1".
         t.holdings->setBeltSlot(1, redItem);
         t.holdings->openBeltWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->beltSlots[1]; },
     [](DropTableTest& t) { return DropTableTest::centre(*t.rightHandCell); },
     0,
     {"\x02"
      "BTR 1\r"}},
    {"InventorySlotOntoAHeldLeftHandSwapsFirst",
     [](DropTableTest& t) {
         t.holdings->setInventorySlot(2, redItem, ActionMask{});
         // Only the left hand is full. The swap passes its item to the empty right hand, and then
         // "INVL 2" finds the left one free.
         t.hands.left = greenItem;
         t.holdings->openInventoryWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->inventorySlots[2]; },
     [](DropTableTest& t) { return DropTableTest::centre(*t.leftHandCell); },
     0,
     {prefix, "swap\r", prefix, "INVL 2\r"}},
    {"TwoSelectedInventoryItemsOntoTheRightHandAreBothTaken",
     [](DropTableTest& t) {
         t.holdings->setInventorySlot(2, redItem, ActionMask{});
         t.holdings->setInventorySlot(5, greenItem, ActionMask{});
         t.holdings->openInventoryWindow();
         // The window must be on the screen before its cell can be clicked.
         t.screen.runUntilIdle();
         // Slot 5 is selected by the click and slot 2 joins it when the drag starts with Shift
         // still held. Each gets its own take, 2 and then 5.
         t.clickWith(t.holdings->inventorySlots[5], shiftKeys);
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->inventorySlots[2]; },
     [](DropTableTest& t) { return DropTableTest::centre(*t.rightHandCell); },
     shiftKeys,
     {prefix, "INVR 2\r", prefix, "INVR 5\r"}},
    {"TwoSackItemsIntoAPouchWithOneFreeSlot",
     [](DropTableTest& t) {
         t.holdings->setSackSlot(4, redItem, ActionMask{});
         t.holdings->setSackSlot(7, greenItem, ActionMask{});
         // Room for one item only, so slot 4 makes the whole trip, out to the right hand and on
         // into the pouch, while slot 7 is never taken.
         t.fillPouchBut(1);
         t.holdings->openSackWindow();
         t.screen.runUntilIdle();
         t.clickWith(t.holdings->sackSlots[7], shiftKeys);
         t.openTarget(prefs.pouchWindow, [&t] { t.holdings->openPouchWindow(); });
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->sackSlots[4]; },
     [](DropTableTest&) { return DropTableTest::inTarget(); },
     shiftKeys,
     {"\x02"
      "STR 4\r",
      "\x02"
      "RTP\r"}},
    // Only the inventory puts more than one item into a hand.
    {"TwoSelectedSackItemsOntoTheRightHandTakeOnlyTheFirst",
     [](DropTableTest& t) {
         t.holdings->setSackSlot(4, redItem, ActionMask{});
         t.holdings->setSackSlot(7, greenItem, ActionMask{});
         t.holdings->openSackWindow();
         t.screen.runUntilIdle();
         // The same selection as in the inventory row above, yet slot 7 gets no command.
         t.clickWith(t.holdings->sackSlots[7], shiftKeys);
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->sackSlots[4]; },
     [](DropTableTest& t) { return DropTableTest::centre(*t.rightHandCell); },
     shiftKeys,
     {"\x02"
      "STR 4\r"}},
    // A Shift selection of two dragged back onto its own cell stays.
    {"TwoShiftSelectedBeltItemsDroppedOnTheirOwnCellStaySelected",
     [](DropTableTest& t) {
         t.holdings->setBeltSlot(1, redItem);
         t.holdings->setBeltSlot(3, greenItem);
         t.holdings->openBeltWindow();
         t.screen.runUntilIdle();
         t.clickWith(t.holdings->beltSlots[3], shiftKeys);
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->beltSlots[1]; },
     [](DropTableTest& t) {
         // 12 off the centre both ways: the pointer moves, but the drop still falls on the cell it
         // came from.
         const Point c = DropTableTest::centre(t.holdings->beltSlots[1]);
         return Point(static_cast<int16_t>(c.x + 12), static_cast<int16_t>(c.y + 12));
     },
     shiftKeys,
     {},
     {},
     0,
     [](DropTableTest& t) {
         // With no sends to compare, the selection is the proof that the drop changed nothing.
         EXPECT_TRUE(t.holdings->beltSlots[1].isSelected());
         EXPECT_TRUE(t.holdings->beltSlots[3].isSelected());
     }},
    {"BeltItemOntoAFullSackSendsNothing",
     [](DropTableTest& t) {
         t.holdings->setBeltSlot(1, redItem);
         // Unlike the full pouch, the full sack gives no refusal text either: both lists stay
         // empty.
         t.fillSack();
         t.holdings->openBeltWindow();
         t.openTarget(prefs.sackWindow, [&t] { t.holdings->openSackWindow(); });
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->beltSlots[1]; },
     [](DropTableTest&) { return DropTableTest::inTarget(); },
     0,
     {}},
    {"InventoryItemOntoAFullPouchIsRefusedBeforeItsTake",
     [](DropTableTest& t) {
         t.holdings->setInventorySlot(2, redItem, ActionMask{});
         // The room is checked before the first command. A take sent first would leave the item in
         // the hand with nowhere to go.
         t.fillPouchBut(0);
         t.holdings->openInventoryWindow();
         t.openTarget(prefs.pouchWindow, [&t] { t.holdings->openPouchWindow(); });
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->inventorySlots[2]; },
     [](DropTableTest&) { return DropTableTest::inTarget(); },
     0,
     {},
     {"Your pouch is full."}},
    {"LockerItemOntoTheCounterButton",
     [](DropTableTest& t) {
         t.holdings->setLockerSlot(3, redItem, ActionMask{});
         // Set before the window opens, as in the other row that drags from the locker.
         t.holdings->setLockerAvailable(true);
         t.holdings->openLockerWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->lockerSlots[3]; },
     [](DropTableTest& t) { return t.button(MainPanelButton::counter); },
     0,
     {"\x02"
      "LTOR 3\r",
      "\x02"
      "RTC\r"}},
    {"PouchItemOntoOpenGroundOfTheMainScreen",
     [](DropTableTest& t) {
         // The strip's empty part counts as the ground. The item goes through the right hand, and
         // a new look at the ground follows.
         t.holdings->setPouchSlot(0, redItem);
         t.holdings->openPouchWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->pouchSlots[0]; },
     [](DropTableTest&) { return Point(700, 580); },
     0,
     {"\x02"
      "PTR 0\r",
      "\x02"
      "RTG\r",
      prefix, "look g\r"}},
    {"PouchItemOntoTheShopIsSoldWithThanks",
     [](DropTableTest& t) {
         t.holdings->setPouchSlot(0, redItem);
         t.holdings->openPouchWindow();
         // The item is first taken into the right hand and then sold to the selected creature,
         // number 40. The take is one send, the sale two.
         t.openShop();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->pouchSlots[0]; },
     [](DropTableTest&) { return Point(650, 350); },
     0,
     {"\x02"
      "PTR 0\r",
      prefix, "SELLR 40\r"},
     {},
     1},
    {"InventoryItemOntoTheShopIsSoldWithoutThanks",
     [](DropTableTest& t) {
         // The same sale from the inventory expects no thanks; its take also goes out as two
         // sends, the prefix and "INVR 2".
         t.holdings->setInventorySlot(2, redItem, ActionMask{});
         t.holdings->openInventoryWindow();
         t.openShop();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->inventorySlots[2]; },
     [](DropTableTest&) { return Point(650, 350); },
     0,
     {prefix, "INVR 2\r", prefix, "SELLR 40\r"}},
    {"LockerItemOntoTheShopSendsNothing",
     [](DropTableTest& t) {
         // The shop takes nothing from the locker: not even the take to the hand is sent.
         t.holdings->setLockerSlot(3, redItem, ActionMask{});
         t.holdings->setLockerAvailable(true);
         t.holdings->openLockerWindow();
         t.openShop();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->lockerSlots[3]; },
     [](DropTableTest&) { return Point(650, 350); },
     0,
     {}},
    {"SackItemOntoTheInventoryButton",
     [](DropTableTest& t) {
         // The button stands for its container, so the item goes in without the inventory window
         // being open.
         t.holdings->setSackSlot(4, redItem, ActionMask{});
         t.holdings->openSackWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->sackSlots[4]; },
     [](DropTableTest& t) { return t.button(MainPanelButton::inventory); },
     0,
     {"\x02"
      "STR 4\r",
      "\x02"
      "UTR\r"}},
    {"SackItemOntoTheFigure",
     [](DropTableTest& t) {
         // The figure gives the same two commands as the inventory button.
         t.holdings->setSackSlot(4, redItem, ActionMask{});
         t.holdings->openSackWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->sackSlots[4]; },
     [](DropTableTest& t) { return DropTableTest::centre(*t.figureCell); },
     0,
     {"\x02"
      "STR 4\r",
      "\x02"
      "UTR\r"}},
    {"TheDisabledLockerButtonIsTheGround",
     [](DropTableTest& t) {
         t.holdings->setBeltSlot(1, redItem);
         // Turned off after SetUp turned it on. The button's place then acts as open ground, with
         // the look that follows.
         t.application.lockerButton = false;
         t.holdings->openBeltWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->beltSlots[1]; },
     [](DropTableTest& t) { return t.button(MainPanelButton::locker); },
     0,
     {"\x02"
      "BTR 1\r",
      "\x02"
      "RTG\r",
      prefix, "look g\r"}},
    {"TheSourcesOwnButtonIsTheGround",
     [](DropTableTest& t) {
         // Dropping on the belt's own button does not put the item back: it goes to the ground
         // like a drop beside the buttons.
         t.holdings->setBeltSlot(1, redItem);
         t.holdings->openBeltWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->beltSlots[1]; },
     [](DropTableTest& t) { return t.button(MainPanelButton::belt); },
     0,
     {"\x02"
      "BTR 1\r",
      "\x02"
      "RTG\r",
      prefix, "look g\r"}},
    {"CtrlDragsEveryBeltItemOfTheKindIntoTheSack",
     [](DropTableTest& t) {
         // Two red items and a green one. The drag starts at slot 1, but the sends run in slot
         // order from 0, and the green item in slot 2 stays. Each item reaches the sack before the
         // next is taken, since all pass through the right hand.
         t.holdings->setBeltSlot(0, redItem);
         t.holdings->setBeltSlot(1, redItem);
         t.holdings->setBeltSlot(2, greenItem);
         t.holdings->openBeltWindow();
         t.openTarget(prefs.sackWindow, [&t] { t.holdings->openSackWindow(); });
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->beltSlots[1]; },
     [](DropTableTest&) { return DropTableTest::inTarget(); },
     ctrlKeys,
     {"\x02"
      "BTR 0\r",
      "\x02"
      "RTS\r",
      "\x02"
      "BTR 1\r",
      "\x02"
      "RTS\r"}},
    {"OntoTheGroundWindowWithItsLook",
     [](DropTableTest& t) {
         t.holdings->setBeltSlot(1, redItem);
         t.holdings->openBeltWindow();
         // The open window gives the same sends as open ground, the look included.
         t.openTarget(prefs.groundWindow, [&t] { t.holdings->openGroundWindow(); });
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->beltSlots[1]; },
     [](DropTableTest&) { return DropTableTest::inTarget(); },
     0,
     {"\x02"
      "BTR 1\r",
      "\x02"
      "RTG\r",
      prefix, "look g\r"}},
    {"OntoTheCounterWindowWithItsLook",
     [](DropTableTest& t) {
         t.holdings->setBeltSlot(1, redItem);
         t.holdings->openBeltWindow();
         // The window adds "look c" after the item is put down; a drop on the counter button ends
         // with "RTC".
         t.openTarget(prefs.counterWindow, [&t] { t.holdings->openCounterWindow(); });
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->beltSlots[1]; },
     [](DropTableTest&) { return DropTableTest::inTarget(); },
     0,
     {"\x02"
      "BTR 1\r",
      "\x02"
      "RTC\r",
      prefix, "look c\r"}},
    {"OntoTheGroundWindowsPouchButton",
     [](DropTableTest& t) {
         t.holdings->setBeltSlot(1, redItem);
         t.holdings->openBeltWindow();
         t.openTarget(prefs.groundWindow, [&t] { t.holdings->openGroundWindow(); });
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->beltSlots[1]; },
     [](DropTableTest& t) {
         // Looked up when the drag starts, as the window exists only once the row is arranged. The
         // item goes into the pouch, but the look still refreshes the ground, whose window holds
         // the button.
         return DropTableTest::centre(*t.holdings->openPile(PilePlace::ground)->pouchButton);
     },
     0,
     {"\x02"
      "BTR 1\r",
      "\x02"
      "RTP\r",
      prefix, "look g\r"}},
    {"BothHandsFullRefuse",
     [](DropTableTest& t) {
         t.holdings->setBeltSlot(1, redItem);
         // The drag needs a free hand to carry the item, so the refusal comes before any take is
         // sent.
         t.hands.left = t.hands.right = greenItem;
         t.holdings->openBeltWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return t.holdings->beltSlots[1]; },
     [](DropTableTest&) { return Point(700, 580); },
     0,
     {},
     {"You can't do that with your hands full!"}},
    {"TwentyFiveCoinsOntoTheGround",
     [](DropTableTest& t) {
         t.holdings->setSackCoins(100);
         // The amount given when the drop asks how many coins. The take names that amount and goes
         // out without the prefix byte; after it the coins move like an item in the right hand.
         t.application.coinAnswer = 25;
         t.holdings->openSackWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return *t.holdings->openSack()->coinCell(); },
     [](DropTableTest&) { return Point(700, 580); },
     0,
     {"take 25 coins from sack\r",
      "\x02"
      "RTG\r",
      prefix, "look g\r"}},
    {"CoinsOntoTheLeftHandWithBothHandsEmptySwap",
     [](DropTableTest& t) {
         t.holdings->setSackCoins(100);
         // The take has no choice of hand. The coins arrive in the right one, and the swap brings
         // them to the left.
         t.application.coinAnswer = 25;
         t.holdings->openSackWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return *t.holdings->openSack()->coinCell(); },
     [](DropTableTest& t) { return DropTableTest::centre(*t.leftHandCell); },
     0,
     {"take 25 coins from sack\r", prefix, "swap\r"}},
    {"AllTheCoinsOntoTheCounterButton",
     [](DropTableTest& t) {
         t.holdings->setSackCoins(100);
         // The answer for all stands for the sack's whole count, so the take names 100.
         t.application.coinAnswer = StandInApplication::allCoins;
         t.holdings->openSackWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return *t.holdings->openSack()->coinCell(); },
     [](DropTableTest& t) { return t.button(MainPanelButton::counter); },
     0,
     {"take 100 coins from sack\r", "\x02"
                                    "RTC\r"}},
    {"NoCoinsEnteredSendNothing",
     [](DropTableTest& t) {
         t.holdings->setSackCoins(100);
         // An amount of 0 calls the drop off: no take and no put, although the target is open
         // ground.
         t.application.coinAnswer = 0;
         t.holdings->openSackWindow();
     },
     [](DropTableTest& t) -> ContainerSlotView& { return *t.holdings->openSack()->coinCell(); },
     [](DropTableTest&) { return Point(700, 580); },
     0,
     {}},
};

TEST_P(DropTableTest, SendsExactly) {
    const DropRow& row = GetParam();
    // Arranging opens windows and clicks cells, which may send on their own. The idle run lets
    // that finish and the records are then cleared, so only the drag is compared.
    row.arrange(*this);
    screen.runUntilIdle();
    sender.sends.clear();
    application.refusals.clear();
    drag(row.source(*this), row.target(*this), row.modifiers);
    EXPECT_EQ(sender.sends, row.sends);
    EXPECT_EQ(application.refusals, row.refusals);
    EXPECT_EQ(application.thanks, row.thanks);
    // Most rows have no further check, and calling an empty std::function would throw.
    if (row.after)
        row.after(*this);
    // Whatever the outcome, refused drops included, no drag may stay behind in the globals.
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_EQ(dropView, nullptr);
}

// The row names become test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Drags, DropTableTest, ::testing::ValuesIn(dropRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
