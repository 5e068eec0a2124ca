// The character sheets and the record's operations that open and close them.
#include "character/character_sheets.h"

#include "character/character_record.h"
#include "core/game_archive.h"
#include "panels/game_button.h"
#include "panels/text_view.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "toolkit/callback.h"
#include "toolkit/font_text.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_constraint.h"

#include <utility>

namespace {

// Builds one sheet at a time as a shell holding a board, four corner buttons that close it, the
// cells and a title line. All the widgets share the board's background picture and repaint their
// own patch of it before drawing. Rank text goes through one shared text view, so each row sets
// its text again whenever it draws. Cells under the pointer reach the title line through the
// record's titleLine pointer. Closing destroys the window but parks the shell in retiredSheet,
// because the button that asked for it is still running.
constexpr uint32_t white = 0xFFFFFF, black = 0x000000;
constexpr uint16_t cornerButtonPicture = 40005;
constexpr uint16_t attributesBackground = 4001, skillsBackground = 5001;

int32_t sheetTag() {
    ResourceFile* archive = gameArchive.get();
    return archive ? archive->findType("SKLS") : -1;
}

// x and y place the rank row, nameX and the same y the caption cell 79 pixels to its left. skill
// is the attribute index that holds the rank, and nameSkill picks the caption; they differ only in
// the healer's cell, which shares attribute 21 with the mentalist's.
struct SkillCell {
    int16_t x, y, nameX;
    int32_t skill;
    // buildSheet compares this address to recognise the mentalist and healer cells, so each of
    // them must keep its own table.
    const TitleTable* table;
    uint32_t help;
    int32_t nameSkill;
};

// Each skill here must lie between 10 and 25, because buildSheet subtracts 9 to find its progress
// counter, 1 to 16.
const SkillCell skillCells[] = {
    {155, 115, 76, 23, &sheettables::weaponTitles, 1033, 23},
    {321, 115, 242, 11, &sheettables::weaponTitles, 1041, 11},
    {466, 115, 387, 14, &sheettables::weaponTitles, 1035, 14},
    {623, 115, 544, 12, &sheettables::weaponTitles, 1036, 12},
    {155, 224, 76, 13, &sheettables::weaponTitles, 1034, 13},
    {321, 224, 242, 15, &sheettables::weaponTitles, 1042, 15},
    {466, 224, 387, 20, &sheettables::weaponTitles, 1039, 20},
    {623, 224, 544, 16, &sheettables::weaponTitles, 1040, 16},
    {155, 331, 76, 10, &sheettables::weaponTitles, 1037, 10},
    {321, 331, 242, 24, &sheettables::weaponTitles, 1038, 24},
    {466, 331, 387, 25, &sheettables::weaponTitles, 1043, 25},
    {623, 331, 544, 22, &sheettables::streetwiseTitles, 1044, 22},
    {155, 438, 76, 18, &sheettables::thieveryTitles, 1046, 18},
    {321, 438, 242, 17, &sheettables::martialArtsTitles, 1045, 17},
    {466, 438, 387, 21, &sheettables::mentalistTitles, 1047, 21},
    {623, 438, 544, 21, &sheettables::healerTitles, 1048, 26},
};

// x and y place the value, labelX and labelY the caption cell 81 pixels to its left.
struct StatCell {
    const char* name;
    int32_t attribute;
    int16_t x, y, labelX, labelY;
    uint32_t help;
};

const StatCell statCells[] = {
    {"Intelligence", 1, 236, 115, 155, 115, 1062}, {"Constitution", 4, 391, 115, 310, 115, 1065},
    {"Wisdom", 2, 565, 115, 484, 115, 1063},       {"Strength", 0, 236, 224, 155, 224, 1061},
    {"Agility", 3, 391, 224, 310, 224, 1080},      {"Attacks", 48, 565, 224, 484, 224, 1081},
    {"Willpower", 5, 236, 333, 155, 332, 1064},    {"Charisma", 6, 391, 333, 310, 332, 1066},
    {"Luck", 7, 565, 333, 484, 332, 1069},
};

constexpr uint32_t mentalistBit = 0x02, healerBit = 0x08;

const CharacterRecord* sheetTextOwner = nullptr;

// The alignment word in the sheet's glyph font, centred over the sheet's
// background; two lines, so that a word pair that wraps shows whole.
TextView* makeAlignmentView(Picture* sheetBackground, const char* word) {
    auto* view = new TextView(sheetGlyphFont, sheetBackground, 2, 0);
    view->setSize(89, 2 * view->pictureHeight());
    view->setText(word);
    return view;
}

} // namespace

TextView* sheetTextView = nullptr;

void makeSheetTextView(const CharacterRecord& owner) {
    // A second record finds the view already made and does not become its owner.
    if (sheetTextView)
        return;
    sheetTextView = new TextView(sheetGlyphFont, nullptr, 0, 0);
    sheetTextOwner = &owner;
}

