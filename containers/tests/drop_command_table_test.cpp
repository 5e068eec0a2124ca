// Every row of the container cells' command table: the last slot each of the
// five containers' windows shows, and the sack's coin cell, dragged onto every place a
// drop can end, with the exact sends the host receives. The main screen
// holds the map with a creature that is not the selected one, so a sale to
// the creature under the pointer and a sale to the selected keeper differ.
#include "containers/container_windows.h"
#include "containers/pile_windows.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/preferences.h"
#include "map/critter_table.h"
#include "map/map_view.h"

#include <array>
#include <sstream>

using containers_test::greenItem;
using containers_test::ItemCellsTest;
using containers_test::redItem;

namespace {

// The values serve as indexes: sourceNames and each row's outcome array are read at static_cast of
// the source. Reordering or inserting a value here means changing both in step.
enum class Source { inventory, belt, locker, sack, pouch, coins };
// A source left out of this list would simply get no cases, with no failing test to show for it.
constexpr Source sources[] = {Source::inventory, Source::belt,  Source::locker,
                              Source::sack,      Source::pouch, Source::coins};
// These go into the test names, so they hold letters only and differ from one another; "SackCoins"
// keeps the coin cell's cases apart from the sack's.
const char* const sourceNames[] = {"Inventory", "Belt", "Locker", "Sack", "Pouch", "SackCoins"};

// The order carries no meaning, as rows name their place and arrange() switches on it. A new place
// needs a row in commandTable and a case in arrange(); without the case the drop would end at
// openGround.
enum class Place {
    rightHand,
    leftHand,
    figure,
    inventoryWindow,
    inventoryButton,
    pouchWindow,
    pouchButton,
    beltWindow,
    beltButton,
    sackWindow,
    sackButton,
    lockerWindow,
    lockerButton,
    counterWindow,
    counterButton,
    groundWindow,
    mainScreen,
    creature,
    shop,
    bank,
    choiceDialog,
    groundWindowSackButton,
    groundWindowPouchButton,
    groundWindowBeltButton,
    counterWindowSackButton,
    counterWindowPouchButton,
    counterWindowBeltButton,
};

// What follows a drop, in words of the command table: "take" the source's
// take into the hand, "UT" and "TP" .. "TG" the moves from the hand, "sell"
// a sale to the creature under the pointer, "sell-selected" to the selected
// creature, "buy" the purchase with its closing byte, "look-g" and "look-c"
// the looks, "swap" the hands' swap; "thanks" and "deposit" are no sends but
// the thanks shown and the bank's deposit asked for. "-" is nothing at all.
struct CommandRow {
    Place place;
    // Becomes the tail of the test name, so it has to be unique among the rows and made of
    // letters, digits or underscores.
    const char* name;
    // By source: inventory, belt, locker, sack, pouch, the sack's coin cell.
    std::array<const char*, 6> outcome;
};

// For example, the belt's entry in the Shop row, "take sell-selected thanks", stands for the sends
// "\x02BTR 4\r", "\x02" and "SELLR 40\r", and for one thanks shown. The table has static storage,
// which lets each DropCase point at its row.
const CommandRow commandTable[] = {
    {Place::rightHand, "RightHand", {"take", "take", "take", "take", "take", "take"}},
    {Place::leftHand, "LeftHand", {"take", "take", "take", "take", "take", "take swap"}},
    {Place::figure, "Figure", {"-", "take UT", "take UT", "take UT", "take UT", "-"}},
    {Place::inventoryWindow, "InventoryWindow", {"-", "take UT", "take UT", "take UT", "take UT", "-"}},
    {Place::inventoryButton,
     "InventoryButton",
     {"take TG look-g", "take UT", "take UT", "take UT", "take UT", "take TG look-g"}},
    {Place::pouchWindow, "PouchWindow", {"take TP", "take TP", "take TP", "take TP", "-", "-"}},
    {Place::pouchButton,
     "PouchButton",
     {"take TP", "take TP", "take TP", "take TP", "take TG look-g", "take TP"}},
    {Place::beltWindow, "BeltWindow", {"take TB", "-", "take TB", "take TB", "take TB", "-"}},
    {Place::beltButton,
     "BeltButton",
     {"take TB", "take TG look-g", "take TB", "take TB", "take TB", "take TB"}},
    {Place::sackWindow, "SackWindow", {"take TS", "take TS", "take TS", "-", "take TS", "-"}},
    {Place::sackButton,
     "SackButton",
     {"take TS", "take TS", "take TS", "take TG look-g", "take TS", "take TG look-g"}},
    {Place::lockerWindow, "LockerWindow", {"take TL", "take TL", "-", "take TL", "take TL", "-"}},
    {Place::lockerButton,
     "LockerButton",
     {"take TL", "take TL", "take TG look-g", "take TL", "take TL", "take TL"}},
    {Place::counterWindow,
     "CounterWindow",
     {"take TC look-c", "take TC look-c", "take TC look-c", "take TC look-c", "take TC look-c",
      "take TC look-c"}},
    {Place::counterButton,
     "CounterButton",
     {"take TC", "take TC", "take TC", "take TC", "take TC", "take TC"}},
    {Place::groundWindow,
     "GroundWindow",
     {"take TG look-g", "take TG look-g", "take TG look-g", "take TG look-g", "take TG look-g",
      "take TG look-g"}},
    {Place::mainScreen,
     "OpenGroundOfTheMainScreen",
     {"take TG look-g", "take TG look-g", "take TG look-g", "take TG look-g", "take TG look-g",
      "take TG look-g"}},
    {Place::creature,
     "CreatureOnTheMap",
     {"take sell", "take sell", "take sell", "take sell", "take sell", "take sell"}},
    {Place::shop,
     "Shop",
     {"take sell-selected", "take sell-selected thanks", "-", "take sell-selected thanks",
      "take sell-selected thanks", "-"}},
    // The sack's items stay where they are: nothing goes to the bank but coins.
    {Place::bank, "Bank", {"-", "-", "-", "-", "-", "deposit"}},
    {Place::choiceDialog, "ChoiceDialog", {"-", "-", "-", "take buy", "-", "buy"}},
    {Place::groundWindowSackButton,
     "GroundWindowsSackButton",
     {"take TS look-g", "take TS look-g", "take TS look-g", "take TG look-g", "take TS look-g",
      "take TG look-g"}},
    {Place::groundWindowPouchButton,
     "GroundWindowsPouchButton",
     {"take TP look-g", "take TP look-g", "take TP look-g", "take TP look-g", "take TG look-g",
      "take TP look-g"}},
    {Place::groundWindowBeltButton,
     "GroundWindowsBeltButton",
     {"take TB look-g", "take TG look-g", "take TB look-g", "take TB look-g", "take TB look-g",
      "take TB look-g"}},
    {Place::counterWindowSackButton,
     "CounterWindowsSackButton",
     {"take TS look-c", "take TS look-c", "take TS look-c", "take TC look-c", "take TS look-c",
      "take TC look-c"}},
    {Place::counterWindowPouchButton,
     "CounterWindowsPouchButton",
     {"take TP look-c", "take TP look-c", "take TP look-c", "take TP look-c", "take TC look-c",
      "take TP look-c"}},
    {Place::counterWindowBeltButton,
     "CounterWindowsBeltButton",
     {"take TB look-c", "take TC look-c", "take TB look-c", "take TB look-c", "take TB look-c",
      "take TB look-c"}},
};

// The row is borrowed from commandTable, so copies of a case are cheap and stay valid for the
// whole run.
struct DropCase {
    const CommandRow* row;
    Source source;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as DropCase. It makes a failure read "Belt onto Shop" instead of a dump of bytes.
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << sourceNames[static_cast<int>(c.source)] << " onto " << c.row->name;
}

// Crosses the rows with the sources: 27 rows by 6 sources give 162 cases, the "-" outcomes
// included, so a drop that must send nothing is tested too.
std::vector<DropCase> everyCase() {
    std::vector<DropCase> cases;
    for (const CommandRow& row : commandTable)
        for (Source source : sources)
            cases.push_back({&row, source});
    return cases;
}

// The keeper, selected, and the creature drawn under the pointer, the
// first of the table: its number 0 is a creature's like any other.
constexpr int32_t keeperIndex = 40;
constexpr int32_t creatureIndex = 0;
// Less than the 100 coins openSource() puts in the sack, so the amount in the send must come from
// the prompt's answer and not from the sack's total.
constexpr int32_t coinsEntered = 25;
const Point creaturePoint(650, 450);
// Right of the bottom patches, which end at x = 360, and off the map's cells; SetUp() asserts that
// cellAt() gives -1 here.
const Point openGround(700, 580);
// Lies 90 pixels right of and 100 below (510, 200), the corner at which the target windows and
// patches are opened.
const Point inTarget(600, 300);

// Gives the slot that is dragged and whose number the take command must carry. Slots count from 0,
// so the pouch's 4 is its fifth. The coin cell has no slot number; its -1 must not be used as an
// index.
int lastSlot(Source source) {
    switch (source) {
    case Source::inventory:
        // Slots 13 and 14 never show in the inventory window.
        return 12;
    case Source::belt:
    case Source::pouch:
        return 4;
    case Source::locker:
        return 19;
    case Source::sack:
        return 29;
    case Source::coins:
        break;
    }
    return -1;
}

// Adds a main screen to the item cells' fixture, so that one drag can end on the map, a hand, a
// panel button or a window above them. The parameter picks the row and the source.
class DropCommandTable : public ItemCellsTest, public ::testing::WithParamInterface<DropCase> {
  public:
    // The base comes first because it creates the archive the map is built from and the holdings
    // used at the end.
    void SetUp() override {
        ItemCellsTest::SetUp();
        // The main screen: the map, and along the bottom the hands, the
        // figure and the six panel buttons.
        mainShell = std::make_unique<VXPlainShell>(800, 600);
        board = new VXComposite;
        board->setSize(800, 600);
        map = new MapView(gameArchive.get());
        board->add(map);
        map->moveTo(260, 10);
        // Nine patches of 40 pixels, from x = 0 to 360 and y = 560 to 600: right hand, left hand,
        // figure, then the six buttons.
        addMainScreenCells(*board, 560);
        mainShell->add(board);
        mainShell->setLayer(1);
        mainShell->createFrame(0, 0);
        application.main = mainShell.get();
        application.lockerButton = true;
        // The global points into the map's own records, so it must be cleared before the map goes;
        // TearDown() does so.
        critterTable = &map->critterRecords();
        screen.runUntilIdle();
        const int32_t cell = cellUnder(creaturePoint);
        const uint32_t none[3] = {0x2020, 0x2020, 0x2020};
        // The keeper stands on another cell than the one under the pointer.
        map->critterRecords().set(keeperIndex, cell == 0 ? 1 : 0, 100, 0, 50, 0, none, 10, 0, 0, "Keeper");
        map->critterRecords().set(creatureIndex, cell, 100, 0, 50, 0, none, 0, 0, 0, "Trader");
        map->critterRecords().select("Keeper");
        // These assertions check the ground the table stands on: the keeper is selected, the
        // trader is the first creature under creaturePoint, and openGround is on no cell. A fatal
        // failure in SetUp() keeps the test body from running, so a wrong layout isn't mistaken
        // for a wrong command.
        ASSERT_EQ(map->critterRecords().selectedIndex(), keeperIndex);
        ASSERT_EQ(map->critterRecords().indexOf(map->firstCritterOnCell(cell)), creatureIndex);
        ASSERT_EQ(cellUnder(openGround), -1);
        prefs.sackColumns = 6;
        // Sends the source windows to the top left corner, away from the targets at (510, 200).
        // openWindow() later overwrites the block of a container that is the target.
        for (WindowPlacement* block : {&prefs.inventoryWindow, &prefs.beltWindow, &prefs.pouchWindow,
                                       &prefs.lockerWindow, &prefs.sackWindow})
            *block = {0, 0, 0};
        // Done for every case, since the locker can be the source, the target window or the target
        // button.
        holdings->setLockerAvailable(true);
        screen.runUntilIdle();
    }
    // Takes things down in reverse: windows while the holdings still exist, then the pointers into
    // the main screen, then the screen itself, and last the base, which frees the archive the map
    // was given.
    void TearDown() override {
        holdings->saveAndCloseWindows();
        patchShell.reset();
        critterTable = nullptr;
        application.main = nullptr;
        mainShell.reset();
        ItemCellsTest::TearDown();
    }

