// What the shop and bank tests share, over the commerce windows' fixture:
// the character's hands on the status panel, the main panel's sack, pouch
// and belt buttons as windows of their own, the advisors, a keeper to
// select, the host's shop list as bytes, and an idle task that answers the
// next quantity prompt the way a player would.
#pragma once

#include "character/status_panel.h"
#include "character/tests/commerce_fixture.h"
#include "containers/item_code.h"
#include "map/picture_cache.h"
#include "panels/game_button.h"
#include "panels/quantity_prompt.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shop_test {

constexpr uint16_t sword = makeItemCode('s', 'w');
constexpr uint16_t shield = makeItemCode('s', 'h');
constexpr int32_t keeperCell = 4;
constexpr uint8_t shopKeeperKind = 10;
constexpr uint8_t bankerKind = 15;

// The widgets under a shell in tree order.
inline void collectWidgets(VXWidget* widget, std::vector<VXWidget*>& out) {
    out.push_back(widget);
    if (PtrList<VXWidget>* children = widget->getChildren()) {
        PtrListIter<VXWidget> walk(*children);
        for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
            collectWidgets(child, out);
    }
}

// Answers each quantity prompt that comes up: runs the steps one per idle
// turn while a prompt is the top window, then waits for the next prompt.
class PromptAnswer final : public Callback {
  public:
    explicit PromptAnswer(toolkit_test::ToolkitScreen& testScreen) : screen(testScreen) {}
    void invoke(VXWidget*, const InputEvent*) override {
        PromptShell* shell = openPrompt();
        if (!shell) {
            next = 0;
            return;
        }
        if (next == 0)
            ++prompts;
        if (next < steps.size())
            steps[next++](*shell);
        else if (++next > steps.size() + 100)
            // A prompt the steps did not close would hang the test: Alt+F4 ends the loop.
            screen.typeKey(toolkit_test::scan::f4, 0, modifierAlt);
    }
    // Clears the entry, types the text and presses Enter.
    void type(const std::string& text) {
        steps.clear();
        for (int i = 0; i < 4; ++i)
            steps.emplace_back([this](PromptShell&) { screen.typeKey(14, KeyCode::backspace); });
        for (char c : text)
            steps.emplace_back([this, c](PromptShell&) { screen.typeKey(2, static_cast<uint16_t>(c)); });
        steps.emplace_back(
            [this](PromptShell&) { screen.typeKey(toolkit_test::scan::enter, KeyCode::enter); });
    }
    // Clicks the prompt's second button, the whole amount.
    void whole() {
        steps.clear();
        steps.emplace_back([this](PromptShell& shell) { pressButton(shell, 1, true); });
        steps.emplace_back([this](PromptShell& shell) { pressButton(shell, 1, false); });
    }
    // Presses Enter on the entry as the prompt shows it.
    void accept() {
        steps.clear();
        steps.emplace_back(
            [this](PromptShell&) { screen.typeKey(toolkit_test::scan::enter, KeyCode::enter); });
    }
    // Runs something (a host letter) while the prompt is up, then presses Enter,
    // or types the text and presses Enter when one is given.
    void meanwhile(std::function<void()> action, const std::string& text = {}) {
        if (text.empty())
            accept();
        else
            type(text);
        steps.insert(steps.begin(), [action](PromptShell&) { action(); });
    }

    int prompts = 0;

  private:
    // The prompt's window, also when another window took the activation.
    static PromptShell* openPrompt() {
        if (!windowManager)
            return nullptr;
        if (auto* shell = dynamic_cast<PromptShell*>(windowManager->activeShell()))
            return shell;
        return dynamic_cast<PromptShell*>(windowManager->topShell());
    }
    void pressButton(PromptShell& shell, size_t index, bool down) {
        std::vector<VXWidget*> widgets;
        collectWidgets(&shell, widgets);
        std::vector<GameButton*> buttons;
        for (VXWidget* widget : widgets)
            if (auto* button = dynamic_cast<GameButton*>(widget))
                buttons.push_back(button);
        if (index >= buttons.size())
            return;
        const Point at = toolkit_test::centreOnScreen(buttons[index]);
        if (down)
            screen.press(at.x, at.y);
        else
            screen.release(at.x, at.y);
    }

    toolkit_test::ToolkitScreen& screen;
    std::vector<std::function<void(PromptShell&)>> steps;
    size_t next = 0;
};

