// The trainer's window: building it from the host's skill mask and the
// classes, the skill cells' selection, the value texts and the commands.
#include "character/trainer_window.h"

#include "character/character_record.h"
#include "containers/holdings_links.h"
#include "containers/item_slot_view.h"
#include "containers/player_holdings.h"
#include "core/game_archive.h"
#include "graphics/pen.h"
#include "map/critter_table.h"
#include "panels/advisor_manager.h"
#include "panels/quantity_prompt.h"
#include "panels/text_view.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "toolkit/callback.h"
#include "toolkit/drawing.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/picture_composites.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/widget_support.h"

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Opens a trainer's window, turns clicks into text commands for the host and writes the host's
// answers back into it. Releasing the button on a cell leaves it as the selection; the assess and
// amount buttons read that through selectedSkill, and commands carry the index of the creature
// selected in critterTable at that moment. Answers return through setValue, which also follows a
// change of the character's classes. The critter table, holdings, advisor and command sender may
// be null and are tested before use. The shell owns the elements, while dismiss frees the window
// itself, so it must be created with new.
int32_t skillsTag() {
    ResourceFile* archive = gameArchive.get();
    return archive ? archive->findType("SKLS") : -1;
}

// Pictures, help text and top left corner of a cell. The table below starts with an unused entry
// 0, so a skill number indexes it directly.
struct SkillCell {
    uint16_t icon;
    uint16_t help;
    int16_t x, y;
};

// Skills 1 to 16.
constexpr SkillCell skillCells[TrainerWindow::skillCount + 1] = {
    {0, 0, 0, 0},           {6005, 1037, 39, 298},  {6009, 1041, 144, 64},  {6004, 1036, 695, 64},
    {6002, 1034, 39, 181},  {6003, 1035, 590, 64},  {6010, 1042, 144, 181}, {6008, 1040, 695, 181},
    {6013, 1045, 144, 415}, {6014, 1046, 39, 415},  {6016, 1048, 695, 415}, {6007, 1039, 590, 181},
    {6015, 1047, 590, 415}, {6012, 1044, 695, 298}, {6001, 1033, 39, 64},   {6006, 1038, 144, 298},
    {6011, 1043, 590, 298},
};

struct LookRow {
    uint32_t bit;
    TrainerLook look;
};
// The order decides for a trainer with several classes: flags 0x11, thief and warrior, give the
// thief's look because its row comes first.
constexpr LookRow looks[] = {
    {classbits::paladin, {8003, 10013}},   {classbits::ninja, {8007, 10014}},
    {classbits::thief, {8007, 10014}},     {classbits::warrior, {8006, 10009}},
    {classbits::mentalist, {8005, 10012}}, {classbits::martialArtist, {8004, 10011}},
    {classbits::healer, {8002, 10010}},    {classbits::berserker, {8001, 10008}},
};
// For a trainer with none of the listed bits, or when no flags can be read; the numbers equal the
// warrior's row.
constexpr TrainerLook plainLook{8006, 10009};

struct ActionPlace {
    uint16_t picture;
    uint16_t help;
    int16_t x, y;
    void (TrainerWindow::*action)();
};

constexpr int16_t cornerPlaces[4][2] = {{6, 7}, {6, 580}, {779, 7}, {780, 580}};
constexpr uint16_t cornerPicture = 40005;
constexpr int32_t valueFont = 9, goldFont = 3, centred = 2;
constexpr int32_t valueWidth = 66, goldWidth = 136;
constexpr int32_t goldX = 334, goldY = 572;
constexpr int32_t insensitiveCellHatch = 16, insensitiveButtonHatch = 4;

// The classes the selected trainer teaches: its 16-bit flags word.
uint32_t trainerClasses() {
    const int32_t flags = critterTable ? critterTable->selectedFlags() : -1;
    // A negative value has to be caught before the cast, which would turn -1 into a mask with
    // every class bit set.
    return flags < 0 ? 0u : static_cast<uint32_t>(flags);
}