    // Takes the point by value, because globalToLocal() changes it in place and the callers pass
    // shared constants. The map is refreshed before the conversion, as centre() does for its
    // widget.
    int32_t cellUnder(Point p) {
        map->refresh();
        p.globalToLocal();
        return map->cellAt(p);
    }
    Point button(MainPanelButton which) { return centre(*application.buttons[static_cast<int>(which)]); }

    // The source's window open, holding the dragged item (or the coins).
    ContainerSlotView& openSource(Source source) {
        // Is -1 for the coins, whose branch below uses the sack's slot 29 directly and never this
        // value.
        const int slot = lastSlot(source);
        switch (source) {
        case Source::inventory:
            // The red item in the last slot is the one dragged. The green one fills slot 0, so a
            // drop on the source's own window lands on an occupied cell and not on an empty one.
            holdings->setInventorySlot(slot, redItem, ActionMask{});
            holdings->setInventorySlot(0, greenItem, ActionMask{});
            holdings->openInventoryWindow();
            screen.runUntilIdle();
            return holdings->inventorySlots[static_cast<size_t>(slot)];
        case Source::belt:
            holdings->setBeltSlot(slot, redItem);
            holdings->setBeltSlot(0, greenItem);
            holdings->openBeltWindow();
            screen.runUntilIdle();
            return holdings->beltSlots[static_cast<size_t>(slot)];
        case Source::locker:
            holdings->setLockerSlot(slot, redItem, ActionMask{});
            holdings->setLockerSlot(0, greenItem, ActionMask{});
            holdings->openLockerWindow();
            screen.runUntilIdle();
            return holdings->lockerSlots[static_cast<size_t>(slot)];
        case Source::pouch:
            holdings->setPouchSlot(slot, redItem);
            holdings->setPouchSlot(0, greenItem);
            holdings->openPouchWindow();
            screen.runUntilIdle();
            return holdings->pouchSlots[static_cast<size_t>(slot)];
        case Source::sack:
        case Source::coins:
            // The sack and its coin cell share one setup, as both are shown by the sack window;
            // only the returned cell differs.
            holdings->setSackSlot(29, redItem, ActionMask{});
            holdings->setSackSlot(0, greenItem, ActionMask{});
            holdings->setSackCoins(100);
            application.coinAnswer = coinsEntered;
            holdings->openSackWindow();
            screen.runUntilIdle();
            if (source == Source::coins)
                return *holdings->openSack()->coinCell();
            return holdings->sackSlots[29];
        }
        return holdings->sackSlots[0];
    }