class ShopTest : public character_test::CommerceTest {
  protected:
    void putMorePictures() override {
        archive.addType("SHOP");
        archive.putSolid("SHOP", 1001, 528, 528, boardColour);
        for (uint16_t portrait = 2001; portrait <= 2004; ++portrait)
            archive.putSolid("SHOP", portrait, 84, 84, portraitColour);
        archive.putSolid("SHOP", 4001, 64, 64, emptyRowColour);
        for (uint16_t id : {40070, 40071})
            archive.putSolid("DOBS", id, 64, 40, 0x604020);
        for (uint16_t item : {sword, shield, coinItemCode, PictureCache::fallbackPicture})
            archive.putSolid("MV64", item, 64, 64, item == sword ? swordColour : 0x5050c0);
        archive.putSolid("ADVS", QuantityPrompt::backgroundId, 530, 320, 0x304050);
        for (uint16_t id : {1005, 1006, 1009, 1010})
            archive.putSolid("ADVS", id, 40, 20, 0x202020u * (id - 1000));
        putAdvisorPictures();
    }
    void SetUp() override {
        CommerceTest::SetUp();
        startAdvisors();
        advisorManager = advisors.get();
        gameApplication = &application;
        cache = std::make_unique<PictureCache>(panels_test::TestGameArchive::file());
        itemPictureCache = cache.get();
        handSlots = record.get();
        record->setHeldItem(Hand::right, emptyItemCode);
        record->setHeldItem(Hand::left, emptyItemCode);
        openOnBoard(record->statusPanel, 0, 0, StatusPanel::panelWidth, StatusPanel::panelHeight, 544, 447);
        for (int i = 0; i < 3; ++i) {
            const toolkit_test::PatchWindow patch =
                toolkit_test::openPatchWindow(560 + 80 * i, 100, 60, 60, 0x404040);
            shells.emplace_back(patch.shell);
            targets[i] = patch.patch;
        }
        application.buttons[static_cast<int>(MainPanelButton::sack)] = targets[0];
        application.buttons[static_cast<int>(MainPanelButton::pouch)] = targets[1];
        application.buttons[static_cast<int>(MainPanelButton::belt)] = targets[2];
        const toolkit_test::PatchWindow elsewhere = toolkit_test::openPatchWindow(560, 200, 60, 60, 0x406040);
        shells.emplace_back(elsewhere.shell);
        nowhere = elsewhere.patch;
        answer = new PromptAnswer(screen);
        eventManager->addIdleTask(answer);
        screen.runUntilIdle();
    }
    void TearDown() override {
        eventManager->removeIdleTask(answer);
        delete answer;
        // The windows close while the hands, the advisors and the pictures still stand.
        commerce->closeServiceWindows();
        handSlots = nullptr;
        itemPictureCache = nullptr;
        advisorManager = nullptr;
        CommerceTest::TearDown();
        cache.reset();
    }

    ShopStock& stock() { return commerce->shopStock(); }
    ShopWindow* window() { return stock().window(); }
    // The keeper selected and the host's list of rows sent.
    void openShop(const std::vector<std::pair<uint16_t, uint32_t>>& rows) {
        selectKeeper(shopKeeperKind);
        hostSends(shopList(rows));
    }

    // The keeper (or banker) on the map, selected.
    void selectKeeper(uint8_t kind) { selectCreature(keeperCell, "Brannoc", 0, kind); }
    // The bytes through the real parser, and what they set off.
    void hostSends(const character_test::HostBytes& bytes) {
        feed(bytes);
        screen.runUntilIdle();
    }
    // The host's 'p' list: each row's code (second character first) and price.
    static character_test::HostBytes shopList(const std::vector<std::pair<uint16_t, uint32_t>>& rows) {
        character_test::HostBytes list;
        list.letter('p');
        for (const auto& [code, price] : rows)
            list.byte(static_cast<uint8_t>(code >> 8))
                .byte(static_cast<uint8_t>(code))
                .byte(static_cast<uint8_t>(price >> 24))
                .byte(static_cast<uint8_t>(price >> 16))
                .byte(static_cast<uint8_t>(price >> 8))
                .byte(static_cast<uint8_t>(price));
        return list.byte(0);
    }
    // A new terrain ('T', a terrain code, no cells): it closes the service windows.
    static character_test::HostBytes terrain() {
        character_test::HostBytes bytes;
        bytes.letter('T').byte('a').byte('a').byte(0);
        return bytes;
    }
    // The sack's coins as the host sets them ('O' field 6 of the container letters).
    void setSackCoins(int32_t coins) {
        holdings->setSackCoins(coins);
        if (record->bankDialogOpen())
            record->refreshBankWelcome();
        screen.runUntilIdle();
    }
    // The advisor texts queued since the last look, the shown one first.
    std::vector<std::string> advisorTexts() {
        std::vector<std::string> texts;
        for (const AdvisorMessage* message = advisors->head(); message; message = message->next)
            texts.emplace_back(message->text);
        advisors.reset();
        startAdvisors();
        advisorManager = advisors.get();
        return texts;
    }
    // Press at the widget's centre, drag to (x, y) and release there.
    void drag(VXWidget* from, Point to) {
        const Point at = toolkit_test::centreOnScreen(from);
        screen.press(at.x, at.y);
        screen.runUntilIdle();
        screen.movePointer(at.x + 20, at.y + 20);
        screen.runUntilIdle();
        screen.movePointer(to.x, to.y);
        screen.runUntilIdle();
        screen.release(to.x, to.y);
        screen.runUntilIdle();
    }
    void drag(VXWidget* from, VXWidget* to) { drag(from, toolkit_test::centreOnScreen(to)); }

    static constexpr uint32_t boardColour = 0x705030;
    static constexpr uint32_t portraitColour = 0x30a0a0;
    static constexpr uint32_t emptyRowColour = 0x202830;
    static constexpr uint32_t swordColour = 0xc00000;

    containers_test::StandInApplication application;
    std::unique_ptr<PictureCache> cache;
    PromptAnswer* answer = nullptr;
    // The main panel's sack, pouch and belt buttons, and a widget that is no destination.
    VXWidget* targets[3] = {};
    VXWidget* nowhere = nullptr;
};

} // namespace shop_test
