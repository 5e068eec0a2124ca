// Clicks and drags of the pile cells in the ground and counter windows, each
// with the exact sends the host receives.
#include "containers/pile_windows.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/host_call_recorder.h"
#include "core/host_message_sinks.h"
#include "core/host_stream_parser.h"
#include "map/critter_table.h"
#include "map/map_view.h"
#include "panels/command_line.h"
#include "toolkit/input_event.h"

using containers_test::greenItem;
using containers_test::ItemCellsTest;
using containers_test::redItem;

namespace {

// Item codes as text, for building the expected commands; the colours of the same names in
// containers_test are pixel values.
const std::string red = std::to_string(redItem);
const std::string green = std::to_string(greenItem);

class PileDropTest : public ItemCellsTest {
  public:
    void SetUp() override {
        ItemCellsTest::SetUp();
        // The places have to be set before a test opens the windows. The sack's place puts the
        // point (500, 250), where the drags below let go, inside its window.
        prefs.groundWindow = {0, 0, 0};
        prefs.counterWindow = {0, 0, 0};
        prefs.sackWindow = {0, 420, 200};
        prefs.pouchWindow = {0, 420, 200};
        prefs.sackColumns = 6;
        toolkit_test::PatchWindow window = toolkit_test::openPatchWindow(700, 20, 60, 60, 0x303030);
        handShell.reset(window.shell);
        // The patch stands in the right hand's place: a drop on it counts as a drop on the hand.
        hands.rightView = window.patch;
        screen.runUntilIdle();
    }
    void TearDown() override {
        // The reverse of SetUp: the pile and sack windows close first, then the hand's window, and
        // the base fixture goes last.
        holdings->saveAndCloseWindows();
        handShell.reset();
        ItemCellsTest::TearDown();
    }
    // The window of the place with three piles (4 of red, 1 corpse, 1 of
    // green) and the first one opened: 5 of red in pile 7.
    PileWindow& openPiles(PilePlace place) {
        // The host's number for the place, sent as the second byte of both listings.
        const uint8_t which = place == PilePlace::ground ? 1 : 2;
        if (place == PilePlace::ground)
            holdings->setGroundLookPending();
        else
            holdings->setCounterLookPending();
        // The look is marked pending before its answer arrives. After the place and a 1, each pile
        // takes four bytes: its number, two letters for the item and a count, so 1, 'B', 'A', 4 is
        // pile 1 with four red. A 0 ends the list.
        feed({'L', which, 1, 'B', 'A', 4, 2, 'x', '=', 1, 3, 'D', 'C', 1, 0});
        // The opened pile's listing gives the place and pile number, then three bytes for each
        // item: two letters and a count. Pile 7 is none of the three listed above, so its number
        // is easy to tell apart in the sends.
        feed({'l', which, 7, 'B', 'A', 5, 0});
        // Drops whatever the setup sent, so a test sees only what its own clicks and drags cause.
        sender.sends.clear();
        return *holdings->openPile(place);
    }
    // Ctrl goes down before the press and comes up after the release, so it holds for the whole
    // drag.
    void drag(VXWidget& cell, Point to, bool ctrl = false) {
        if (ctrl)
            screen.keyDown(29, 0, modifierControl);
        dragTo(cell, to);
        if (ctrl) {
            screen.keyUp(29, 0, 0);
            screen.runUntilIdle();
        }
    }
    void click(VXWidget& cell) {
        const Point p = centre(cell);
        screen.click(p.x, p.y);
        screen.runUntilIdle();
    }
    // Leaves the first slots empty and fills the rest up to slot 29 with green: 3 leaves 0, 1 and
    // 2 empty, 30 fills nothing and 0 fills the whole sack.
    void fillSackBut(int free) {
        for (int slot = free; slot < 30; ++slot)
            holdings->setSackSlot(slot, greenItem, ActionMask{});
    }