    // Opens a container or pile window clear of every source window; the source's own
    // window is already open at the top left, and a drop on it lands on its
    // first cell.
    Point openWindow(WindowPlacement& block, void (PlayerHoldings::*open)(), bool own) {
        // No second window is opened for a drop on the source itself. ownFirstCell must already be
        // set by the test body, or this dereferences null.
        if (own)
            return centre(*ownFirstCell);
        // Written before the window is opened, so that the opening call finds the new position.
        block = {0, 510, 200};
        ((*holdings).*open)();
        screen.runUntilIdle();
        return inTarget;
    }
    Point openPatch(VXWidget*& shell) {
        // Covers x from 510 to 790 and y from 200 to 500, so inTarget at (600, 300) falls inside.
        toolkit_test::PatchWindow window = toolkit_test::openPatchWindow(510, 200, 280, 300, 0x445566);
        // The fixture owns the window from here on; the application's pointer only borrows it.
        patchShell.reset(window.shell);
        shell = window.shell;
        screen.runUntilIdle();
        return inTarget;
    }
    // Opens the pile's window and aims at one of its buttons, chosen by a pointer to member so
    // that six places share this code. The point openWindow() returns is ignored, and the button
    // exists only once the window is open.
    Point pileButton(PilePlace place, PanelButton* PileWindow::*which) {
        openWindow(place == PilePlace::ground ? prefs.groundWindow : prefs.counterWindow,
                   place == PilePlace::ground ? &PlayerHoldings::openGroundWindow
                                              : &PlayerHoldings::openCounterWindow,
                   false);
        return centre(*(holdings->openPile(place)->*which));
    }

