// Shared pieces of the containers' tests: a recording of the bytes sent to
// the host (one entry per send), stand-ins for the hands and the
// application, and the holdings wired to them.
#pragma once

#include "containers/holdings_links.h"
#include "containers/player_holdings.h"
#include "core/command_sender.h"
#include "core/host_call_recorder.h"
#include "core/host_message_sinks.h"
#include "core/host_stream_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace containers_test {

// Each send as one entry; a byte send is a text of one character.
class RecordingSender : public CommandSender {
  public:
    CommandSender& sendByte(uint8_t byte) override {
        sends.emplace_back(1, static_cast<char>(byte));
        return *this;
    }
    CommandSender& sendString(const char* text) override {
        sends.emplace_back(text);
        return *this;
    }
    // Every send joined, as the host receives the bytes.
    std::string bytes() const {
        std::string all;
        for (const auto& send : sends)
            all += send;
        return all;
    }
    std::vector<std::string> sends;
};

class StandInHands : public HandSlots {
  public:
    uint16_t leftHandCode() override { return left; }
    uint16_t rightHandCode() override { return right; }
    VXWidget* leftHandView() override { return leftView; }
    VXWidget* rightHandView() override { return rightView; }
    VXWidget* figureView() override { return figure; }
    int32_t figureValue() override { return variant; }
    VXWidget* leftView = nullptr;
    VXWidget* rightView = nullptr;
    VXWidget* figure = nullptr;
    int32_t variant = 0;
    uint16_t left = emptyItemCode;
    uint16_t right = emptyItemCode;
};

class StandInApplication : public GameApplication {
  public:
    bool awaitingFirstRedraw() override { return awaitingRedraw; }
    bool choiceDialogOpen() override { return choiceOpen; }
    bool lockerButtonEnabled() override { return lockerButton; }
    void setLockerButton(bool enabled) override {
        lockerButton = enabled;
        ++lockerButtonRedraws;
    }
    void showRefusal(const char* text) override { refusals.emplace_back(text); }
    void showThanks() override { ++thanks; }
    VXWidget* mainWindow() override { return main; }
    VXWidget* panelButton(MainPanelButton button) override { return buttons[static_cast<int>(button)]; }
    VXWidget* shopShell() override { return shop; }
    VXWidget* bankShell() override { return bank; }
    VXWidget* choiceDialogShell() override { return choice; }
    void depositCoins() override {
        ++deposits;
        if (duringPrompt)
            duringPrompt();
    }
    int32_t askCoinAmount(const char* text, int32_t all) override {
        prompts.emplace_back(text);
        // What the host does while the prompt runs its modal loop.
        if (duringPrompt)
            duringPrompt();
        return coinAnswer == allCoins ? all : coinAnswer;
    }

    static constexpr int32_t allCoins = -1000;
    std::function<void()> duringPrompt;
    int thanks = 0;
    int deposits = 0;
    int32_t coinAnswer = 1;
    std::vector<std::string> prompts;
    VXWidget* main = nullptr;
    VXWidget* buttons[6] = {};
    VXWidget* shop = nullptr;
    VXWidget* bank = nullptr;
    VXWidget* choice = nullptr;

    bool awaitingRedraw = false;
    bool choiceOpen = false;
    bool lockerButton = false;
    int lockerButtonRedraws = 0;
    std::vector<std::string> refusals;
};

inline std::vector<int32_t> playedSounds;

// The holdings with every outlet recorded; the links are put back at the end.
class HoldingsTest : public ::testing::Test {
  public:
    void SetUp() override {
        holdingsCommands = {&sender, 2};
        handSlots = &hands;
        gameApplication = &application;
        playedSounds.clear();
        previousSound = playHoldingsSound;
        playHoldingsSound = [](int32_t sound) { playedSounds.push_back(sound); };
        holdings = std::make_unique<PlayerHoldings>();
        playerHoldings = holdings.get();
        application.lockerButtonRedraws = 0;
    }
    void TearDown() override {
        holdings.reset();
        playHoldingsSound = previousSound;
        holdingsCommands = {};
        handSlots = nullptr;
        gameApplication = nullptr;
    }

    // The bytes through the real parser, the holdings receiving their letters
    // and the rest recorded.
    void feed(const std::vector<uint8_t>& bytes) {
        HostCallRecorder others;
        HostStreamParser parser(HostMessageSinks{others, *holdings, others, others, others, sender});
        for (uint8_t byte : bytes)
            parser.feed(byte);
    }

    RecordingSender sender;
    StandInHands hands;
    StandInApplication application;
    std::unique_ptr<PlayerHoldings> holdings;
    void (*previousSound)(int32_t) = nullptr;
};

} // namespace containers_test
