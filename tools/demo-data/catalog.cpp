// The demo catalogue: texts with name slots, colours and name tables.
#include "tools/demo-data/catalog.h"

#include "core/message_catalog.h"
#include "tools/demo-data/world.h"

namespace demo {

namespace {

// A name slot: a byte with bit 7 set, then its code letter.
const std::string slotC = "\x80"
                          "C";
const std::string slotN = "\x80"
                          "N";
const std::string slotO = "\x80"
                          "O";

std::string objectNames() {
    std::string names;
    for (const DemoItem& item : demoItems)
        names += std::string(item.name) + "\n";
    return names;
}

} // namespace

std::vector<uint8_t> CatalogFile::bytes() const {
    std::vector<uint8_t> out(plain.begin(), plain.end());
    if (scrambled)
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = scrambleMessageByte(out[i], i);
    return out;
}

const std::vector<CatalogFile>& catalogFiles() {
    static const std::vector<CatalogFile> files = {
        {"moo.enc",
         "Welcome to Greywater, the town by the lake.\n"
         "The market is open from dawn until dusk.\n" +
             slotC + " waves at you.\n" + slotN + " growls at you!\n" + "You see " + slotO +
             " lying here.\n" + slotC + " says: Good day! Have a look at my wares.\n" +
             "Beware: wolves and goblins roam beyond the east gate.\n",
         true},
        // Colour and class per message: 0xRRGGBB values (their low byte is the
        // class, so the combat line uses 1, the game's green).
        {"moo.col", "15782000\n13684944\n9498256\n1\n16777184\n15781952\n2\n", false},
        {"ooo.enc", objectNames(), true},
        {"coo.enc", "the shopkeeper\nthe trainer\nthe town guard\na villager\n", true},
    };
    return files;
}

} // namespace demo
