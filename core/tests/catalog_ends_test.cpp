// The catalogue's ends beside its main cases: a slot one character into its
// message names someone in small letters, and abridged combat messages hold
// back class 1 alone.
#include "core/message_catalog.h"

#include "core/preferences.h"
#include "persistence_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives a MessageCatalog from three small messages and compares the text that reaches its window.
// The fixture writes the messages, has catalog-tool scramble them into data/moo.enc, and loads
// them with their classes; emit then starts a message and feeds its parameter bytes one by one.
// Flushes are recorded in the text too, so their place is checked.
class TextWindow final : public MessageTextSink {
  public:
    void appendChar(char character, uint32_t) override { text += character; }
    void appendText(const char* appended, uint32_t) override { text += appended; }
    void flush() override { text += "|flush"; }
    std::string text;
};

class CatalogEnds : public persistence_test::InOwnFolder {
  protected:
    void SetUp() override {
        InOwnFolder::SetUp();
        prefs.setDefaults();
        std::filesystem::create_directories("data");
        // The literal is split after \x80 because C is a hex digit and would otherwise join the
        // escape; N is not one.
        std::ofstream("plain.txt", std::ios::binary) << " \x80"
                                                        "C nods\n"
                                                        "Ouch \x80N\n"
                                                        "Hit \x80N\n";
        ASSERT_TRUE(persistence_test::runTool("catalog-tool", "scramble plain.txt data/moo.enc"));
        // One class per message, in order: message 0 has class 0, message 1 class 2, message 2
        // class 1.
        std::ofstream("data/moo.col") << "0\n2\n1\n";
        catalog.load();
        catalog.messageWindow = &window;
    }
    void TearDown() override {
        // prefs is global, so the abridged switch must not leak into later tests.
        prefs.setDefaults();
        InOwnFolder::TearDown();
    }
    std::string emit(int32_t n, const std::vector<uint8_t>& parameters) {
        window.text.clear();
        catalog.startMessage(n);
        for (uint8_t parameter : parameters)
            catalog.emitMessage(parameter);
        return window.text;
    }
    MessageCatalog catalog;
    TextWindow window;
};

TEST_F(CatalogEnds, ASlotOneCharacterInNamesSomeoneInSmallLetters) {
    EXPECT_EQ(emit(0, {255, 0}), "\r someone nods|flush");
}

TEST_F(CatalogEnds, AbridgedCombatMessagesHoldBackClassOneAlone) {
    prefs.abridgedCombatMessages = 1;
    EXPECT_EQ(emit(1, {255, 0}), "\rOuch someone|flush"); // class 2
    // A held-back message leaves nothing at all, neither the leading return nor a flush.
    EXPECT_EQ(emit(2, {255, 0}), "");                     // class 1
}

} // namespace
