// What the character tests share: the game archive of the test with the
// character's sound records, whose sizes tell which record played, the front
// end's sound services recording every call, and the application's loading
// flag.
#pragma once

#include "character/character_record.h"
#include "containers/holdings_links.h"
#include "core/advisor_commands.h"
#include "core/sound_controller.h"
#include "frontend/sound/sound_call_recorder.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "panels/tests/panel_fixture.h"
#include "toolkit/button_behavior.h"
#include "toolkit/tests/dialogs_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace character_test {

// A sound record's size is its number minus this, so the recorded call names it.
constexpr int32_t soundSizeOffset = 9990;

struct LoadingApplication final : GameApplication {
    bool awaitingFirstRedraw() override { return loading; }
    bool choiceDialogOpen() override { return false; }
    bool lockerButtonEnabled() override { return false; }
    void setLockerButton(bool) override {}
    void showRefusal(const char*) override {}
    void showThanks() override {}
    VXWidget* mainWindow() override { return nullptr; }
    VXWidget* panelButton(MainPanelButton) override { return nullptr; }
    VXWidget* shopShell() override { return nullptr; }
    VXWidget* bankShell() override { return nullptr; }
    VXWidget* choiceDialogShell() override { return nullptr; }
    void depositCoins() override {}
    int32_t askCoinAmount(const char*, int32_t) override { return 0; }
    bool loading = false;
};

// What the advisors' buttons type and set.
struct Typing final : CommandLineInput, CursorManagerControls, MapCursorControls {
    void typeText(const char* text) override { typed += text; }
    void setCursor(const char*) override {}
    void setXVariant(int32_t) override {}
    void setCursorMode(uint32_t) override {}
    void clearMarks() override {}
    std::string typed;
};

class CharacterTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        for (int32_t sound : {10000, 10007, 10008})
            putSound(sound);
        for (int32_t sound = 20000; sound <= 20090; ++sound)
            putSound(sound);
        putPictures();
        archive.open();
        soundController = std::make_unique<SoundController>();
        services.calls.clear();
        gameApplication = &application;
        std::fill(std::begin(previousAttributes), std::end(previousAttributes), 0);
    }
    void TearDown() override {
        advisors.reset();
        gameApplication = nullptr;
        soundController.reset();
        PanelTest::TearDown();
    }
    // The game's advisors as the application configures them; their
    // pictures must be in the archive (putAdvisorPictures).
    void startAdvisors() {
        advisors = std::make_unique<AdvisorManager>(panels_test::TestGameArchive::file());
        commands.commandLine = &typing;
        commands.cursors = &typing;
        commands.map = &typing;
        configureAdvisors(*advisors, commands);
    }
    void putAdvisorPictures() {
        for (uint16_t id : {10028, 1001, 1002, 1003, 1004})
            archive.putSolid("ADVS", id, 60, 30, 0x20a020);
    }
    // The text the advisors' pop-up shows, after the passes it takes.
    std::string advisorText(int16_t id) {
        screen.runUntilIdle();
        if (!advisors->popup() || advisors->currentAdvisor()->id != id)
            return "";
        return advisors->textArea()->text().chars();
    }
    void pressAdvisorButton(int32_t button) {
        const Point at = toolkit_test::centreOnScreen(advisors->button(button));
        screen.click(at.x, at.y);
        screen.runUntilIdle();
    }
    // Pictures a test needs, put before the archive opens.
    virtual void putPictures() {}
    void putSound(int32_t sound) {
        archive.put("SNDS", static_cast<uint16_t>(sound),
                    std::vector<uint8_t>(static_cast<size_t>(sound - soundSizeOffset), 0x55));
    }
    // The sound records played since the last look, in order.
    std::vector<int32_t> soundsPlayed() {
        std::vector<int32_t> sounds;
        for (const std::string& call : services.calls) {
            int32_t size = 0;
            if (std::sscanf(call.c_str(), "BXIPlayEffect(%d bytes", &size) == 1)
                sounds.push_back(size + soundSizeOffset);
        }
        services.calls.clear();
        return sounds;
    }

    panels_test::TestGameArchive archive;
    SoundCallRecorder services;
    LoadingApplication application;
    Typing typing;
    AdvisorCommands commands;
    std::unique_ptr<AdvisorManager> advisors;
};

} // namespace character_test