int32_t selectedCell() {
    return critterTable ? critterTable->selectedIndex() : -1;
}

// Puts the prefix byte before the text; the caller supplies the closing "\r". Without a sender the
// command is dropped silently.
void sendCommand(const std::string& text) {
    if (CommandSender* sender = holdingsCommands.sender)
        sender->sendByte(holdingsCommands.prefix).sendString(text.c_str());
}

// The entry's leading number with its sign, 0 without one; beyond 32 bits
// it stops at the limit.
int32_t typedAmount(const char* text) {
    // strtoll stops at its own 64-bit limits on longer input, so the clamp below works for any
    // number of digits: 3000000000 becomes 2147483647.
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value);
}

} // namespace

TrainerLook trainerLook(uint32_t classes) {
    for (const LookRow& row : looks)
        if (classes & row.bit)
            return row.look;
    return plainLook;
}

// ---- TrainerSkillRow ------------------------------------------------------

TrainerSkillRow::TrainerSkillRow(TrainerWindow* owner, uint16_t iconNumber)
    : VXWidget(width, height), window(owner), iconId(iconNumber),
      icon(new SafePicture(gameArchive.get(), skillsTag(), iconNumber)),
      frames{new SafePicture(gameArchive.get(), skillsTag(), framePicture),
             new SafePicture(gameArchive.get(), skillsTag(), selectedFramePicture)} {}

// The row frees its own three pictures; the window pointer is only borrowed.
TrainerSkillRow::~TrainerSkillRow() {
    delete frames[1];
    delete frames[0];
    delete icon;
}

// Changes this cell alone. Keeping a single selection is the job of deselectOthers, called on
// release.
void TrainerSkillRow::setSelected(bool on) {
    selected = on;
    redrawIfShowing(*this);
}

// While the button is held, the light follows the pointer: leaving the cell puts it out and coming
// back lights it again, so the release can tell from selected whether it happened inside. The base
// class handles the pointer only when no press is under way.
void TrainerSkillRow::pointerEnter() {
    if (pressed)
        setSelected(true);
    else
        VXWidget::pointerEnter();
}

void TrainerSkillRow::pointerLeave() {
    if (pressed)
        setSelected(false);
    else
        VXWidget::pointerLeave();
}

void TrainerSkillRow::draw(const Rect&) {
    PenNormal();
    frames[selected ? 1 : 0]->drawAt(boundsRect.left, boundsRect.top);
    icon->drawAt(boundsRect.left + 3, boundsRect.top + 3);
    // The hatch is combined with the pixels already there, so it comes after both pictures. It
    // stays 3 pixels inside the frame, an area of 66 by 79.
    if (!isSensitive())
        xorRect(grownBy(boundsRect, -3), insensitiveCellHatch);
}

int32_t TrainerSkillRow::handleEvent(const InputEvent& event) {
    if (event.isKeyDown())
        return 1;
    if (leftPress(event)) {
        // A cell that is already selected starts no new press, so clicking it neither deselects it
        // nor fires the callback from here.
        if (selected)
            return VXWidget::handleEvent(event);
        // The cell lights up at once, but the old selection stays until the release. Until then
        // two cells can be selected, and selectedSkill returns the lower one.
        pressed = true;
        setSelected(true);
        return 0;
    }
    if (leftRelease(event) && pressed) {
        pressed = false;
        // Still lit means that the pointer is inside, so the choice counts. Otherwise the press is
        // abandoned and the earlier selection stands.
        if (selected) {
            if (window)
                window->deselectOthers(this);
            setSelected(true);
            fireCallback(&event);
        }
        return 0;
    }
    return VXWidget::handleEvent(event);
}

// ---- TrainerButton --------------------------------------------------------

