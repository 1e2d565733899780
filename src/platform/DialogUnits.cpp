// The conversion of dialog units to pixels that every host's dialogs share.
#include "platform/DialogUnits.h"

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

BaseUnits BaseUnitsOf(int lettersWidth, int fontHeight) {
    return {(lettersWidth / 26 + 1) / 2, fontHeight};
}

int DialogUnitsToPixelsX(int units, BaseUnits base) {
    return MulDiv(units, base.x, 4);
}

int DialogUnitsToPixelsY(int units, BaseUnits base) {
    return MulDiv(units, base.y, 8);
}

Rect DialogRectInPixels(int x, int y, int w, int h, BaseUnits base) {
    const int left = DialogUnitsToPixelsX(x, base);
    const int top = DialogUnitsToPixelsY(y, base);
    const int right = DialogUnitsToPixelsX(x + w, base);
    const int bottom = DialogUnitsToPixelsY(y + h, base);
    return {left, top, right - left, bottom - top};
}
