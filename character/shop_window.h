// The shop: the keeper's stock of up to 13 items with their prices, as the
// host's 'p' list last gave it, and the window that shows it over the map.
// A row dragged onto the sack, pouch, belt or a hand buys that many items;
// a double click on a row asks the host to describe it. The stock lives for
// the application's life and lends its rows and price labels to each window.
#pragma once

#include "containers/item_slot_view.h"
#include "core/action_mask.h"
#include "toolkit/callback.h"

#include <array>
#include <cstdint>
#include <memory>

class GameButton;
class Picture;
class ShopStock;
class PanelButton;
class ShopWindow;
class TextView;
class VXBulletinBoard;
class VXPlainShell;

// One row of the stock: the item's picture, or the empty row's picture.
class ShopItemSlot final : public ItemSlotView {
  public:
    ShopItemSlot();

    void setRow(uint16_t newCode, int32_t newPrice, const ActionMask& actions);
    int32_t price() const { return unitPrice; }
    // The open window's background, not owned; null while no window shows the row.
    void setBackdrop(Picture* picture) { backdrop = picture; }
    void setOwner(ShopStock* stock, int index);
    int index() const { return rowIndex; }

    void drawBackground() override;
    void draw(const Rect& area) override;
    int32_t handleMouse(const InputEvent& event) override;
    void openActionMenu(const InputEvent& event) override;

  private:
    // The destination of a release, 0 when the drop buys nothing.
    char destination() const;

    Picture* backdrop = nullptr;
    int32_t unitPrice = 0;
    ShopStock* owner = nullptr;
    int rowIndex = 0;
};

class ShopStock {
  public:
    static constexpr int rowLimit = 13;

    ShopStock();
    ~ShopStock();
    ShopStock(const ShopStock&) = delete;
    ShopStock& operator=(const ShopStock&) = delete;

    // The host's list begins: every row empty, every label blank.
    void clear();
    // The next row of the list; rows beyond the 13th are dropped.
    void addRow(uint16_t code, int32_t price, const ActionMask& mask);
    // Buys from the row into 's' (sack), 'p' (pouch), 'b' (belt), 'L' or 'R' (a hand).
    void buy(char destination, int row);

    ShopItemSlot& row(int i) { return rows[static_cast<size_t>(i)]; }
    TextView& priceLabel(int i) { return *labels[static_cast<size_t>(i)]; }
    int16_t rowCount() const { return filledRows; }

    // The window: opened over the map, closed and freed at once, or closed
    // at the next idle pass (its own corner buttons).
    void openWindow();
    void closeWindow();
    ShopWindow* window() const { return shown.get(); }
    // The empty row's picture ("SHOP" 4001), read on first use.
    Picture* emptyRowPicture();
    // The handle of the shop's pictures in the game archive.
    int32_t shopTag() const;

  private:
    std::array<ShopItemSlot, rowLimit> rows;
    std::array<TextView*, rowLimit> labels{};
    int16_t filledRows = 0;
    std::unique_ptr<ShopWindow> shown;
    std::unique_ptr<Picture> emptyRow;
    // Counts the windows opened, so that a purchase that waited in a prompt
    // knows whether its window is still the one open.
    uint32_t windowsOpened = 0;
};

class ShopWindow final : public CellBackdrop {
  public:
    explicit ShopWindow(ShopStock& stock);
    // Closes the window when it is still open.
    ~ShopWindow() override;
    ShopWindow(const ShopWindow&) = delete;
    ShopWindow& operator=(const ShopWindow&) = delete;

    // The frame gone, the stock's rows and labels taken back, the shell and
    // the rest of its widgets deleted.
    void close();
    // A corner button: the stock frees the window at the next idle pass.
    void dismiss() { dismissRequested = true; }
    // The sack's coins, drawn at once.
    void refreshGold();

    VXWidget* dropWidget() const;
    VXPlainShell* shellWidget() const { return shell; }
    // The sack button lit while the pointer is over it, on the window's background.
    PanelButton* sackButton = nullptr;
    void paintUnder(const Rect& bounds) override;
    TextView* goldView = nullptr;

  private:
    void idleCheck();
    int32_t idleCheckDue(int32_t) const { return dismissRequested ? idleDueNow : idleNotDue; }

    ShopStock& stock;
    VXPlainShell* shell = nullptr;
    VXBulletinBoard* board = nullptr;
    Picture* background = nullptr; // the board's
    bool dismissRequested = false;
    MemberCallback<ShopWindow> idleTask;
};
