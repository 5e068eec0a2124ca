// The bdf2fnt tool: a real BDF font converted and drawn glyph by glyph
// against its own bitmaps, a hand-written font with placed glyph boxes, and
// the refusal of malformed BDF files.
#include "graphics/font_record.h"
#include "graphics/pen.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/text.h"
#include "platform/tests/outside_programs.h"
#include "testing/built_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kernel_test {
namespace {

namespace fs = std::filesystem;

// Both colours differ from the 0x123456 the canvas is cleared to, so a pixel tells whether it was
// inked, painted as background or left alone.
constexpr uint32_t ink = 0xFFFFFF;
constexpr uint32_t paper = 0x000000;

std::string toolPath() {
    return test_support::builtTool("bdf2fnt");
}

// Runs the tool; its exit status, with what it printed in output.
int runTool(const std::string& input, const std::string& fon, std::string* output = nullptr) {
    // The log lies beside the output file, so each output name has its own. The single quotes let
    // paths hold spaces, but not a single quote; 2>&1 brings error messages into the log as well.
    const std::string log = fon + ".log";
    const int status =
        std::system(("'" + toolPath() + "' '" + input + "' '" + fon + "' > '" + log + "' 2>&1").c_str());
    if (output) {
        std::ifstream in(log);
        *output = std::string(std::istreambuf_iterator<char>(in), {});
    }
    // This is the raw result of std::system, which on POSIX is a wait status rather than the plain
    // exit code, so the callers compare it only with 0.
    return status;
}

// A file that cannot be opened gives an empty vector, which the size check in load turns into a
// failure.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The few BDF facts a glyph's pixels follow from, read in the plainest way.
struct ReferenceGlyph {
    int advance = 0, width = 0, height = 0, xOffset = 0, yOffset = 0;
    std::vector<unsigned long> rows; // each row's hex value, leftmost pixel highest
    bool inked(int column, int row) const {
        // A BDF row is padded on the right to whole bytes, so the width is rounded up to a
        // multiple of 8 to find the leftmost pixel's bit. With width 3 a row has 8 bits and column
        // 0 is bit 7: A0 inks columns 0 and 2. The caller keeps column and row inside the box, as
        // neither is checked here.
        const int digits = (width + 7) / 8 * 8;
        return rows[row] >> (digits - 1 - column) & 1;
    }
};

// The glyphs are keyed by their ENCODING number, including codes that the converted record has no
// room for.
struct ReferenceFont {
    int ascent = 0, descent = 0;
    std::map<int, ReferenceGlyph> glyphs;
};

// Parses the BDF independently of the tool, so that an error in the tool's own parsing cannot hide
// in the expected pixels. It checks nothing and relies on well-formed input, with BBX ahead of
// BITMAP.
ReferenceFont readReference(const std::string& path) {
    ReferenceFont font;
    std::ifstream in(path);
    std::string line, word;
    int encoding = -1;
    ReferenceGlyph glyph;
    // The BITMAP branch takes the glyph's rows from the same stream, as many as BBX gave for the
    // height, so those hex lines are not tested as keywords. ENDCHAR then stores the collected
    // glyph under the last ENCODING read.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        words >> word;
        if (word == "FONT_ASCENT")
            words >> font.ascent;
        else if (word == "FONT_DESCENT")
            words >> font.descent;
        else if (word == "STARTCHAR")
            glyph = ReferenceGlyph{};
        else if (word == "ENCODING")
            words >> encoding;
        else if (word == "DWIDTH")
            words >> glyph.advance;
        else if (word == "BBX")
            words >> glyph.width >> glyph.height >> glyph.xOffset >> glyph.yOffset;
        else if (word == "BITMAP")
            for (int row = 0; row < glyph.height && std::getline(in, line); ++row)
                glyph.rows.push_back(std::stoul(line, nullptr, 16));
        else if (word == "ENDCHAR")
            font.glyphs[encoding] = glyph;
    }
    return font;
}

