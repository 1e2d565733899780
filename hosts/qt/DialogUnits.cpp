// The dialog font, its base units and the conversion of template rectangles to pixels.
#include "hosts/qt/DialogUnits.h"

#include <QFontMetrics>

#include "platform/Dialog.h"

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // The product is taken in 64 bits, so two large int factors cannot overflow before the
    // division brings it down.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Division truncates towards zero, so the half is added with the product's sign: for c = 4, 6
    // gives 8 / 4 = 2 and -6 gives -8 / 4 = -2.
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

QFont DialogFont(const DialogTemplate& dialogTemplate) {
    QFont font(QString::fromStdString(dialogTemplate.fontName));
    font.setPointSize(dialogTemplate.fontSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

BaseUnits MeasureBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing the 52 letters' width by 26 gives twice the average, which (n + 1) / 2 halves and
    // rounds: 338 gives 13, then 7.
    return BaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

int DialogUnitsToPixelsX(int units, BaseUnits base) {
    return MulDiv(units, base.x, 4);
}

int DialogUnitsToPixelsY(int units, BaseUnits base) {
    return MulDiv(units, base.y, 8);
}

QRect DialogRectToPixels(int x, int y, int w, int h, BaseUnits base) {
    const int left = DialogUnitsToPixelsX(x, base);
    const int top = DialogUnitsToPixelsY(y, base);
    // With base.x = 6, x = 1 and w = 1 give edges 2 and 3, so width 1; converting w alone would
    // give 2.
    const int right = DialogUnitsToPixelsX(x + w, base);
    const int bottom = DialogUnitsToPixelsY(y + h, base);
    return {left, top, right - left, bottom - top};
}
