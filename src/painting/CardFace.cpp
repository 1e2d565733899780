// Card cells: the white card with its corners and top line, backs, faces with their rank and
// suit symbols, pips and court pictures.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "cards/CardGeometry.h"
#include "painting/Colours.h"
#include "painting/Playfield.h"
#include "savedata/SavedFields.h"

namespace {

constexpr int kSymbolSize = 7;  // rank, suit and pip pictures are 7 x 7
constexpr int kBackWidth = 46;
constexpr int kBackHeight = 64;
constexpr int kCourtWidth = 30;
constexpr int kCourtHeight = 56;
constexpr int kFirstCourtValue = 9;  // the jack; the queen and king follow
constexpr int kLastCourtValue = 11;

// Clubs and spades are near-black, diamonds and hearts red.
Rgb SuitColour(int suit) {
    return suit == 1 || suit == 2 ? kRed : kShadowColour;
}

// Sets the pattern's pixels in a 7 x 7 cell at (x, y); a turned symbol is rotated by half a
// turn within its cell.
void DrawSymbol(Surface& target, int x, int y, const Pattern7& pattern, Rgb colour, bool turned) {
    for (int r = 0; r < kSymbolSize; ++r) {
        for (int c = 0; c < kSymbolSize; ++c) {
            if (pattern[static_cast<std::size_t>(kSymbolSize * r + c)] == 0) continue;
            if (turned) {
                target.SetPixel(x + kSymbolSize - 1 - c, y + kSymbolSize - 1 - r, colour);
            } else {
                target.SetPixel(x + c, y + r, colour);
            }
        }
    }
}

// One pip cell: its offset in the card, whether it is turned, and the face values (2..14)
// that show it, one bit per face value.
struct PipCell {
    int dx;
    int dy;
    bool turned;
    std::uint32_t faces;
};

constexpr std::uint32_t Faces(std::initializer_list<int> values) {
    std::uint32_t bits = 0;
    for (int v : values) bits |= 1u << v;
    return bits;
}

constexpr std::uint32_t kFourToTen = Faces({4, 5, 6, 7, 8, 9, 10});

constexpr std::array<PipCell, 15> kPipCells = {{
    {13, 13, false, kFourToTen},
    {31, 13, false, kFourToTen},
    {13, 22, false, Faces({9, 10})},
    {31, 22, false, Faces({9, 10})},
    {13, 31, false, Faces({6, 7, 8})},
    {31, 31, false, Faces({6, 7, 8})},
    {13, 40, true, Faces({9, 10})},
    {31, 40, true, Faces({9, 10})},
    {13, 49, true, kFourToTen},
    {31, 49, true, kFourToTen},
    {22, 13, false, Faces({2, 3})},
    {22, 22, false, Faces({7, 8, 10})},
    {22, 31, false, Faces({3, 5, 9, 14})},
    {22, 40, true, Faces({8, 10})},
    {22, 49, true, Faces({2, 3})},
}};

}  // namespace

void Playfield::DrawCard(int x, int y, int code, int cardBack) {
    const Rgb erase = EraseColour();
    const Rect cell{x, y, kCardCellWidth, kCardCellHeight};
    const int right = x + kCardCellWidth - 1, bottom = y + kCardCellHeight - 1;
    if (code == -2) {
        composeBuffer.FillRect(cell, erase);
        return;
    }

    composeBuffer.FillRect(cell, kWhite);
    composeBuffer.SetPixel(x, bottom, erase);
    composeBuffer.SetPixel(right, bottom, erase);
    // The dark line above the card; the top corners end dark too.
    composeBuffer.FillRect({x + 1, y - 1, kCardCellWidth - 2, 1}, kDark);
    composeBuffer.SetPixel(x, y, kDark);
    composeBuffer.SetPixel(right, y, kDark);

    if (code == -1) {
        composeBuffer.CopyFrom(backSheet, kBackWidth * cardBack, 0, kBackWidth, kBackHeight, x + 2,
                               y + 2);
        return;
    }
    if (code < 0) return;  // a blank white card

    const int value = code % 13, suit = code / 13;
    const Rgb colour = SuitColour(suit);
    const Pattern7& rank = state_.saved.rankPictures[static_cast<std::size_t>(value)];
    const Pattern7& pip = state_.saved.suitPictures[static_cast<std::size_t>(suit)];

    // Rank and suit in the top-left corner and, turned, in the bottom-right one.
    DrawSymbol(composeBuffer, x + 2, y + 2, rank, colour, false);
    DrawSymbol(composeBuffer, right - 2 - (kSymbolSize - 1), bottom - 2 - (kSymbolSize - 1), rank,
               colour, true);
    DrawSymbol(composeBuffer, x + 2, y + 11, pip, colour, false);
    DrawSymbol(composeBuffer, right - 2 - (kSymbolSize - 1), bottom - 11 - (kSymbolSize - 1), pip,
               colour, true);

    if (value >= kFirstCourtValue && value <= kLastCourtValue) {
        const int left = x + 10, top = y + 6;
        composeBuffer.CopyFrom(courtSheet, kCourtWidth * (value - kFirstCourtValue),
                               kCourtHeight * suit, kCourtWidth, kCourtHeight, left, top);
        Outline(left, top, left + kCourtWidth - 1, top + kCourtHeight - 1, kGrey);
        return;
    }

    const std::uint32_t face = 1u << (value + 2);
    for (const PipCell& p : kPipCells) {
        if ((p.faces & face) != 0) {
            DrawSymbol(composeBuffer, x + p.dx, y + p.dy, pip, colour, p.turned);
        }
    }
}