// A test calls load first and then expectGlyphDrawnAsBitmap, which draws with the loaded record
// and takes its expected pixels from the ReferenceFont passed in.
class Bdf2fntTest : public StartedKernel {
  protected:
    // Draws code with the selected font at (2, 2) on a cleared canvas and
    // compares every pixel of its cell and a margin with the BDF bitmap.
    void expectGlyphDrawnAsBitmap(const ReferenceFont& font, int code) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        const ReferenceGlyph& glyph = font.glyphs.at(code);
        const int height = font.ascent + font.descent;
        // The cell is advance by ascent + descent pixels. Four more each way leave a margin of two
        // on every side, where drawing outside the cell shows up.
        Canvas canvas(static_cast<int16_t>(glyph.advance + 4), static_cast<int16_t>(height + 4), 24);
        canvas.clear(0x123456);
        SetFont(fon, static_cast<uint32_t>(record.size()));
        // With the default font still selected, the pixels below would be compared with glyphs of
        // another font.
        ASSERT_NE(canvas.port.font, defaultFont);
        TextFace(textFaceOwnWidths);
        TextAlign(0, 0);
        PenColor(ink);
        BackColor(paper);
        EXPECT_EQ(CharWidth(static_cast<char>(code)), glyph.advance);
        // The pen stands on the baseline, ascent rows below the cell's top. With an ascent of 4 it
        // goes to y = 6, which puts the top of the cell at row 2.
        MoveTo(2, static_cast<int16_t>(2 + font.ascent));
        DrawChar(static_cast<char>(code));
        for (int y = 0; y < canvas.map.height; ++y)
            for (int x = 0; x < canvas.map.width; ++x) {
                const int cellX = x - 2, cellY = y - 2;
                uint32_t expected = 0x123456;
                if (cellX >= 0 && cellX < glyph.advance && cellY >= 0 && cellY < height) {
                    // BBX offsets count from the origin on the baseline, with y upwards, so the
                    // box's top row in the cell is ascent - yOffset - height. With ascent 4, a 2 x
                    // 3 box at offset (1, 0) starts at column 1, row 1; a 3 x 2 box at (0, -1)
                    // starts at row 4 + 1 - 2 = 3 and fills rows 3 and 4.
                    const int column = cellX - glyph.xOffset;
                    const int row = cellY - (font.ascent - glyph.yOffset - glyph.height);
                    const bool inked = column >= 0 && column < glyph.width && row >= 0 &&
                                       row < glyph.height && glyph.inked(column, row);
                    expected = inked ? ink : paper;
                }
                // The assertion leaves this function at the first wrong pixel, so a misplaced
                // glyph gives one message instead of hundreds; the calling test goes on to its
                // next code.
                ASSERT_EQ(canvas.at(x, y), expected) << "pixel " << x << ", " << y;
            }
    }

    void load(const std::string& path) {
        record = readFile(path);
        // Reading header fields from a record shorter than the header would run past the end of
        // the vector.
        ASSERT_GE(record.size(), fontHeaderSize);
        fon = asFontRecord(record.data());
    }

    // The bytes that fon is made from: they must stay in place and unchanged while the font is in
    // use.
    std::vector<uint8_t> record;
    fontRecord* fon = nullptr;
};

TEST_F(Bdf2fntTest, ConvertsARealFontSoThatItsGlyphsDrawAsTheirBdfBitmaps) {
    const std::string pcfGz = "/usr/share/fonts/X11/misc/6x10.pcf.gz";
    REQUIRE_OUTSIDE_PROGRAM(fs::exists(pcfGz), pcfGz + " (xfonts-base)");
    REQUIRE_OUTSIDE_PROGRAM(outside_programs::pcf2bdf(), "pcf2bdf");
    const std::string pcf = "bdf2fnt_real_6x10.pcf", bdf = "bdf2fnt_real_6x10.bdf",
                      out = "bdf2fnt_real_6x10.fon";
    // The && keeps pcf2bdf from running on the output of a failed gunzip, and the assertion then
    // stops the test before the tool sees a missing or stale BDF.
    ASSERT_EQ(std::system(("gunzip -c " + pcfGz + " > " + pcf + " && pcf2bdf -o " + bdf + " " + pcf).c_str()),
              0);

    ASSERT_EQ(runTool(bdf, out), 0);
    load(out);
    const ReferenceFont font = readReference(bdf);
    // The ascent stays 0 when the reference reader finds no FONT_ASCENT, for example because the
    // BDF could not be opened.
    ASSERT_GT(font.ascent, 0);
    // The int{} casts give the list a single element type. 0xE9 and 0xFF become negative where
    // char is signed, so they also check that codes above 127 survive the trip through char.
    for (const int code : {int{'A'}, int{'g'}, int{'@'}, int{'~'}, int{'0'}, 0xE9, 0xFF})
        expectGlyphDrawnAsBitmap(font, code);
}

