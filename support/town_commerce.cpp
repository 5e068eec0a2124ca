// The town's keepers: the shop and the bank, and the trainer's lessons,
// assessments and dedications.
#include "support/town.h"

#include "support/town_common.h"

#include <algorithm>

namespace scripted_host {

using namespace town_detail;

namespace {

// The price a keeper pays for an item: half of his own, at least one coin.
int32_t salePrice(const std::vector<std::pair<uint16_t, int32_t>>& stock, uint16_t code) {
    for (const auto& [item, price] : stock)
        if (item == code)
            return std::max(1, price / 2);
    return 1;
}

int32_t lessonPrice(int32_t level) {
    return 5 * (level + 1);
}

// The classes a trainer teaches: the two class bytes of his creature letter.
uint16_t taughtClasses(const std::string& letter) {
    const auto byte = [&](size_t at) { return at < letter.size() ? static_cast<uint8_t>(letter[at]) : 0; };
    return static_cast<uint16_t>(byte(classesByte) << 8 | byte(classesByte + 1));
}

// The face of a trainer's words: the one the client gives his notices, by
// the first of his class bits 0 to 7 that is set.
uint16_t trainerFace(uint16_t classes) {
    constexpr uint16_t faces[8] = {10009, 10012, 10011, 10010, 10014, 10013, 10008, 10014};
    for (int32_t bit = 0; bit < 8; ++bit)
        if (classes & 1 << bit)
            return faces[bit];
    return faces[0];
}

} // namespace

// A skill's value as the trainer's window shows it: its level.
std::string Town::valueLetter(int32_t skill) const {
    return Letter('3')
        .raw(skill)
        .raw(attributes[static_cast<size_t>(firstSkillAttribute + skill - 1)])
        .raw(0)
        .bytes;
}

// A skill's name as the trainer's window shows it: a Healer sees skill 12
// in the Healer's cell, 10.
std::string Town::skillName(int32_t skill) const {
    if (skill == mentalistSkill && (classMask & healerClass))
        skill = healerSkill;
    const auto found = skillNames.find(skill);
    return found != skillNames.end() ? found->second : "skill " + std::to_string(skill);
}

bool Town::trade(std::string_view verb, const std::vector<std::string_view>& words,
                 std::vector<std::string>& letters) {
    int32_t record = 0;
    if (words.size() < 2 || !number(words[1], record))
        return false;
    const Creature* keeper = creatureOfRecord(record);
    if (!keeper)
        return false;
    const auto kind = static_cast<uint8_t>(keeper->letter[kindByte]);
    if (kind != shopKind && kind != bankKind) {
        // An item held out to a townsperson who keeps no shop: refused, and
        // it stays in the hand.
        if (verb == "SELLR" || verb == "SELLL") {
            if (hands[verb.back() == 'R' ? right : left] != emptyCode)
                letters.push_back(say("refused"));
            return true;
        }
        return false;
    }
    const auto longPrice = [](Letter& m, uint16_t code, int32_t price) {
        m.word(code).raw(price >> 24).raw((price >> 16) & 0xff).raw((price >> 8) & 0xff).raw(price & 0xff);
    };
    if (verb == "PRICES") {
        Letter list('p');
        if (kind == shopKind) {
            letters.push_back(say("greeting"));
            for (const auto& [code, price] : stock)
                longPrice(list, code, price);
        } else
            longPrice(list, coinCode, deposit); // the first row's price is the deposit
        letters.push_back(list.raw(0).bytes);
        return true;
    }
    int32_t amount = 0;
    if (verb == "BUY") {
        if (words.size() != 3 || !number(words[2], amount))
            return false;
        if (kind == bankKind) {
            amount = std::clamp(amount, 0, deposit);
            deposit -= amount;
            purse += amount;
            letters.push_back(purseLetter());
            letters.push_back(say("withdrawn"));
            return true;
        }
        if (amount < 0 || amount >= static_cast<int32_t>(stock.size()))
            return true;
        const auto [code, price] = stock[static_cast<size_t>(amount)];
        const Hand hand = hands[right] == emptyCode ? right : left;
        if (hands[hand] != emptyCode)
            letters.push_back(say("hands"));
        else if (purse < price)
            letters.push_back(say("poor"));
        else {
            hands[hand] = code;
            purse -= price;
            letters.push_back(handLetter(hand));
            letters.push_back(purseLetter());
            letters.push_back(say("bought"));
        }
        return true;
    }
    // "SELLR" or "SELLL": the item in that hand to the keeper.
    const Hand hand = verb.back() == 'R' ? right : left;
    const uint16_t code = hands[hand];
    if (code == emptyCode)
        return true;
    if (kind == bankKind ? code != coinCode : code == coinCode)
        return true;
    if (kind == bankKind)
        deposit += handCoins[hand];
    else
        purse += salePrice(stock, code);
    emptyHand(hand);
    letters.push_back(handLetter(hand));
    if (kind != bankKind)
        letters.push_back(purseLetter());
    letters.push_back(say(kind == bankKind ? "deposited" : "sold"));
    return true;
}

bool Town::train(const std::vector<std::string_view>& words, std::vector<std::string>& letters) {
    int32_t record = 0, skill = 0, amount = 0;
    if (words.size() < 3 || !number(words[1], record) || !number(words[2], skill) || skill < 0 ||
        skill > skillCount)
        return false;
    const Creature* trainer = creatureOfRecord(record);
    if (!trainer || static_cast<uint8_t>(trainer->letter[kindByte]) != trainerKind)
        return false;
    // The trainer's own words show over his window, which hides the message
    // window: a pop-up with his face, as his notices have.
    const uint16_t face = trainerFace(taughtClasses(trainer->letter));
    const auto advise = [&](const std::string& text) {
        letters.push_back(Letter('7').raw(adviceKind).word(face).text(text).bytes);
    };
    const auto levelOf = [&](int32_t each) -> uint8_t& {
        return attributes[static_cast<size_t>(firstSkillAttribute + each - 1)];
    };
    const auto tellPrice = [&](int32_t price) {
        advise("A lesson in " + skillName(skill) + " costs " + std::to_string(price) + " gold");
    };
    // An assessment tells the skill's value, its level, and what its next
    // lesson costs.
    if (words[0] == "ASSESS") {
        if (skill > 0) {
            letters.push_back(valueLetter(skill));
            if (levelOf(skill) == 255)
                letters.push_back(notice(masteredNotice));
            else
                tellPrice(lessonPrice(levelOf(skill)));
        }
        return true;
    }
    if (words.size() != 4 || !number(words[3], amount))
        return false;
    if (skill == 0 && amount == 0) {
        // The trainer's window: every skill taught, four bytes first, the
        // skill bits big-endian (skill k is bit 31 - k). Its values stay
        // unknown until each skill is assessed.
        letters.push_back(Letter('2').raw(0).raw(0).raw(0).raw(0).raw(0x7f).raw(0xff).raw(0x80).raw(0).bytes);
        return true;
    }
    // He teaches only his students, as the client's train button, lit only
    // for a character who shares a class with him, has it: a character of
    // none of his classes is told to dedicate himself first.
    if ((classMask & taughtClasses(trainer->letter)) == 0) {
        letters.push_back(notice(notAStudentNotice));
        advise("Dedicate yourself to my teachings first, with the Dedicate button; then I will train you.");
        return true;
    }
    // The train button names no skill: its lesson is in the skill the
    // character knows least, the first of them by number; never the
    // Healer's own number, which the client asks for by the Mentalist's.
    if (skill == 0)
        for (int32_t each = 1; each <= skillCount; ++each)
            if (each != healerSkill && levelOf(each) != 255 && (skill == 0 || levelOf(each) < levelOf(skill)))
                skill = each;
    if (skill == 0) {
        letters.push_back(notice(masteredNotice));
        return true;
    }
    uint8_t& level = levelOf(skill);
    // A lesson takes its price, when the amount offered and the sack's coins
    // reach it; the rest of the offer stays in the sack. His notices thank
    // for it, refuse too little gold (offered, or in the sack) with the
    // price, and refuse a skill he cannot raise further.
    const int32_t price = lessonPrice(level);
    if (level == 255)
        letters.push_back(notice(masteredNotice));
    else if (amount < price || purse < price) {
        letters.push_back(notice(paymentNotice));
        tellPrice(price);
    } else {
        purse -= price;
        ++level;
        letters.push_back(attributesLetter());
        letters.push_back(purseLetter());
        letters.push_back(valueLetter(skill));
        letters.push_back(notice(lessonNotice));
        advise("You paid " + std::to_string(price) + " gold for a lesson in " + skillName(skill));
    }
    return true;
}

// The character dedicated to a trainer's classes, one at a time: the first
// class he teaches that the character lacks, taken while the character
// follows none or only classes of his; otherwise the trainer refuses.
bool Town::dedicate(std::string_view name, std::vector<std::string>& letters) {
    const auto nameOf = [](const Creature& c) {
        const std::string_view letter(c.letter);
        const std::string_view rest = letter.substr(std::min(nameByte, letter.size()));
        return rest.substr(0, rest.find('\0'));
    };
    const auto trainer = std::find_if(creatures.begin(), creatures.end(), [&](const Creature& c) {
        return static_cast<uint8_t>(c.letter[kindByte]) == trainerKind &&
               capitals(nameOf(c)) == capitals(name);
    });
    if (trainer == creatures.end())
        return false;
    const uint16_t taught = taughtClasses(trainer->letter);
    const auto lacking = static_cast<uint16_t>(taught & ~classMask);
    if (lacking == 0 || (classMask & ~taught) != 0) {
        letters.push_back(notice(notAStudentNotice));
        return true;
    }
    classMask = static_cast<uint16_t>(classMask | (lacking & -lacking));
    letters.push_back(Letter('F').raw(classMaskField).word(classMask).bytes);
    letters.push_back(notice(dedicatedNotice));
    return true;
}

} // namespace scripted_host