TrainerButton::TrainerButton(uint16_t picture, void (TrainerWindow::*action)(), TrainerWindow* window)
    : GameButton(gameArchive.get(), skillsTag(), picture, new MemberCallback<TrainerWindow>(action, window)) {
}

void TrainerButton::draw(const Rect& area) {
    GameButton::draw(area);
    if (!isSensitive())
        xorRect(boundsRect, insensitiveButtonHatch);
}

// ---- TrainerWindow --------------------------------------------------------

TrainerWindow::TrainerWindow(uint32_t skillMask, TrainerWindow*& slot, const CharacterRecord* record)
    : current(&slot), character(record) {
    slot = this;
    ResourceFile* archive = gameArchive.get();
    shell = new VXPlainShell(0, 0);
    const TrainerLook look = trainerLook(trainerClasses());
    backgroundNumber = look.background;
    face = look.face;
    background = new PicturePanel(archive, skillsTag(), backgroundNumber);
    Picture* backdrop = background->picture();

    // Every cell is built before the mask is applied, because the next loop also reaches across to
    // the Healer's cell.
    for (int32_t k = 1; k <= skillCount; ++k) {
        const SkillCell& place = skillCells[k];
        rows[k] = new TrainerSkillRow(this, place.icon);
        rows[k]->setHelpId(place.help);
        rows[k]->loadTipText(archive, place.help);
        rows[k]->moveTo(place.x, place.y);
    }
    for (int32_t k = 1; k <= skillCount; ++k) {
        // Skill 1 is tested at bit 30 and skill 16 at bit 15. The Healer's cell is skipped because
        // it shares skill 12: the bit of cell 12 decides for both, and the bit of cell 10 is
        // ignored.
        if (k == healerCell || (skillMask & (1u << (31 - k))))
            continue;
        rows[k]->setSensitive(0);
        if (k == mentalistCell)
            rows[healerCell]->setSensitive(0);
    }
    // A Mentalist loses the Healer's cell and a Healer the Mentalist's, so the shared skill is
    // offered once. With both bits the Mentalist's cell stays; with neither, both cells remain as
    // the mask left them.
    const uint32_t classes = characterClasses();
    if (classes & classbits::mentalist)
        rows[healerCell]->setSensitive(0);
    else if (classes & classbits::healer)
        rows[mentalistCell]->setSensitive(0);

    for (int32_t k = 1; k <= skillCount; ++k) {
        values[k] = new TextView(valueFont, backdrop, centred, 1);
        values[k]->setSize(valueWidth, values[k]->pictureHeight());
        const Rect cellBounds = rows[k]->bounds();
        // The text hangs below its cell: cell 1 at 39, 298 is 85 high, so its text starts at 41,
        // 387.
        values[k]->moveTo(cellBounds.left + 2, cellBounds.bottom + 4);
        values[k]->setHelpId(skillCells[k].help);
        values[k]->setText("?");
    }
    const ActionPlace actions[] = {
        {10001, 1049, 32, 525, &TrainerWindow::assess},
        {10003, 1050, 219, 525, &TrainerWindow::trainAmount},
        {10005, 1051, 406, 525, &TrainerWindow::dedicate},
        {10007, 1052, 593, 525, &TrainerWindow::train},
    };
    TrainerButton* made[4];
    for (int32_t i = 0; i < 4; ++i) {
        made[i] = new TrainerButton(actions[i].picture, actions[i].action, this);
        made[i]->setHelpId(actions[i].help);
        made[i]->moveTo(actions[i].x, actions[i].y);
    }
    // These indices follow the order of the actions table. Reordering one without the other would
    // make followClasses switch the wrong buttons.
    assessAction = made[0];
    amountAction = made[1];
    dedicateAction = made[2];
    trainAction = made[3];
    for (int32_t i = 0; i < 4; ++i) {
        corners[i] = new GameButton(archive, archiveTagHandle(ArchiveTag::dobs), cornerPicture,
                                    new MemberCallback<TrainerWindow>(&TrainerWindow::dismiss, this));
        corners[i]->moveTo(cornerPlaces[i][0], cornerPlaces[i][1]);
    }
    goldView = new TextView(goldFont, backdrop, centred, 0);
    goldView->setSize(goldWidth, goldView->pictureHeight());
    goldView->moveTo(goldX, goldY);
    goldView->setText(std::to_string(playerHoldings ? playerHoldings->sackCoinCount() : 0).c_str());

    // Needs the dedicate and train buttons assigned above, and runs before the frame is created so
    // that they first appear in the right state.
    followClasses();

    for (int32_t k = 1; k <= skillCount; ++k)
        background->add(rows[k]);
    for (int32_t k = 1; k <= skillCount; ++k)
        background->add(values[k]);
    for (GameButton* corner : corners)
        background->add(corner);
    for (TrainerButton* button : made)
        background->add(button);
    background->add(goldView);
    shell->add(background);
    shell->createFrame(-1, -1);
}