    // Puts on screen whatever the place needs and returns the point to release at. It has to run
    // after openSource() and after ownFirstCell is set, since a drop on the source's own window
    // reads that cell.
    Point arrange(Place place, Source source) {
        const bool fromInventory = source == Source::inventory;
        // Items and coins lie in the same window, so for both of them the sack window is the
        // source's own.
        const bool fromSack = source == Source::sack || source == Source::coins;
        using P = PlayerHoldings;
        switch (place) {
        case Place::rightHand:
            return centre(*rightHandCell);
        case Place::leftHand:
            return centre(*leftHandCell);
        case Place::figure:
            return centre(*figureCell);
        case Place::inventoryWindow:
            return openWindow(prefs.inventoryWindow, &P::openInventoryWindow, fromInventory);
        case Place::inventoryButton:
            return button(MainPanelButton::inventory);
        case Place::pouchWindow:
            return openWindow(prefs.pouchWindow, &P::openPouchWindow, source == Source::pouch);
        case Place::pouchButton:
            return button(MainPanelButton::pouch);
        case Place::beltWindow:
            return openWindow(prefs.beltWindow, &P::openBeltWindow, source == Source::belt);
        case Place::beltButton:
            return button(MainPanelButton::belt);
        case Place::sackWindow:
            return openWindow(prefs.sackWindow, &P::openSackWindow, fromSack);
        case Place::sackButton:
            return button(MainPanelButton::sack);
        case Place::lockerWindow:
            return openWindow(prefs.lockerWindow, &P::openLockerWindow, source == Source::locker);
        case Place::lockerButton:
            return button(MainPanelButton::locker);
        case Place::counterWindow:
            return openWindow(prefs.counterWindow, &P::openCounterWindow, false);
        case Place::counterButton:
            return button(MainPanelButton::counter);
        case Place::groundWindow:
            return openWindow(prefs.groundWindow, &P::openGroundWindow, false);
        case Place::mainScreen:
            // Nothing is opened for this place or for the creature, so the release falls on the
            // main screen itself.
            return openGround;
        case Place::creature:
            return creaturePoint;
        case Place::shop:
            return openPatch(application.shop);
        case Place::bank:
            return openPatch(application.bank);
        case Place::choiceDialog:
            return openPatch(application.choice);
        case Place::groundWindowSackButton:
            return pileButton(PilePlace::ground, &PileWindow::sackButton);
        case Place::groundWindowPouchButton:
            return pileButton(PilePlace::ground, &PileWindow::pouchButton);
        case Place::groundWindowBeltButton:
            return pileButton(PilePlace::ground, &PileWindow::beltButton);
        case Place::counterWindowSackButton:
            return pileButton(PilePlace::counter, &PileWindow::sackButton);
        case Place::counterWindowPouchButton:
            return pileButton(PilePlace::counter, &PileWindow::pouchButton);
        case Place::counterWindowBeltButton:
            return pileButton(PilePlace::counter, &PileWindow::beltButton);
        }
        return openGround;
    }

