// The court-card sheet: each figure's upper half painted in its suit's colours, marked with
// the suit, and repeated turned by 180 degrees below.
#include "tools/pictures/CourtSheet.h"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/Types.h"
#include "savedata/PatternArt.h"
#include "tools/pictures/PaintArt.h"

namespace {

// Paints a grid of court figures, four suits down by three ranks across, from two art files.
// CourtSheet reads both files, then pairs each figure's text rows with its suit's symbol picture
// and hands them to PaintFigure. That builds the upper half on a surface of its own, turning
// letters into colours through Paint, stamps the suit mark on it and copies the result twice,
// upright and turned. A label absent from the art, or a letter Paint does not know, throws, so no
// partly painted sheet is returned.
constexpr int kHalfHeight = kCourtHeight / 2;
constexpr int kSymbolSize = 7;

// The paints that change with the suit.
struct SuitPaints {
    const char* symbol;  // label in the suit pictures
    Rgb ink;             // the suit colour of the card faces
    Rgb robe, robeShadow, trim, trimShadow, hair, hairShadow, jewel;
    bool mirrored;  // the figure faces the other way
};

// The order here is the order of the sheet's bands from top to bottom, so moving a row moves its
// figures. Each symbol must match a label in the suit art.
constexpr std::array<SuitPaints, 4> kSuits = {{
    {"club", RGB(6, 6, 6), RGB(40, 42, 54), RGB(12, 12, 18), RGB(44, 92, 200), RGB(24, 54, 136),
     RGB(128, 78, 32), RGB(84, 48, 18), RGB(200, 0, 0), false},
    {"diamond", RGB(200, 0, 0), RGB(200, 0, 0), RGB(132, 0, 0), RGB(244, 200, 72),
     RGB(196, 136, 28), RGB(214, 164, 60), RGB(160, 110, 36), RGB(44, 92, 200), true},
    {"heart", RGB(200, 0, 0), RGB(200, 0, 0), RGB(132, 0, 0), RGB(44, 92, 200), RGB(24, 54, 136),
     RGB(156, 64, 28), RGB(104, 40, 16), RGB(200, 0, 0), false},
    {"spade", RGB(6, 6, 6), RGB(34, 52, 116), RGB(16, 24, 64), RGB(164, 170, 184),
     RGB(104, 110, 124), RGB(62, 58, 62), RGB(32, 30, 34), RGB(44, 92, 200), true},
}};

// Where each figure's suit mark sits in its upper half, before any mirroring.
struct RankLayout {
    const char* label;
    int symbolX;
    int symbolY;
};
// The order gives the sheet's columns, and the labels are the keys looked up in the figure art. A
// mark must fit the 30 x 28 half with its 7 pixels: the king's spans columns 22 to 28.
constexpr std::array<RankLayout, 3> kRanks = {{{"jack", 21, 10}, {"queen", 2, 1}, {"king", 22, 1}}};

// The letters p, P, a, A, h, H and b take their colour from the suit; the others look the same in
// all four. A new letter in the art needs a case here, or painting throws.
Rgb Paint(char letter, const SuitPaints& suit) {
    switch (letter) {
        case '.':
            return RGB(255, 255, 255);
        case 'k':
            return RGB(24, 24, 30);
        case 'w':
            return RGB(246, 244, 236);
        case 's':
            return RGB(250, 214, 172);
        case 'S':
            return RGB(222, 170, 126);
        case 'e':
            return RGB(30, 30, 50);
        case 'm':
            return RGB(196, 60, 60);
        case 'g':
            return RGB(236, 184, 40);
        case 'G':
            return RGB(176, 120, 20);
        case 'i':
            return RGB(176, 184, 196);
        case 'I':
            return RGB(108, 116, 130);
        case 'f':
            return RGB(40, 130, 60);
        case 'p':
            return suit.robe;
        case 'P':
            return suit.robeShadow;
        case 'a':
            return suit.trim;
        case 'A':
            return suit.trimShadow;
        case 'h':
            return suit.hair;
        case 'H':
            return suit.hairShadow;
        case 'b':
            return suit.jewel;
        default:
            throw std::runtime_error(std::string("unknown paint '") + letter +
                                     "' in the court art");
    }
}

// One figure: the upper half from the art with the suit mark, the lower half the same turned.
void PaintFigure(Surface& sheet, int left, int top, const PaintArt& art, const RankLayout& rank,
                 const SuitPaints& suit, const ArtPicture& symbol) {
    Surface half(kCourtWidth, kHalfHeight);
    for (int r = 0; r < kHalfHeight; ++r) {
        for (int c = 0; c < kCourtWidth; ++c) {
            // A mirrored suit reads the row from its far end: column 0 takes letter 29.
            const int from = suit.mirrored ? kCourtWidth - 1 - c : c;
            half.SetPixel(c, r, Paint(art.rows[r][from], suit));
        }
    }
    // The mark changes sides with the figure, but its own pixels are not flipped. A mirrored
    // jack's mark starts at 30 - 7 - 21 = 2.
    const int markX = suit.mirrored ? kCourtWidth - kSymbolSize - rank.symbolX : rank.symbolX;
    for (int r = 0; r < kSymbolSize; ++r) {
        for (int c = 0; c < kSymbolSize; ++c) {
            if (symbol.pixels[r * kSymbolSize + c])
                half.SetPixel(markX + c, rank.symbolY + r, suit.ink);
        }
    }
    for (int r = 0; r < kHalfHeight; ++r) {
        for (int c = 0; c < kCourtWidth; ++c) {
            sheet.SetPixel(left + c, top + r, half.Pixel(c, r));
            // The half turn sends (0, 0) to (29, 55) and row 27 to row 28, so the halves meet
            // without overlapping.
            sheet.SetPixel(left + kCourtWidth - 1 - c, top + kCourtHeight - 1 - r,
                           half.Pixel(c, r));
        }
    }
}

// Returns a reference into the vector, which must outlive its use; the first match wins.
const ArtPicture& FindSymbol(const std::vector<ArtPicture>& symbols, const std::string& label) {
    for (const ArtPicture& p : symbols) {
        if (p.label == label) return p;
    }
    throw std::runtime_error("no suit picture [" + label + "]");
}

}  // namespace

Surface CourtSheet(const std::filesystem::path& figureArt, const std::filesystem::path& suitArt) {
    const auto figures = ReadPaintArt(figureArt, kCourtWidth, kHalfHeight);
    const auto symbols = ReadPatternArt(suitArt, kSymbolSize);
    Surface sheet(kCourtWidth * static_cast<int>(kRanks.size()),
                  kCourtHeight * static_cast<int>(kSuits.size()));
    for (std::size_t suit = 0; suit < kSuits.size(); ++suit) {
        for (std::size_t rank = 0; rank < kRanks.size(); ++rank) {
            const auto art = figures.find(kRanks[rank].label);
            if (art == figures.end()) {
                throw std::runtime_error(figureArt.string() + ": no [" + kRanks[rank].label + "]");
            }
            // The queen of hearts, rank 1 and suit 2, gets its top-left corner at (30, 112).
            PaintFigure(sheet, kCourtWidth * static_cast<int>(rank),
                        kCourtHeight * static_cast<int>(suit), art->second, kRanks[rank],
                        kSuits[suit], FindSymbol(symbols, kSuits[suit].symbol));
        }
    }
    return sheet;
}
