// The message, advisor, advertisement and sound letters, and the host's
// ready and exit letters.
#include "core/host_stream_parser.h"

#include "core/host_stream_message_letters.h"
#include "core/services/game_memory.h"
#include "core/sound_controller.h"

#include <array>

using namespace hoststream;

namespace {

// The advisor's canned notices, by the host's notice number.
constexpr std::array<const char*, 45> cannedNotices{
    " ",
    "You have been trained",
    "That corpse disappears",
    "Your hands are full",
    "You can't wear that",
    "You are already wearing something there",
    "That item does not fit you",
    "You feel an electric shock!",
    "You feel dizzy, as if a tornado had grabbed you!",
    "Your sack is full",
    "You can't put that item in your sack",
    "The contents of that item spill out",
    "Your right hand must be free",
    "Your left hand must be free",
    "Your belt is full",
    "You can't put that item on your belt",
    "Thank you for your purchase!",
    "Nice doing business with you!",
    "Proper monetary compensation is required",
    "You can't carry any more gold!",
    "Please move next to the counter",
    "Have a nice day!",
    "You are not a student of my teachings",
    "Your combat skills have been improved",
    "Use your new disciplines wisely",
    "You must practice more before I can train you",
    "You are more skilled than I, my friend",
    "Thank you for the business, practice your new training wisely",
    "You are already in a party",
    "There is no party by that name",
    "The party creator must be nearby",
    "That party is full",
    "Morvane is not yet available for adventuring",
    "Your hide is broken",
    "You can't put that item in your locker",
    "Your locker is full",
    "Please store your coins in the bank",
    "The discipline fails",
    "The discipline fails, your right hand must be empty",
    "Your hands are jarred",
    "There is a wall there",
    "You impact into solid rock",
    "You have fallen!",
    "You can't put that item in your pouch",
    "Your pouch is full"};

// Trainers' faces by the first set bit of the selected creature's flags word.
constexpr std::array<int32_t, 8> trainerFaces{10009, 10012, 10011, 10010, 10014, 10013, 10008, 10014};

constexpr const char* portraitPictures = "MV64";
constexpr const char* lookPrefix = "You are looking at ";

} // namespace

void HostStreamParser::onCatalog(uint8_t byte) {
    if (step == 0) {
        if (byte == 0) {
            // There is no message 0: nothing to emit the parameters to.
            finish();
            return;
        }
        // The number is sent one too high, so byte 1 starts message 0.
        sinks.core.startCatalogMessage(byte - 1);
        step = 1;
    } else if (!sinks.core.emitCatalogByte(byte)) {
        finish();
    }
}

void HostStreamParser::onAdvisorNotice(uint8_t byte) {
    if (byte == 0) {
        sinks.panel.showAdvisorMessage(5, textA.text());
        textA.clear();
        finish();
    } else if (byte >= 0x20 && byte <= 0x7E) {
        textA.append(byte);
    }
}

void HostStreamParser::onAdvisorLength(uint8_t byte) {
    if (takeWord(byte)) {
        count = wordValue;
        textA.clear();
        // An empty text has to end here: onAdvisorBytes lowers the count before testing it and
        // would step past 0.
        if (count == 0)
            finish();
        else
            go(State::advisorBytes);
    }
}

void HostStreamParser::onAdvisorBytes(uint8_t byte) {
    // This text is measured by its count, so a 0 byte does not end it, unlike in onAdvisorText.
    textA.append(byte);
    if (--count == 0) {
        sinks.panel.setAdvisorFace(1, 10006, hoststream::advisorPictures);
        sinks.panel.showAdvisorMessage(1, textA.text());
        textA.clear();
        finish();
    }
}

void HostStreamParser::onCannedNotice(uint8_t byte) {
    if (takeWord(byte)) {
        applyCannedNotice(static_cast<uint16_t>(wordValue));
        finish();
    }
}

void HostStreamParser::onAdvisorKind(uint8_t byte) {
    if (takeByteAndWord(byte)) {
        // The word is saved as the picture number for showAdvisorText, and the kind stays in
        // scratch. Only kinds 0 and 1 carry a text; any other ends the letter here.
        smallValue = wordValue;
        textA.clear();
        if (scratch == 0 || scratch == 1)
            go(State::advisorText);
        else
            finish();
    }
}

void HostStreamParser::onAdvisorText(uint8_t byte) {
    if (byte == 0) {
        // The letter is closed before its text is shown, so finish must leave scratch, smallValue
        // and textA as they are: showAdvisorText reads all three.
        finish();
        showAdvisorText();
    } else {
        textA.append(byte);
    }
}

void HostStreamParser::onAdFlagsByte(uint8_t byte) {
    adFlags = byte;
    // Both texts are emptied up front, so an earlier advertisement cannot run into this one.
    adTexts[0].clear();
    adTexts[1].clear();
    adTextIndex = 0;
    go(State::adText);
}

void HostStreamParser::onAdText(uint8_t byte) {
    if (byte != 0) {
        adTexts[adTextIndex].append(byte);
    } else if (adTextIndex == 0) {
        // The first 0 switches to the second text and the next 0 ends the letter, so either text
        // may be empty.
        adTextIndex = 1;
    } else {
        finish();
        applyAdTexts();
    }
}

