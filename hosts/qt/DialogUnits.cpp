// The dialog font, its base units and the conversion of template rectangles to pixels.
#include "hosts/qt/DialogUnits.h"

#include <QFontMetrics>

#include "platform/Dialog.h"

// Builds the template's font and measures it into the base units by which DialogRectToPixels
// scales dialog units.
QFont DialogFont(const DialogTemplate& dialogTemplate) {
    QFont font(QString::fromStdString(dialogTemplate.fontName));
    font.setPointSize(dialogTemplate.fontSize);
    // Steers Qt's substitute when the named family is missing; its metrics then change the base
    // units.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

BaseUnits MeasureBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The total advance of all 52 letters, not an average, goes to BaseUnitsOf.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return BaseUnitsOf(letters, metrics.height());
}

QRect DialogRectToPixels(int x, int y, int w, int h, BaseUnits base) {
    const Rect place = DialogRectInPixels(x, y, w, h, base);
    return {place.x, place.y, place.w, place.h};
}