TEST_F(Bdf2fntTest, PlacesGlyphBoxesByTheirOffsetsAndLeavesGapsEmpty) {
    // '!' is a 2 x 3 box one pixel right of the origin and its bottom on the
    // baseline; '#' a 3 x 2 box hanging one row below it; '"' is missing and
    // code 300 lies beyond the record's codes.
    const std::string bdf = "bdf2fnt_boxes.bdf", out = "bdf2fnt_boxes.fon";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool reads it. In the bitmaps, C0, 40, 80 at width 2 are the rows 11, 01,
    // 10, and A0, E0 at width 3 are 101, 111.
    std::ofstream(bdf)
        << "STARTFONT 2.1\nFONTBOUNDINGBOX 4 5 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 4\n"
           "FONT_DESCENT 1\nENDPROPERTIES\nCHARS 3\n"
           "STARTCHAR exclam\nENCODING 33\nDWIDTH 4 0\nBBX 2 3 1 0\nBITMAP\nC0\n40\n80\nENDCHAR\n"
           "STARTCHAR numbersign\nENCODING 35\nDWIDTH 3 0\nBBX 3 2 0 -1\nBITMAP\nA0\nE0\nENDCHAR\n"
           "STARTCHAR far\nENCODING 300\nDWIDTH 9 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n";
    ASSERT_EQ(runTool(bdf, out), 0);
    load(out);
    const fontLayout layout = readFontLayout(fon);
    // Code 300 must leave no trace: the last code is '#', and the largest width is the 4 of '!',
    // not the 9 of the dropped glyph. The height is ascent 4 plus descent 1.
    EXPECT_EQ(layout.firstChar, '!');
    EXPECT_EQ(layout.lastChar, '#');
    EXPECT_EQ(layout.maxWidth, 4);
    EXPECT_EQ(layout.height, 5);
    EXPECT_EQ(layout.ascent, 4);
    // Glyphs are indexed from firstChar, so index 1 is code 34, the gap between 33 and 35.
    EXPECT_EQ(glyphWidth(fon, layout, 1), 0) << "the missing '\"'";
    const ReferenceFont font = readReference(bdf);
    expectGlyphDrawnAsBitmap(font, '!');
    expectGlyphDrawnAsBitmap(font, '#');
}

// Converts text as name.bdf: the tool must fail, naming the input and then
// saying message, and write no name.fon.
void expectRefused(const std::string& name, const std::string& text, const std::string& message) {
    const std::string bdf = name + ".bdf", out = name + ".fon";
    std::ofstream(bdf) << text;
    // An output left by an earlier run would make the last check fail even though the tool wrote
    // nothing.
    fs::remove(out);
    std::string printed;
    EXPECT_NE(runTool(bdf, out, &printed), 0);
    // An empty message asks only for the prefix with the input's name and accepts whatever wording
    // follows it.
    EXPECT_NE(printed.find("bdf2fnt: " + bdf + ": " + message), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(out));
}

TEST(Bdf2fntTool, RefusesMalformedFontsWithAMessageAndWritesNothing) {
    const std::string head = "STARTFONT 2.1\nFONT_ASCENT 2\nFONT_DESCENT 0\n";
    // It stops after BBX, so that each case can add a bitmap of its own, faulty or absent; the box
    // asks for two rows of one byte each.
    const std::string glyphStart = "STARTCHAR a\nENCODING 97\nDWIDTH 2 0\nBBX 2 2 0 0\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text departs from a convertible font in the way its label says. In the row that is too
    // short, for instance, width 9 needs two bytes, four hex digits, and FF gives only two.
    const Case cases[] = {
        {"not a BDF file", "hello\n"},
        {"no ENDFONT", head + glyphStart + "BITMAP\n80\n40\nENDCHAR\n"},
        {"a bitmap row missing", head + glyphStart + "BITMAP\n80\nENDCHAR\nENDFONT\n"},
        {"a bitmap row too many", head + glyphStart + "BITMAP\n80\n40\nC0\nENDCHAR\nENDFONT\n"},
        {"a bitmap row that is not hex", head + glyphStart + "BITMAP\n8G\n40\nENDCHAR\nENDFONT\n"},
        {"a bitmap row too short", "STARTFONT 2.1\nFONT_ASCENT 2\nFONT_DESCENT 0\nSTARTCHAR a\nENCODING 97\n"
                                   "DWIDTH 9 0\nBBX 9 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n"},
        {"a character without bitmap", head + glyphStart + "ENDCHAR\nENDFONT\n"},
        {"a BBX without numbers", head + "STARTCHAR a\nENCODING 97\nBBX 2 x\nBITMAP\nENDCHAR\nENDFONT\n"},
        {"a box beyond any sensible size", head + "STARTCHAR a\nENCODING 97\nBBX 5000 1 0 0\nBITMAP\n00\n"
                                                  "ENDCHAR\nENDFONT\n"},
        {"no ascent, descent or bounding box",
         "STARTFONT 2.1\n" + glyphStart + "BITMAP\n80\n40\nENDCHAR\nENDFONT\n"},
        {"an advance above 255", head + "STARTCHAR a\nENCODING 97\nDWIDTH 300 0\nBBX 1 1 0 0\nBITMAP\n80\n"
                                        "ENDCHAR\nENDFONT\n"},
        {"a code defined twice",
         head + glyphStart + "BITMAP\n80\n40\nENDCHAR\n" + glyphStart + "BITMAP\n80\n40\nENDCHAR\nENDFONT\n"},
        {"no code from 0 to 255", head + "STARTCHAR a\nENCODING 4000\nDWIDTH 2 0\nBBX 1 1 0 0\nBITMAP\n80\n"
                                         "ENDCHAR\nENDFONT\n"},
        {"an empty cell", "STARTFONT 2.1\nFONT_ASCENT 0\nFONT_DESCENT 0\n" + glyphStart +
                              "BITMAP\n80\n40\nENDCHAR\nENDFONT\n"},
    };
    // The running number gives each case its own input, output and log, so the files of a failed
    // case remain for inspection.
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        expectRefused("bdf2fnt_bad" + std::to_string(number++), test.text, "");
    }
    expectRefused("bdf2fnt_empty", "", "is empty");
    std::string message;
    EXPECT_NE(runTool("bdf2fnt_no_such_file.bdf", "bdf2fnt_none.fon", &message), 0);
    // The words in parentheses are the system's text for a missing file, so this expectation
    // depends on the platform and its language.
    EXPECT_NE(message.find("bdf2fnt: bdf2fnt_no_such_file.bdf: cannot be opened (No such file or directory)"),
              std::string::npos)
        << message;
}

