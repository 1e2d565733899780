// Painting of the card objects as they stand: card places with their tags and selection,
// columns, the stock with its count, and the buttons. Each presents itself while Playing.
#include <string>

#include "view/CFdWinView.h"

namespace {

constexpr int kTagStrip = 10;  // height of the strip above a tagged card
constexpr int kTagBoxWidth = 40;
constexpr int kTagBoxHeight = 8;
constexpr int kGlyphWidth = 8;
constexpr Rgb kSelectionKey = RGB(77, 38, 0);  // the colour bits a selection clears
constexpr Rgb kCountBox = RGB(8, 8, 130);

int TagStrip(int tag) {
    return tag != -1 ? kTagStrip : 1;
}

int Digits(int value) {
    return static_cast<int>(std::to_string(value).size());
}

// Two thirds of a channel, as the dimmed tag box shows it.
int Dim(int channel) {
    return 2 * (channel / 3);
}

// The tag box above a card at (x, y): the background there at two thirds brightness.
void DimTagBox(Playfield& field, int x, int y) {
    for (int row = 0; row < kTagBoxHeight; ++row) {
        for (int col = 0; col < kTagBoxWidth; ++col) {
            const int px = x + 5 + col, py = y - kTagStrip + row;
            const Rgb c = field.backgroundBuffer.Pixel(px, py);
            field.composeBuffer.SetPixel(px, py,
                                         RGB(Dim(RedOf(c)), Dim(GreenOf(c)), Dim(BlueOf(c))));
        }
    }
}

// Tints the card cell at (x, y) by clearing the key's colour bits: the inverted cell goes to
// the spare buffer's corner, the cell takes the key, and NOT(spare OR key) leaves
// cell AND NOT key.
void TintSelected(Playfield& field, int x, int y) {
    Blit(field.SpareBuffer(), 0, 0, kCardCellWidth, kCardCellHeight, field.composeBuffer, x, y,
         Rop::NotSrcCopy);
    field.composeBuffer.FillRect({x, y, kCardCellWidth, kCardCellHeight}, kSelectionKey);
    Blit(field.composeBuffer, x, y, kCardCellWidth, kCardCellHeight, field.SpareBuffer(), 0, 0,
         Rop::NotSrcErase);
}

// An empty place: the cell and its strip erased, then a dark box and a white frame as the
// style asks.
void EraseEmpty(Playfield& field, int x, int y, int strip, bool darkBox, bool frame) {
    field.composeBuffer.FillRect({x, y - strip, kCardCellWidth, kCardCellHeight + strip},
                                 field.EraseColour());
    if (darkBox) field.composeBuffer.FillRect({x, y, kCardCellWidth, kCardCellHeight}, kDark);
    if (frame) field.DrawFrame(x, y, x + kCardCellWidth - 1, y + kCardCellHeight - 1, kWhite);
}

}  // namespace

void CFdWinView::DrawCard(int x, int y, int code) {
    playfield.DrawCard(x, y, code, cardBack);
}

void CFdWinView::DrawCardSlot(int index) {
    const Card& card = cards[static_cast<std::size_t>(index)];
    const int x = card.X(), y = card.Y();
    const int strip = TagStrip(card.Tag());
    if (card.IsEmpty()) {
        EraseEmpty(playfield, x, y, strip, card.SlotStyle() == 0, card.SlotStyle() != 1);
    } else {
        DrawCard(x, y, card.IsFaceDown() ? -1 : card.Number());
    }
    if (card.Tag() != -1) {
        DimTagBox(playfield, x, y);
        DrawNumber(x + 25 - 4 * Digits(card.Tag()), y - kTagStrip, card.Tag(), kWhite, false);
    }
    if (card.IsSelected()) TintSelected(playfield, x, y);
    if (screenPhase == Playing) PresentRect(x, y - strip, kCardCellWidth, kCardCellHeight + strip);
}

void CFdWinView::DrawColumn(int index) {
    const CardColumn& column = columns[static_cast<std::size_t>(index)];
    const int x = column.X(), y = column.Y();
    const int strip = TagStrip(column.Tag());
    if (column.IsEmpty()) {
        const bool styled = column.SlotStyle() == 0;
        EraseEmpty(playfield, x, y, strip, styled, styled);
    }
    for (int k = 0; k < column.Count(); ++k) {
        DrawCard(x, y + kColumnSlotStep * k, column.IsFaceDown(k) ? -1 : column.CardAt(k));
    }
    if (column.Tag() != -1) {
        DimTagBox(playfield, x, y);
        if (column.Tag() == -2) {
            DrawText(x + 21, y - kTagStrip, "?", kWhite, false);
        } else {
            DrawNumber(x + 25 - 4 * Digits(column.Tag()), y - kTagStrip, column.Tag(), kWhite,
                       false);
        }
    }
    if (screenPhase == Playing) {
        const int extra = column.Count() > 1 ? kColumnSlotStep * (column.Count() - 1) : 0;
        PresentRect(x, y - strip, kCardCellWidth, kCardCellHeight + strip + extra);
    }
}

void CFdWinView::DrawStock() {
    const int x = stock.X(), y = stock.Y();
    if (stock.IsEmpty()) {
        playfield.composeBuffer.FillRect({x, y - 1, kCardCellWidth, kCardCellHeight + 1},
                                         playfield.EraseColour());
    } else {
        DrawCard(x, y, -1);
    }
    // The count as two digits on a dark blue box, an empty stock included.
    playfield.composeBuffer.FillRect({x + 17, y + 30, 2 * kGlyphWidth, kGlyphWidth}, kCountBox);
    if (stock.Count() >= 10) {
        DrawNumber(x + 17, y + 30, stock.Count(), kWhite, false);
    } else {
        DrawNumber(x + 17, y + 30, 0, kWhite, false);
        DrawNumber(x + 17 + kGlyphWidth, y + 30, stock.Count(), kWhite, false);
    }
    if (screenPhase == Playing) PresentRect(x, y - 1, kCardCellWidth, kCardCellHeight + 1);
}

void CFdWinView::DrawButton(int index) {
    const Button& button = buttons[static_cast<std::size_t>(index)];
    const int x = button.X(), y = button.Y(), w = button.Width(), h = button.Height();
    const bool active = button.IsActive();
    playfield.composeBuffer.FillRect({x, y, w, h}, button.Colour());
    playfield.DrawFrame(x, y, x + w, y + h, active ? kWhite : kGrey);
    const int n = static_cast<int>(button.Text().size());
    DrawText(x + w / 2 - (kGlyphWidth * n) / 2 + 1, y + h / 2 - 4 + 1, button.Text(),
             active ? kRed : kDarkRed, false);
    if (screenPhase == Playing) PresentRect(x, y, w + 1, h + 1);
}
