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
         "Welcome to Greywater, the town by the pond.\n"
         "The market is open from dawn until dusk.\n" +
             slotC + " waves at you.\n" + slotN + " growls at you!\n" + "You see " + slotO +
             " lying here.\n" + slotC + " says: Good day! Have a look at my wares.\n" +
             "Beware: a wolf and a goblin lurk beyond the east gate.\n" + "You can't go that way.\n" +
             "The keeper hands you your purchase and takes your coins.\n" +
             "The keeper takes it and pays you.\n" + "The banker counts your coins into her strongbox.\n" +
             "The banker counts out your coins.\n" + "You do not have enough gold.\n" +
             "There is no room for that.\n" + "Your hands are full.\n" +
             "Marta shows you to a small room under the eaves.\n" +
             "\"A grey wolf prowls the road past the east gate, they say, and a goblin with it.\"\n" +
             "The ale is dark and sweet.\n" + "Farewell, traveller.\n" + "They have no use for that.\n" +
             "You find nothing of use.\n",
         true},
        // Colour and class per message: 0xRRGGBB values, dark enough for
        // the message window's light background; the low byte is the class,
        // so the combat line's 0x006A01 is class 1, the combat class.
        {"moo.col",
         "8016384\n4210752\n1730074\n27137\n2105376\n6965760\n11538448\n10107392\n"
         "6969856\n1730074\n1730074\n1718922\n10107392\n10107392\n10107392\n"
         "8016384\n8016384\n8016384\n8016384\n4210752\n4210752\n",
         false},
        {"ooo.enc", objectNames(), true},
        {"coo.enc", "Brannoc\nYsolde\nMarta\n", true},
    };
    return files;
}

} // namespace demo