// Numbers at the ends of int, which sums of box and cell sizes would
// overflow, and the parts of a character found outside one, each refused at
// its line.
TEST(Bdf2fntTool, RefusesNumbersAtTheEndsOfIntAndStrayCharacterPartsAtTheirLine) {
    const std::string head = "STARTFONT 2.1\nFONT_ASCENT 2\nFONT_DESCENT 0\n";
    const std::string glyph = "STARTCHAR a\nENCODING 97\nDWIDTH 2 0\nBBX 2 2 0 0\nBITMAP\n80\n40\nENDCHAR\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The extreme values are chosen for the arithmetic they would break: an ascent of 2147483647
    // plus a descent of 1 exceeds int, and -2147483648 has no positive counterpart in int. The
    // messages must name the line of the offending keyword, not the place where a sum is first
    // needed.
    const Case cases[] = {
        {"a glyph box at the lowest int",
         head + "STARTCHAR a\nENCODING 97\nBBX 4 6 0 -2147483648\nBITMAP\nENDCHAR\nENDFONT\n",
         "line 6: BBX out of range"},
        {"a font box at the highest int",
         "STARTFONT 2.1\nFONTBOUNDINGBOX 4 2147483647 0 1\n" + glyph + "ENDFONT\n",
         "line 2: FONTBOUNDINGBOX out of range"},
        {"an ascent at the highest int",
         "STARTFONT 2.1\nFONT_ASCENT 2147483647\nFONT_DESCENT 1\n" + glyph + "ENDFONT\n",
         "line 2: FONT_ASCENT out of range"},
        {"a descent at the lowest int",
         "STARTFONT 2.1\nFONT_ASCENT 2\nFONT_DESCENT -2147483648\n" + glyph + "ENDFONT\n",
         "line 3: FONT_DESCENT out of range"},
        {"a glyph without STARTCHAR",
         head + "ENCODING 98\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n" + glyph + "ENDFONT\n",
         "line 4: ENCODING outside a character"},
        {"ENDCHAR outside a character", head + glyph + "ENDCHAR\nENDFONT\n",
         "line 12: ENDCHAR outside a character"},
        {"BBX outside a character", head + "BBX 2 2 0 0\n" + glyph + "ENDFONT\n",
         "line 4: BBX outside a character"},
        {"BITMAP outside a character", head + "BITMAP\n" + glyph + "ENDFONT\n",
         "line 4: BITMAP outside a character"},
        {"STARTCHAR before the last ENDCHAR", head + "STARTCHAR b\nENCODING 98\n" + glyph + "ENDFONT\n",
         "line 6: STARTCHAR inside a character"},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        expectRefused("bdf2fnt_stray" + std::to_string(number++), test.text, test.message);
    }
}

} // namespace
} // namespace kernel_test
