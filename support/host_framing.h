// The scripted host's side of the host stream: session files of host messages
// and their packets, framed and scrambled as a game host does it.
#pragma once

#include "support/town.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scripted_host {

// Appends payload as packets of at most 2048 bytes (one empty packet for an
// empty payload): the length low byte first, then each payload byte scrambled
// with its position in the packet and the host's key.
void appendPackets(std::string& stream, std::string_view payload);

// One step of a session: a host message, or a pause of waitMilliseconds.
struct SessionStep {
    std::string message;
    bool isWait = false;
    unsigned waitMilliseconds = 0;
};

// An answer block: played for a command of a client's line that begins with
// trigger as whole words, in any case.
struct SessionBlock {
    std::string trigger;
    std::vector<SessionStep> steps;
};

struct Session {
    std::vector<SessionStep> steps;   // the session as it is played from the start
    std::vector<SessionBlock> blocks; // in file order; the longest text that matches answers
    Town town;                        // inactive unless the file describes one
    // What answers a command line, before its ready letter: for each of its
    // commands in turn the town's letters, its answer block's steps or its
    // reply (see Town::answer).
    std::vector<SessionStep> answer(std::string_view commandLine);
};

// A session file: one host message per line, with escapes for raw bytes
// (\\ \0 \n \r \t \xHH); blank lines and lines starting with '#' are skipped.
// "@wait MS" pauses; "@on TEXT" ... "@end" is an answer block (TEXT with the
// same escapes; two blocks with one text are refused); a message starting
// with '@' is written "\x40". On a
// malformed or misplaced line, error names it and the result is empty.
//
// A session can describe a town that the host keeps and answers from
// (its directives outside the answer blocks; numbers decimal or 0x hex, items as two
// characters, "-" for none, cells as column and row, rectangles inclusive):
//   @town WIDTH HEIGHT COLUMN ROW FIGURE   the town's size, the player's cell and figure
//   @ground CODE C1 R1 C2 R2               terrain over a rectangle
//   @wall CODE C1 R1 C2 R2                 walls, in the way
//   @light LEVEL C1 R1 C2 R2               the light level (190 where none is given)
//   @block C1 R1 C2 R2                     cells in the way
//   @second CODE C R, @door CODE C R       second terrain; a door's wall code
//   @adorn CODE C R, @tree CODE C R        an adornment; one in the way
//   @item ITEM C R, @coins N C R           what lies on a cell
//   @lamp C R, @occluder C1 R1 C2 R2       lights and the edges that cast shadows
//   @creature C R LETTER                   a 'C' letter (escaped, no blanks); its cell is set per view
//   @hand R|L ITEM, @sack|@belt|@pouch|@inventory SLOT ITEM, @purse N, @deposit N
//   @wear ITEM SLOT...                     the inventory slots where an item is worn, the first free taken
//   @stock ITEM PRICE                      the shop's rows
//   @counter C R [ITEM...]                 the shop's counter, reached from beside it, and what lies on it
//                                          (the items of its cell, shown there on the map)
//   @locker C R CODE [ITEM...]             a locker, in the way: its object (0x708b, 0x7021, 0x70f5
//                                          or 0x715f, reached from the south, west, north or
//                                          east), and what it holds
//   @attributes V0 ... V49                 the character's attribute bytes
//   @say EVENT NUMBER [NAME...]            the catalogue message of an event (with the bytes
//                                          of its name slots): blocked,
//                                          bought, sold, deposited, withdrawn, poor, full,
//                                          hands, refused, searched, greeting, and sighted (a
//                                          hostile creature come into the view, whose record
//                                          number + 1 follows as the last name byte)
//   @describe ITEM TEXT                    what a look at the item tells: the rest of the line
//   @skill NUMBER NAME                     a trainer's skill (1 to 16) by the name its cell shows,
//                                          which the trainer's prices and lessons name
//   @reply WORD TEXT                       the message-window line ('D') that answers a command whose
//                                          first word is WORD (in any case; a word ends at any byte
//                                          but a letter, a digit or '_') and which neither the town nor an
//                                          answer block answers; a TEXT with "%s" (once at most: the words
//                                          after WORD, each control byte a blank), or one given to
//                                          "WORD...", answers WORD with more words, one without it
//                                          WORD alone; a WORD's only TEXT answers both ("%s" and a
//                                          blank beside it left out). A WORD of one mark ('"', '@')
//                                          answers a line that begins with it, all the rest of the
//                                          line (a ';' too) its words. A trade, a lesson or a
//                                          discussion that names a keeper's number gets no reply
//   @target WORD...                        the command words that take a target: a reply to one leaves
//                                          out the "#N" or "at #N" that a click on the map completed it
//                                          with (and a TEXT with "%s" left with only the target gives way
//                                          to WORD alone's); every other reply repeats all the words
// and the steps "@view" (the letters of the view around the player) and
// "@holdings" (the player's hands, containers, coins and attributes).
bool decodeLine(std::string_view line, std::string& message);
Session parseSessionFile(std::string_view text, std::string& error);

// The messages of a session file's steps, in order, without its pauses and
// answer blocks.
std::vector<std::string> parseSession(std::string_view text, std::string& error);

// The session file fileName read and parsed as parseSessionFile does; when
// the file cannot be read, error is "cannot read it" and the result empty.
Session readSessionFile(const std::string& fileName, std::string& error);
// The messages of that file's steps, as parseSession gives them.
std::vector<std::string> readSessionMessages(const std::string& fileName, std::string& error);

} // namespace scripted_host