    std::unique_ptr<VXShell> handShell;
};

TEST_F(PileDropTest, AClickOnTheThirdCounterPileOpensIt) {
    PileWindow& window = openPiles(PilePlace::counter);
    click(window.entryCell(2));
    // The cells count from 0 and the host's piles from 1, so cell 2 asks for pile 3.
    EXPECT_EQ(sender.sends, (std::vector<std::string>{"\x02", "pile c 3\r"}));
    EXPECT_TRUE(holdings->lookPending(PilePlace::counter));
    // The number changes with the click itself; the host has not answered yet and the look is
    // still pending.
    EXPECT_EQ(counter.currentNumber(), 3);
}

TEST_F(PileDropTest, ADoubleClickDescribesTheItemByItsCode) {
    PileWindow& window = openPiles(PilePlace::ground);
    click(window.itemCell(0));
    // The first click's sends are dropped, so what remains comes from the second click alone. Ten
    // ticks lie well within the double-click time.
    sender.sends.clear();
    screen.advanceTicks(10);
    click(window.itemCell(0));
    EXPECT_EQ(sender.sends, (std::vector<std::string>{"\x02", "DESCRIBE GROUND " + red + "\r"}));
}

TEST_F(PileDropTest, AReopenedWindowHoldsNoItemOfThePileOpenedBefore) {
    // The corpse pile opened, the window closed, the ground looked at again:
    // the host lists the piles and the corpses, not the opened pile's items.
    PileWindow& first = openPiles(PilePlace::ground);
    click(first.entryCell(1));
    feed({'l', 1, 2, 'x', '=', 1, 0});
    // Proves that the corpse really stood in the items' column; otherwise the checks on the
    // reopened window would pass without testing anything.
    ASSERT_EQ(first.itemCell(0).itemCode(), corpseItemCode);
    holdings->closeGroundWindow();
    holdings->setGroundLookPending();
    feed({'L', 1, 1, 'B', 'A', 4, 2, 'x', '=', 1, 0});
    feed({'O', 10, '1', 0});
    PileWindow& window = *holdings->openPile(PilePlace::ground);
    EXPECT_EQ(window.itemCell(0).entry(), nullptr);
    // The corpse pile is drawn; no corpse stands in the items' column.
    const Point pile = centre(window.entryCell(1));
    const Point item = centre(window.itemCell(0));
    EXPECT_EQ(screen.pixel(pile.x, pile.y), containers_test::corpseBrown);
    EXPECT_NE(screen.pixel(item.x, item.y), containers_test::corpseBrown);
    // Nothing to take there.
    sender.sends.clear();
    drag(window.itemCell(0), centre(*hands.rightView));
    EXPECT_EQ(sender.bytes(), "");
}

struct PileRow {
    const char* name;
    // Chooses the column the drag starts in: the opened pile's items when true, the list of piles
    // when false. The cell number counts from 0 in either.
    bool fromItems;
    int cell;
    int sackFree;
    bool ontoPouch;
    bool ontoHand;
    bool ctrl;
    std::vector<std::string> sends;
    // The default lets a row that expects no refusal leave the field out.
    std::vector<std::string> refusals = {};
};

// GoogleTest finds this by the row's type and prints the name in a failure instead of the row's
// raw bytes.
void PrintTo(const PileRow& row, std::ostream* out) {
    *out << row.name;
}

class PileDragTable : public PileDropTest, public ::testing::WithParamInterface<PileRow> {};

// A drag from the opened pile ends with a new look at the ground and at pile 7, even when the full
// sack refuses the item. With Ctrl the free slots set the limit: five red and three slots make
// three takes. A pile of one is taken at once, but a pile of four sends only its opening, and the
// takes wait for the listing.
const PileRow pileRows[] = {
    {"AnItemOntoTheSack",
     true,
     0,
     30,
     false,
     false,
     false,
     {"\x02", "itR g 1 *" + red + "\r", "\x02RTS\r", "\x02", "look g\r", "\x02", "pile g 7\r"}},
    {"ThreeOfFiveWithCtrlIntoThreeFreeSlots",
     true,
     0,
     3,
     false,
     false,
     true,
     {"\x02", "itR g 1 *" + red + "\r", "\x02RTS\r", "\x02", "itR g 1 *" + red + "\r", "\x02RTS\r", "\x02",
      "itR g 1 *" + red + "\r", "\x02RTS\r", "\x02", "look g\r", "\x02", "pile g 7\r"}},
    {"AnItemOntoAFullSackIsRefusedButLooks",
     true,
     0,
     0,
     false,
     false,
     false,
     {"\x02", "look g\r", "\x02", "pile g 7\r"},
     {"Your sack is full."}},
    {"APileOfOneOntoTheHandIsTakenAtOnce",
     false,
     2,
     30,
     false,
     true,
     false,
     {"\x02", "itR g 1 *" + green + "\r", "\x02", "look g\r"}},
    {"APileOfFourOntoTheSackQueuesItsTakes", false, 0, 2, false, false, false, {"\x02", "pile g 1\r"}},
};

TEST_P(PileDragTable, SendsExactly) {
    const PileRow& row = GetParam();
    fillSackBut(row.sackFree);
    PileWindow& window = openPiles(PilePlace::ground);
    holdings->openSackWindow();
    screen.runUntilIdle();
    // Cleared after the sack window is open, so only the drag's own sends are compared.
    sender.sends.clear();
    // The two cells are of different types, and the conditional needs one common type for both.
    VXWidget& cell = row.fromItems ? static_cast<VXWidget&>(window.itemCell(row.cell))
                                   : static_cast<VXWidget&>(window.entryCell(row.cell));
    const Point target = row.ontoHand ? centre(*hands.rightView) : Point(500, 250);
    drag(cell, target, row.ctrl);
    EXPECT_EQ(sender.sends, row.sends);
    EXPECT_EQ(application.refusals, row.refusals);
    EXPECT_EQ(dragSource, nullptr);
}

INSTANTIATE_TEST_SUITE_P(PileDrags, PileDragTable, ::testing::ValuesIn(pileRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PileDropTest, AQueuedPileDrainsWhenItsListingArrives) {
    fillSackBut(2);
    PileWindow& window = openPiles(PilePlace::ground);
    holdings->openSackWindow();
    screen.runUntilIdle();
    drag(window.entryCell(0), Point(500, 250));
    // The pile has four but the sack has two free slots, so two takes are queued. Nothing is taken
    // until the listing of pile 1 arrives.
    EXPECT_EQ(ground.queuedTakes(), 2);
    EXPECT_TRUE(holdings->lookPending(PilePlace::ground));
    sender.sends.clear();
    // The listing goes straight to the parser: any event on a cell would
    // drop the queue.
    HoldingsTest::feed({'l', 1, 1, 'B', 'A', 4, 0});
    // Both queued takes go out in one go, followed by a single look at the ground rather than one
    // after each take.
    EXPECT_EQ(sender.sends,
              (std::vector<std::string>{"\x02", "itR g 1 *" + red + "\r", "\x02RTS\r", "\x02",
                                        "itR g 1 *" + red + "\r", "\x02RTS\r", "\x02", "look g\r"}));
}

} // namespace

namespace {

const std::string coin = std::to_string(coinItemCode);

struct CoinRow {
    const char* name;
    PilePlace from;
    // Where the coins go: the sack window, a drop button of their window,
    // the right hand, or their window away from its buttons.
    enum class Onto { sackWindow, pouchButton, sackButton, rightHand, ownWindow } onto;
    // What the hand holds before the drag. An item there makes the swap go out before the take.
    uint16_t rightHand;
    std::vector<std::string> sends;
};

void PrintTo(const CoinRow& row, std::ostream* out) {
    *out << row.name;
}

class CoinDragTable : public PileDropTest, public ::testing::WithParamInterface<CoinRow> {
  public:
    void SetUp() override {
        PileDropTest::SetUp();
        line = std::make_unique<CommandLine>(commandLineLength, commandLineWidth, nullptr, nullptr);
        // The command line sends through the same recorder as the windows, so its lines appear in
        // sender.sends in order with the rest.
        line->setConnection(&sender);
        commandLine = line.get();
    }
    void TearDown() override {
        // The global is cleared before the object it points to is destroyed.
        commandLine = nullptr;
        line.reset();
        PileDropTest::TearDown();
    }
    std::unique_ptr<CommandLine> line;
};

// Coins for the sack go out as one typed line without a leading \x02, whether dropped on the sack
// window or on the sack button. The hand and the pouch button use the take command instead. The 75
// in the lines is the amount the test feeds in.
const CoinRow coinRows[] = {
    {"GroundCoinsOntoTheHeldRightHandSwapFirst",
     PilePlace::ground,
     CoinRow::Onto::rightHand,
     greenItem,
     {"\x02", "swap\r", "\x02", "itR g 1 *" + coin + "\r"}},
    {"CounterCoinsOntoTheSackGoOutAsOneLine",
     PilePlace::counter,
     CoinRow::Onto::sackWindow,
     emptyItemCode,
     {"take 75 coins from counter;put coins in sack\r"}},
    {"GroundCoinsOntoTheirSackButtonGoOutAsOneLine",
     PilePlace::ground,
     CoinRow::Onto::sackButton,
     emptyItemCode,
     {"take 75 coins from ground;put coins in sack\r"}},
    {"GroundCoinsOntoTheirPouchButtonAreNotDroppedAgain",
     PilePlace::ground,
     CoinRow::Onto::pouchButton,
     emptyItemCode,
     {"\x02", "itR g 1 *" + coin + "\r", "\x02RTP\r"}},
    {"CoinsInTheirOwnWindowAwayFromItsButtonsSendNothing",
     PilePlace::counter,
     CoinRow::Onto::ownWindow,
     emptyItemCode,
     {}},
};

TEST_P(CoinDragTable, SendsExactly) {
    const CoinRow& row = GetParam();
    hands.right = row.rightHand;
    PileWindow& window = openPiles(row.from);
    // The amount arrives as digits ended by a 0 byte, here "75". The byte before it tells the
    // places apart: 5 for the ground and 9 for the counter.
    feed({'O', static_cast<uint8_t>(row.from == PilePlace::ground ? 5 : 9), '7', '5', 0});
    holdings->openSackWindow();
    screen.runUntilIdle();
    // A half-typed line. It must still be there after the drag, even for the rows that send a
    // whole line of their own.
    line->setText("say hel");
    sender.sends.clear();
    Point target(500, 250);
    switch (row.onto) {
    case CoinRow::Onto::pouchButton:
        target = centre(*window.pouchButton);
        break;
    case CoinRow::Onto::sackButton:
        target = centre(*window.sackButton);
        break;
    case CoinRow::Onto::rightHand:
        target = centre(*hands.rightView);
        break;
    case CoinRow::Onto::ownWindow:
        // Only three piles are listed, so cell 4 is a spot in the window with neither a pile nor a
        // button.
        target = centre(window.entryCell(4));
        break;
    case CoinRow::Onto::sackWindow:
        // The target already starts on the sack window.
        break;
    }
    drag(window.coinCell(), target);
    EXPECT_EQ(sender.sends, row.sends);
    EXPECT_STREQ(line->text(), "say hel");
    EXPECT_EQ(dragSource, nullptr);
}

INSTANTIATE_TEST_SUITE_P(CoinDrags, CoinDragTable, ::testing::ValuesIn(coinRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PileDropTest, NoCoinsLyingThereLeaveAPressUnused) {
    PileWindow& window = openPiles(PilePlace::ground);
    const Point p = centre(window.coinCell());
    // No coins were fed in, so the cell is empty. The event is handed over directly because the
    // return value, which the screen would swallow, is what is being tested.
    InputEvent press;
    press.kind = inputButtonDown;
    press.buttons = buttonLeft;
    press.x = p.x;
    press.y = p.y;
    EXPECT_EQ(window.coinCell().handleMouse(press), ItemSlotView::eventNotUsed);
    EXPECT_EQ(pressedView, nullptr);
}

} // namespace

namespace {

// The main screen with the map view: coins dropped on a map cell.
class CoinOntoMapTest : public PileDropTest {
  public:
    void SetUp() override {
        PileDropTest::SetUp();
        mainShell = std::make_unique<VXPlainShell>(560, 600);
        auto* board = new VXComposite;
        board->setSize(560, 600);
        map = new MapView(gameArchive.get());
        board->add(map);
        map->moveTo(3, 35);
        mainShell->add(board);
        mainShell->setLayer(1);
        // The window covers x from 250 to beyond the screen's right edge at 800, so both drop
        // points at x 650 fall on it.
        mainShell->createFrame(250, 0);
        application.main = mainShell.get();
        // Points into the map's own records, so TearDown clears it before the main window, and the
        // map with it, is destroyed.
        critterTable = &map->critterRecords();
        screen.runUntilIdle();
    }
    void TearDown() override {
        critterTable = nullptr;
        application.main = nullptr;
        mainShell.reset();
        PileDropTest::TearDown();
    }
    // The cell drawn under the screen point.
    int32_t cellUnder(Point p) {
        // As with the cells, the refresh comes right before the conversion, which names no window.
        // The point is a copy, so the caller's stays in screen coordinates.
        map->refresh();
        p.globalToLocal();
        return map->cellAt(p);
    }
    std::unique_ptr<VXPlainShell> mainShell;
    MapView* map = nullptr;
};

TEST_F(CoinOntoMapTest, CoinsGoToTheCreatureDrawnUnderThePointerElseStayInTheHand) {
    const uint32_t none[3] = {0x2020, 0x2020, 0x2020};
    const Point onCreature(650, 420);
    const Point onGround(650, 200);
    const int32_t cell = cellUnder(onCreature);
    ASSERT_GE(cell, 0);
    // If both points lay on one cell, the drop meant for open ground would reach the creature too.
    ASSERT_NE(cellUnder(onGround), cell);
    map->critterRecords().set(7, cell, 100, 0, 50, 0, none, 0, 0, 0, "Trader");
    // The number in the command is the record's index as the table reports it, looked up from the
    // cell instead of assuming the 7 passed to set().
    const std::string sale =
        "SELLR " + std::to_string(map->critterRecords().indexOf(map->firstCritterOnCell(cell))) + "\r";
    PileWindow& window = openPiles(PilePlace::ground);
    feed({'O', 5, '7', '5', 0});
    struct {
        Point target;
        std::vector<std::string> sends;
    } cases[] = {
        {onCreature, {"\x02", "itR g 1 *" + coin + "\r", "\x02", sale}},
        // The ground's own coins on open ground: no move to the ground.
        {onGround, {"\x02", "itR g 1 *" + coin + "\r"}},
    };
    // The host answers nothing between the two drags, so the window still shows its 75 coins and
    // the second drag can take them again.
    for (const auto& c : cases) {
        sender.sends.clear();
        drag(window.coinCell(), c.target);
        EXPECT_EQ(sender.sends, c.sends);
    }
}

} // namespace
