// Receivers of every host letter that drop each call and answer every
// question with nothing (no window open, nothing pending, all switches off),
// for measuring the parser alone.
#pragma once

#include "core/host_message_sinks.h"
#include "core/ignored_letters.h"

// One object poses as four of the receivers a parser talks to, and sinks() bundles it with two
// member receivers into the set that the parser is given. The void overrides have empty bodies and
// the questions return constants, so nothing is stored between calls and the calls may come in any
// order. What remains to be timed is the parser's own work plus the cost of the calls themselves.
class DiscardingHostSink : public MapMessageSink,
                           public PanelMessageSink,
                           public CoreMessageSink,
                           public CommandSender {
  public:
    // The six entries go by position, and four of them are this same object seen through different
    // bases. Keep the object alive and in place while the bundle is in use.
    HostMessageSinks sinks() { return {*this, holdings, character, *this, *this, *this}; }
    IgnoredHoldingsLetters holdings;
    IgnoredCharacterLetters character;

    // MapMessageSink
    void setTerrain(int, uint16_t) override {}
    void setSecondTerrain(int, uint16_t) override {}
    void setAdornment(int, uint16_t) override {}
    void setSecondAdornment(int, uint16_t) override {}
    void setCellId(int, uint16_t) override {}
    void setMultiPart(int, int) override {}
    void setLayerEntry(MapLayer, int, uint16_t, bool) override {}
    void markLayerDirty(MapLayer) override {}
    void addCellItem(int, uint16_t) override {}
    void removeCellItem(int, uint16_t) override {}
    void setCellFlags(int, uint8_t) override {}
    // The pointer is never read, so neither it nor the length is checked here.
    void applyLightData(const uint8_t*, int) override {}
    void markDirty(int) override {}
    void redrawDirty(bool) override {}
    void startLightTimer() override {}
    void clearArea() override {}
    void clearCritters() override {}
    void removeCritter(int) override {}
    void setCritter(const CritterFields&) override {}
    void beginCritterUpdate() override {}
    void updateCritter(int, int, int, uint16_t, int, int, int) override {}
    void setCritterId(int, uint32_t) override {}
    void noteCombatResult(int, int32_t, int) override {}
    uint16_t selectedCritterFlags() override { return 0; }
    int32_t shopKeeperPicture() override { return 0; }
    // PanelMessageSink
    void appendMessageChar(uint8_t) override {}
    void flushMessages() override {}
    void appendMessageText(const char*) override {}
    void setAdvisorTimeout(int, int) override {}
    void setAdvisorFace(int, int32_t, const char*) override {}
    void showAdvisorMessage(int, const char*) override {}
    void closeAdvisor(int) override {}
    // There is no queue to send: sendByte and sendString keep nothing.
    void sendQueuedCommands() override {}
    void enablePanelButtons() override {}
    // CoreMessageSink
    void playEffect(int32_t, int, int, int) override {}
    void playMusic(const char*) override {}
    void stopSound() override {}
    // These switches are constants. offerHostPrefs drops its value, so nothing in the measured
    // stream can turn one on midway.
    bool soundEffectsOn() override { return false; }
    bool musicOn() override { return false; }
    bool advertisementsOn() override { return false; }
    void setAreaCode(int32_t) override {}
    void startCatalogMessage(int) override {}
    bool emitCatalogByte(uint8_t) override { return false; }
    void beginAbilitiesList() override {}
    void addLearnedAbility(const char*, uint8_t, uint8_t, int) override {}
    void endAbilitiesList() override {}
    void resetHostPrefs() override {}
    void offerHostPrefs(uint32_t) override {}
    void beginDraw(const Rect&) override {}
    void endDraw() override {}
    void postQuitMessage() override {}
    bool awaitingFirstRedraw() override { return false; }
    void clearAwaitingFirstRedraw() override {}
    // CommandSender
    CommandSender& sendByte(uint8_t) override { return *this; }
    // Returns this object so that chained sends keep landing here; the text is not read.
    CommandSender& sendString(const char*) override { return *this; }
};