    // The sends of the table's words, for the source and the hand.
    static std::vector<std::string> sendsOf(const std::string& words, Source source, char hand) {
        // One entry per send, not per command: the recorder keeps send boundaries, so a command
        // sent in two pieces must be listed as two strings to compare equal.
        std::vector<std::string> sends;
        // The same value 2 that the holdings fixture puts in holdingsCommands.
        const std::string prefix = "\x02";
        const std::string h(1, hand);
        const std::string slot = std::to_string(lastSlot(source));
        std::istringstream in(words);
        for (std::string word; in >> word;) {
            // These words stand for no bytes; the test body checks thanks and deposits through the
            // application's counters.
            if (word == "-" || word == "thanks" || word == "deposit")
                continue;
            if (word == "take") {
                switch (source) {
                case Source::inventory:
                    // The inventory's take is two sends, the prefix alone and then the text:
                    // "\x02" and "INVL 12\r" for the left hand. The other containers' takes are a
                    // single send, such as "\x02LTOR 19\r".
                    sends.insert(sends.end(), {prefix, "INV" + h + " " + slot + "\r"});
                    break;
                case Source::belt:
                    sends.push_back(prefix + "BT" + h + " " + slot + "\r");
                    break;
                case Source::locker:
                    sends.push_back(prefix + "LTO" + h + " " + slot + "\r");
                    break;
                case Source::sack:
                    sends.push_back(prefix + "ST" + h + " " + slot + "\r");
                    break;
                case Source::pouch:
                    sends.push_back(prefix + "PT" + h + " " + slot + "\r");
                    break;
                case Source::coins:
                    // Coins go as a typed sentence with neither prefix nor hand letter: "take 25
                    // coins from sack\r".
                    sends.push_back("take " + std::to_string(coinsEntered) + " coins from sack\r");
                    break;
                }
            } else if (word == "UT") {
                // Here the hand letter follows the command, giving "\x02UTR\r"; in the moves below
                // it comes first, giving "\x02RTP\r" for TP.
                sends.push_back(prefix + "UT" + h + "\r");
            } else if (word.size() == 2 && word[0] == 'T') {
                sends.push_back(prefix + h + word + "\r");
            } else if (word == "sell") {
                // With creature number 0 this is "SELLR 0\r", against "SELLR 40\r" for the
                // selected keeper, so a mix-up of the two sales shows in the number.
                sends.insert(sends.end(), {prefix, "SELL" + h + " " + std::to_string(creatureIndex) + "\r"});
            } else if (word == "sell-selected") {
                sends.insert(sends.end(), {prefix, "SELL" + h + " " + std::to_string(keeperIndex) + "\r"});
            } else if (word == "buy") {
                // Three sends: the prefix, "BUY 40 0", and the closing return on its own.
                sends.insert(sends.end(), {prefix, "BUY " + std::to_string(keeperIndex) + " 0", "\r"});
            } else if (word == "look-g" || word == "look-c") {
                // The pile's letter is the last one of the table's word, so "look-g" becomes "look
                // g\r".
                sends.insert(sends.end(), {prefix, std::string("look ") + word.back() + "\r"});
            } else if (word == "swap") {
                sends.insert(sends.end(), {prefix, "swap\r"});
            } else {
                // Catches a misspelt word in the table, which would otherwise just drop out of the
                // expected sends.
                ADD_FAILURE() << "no such word in the table: " << word;
            }
        }
        return sends;
    }