TrainerWindow::~TrainerWindow() {
    close();
}

void TrainerWindow::close() {
    // The slot is cleared only if it still names this window; a later window that has taken it
    // over keeps it. With both pointers null afterwards, the destructor can call close again
    // without effect.
    if (current && *current == this)
        *current = nullptr;
    current = nullptr;
    // Must come before the delete, while the shell can still be passed.
    if (shell)
        forgetDragState(*shell);
    // The shell takes every element along.
    delete shell;
    shell = nullptr;
}

// No member may be touched once this returns.
void TrainerWindow::dismiss() {
    delete this;
}

Picture* TrainerWindow::backgroundPicture() const {
    return background ? background->picture() : nullptr;
}

uint32_t TrainerWindow::characterClasses() const {
    return character ? character->classMask : 0u;
}

void TrainerWindow::followClasses() {
    const uint32_t m = characterClasses(), t = trainerClasses();
    // Dedicating is open to a character without a class, or to one whose classes the trainer has
    // in full along with at least one more. With a character of 0x01, trainer flags 0x21 allow
    // both actions, 0x01 only training and 0x02 neither.
    const bool dedicate = m == 0 || ((m & ~t) == 0 && m != t);
    const bool train = (m & t) != 0;
    dedicateAction->setSensitive(dedicate ? 1 : 0);
    trainAction->setSensitive(train ? 1 : 0);
}

void TrainerWindow::repaint() {
    if (!shell || !shell->isMapped())
        return;
    // The port is put back so that a caller's own drawing continues where it was.
    grafport* saved = currentPort();
    shell->refresh();
    shell->draw(emptyRect);
    selectPort(saved);
}

void TrainerWindow::setValue(int32_t skill, float value) {
    if (!shell)
        return;
    // Here value is ignored. The first matching class picks one cell to enable, and a character
    // with none of these four classes gets no cell.
    if (skill == -1) {
        repaint();
        followClasses();
        const uint32_t classes = characterClasses();
        int32_t cell = 0;
        if (classes & classbits::mentalist)
            cell = mentalistCell;
        else if (classes & classbits::healer)
            cell = healerCell;
        else if (classes & classbits::martialArtist)
            cell = 8;
        else if (classes & classbits::thief)
            cell = 9;
        if (cell) {
            rows[cell]->setSensitive(1);
            redrawIfShowing(*rows[cell]);
        }
        return;
    }
    // Keeps the index inside the values array, whose entry 0 is never filled.
    if (skill < 1 || skill > skillCount)
        return;
    char text[32];
    // The size bounds the write: a float can need more than 31 characters, and the excess is cut
    // off.
    std::snprintf(text, sizeof text, "%2.2f", static_cast<double>(value));
    repaint();
    // The reverse of the mapping in selectedSkill: for a Healer, skill 12 with 45.5 shows "45.50"
    // under cell 10.
    if (skill == mentalistCell && (characterClasses() & classbits::healer))
        skill = healerCell;
    values[skill]->setText(text);
}

