// Shared pieces of the containers' tests: a recording of the bytes sent to
// the host (one entry per send), stand-ins for the hands and the
// application, and the holdings wired to them.
#pragma once

#include "containers/holdings_links.h"
#include "containers/player_holdings.h"
#include "core/command_sender.h"

#include <gtest/gtest.h>

#include <cstdint>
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

    bool awaitingRedraw = false;
    bool choiceOpen = false;
    bool lockerButton = false;
    int lockerButtonRedraws = 0;
    std::vector<std::string> refusals;
};

inline std::vector<int32_t> playedSounds;

// The holdings with every outlet recorded; the links are put back at the end.
class HoldingsTest : public ::testing::Test {
  protected:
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

    RecordingSender sender;
    StandInHands hands;
    StandInApplication application;
    std::unique_ptr<PlayerHoldings> holdings;
    void (*previousSound)(int32_t) = nullptr;
};

} // namespace containers_test