    std::unique_ptr<VXPlainShell> mainShell;
    // Handed to mainShell with add(), as the map is to the board; the fixture keeps bare pointers
    // and deletes neither.
    VXComposite* board = nullptr;
    MapView* map = nullptr;
    // Slot 0 of the source's window, set by the test body between openSource() and arrange().
    ContainerSlotView* ownFirstCell = nullptr;
    std::unique_ptr<VXShell> patchShell;
};

// The order matters: the source is opened and its first cell noted, the target is arranged, the
// records are cleared, and only then does the drag run.
TEST_P(DropCommandTable, SendsTheRowsCommands) {
    const DropCase& c = GetParam();
    ContainerSlotView& dragged = openSource(c.source);
    switch (c.source) {
    case Source::inventory:
        ownFirstCell = &holdings->inventorySlots[0];
        break;
    case Source::belt:
        ownFirstCell = &holdings->beltSlots[0];
        break;
    case Source::locker:
        ownFirstCell = &holdings->lockerSlots[0];
        break;
    case Source::pouch:
        ownFirstCell = &holdings->pouchSlots[0];
        break;
    case Source::sack:
    case Source::coins:
        ownFirstCell = &holdings->sackSlots[0];
        break;
    }
    const Point to = arrange(c.row->place, c.source);
    // Drops whatever was recorded while the windows were being set up, so the comparison covers
    // the drag alone.
    sender.sends.clear();
    application.refusals.clear();
    application.prompts.clear();
    dragTo(dragged, to);

    const std::string words = c.row->outcome[static_cast<size_t>(c.source)];
    // Only an item dropped on the left hand travels with 'L'. Coins are expected in the right hand
    // even there, which is why that entry reads "take swap".
    const char hand = c.row->place == Place::leftHand && c.source != Source::coins ? 'L' : 'R';
    EXPECT_EQ(sender.sends, sendsOf(words, c.source, hand)) << words;
    EXPECT_EQ(application.thanks, words.find("thanks") != std::string::npos ? 1 : 0);
    // Compared as a whole because a deposit stands alone in its entry, while thanks comes after
    // other words.
    EXPECT_EQ(application.deposits, words == "deposit" ? 1 : 0);
    EXPECT_TRUE(application.refusals.empty());
    // Coins taken out of the sack are asked for first.
    const bool coinsTaken = c.source == Source::coins && words.rfind("take", 0) == 0;
    // Entries such as "deposit", "buy" and "-" must therefore raise no prompt at all, and a take
    // of coins exactly one.
    EXPECT_EQ(application.prompts.size(), coinsTaken ? 1u : 0u);
    // The drag's shared state has to be empty again whatever the outcome, also after a drop that
    // did nothing; a pointer left here would outlive the windows.
    EXPECT_EQ(dropView, nullptr);
    EXPECT_EQ(dropContainer, nullptr);
}

// Builds names such as "SackCoinsOntoBank", which let a single cell of the table be run by filter.
INSTANTIATE_TEST_SUITE_P(EveryRow, DropCommandTable, ::testing::ValuesIn(everyCase()), [](const auto& info) {
    return std::string(sourceNames[static_cast<int>(info.param.source)]) + "Onto" + info.param.row->name;
});

} // namespace
