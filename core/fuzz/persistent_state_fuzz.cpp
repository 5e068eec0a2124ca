// Fuzzes the readers of the persistent state: the first byte picks the
// message catalogue (the rest is a scrambled text file, then messages are
// emitted with parameters from it) or the character files (the rest is cut
// into a ".ply" of the right size and a ".key"), which are loaded, changed
// and saved again.
#include "core/key_set.h"
#include "core/message_catalog.h"
#include "core/preferences.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class DiscardingWindow final : public MessageTextSink {
  public:
    void appendChar(char, uint32_t) override {}
    void appendText(const char* text, uint32_t) override {
        // Every text handed over must end inside what was read.
        volatile size_t length = 0;
        while (text[length])
            length = length + 1;
    }
    void flush() override {}
};

class Creatures final : public CreatureNames {
  public:
    int32_t critterCount() const override { return 2; }
    const char* critterName(int32_t index) const override { return index == 0 ? "a rat" : "Grimm"; }
};

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

void fuzzCatalog(const uint8_t* data, size_t size) {
    writeFile("data/moo.enc", data, size);
    writeFile("data/moo.col", data, size);
    writeFile("data/ooo.enc", data, size / 2);
    MessageCatalog catalog;
    DiscardingWindow window;
    Creatures creatures;
    catalog.load();
    catalog.messageWindow = &window;
    catalog.creatures = &creatures;
    for (size_t i = 0; i < size; ++i) {
        catalog.startMessage(data[i]);
        for (size_t j = i + 1; j < size && j < i + 8; ++j)
            catalog.emitMessage(data[j]);
        catalog.emitMessage(0);
    }
}

void fuzzCharacterFiles(const uint8_t* data, size_t size) {
    std::vector<uint8_t> ply(keySetRecordSize, 0);
    const size_t plyBytes = size < ply.size() ? size : ply.size();
    std::copy(data, data + plyBytes, ply.begin());
    writeFile("crts/Fuzz.ply", ply.data(), ply.size());
    writeFile("crts/Fuzz.key", data + plyBytes, size - plyBytes);
    keySet = KeySet();
    keySetLoaded = 0;
    keySet.load("Fuzz");
    keySet.addLearnedAbility("Fuzzing", 0, size > 0 ? data[0] : 0, size > 1 ? data[1] : 1);
    keySet.addToGroup(keySet.macroCount - 1);
    keySet.deleteGroup(0);
    keySet.save();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        // The files live in the run's working folder (the fuzzer's own).
        std::filesystem::create_directories("data");
        std::filesystem::create_directories("crts");
        std::freopen("/dev/null", "w", stdout);
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    if (data[0] & 1)
        fuzzCatalog(data + 1, size - 1);
    else
        fuzzCharacterFiles(data + 1, size - 1);
    return 0;
}
