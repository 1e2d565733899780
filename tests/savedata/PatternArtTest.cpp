// The pattern-art parser and the shipped art: every table complete, glyphs clear of their
// shadow column and row, and the seven right after start-up's fix-up.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "savedata/DataFile.h"
#include "savedata/PatternArt.h"

namespace {

// Checks that text pictures become pixel tables and that the shipped set is usable once loaded.
// Small strings fed straight to the parser cover accepted and rejected syntax, while the later
// tests load the folder at this path into a fresh SavedFields and look at the tables it fills. The
// rank fix-up works on loaded pictures, so it is called only after the tables have been read.
const std::filesystem::path kArt = PIPSQUARE_PATTERN_DIR;

// Needs at least 49 characters with no line breaks: row r, column c is read from rows[7 * r + c],
// and anything but '#' becomes 0.
Pattern7 Picture7(const char* rows) {
    Pattern7 picture{};
    for (int i = 0; i < 49; ++i) picture[i] = rows[i] == '#' ? 1 : 0;
    return picture;
}

TEST(PatternArt, ParsesLabelsRowsCommentsAndBlankLines) {
    // With size 2, the rows "#." and ".#" become 1, 0, 0, 1. The second label is a dot, a
    // character that also stands for a clear pixel, so only the brackets make it a label.
    std::istringstream in("; comment\r\n\n[x]\n#.\r\n.#\n\n[.]\n##\n..\n");
    const std::vector<ArtPicture> pictures = ParsePatternArt(in, 2, "test");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].label, "x");
    EXPECT_EQ(pictures[0].pixels, (std::vector<std::uint8_t>{1, 0, 0, 1}));
    EXPECT_EQ(pictures[1].label, ".");
    EXPECT_EQ(pictures[1].pixels, (std::vector<std::uint8_t>{1, 1, 0, 0}));
}

TEST(PatternArt, RejectsMalformedArt) {
    const char* cases[] = {
        "[x]\n#.\n",          // too few rows
        "[x]\n#.\n\n.#\n",    // rows broken by a blank line
        "[x]\n#.#\n..\n",     // row too wide
        "[x]\n#o\n..\n",      // stray character
        "#.\n..\n",           // rows before any label
        "[x]\n#.\n..\n#.\n",  // a row too many
        "[]\n#.\n..\n",       // empty label
    };
    for (const char* text : cases) {
        std::istringstream in(text);
        EXPECT_THROW(ParsePatternArt(in, 2, "test"), std::runtime_error) << text;
    }
}

TEST(PatternArt, ShippedArtFillsEveryTable) {
    SavedFields f;
    ASSERT_NO_THROW(ReadPatternTables(kArt, f));
    auto anySet = [](const auto& picture) {
        for (auto pixel : picture)
            if (pixel) return true;
        return false;
    };
    for (const auto& p : f.suitPictures) EXPECT_TRUE(anySet(p));
    for (const auto& p : f.rankPictures) EXPECT_TRUE(anySet(p));
    for (const auto& p : f.letterFont) EXPECT_TRUE(anySet(p));
    for (const auto& p : f.digitFont) EXPECT_TRUE(anySet(p));
    // The digit 0 and the letter O are told apart.
    EXPECT_NE(f.digitFont[0], f.letterFont['O' - 'A']);
}

TEST(PatternArt, GlyphsLeaveTheirShadowColumnAndRowClear) {
    SavedFields f;
    ReadPatternTables(kArt, f);
    // In an 8 by 8 glyph stored row by row, 8 * i + 7 is the last pixel of row i (7, 15, ... 63)
    // and 56 + i runs along the bottom row.
    auto expectClearEdge = [](const Pattern8& glyph, const char* table, std::size_t index) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(glyph[8 * i + 7], 0) << table << " " << index << " row " << i;
            EXPECT_EQ(glyph[8 * 7 + i], 0) << table << " " << index << " column " << i;
        }
    };
    for (std::size_t g = 0; g < f.letterFont.size(); ++g)
        expectClearEdge(f.letterFont[g], "letter", g);
    for (std::size_t g = 0; g < f.digitFont.size(); ++g)
        expectClearEdge(f.digitFont[g], "digit", g);
}

TEST(PatternArt, SevenReadsAsASevenAfterTheFixUp) {
    SavedFields f;
    ReadPatternTables(kArt, f);
    FixUpRankSeven(f);
    EXPECT_EQ(f.rankPictures[5], Picture7("#######"
                                          ".....##"
                                          "....##."
                                          "...##.."
                                          "...##.."
                                          "...##.."
                                          "...##.."));
}

}  // namespace