void TrainerWindow::refreshGold() {
    if (!goldView)
        return;
    goldView->setText(std::to_string(playerHoldings ? playerHoldings->sackCoinCount() : 0).c_str());
    repaint();
}

int32_t TrainerWindow::selectedSkill() const {
    for (int32_t k = 1; k <= skillCount; ++k)
        if (rows[k] && rows[k]->isSelected())
            return k == healerCell ? mentalistCell : k;
    return 0;
}

void TrainerWindow::deselectOthers(TrainerSkillRow* kept) {
    for (int32_t k = 1; k <= skillCount; ++k)
        if (rows[k] != kept && rows[k]->isSelected())
            rows[k]->setSelected(false);
}

void TrainerWindow::refuse(const char* text) {
    // The face is looked up again because another creature may have been selected since the window
    // opened.
    face = trainerLook(trainerClasses()).face;
    if (!advisorManager)
        return;
    advisorManager->setFace(1, static_cast<int16_t>(face), "ADVS");
    advisorManager->showMessage(1, text);
}

void TrainerWindow::train() {
    // Skill 0 with the fixed amount: creature 3 gives "TRAIN 3 0 50".
    sendCommand("TRAIN " + std::to_string(selectedCell()) + " 0 " + std::to_string(trainingAmount) + "\r");
}

void TrainerWindow::dedicate() {
    CritterRecord* trainer = critterTable ? critterTable->selectedRecord() : nullptr;
    // Without a selected creature there is nobody to dedicate to.
    if (!trainer)
        return;
    // This line goes out without the prefix byte, unlike the command after it. That one has the
    // form used by train, with amount 0 in place of 50.
    if (CommandSender* sender = holdingsCommands.sender)
        sender->sendString((std::string(trainer->name) + ",dedicate\r").c_str());
    sendCommand("TRAIN " + std::to_string(selectedCell()) + " 0 0\r");
}

void TrainerWindow::trainAmount() {
    face = trainerLook(trainerClasses()).face;
    if (selectedSkill() == 0) {
        refuse("Please select the skill you want to train in");
        return;
    }
    int32_t amount = 0;
    {
        QuantityPrompt prompt("How much do you want to spend?", face, QuantityPrompt::confirmButtonId,
                              QuantityPrompt::giveUpButtonId, 1);
        prompt.setEntryText("");
        // The watch is taken before the prompt runs, since afterwards even reading a member needs
        // proof that the window still exists.
        const Lifetime::Watch window = lifetime.watch();
        prompt.run(-1, -1);
        // The host may have closed the window while the prompt was up.
        if (!window.alive())
            return;
        // Closing without a button or with the second one gives up, and nothing is sent.
        if (!prompt.pressedButton() || prompt.pressedButton() != prompt.firstButton())
            return;
        // Zeroed, with one place beyond the longest entry for the terminator.
        char typed[QuantityPrompt::entryLength + 1] = {};
        prompt.readEntry(typed);
        amount = typedAmount(typed);
    }
    // Read again because the selection may have changed during the prompt. The prompt itself is
    // gone by now, as its block has ended.
    const int32_t skill = selectedSkill();
    if (skill == 0)
        return;
    sendCommand("TRAIN " + std::to_string(selectedCell()) + " " + std::to_string(skill) + " " +
                std::to_string(amount) + "\r");
}

void TrainerWindow::assess() {
    const int32_t skill = selectedSkill();
    if (skill == 0) {
        refuse("Please select the skill you want to assess");
        return;
    }
    // With creature 3 and the Healer's cell selected this sends "ASSESS 3 12"; the cell number 10
    // never reaches the host.
    sendCommand("ASSESS " + std::to_string(selectedCell()) + " " + std::to_string(skill) + "\r");
}