void dropSheetTextView(const CharacterRecord& owner) {
    // Only the owner may delete the view. If another record did so, the owner's sheets would lose
    // their rank text, as RankRow skips the text when the view is null.
    if (sheetTextOwner != &owner)
        return;
    delete sheetTextView;
    sheetTextView = nullptr;
    sheetTextOwner = nullptr;
}

SheetWidget::SheetWidget(Picture* sheetBackground, int32_t width, int32_t height)
    : sheetPicture(sheetBackground) {
    setSize(width, height);
}

void SheetWidget::restoreBackground(const Rect& r) {
    refresh();
    if (!sheetPicture)
        return;
    // One rectangle is both the source in the picture and the target on the sheet, so the two must
    // share an origin. The clone belongs to this method and is deleted after drawing.
    if (Picture* part = sheetPicture->clone(r)) {
        part->drawAt(r.left, r.top);
        delete part;
    }
}

TitleLine::TitleLine(Picture* sheetBackground, CharacterRecord& record)
    : SheetWidget(sheetBackground, lineWidth, lineHeight), character(record) {}

// Ignores the area passed in and repaints the whole line, so a shorter text leaves nothing of a
// longer one behind. Captions are black, the title white.
void TitleLine::draw(const Rect&) {
    restoreBackground(boundsRect);
    if (caption)
        drawTextInRectA(FontText(caption->c_str()), boundsRect, alignCentre, black, emptyRect);
    else
        drawWrappedText(FontText(titleLineText(character).c_str()), boundsRect, alignCentre, white,
                        emptyRect);
}

void TitleLine::showCaption(const std::string* text) {
    caption = text;
    refresh();
    draw(emptyRect);
}

CaptionedWidget::CaptionedWidget(Picture* sheetBackground, int32_t width, int32_t height, std::string caption,
                                 CharacterRecord& record)
    : SheetWidget(sheetBackground, width, height), label(std::move(caption)), character(record) {
    // The window does not erase it: the sheet's picture shows through.
    setSpareWord(1);
}

// The caption is the title line's state while shown, so that a repaint of
// the sheet keeps it.
void CaptionedWidget::pointerEnter() {
    // titleLine is null while the cells are being built and again once the sheet is retired,
    // though the cells live on until the shell is deleted.
    if (character.titleLine)
        character.titleLine->showCaption(&label);
    VXWidget::pointerEnter();
}

void CaptionedWidget::pointerLeave() {
    if (character.titleLine)
        character.titleLine->showCaption(nullptr);
    VXWidget::pointerLeave();
}

RankRow::RankRow(Picture* sheetBackground, int32_t width, int32_t height, std::string caption,
                 CharacterRecord& record, const TitleTable* table, int32_t rowLevel, int32_t rowProgress)
    : CaptionedWidget(sheetBackground, width, height, std::move(caption), record), titles(table),
      level(rowLevel), progress(rowProgress), showPips(table ? 0 : 1) {}

std::string RankRow::text() const {
    // Without a title table the row shows the bare number: level 12 gives "12".
    return titles ? rankTitle(*titles, level) : std::to_string(level);
}

void RankRow::draw(const Rect&) {
    restoreBackground(boundsRect);
    if (!showPips) {
        if (sheetTextView) {
            // The view is shared and may still hold another row's text and position, so both are
            // set before each drawing.
            sheetTextView->setText(text().c_str());
            sheetTextView->moveTo(boundsRect.left, boundsRect.top);
            sheetTextView->drawWrapped(boundsRect, 2, emptyRect);
        }
        return;
    }
    const int32_t tag = sheetTag();
    // Pip positions are relative to the row's corner. The last argument tells the layout whether
    // this is a titled skill or a plain statistic. Each picture lives only for its own drawing.
    for (const PipPlacement& pip : pipLayout(level, progress, titles != nullptr)) {
        SafePicture picture(gameArchive.get(), tag, pip.picture);
        drawPicture(&picture, boundsRect.left + pip.x, boundsRect.top + pip.y);
    }
}

int32_t RankRow::handleEvent(const InputEvent& event) {
    // Only a left press switches the mode; everything else goes to the base class.
    if (!(event.isButton() && event.leftPressed()))
        return VXWidget::handleEvent(event);
    showPips = showPips ? 0 : 1;
    refresh();
    // draw restores the background first, so the pips and the text of the two modes never lie over
    // each other.
    draw(emptyRect);
    return 0;
}

// The record's sheet operations.