void HostStreamParser::onIgnoredBytes(uint8_t) {
    // Fourteen bytes are counted off without being used, to reach the next letter.
    if (++step == 14)
        finish();
}

void HostStreamParser::applyCannedNotice(uint16_t notice) {
    // Notices run from 0 to 44; a higher number is ignored.
    if (notice >= cannedNotices.size())
        return;
    // 0 means no face chosen yet. Notices without a speaker of their own keep it, and the
    // advisor's own picture is filled in below.
    int32_t face = 0;
    if (notice == 16 || notice == 17 || notice == 18 || notice == 20) {
        face = sinks.map.shopKeeperPicture();
    } else if (notice == 21) {
        face = 10005;
    } else if (notice == 1 || (notice >= 22 && notice <= 27)) {
        const uint16_t flags = sinks.map.selectedCritterFlags();
        // The first face stands when none of the low eight bits is set. Otherwise the lowest set
        // bit wins: flags of 0x0C select entry 2, face 10011.
        face = trainerFaces[0];
        for (int bit = 0; bit < 8; ++bit) {
            if (flags >> bit & 1) {
                face = trainerFaces[static_cast<size_t>(bit)];
                break;
            }
        }
    }
    // This also catches a shopkeeper picture of 0.
    if (face == 0)
        face = sinks.character.advisorPicture();
    sinks.panel.setAdvisorFace(1, face, advisorPictures);
    sinks.panel.showAdvisorMessage(1, cannedNotices[notice]);
}

void HostStreamParser::showAdvisorText() {
    PanelMessageSink& panel = sinks.panel;
    // Both kinds make their panel changes between beginDraw and endDraw. A return added in between
    // would leave the pair open.
    sinks.core.beginDraw(Rect::empty());
    if (scratch == 0) {
        panel.setAdvisorTimeout(1, 4);
        // Kind 0 may leave the picture out: a word of 0 selects face 10001.
        panel.setAdvisorFace(1, smallValue == 0 ? 10001 : smallValue, advisorPictures);
        panel.showAdvisorMessage(1, textA.text());
    } else {
        // Kind 1 closes panel 1 and uses panel 8, with pictures from the portrait set.
        panel.closeAdvisor(1);
        panel.setAdvisorTimeout(8, 8);
        panel.setAdvisorFace(8, smallValue, portraitPictures);
        // textB is a work buffer here: the text "a rat" becomes "You are looking at a rat". It is
        // emptied again after use because the choice letters collect into it as well.
        textB.clear();
        textB.append(lookPrefix);
        textB.append(textA.text());
        panel.showAdvisorMessage(8, textB.text());
        textB.clear();
    }
    sinks.core.endDraw();
    textA.clear();
}

void HostStreamParser::applyAdTexts() {
    const int adState = sinks.character.adWindowState();
    const bool noAdShowing = adState == 3 || adState == 4;
    // Bit 0 of the flags lets the texts through even with advertisements switched off. It does not
    // override the other two conditions: the window state must be 3 or 4 and the first redraw must
    // be over.
    if (noAdShowing && (sinks.core.advertisementsOn() || (adFlags & 1) != 0) &&
        !sinks.core.awaitingFirstRedraw())
        sinks.character.setAdTexts(adTexts[0].text(), adTexts[1].text());
}

void HostStreamParser::soundByte(uint8_t byte) {
    switch (step) {
    case 0:
        scratch = byte;
        break;
    case 1:
        highByte = byte;
        break;
    case 2:
        wordValue = highByte * 256 + byte;
        break;
    case 3:
        break; // x: not used
    case 4:
        smallValue = byte;
        break;
    default:
        // The sixth byte completes the letter. Kind 0 is a sound effect, with smallValue and this
        // byte as its parameters; any other kind names an area.
        if (scratch == 0) {
            if (sinks.core.soundEffectsOn())
                sinks.core.playEffect(wordValue, smallValue, byte, 7);
        } else {
            // The area code is recorded even with music off; only the playing depends on the
            // setting and on the area having a track.
            sinks.core.setAreaCode(wordValue);
            if (sinks.core.musicOn() && areaTrack(wordValue))
                sinks.core.playMusic(areaTrack(wordValue));
        }
        finish();
        return;
    }
    ++step;
}

void HostStreamParser::hostReady() {
    // With bit 0 of the status set, nothing happens: the host is not marked ready and no command
    // goes out.
    if (sinks.character.statusFlags() & 1)
        return;
    sinks.character.setHostReady(true);
    // A running corpse search comes first: it takes its next step, and the queued commands wait
    // for a later ready letter.
    if (sinks.holdings.corpseSearchRunning())
        sinks.holdings.stepCorpseSearch();
    else
        sinks.panel.sendQueuedCommands();
}

void HostStreamParser::exitGame() {
    sinks.core.stopSound();
    gameLog("exit: posting quit to the application");
    // The request is posted before the resets, which still run in this same call.
    sinks.core.postQuitMessage();
    // From here on the area, creatures, character and holdings are put back one after the other,
    // so that nothing of the ended session stays in the sinks reset here.
    sinks.character.setFigureVariant(0);
    sinks.map.clearArea();
    sinks.map.clearCritters();
    sinks.character.reset();
    sinks.holdings.resetSlots();
    gameLog("exit: area, creatures, character and holdings reset");
}
