// Runs every letter table: the recorded calls equal the table's, and the
// machine is idle again afterwards.
#include "core/tests/letter_table.h"

TEST_P(LetterTable, FeedsTheBytesAndMakesTheCalls) {
    const LetterCase& row = GetParam();
    ParserUnderTest under;
    if (row.given)
        row.given(under.recorder.answers);
    EXPECT_EQ(under.feed(row.bytes), row.calls);
    EXPECT_TRUE(under.parser.idle());
}