VXPlainShell* CharacterRecord::buildSheet(uint16_t backgroundNumber, void (CharacterRecord::*close)()) {
    // A sheet closed earlier is deleted here, not when it closed; by now the button callback that
    // closed it has returned.
    dropRetiredSheet();
    auto* shell = new VXPlainShell(0, 0);
    auto* board = new VXBulletinBoard(800, 600, 0);
    Picture* background = new SafePicture(gameArchive.get(), sheetTag(), backgroundNumber);
    // setPicture hands back a picture that this code deletes. The new background must outlive the
    // widgets below, which keep its plain pointer.
    delete board->setPicture(background);
    const int16_t corners[][2] = {{6, 7}, {6, 580}, {779, 7}, {780, 580}};
    for (const auto& corner : corners) {
        // Each button gets a callback object of its own, though all four call the same close
        // method.
        auto* button = new GameButton(gameArchive.get(), archiveTagHandle(ArchiveTag::dobs),
                                      cornerButtonPicture, new MemberCallback<CharacterRecord>(close, this));
        button->moveTo(corner[0], corner[1]);
        board->add(button);
    }
    if (backgroundNumber == skillsBackground) {
        for (const SkillCell& cell : skillCells) {
            int32_t rank = attributes[cell.skill];
            // Attribute 21 holds the rank of both mentalist and healer, so the class mask decides
            // which cell shows it. With mask 0x02 and rank 7 the mentalist cell shows 7 and the
            // healer cell 0; with neither bit set both show 7.
            if ((cell.table == &sheettables::healerTitles && (classMask & mentalistBit)) ||
                (cell.table == &sheettables::mentalistTitles && (classMask & healerBit)))
                rank = 0;
            // Both cells of attribute 21 would get the same skillName, so their captions are given
            // here.
            const char* name = cell.table == &sheettables::mentalistTitles ? "Mentalist"
                               : cell.table == &sheettables::healerTitles  ? "Healer"
                                                                           : skillName(cell.skill);
            auto* row =
                new RankRow(background, 96, 73, name, *this, cell.table, rank, skillProgress[cell.skill - 9]);
            // The row copies rank and progress, so a change that arrives while the sheet is open
            // shows only at the next opening.
            row->moveTo(cell.x, cell.y);
            row->setHelpId(cell.help);
            auto* nameCell = new CaptionedWidget(background, 76, 76, skillName(cell.nameSkill), *this);
            nameCell->moveTo(cell.nameX, cell.y);
            nameCell->setHelpId(cell.help);
            board->add(row);
            board->add(nameCell);
        }
    } else {
        for (const StatCell& cell : statCells) {
            auto* row =
                new RankRow(background, 89, 73, cell.name, *this, nullptr, attributes[cell.attribute], 0);
            row->moveTo(cell.x, cell.y);
            row->setHelpId(cell.help);
            auto* label = new CaptionedWidget(background, 89, 73, cell.name, *this);
            label->moveTo(cell.labelX, cell.labelY);
            label->setHelpId(cell.help);
            board->add(row);
            board->add(label);
        }
        // The alignment is a plain text view and not a RankRow, so a press doesn't switch it to
        // pips.
        TextView* alignment = makeAlignmentView(background, alignmentText(attributes[46]));
        alignment->moveTo(236, 456);
        auto* label = new CaptionedWidget(background, 89, 73, "Alignment", *this);
        label->moveTo(155, 441);
        label->setHelpId(1095);
        board->add(alignment);
        board->add(label);
    }
    titleLine = new TitleLine(background, *this);
    titleLine->moveTo(TitleLine::lineX, TitleLine::lineY);
    board->add(titleLine);
    shell->add(board);
    // The frame is made last, when the board already holds all its widgets.
    shell->createFrame(0, 0);
    return shell;
}

void CharacterRecord::openAttributesSheet() {
    // Both sheets are tested because they share the single titleLine pointer: a second sheet would
    // take the captions away from the first.
    if (attributesSheet || skillsSheet)
        return;
    attributesSheet = buildSheet(attributesBackground, &CharacterRecord::closeAttributesSheet);
}

void CharacterRecord::openSkillsSheet() {
    if (attributesSheet || skillsSheet)
        return;
    skillsSheet = buildSheet(skillsBackground, &CharacterRecord::closeSkillsSheet);
}

void CharacterRecord::retireSheet(VXPlainShell*& sheet) {
    if (!sheet)
        return;
    // The corner button that closes it is still handling its release: the
    // window goes now, the shell with its widgets at the next opening.
    sheet->destroyWindow();
    // The pointer is about to be overwritten, so a sheet still parked there is deleted first or it
    // would leak.
    dropRetiredSheet();
    retiredSheet = sheet;
    // sheet refers to the record's own member, so clearing it lets either sheet open again.
    sheet = nullptr;
    titleLine = nullptr;
}

void CharacterRecord::closeAttributesSheet() {
    // Does nothing when the sheet isn't open, which lets the destructor call both close methods
    // unasked.
    retireSheet(attributesSheet);
}

void CharacterRecord::closeSkillsSheet() {
    retireSheet(skillsSheet);
}

void CharacterRecord::dropRetiredSheet() {
    delete retiredSheet;
    // Cleared so that a later call, such as the destructor's, deletes null and not the same shell
    // twice.
    retiredSheet = nullptr;
}
