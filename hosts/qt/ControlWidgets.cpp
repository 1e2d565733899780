// Building and updating the widgets of a dialog's controls, kind by kind.
#include "hosts/qt/ControlWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "hosts/qt/DialogAccessible.h"
#include "hosts/qt/ProgramIcon.h"
#include "painting/Playfield.h"
#include "platform/Dialog.h"
#include "platform/Surface.h"
#include "resources/AboutPauseTemplates.h"

namespace {

// Turns one control of a dialog template into a Qt widget and later copies the control's state
// into it. CreateControlWidget has MakeWidget build the widget and then places it in pixels;
// ShowControlState fills in text, choice or range. Both branch on the template's kind, and the
// second casts the widget by it, so a widget must be shown with the kind it was created from.
// Nothing is remembered between calls.
QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

Qt::Alignment StaticAlignment(ControlKind kind) {
    switch (kind) {
        case ControlKind::StaticCenter:
            return Qt::AlignHCenter | Qt::AlignTop;
        case ControlKind::StaticRight:
            return Qt::AlignRight | Qt::AlignTop;
        default:
            return Qt::AlignLeft | Qt::AlignTop;
    }
}

// A picture that is empty or fails to load gives a null pixmap, and CreateControlWidget then keeps
// the template's size.
QPixmap PictureResource(int pictureId) {
    Surface picture;
    if (!LoadPicture(pictureId, picture) || picture.IsEmpty()) return {};
    // The program icon at the screen's own density, where its larger sizes were made.
    const qreal ratio = qApp->devicePixelRatio();
    // At ratio 2 a 32 by 32 icon is asked for in 64 by 64 device pixels. A null icon falls through
    // to the picture below.
    if (pictureId == kProgramIconId && ratio > 1.0) {
        const QIcon icon = ProgramIcon();
        if (!icon.isNull()) return icon.pixmap(QSize(picture.Width(), picture.Height()), ratio);
    }
    // The program icon is an icon: its pure black pixels are its transparent part.
    const bool icon = pictureId == kProgramIconId;
    QImage image(picture.Width(), picture.Height(),
                 icon ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < picture.Height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const Rgb* in = picture.Row(y);
        // Alpha is made opaque, so 0x00FF0000 becomes 0xFFFF0000. In the icon 0 stays 0, fully
        // transparent, while 0x00000001 is still drawn.
        for (int x = 0; x < picture.Width(); ++x)
            out[x] = icon && in[x] == 0 ? 0u : 0xFF000000u | in[x];
    }
    return QPixmap::fromImage(image);
}

QWidget* MakeWidget(const ControlTemplate& control, QWidget* parent) {
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new QPushButton(parent);
            button->setDefault(control.kind == ControlKind::DefPushButton);
            return button;
        }
        case ControlKind::StaticLeft:
        case ControlKind::StaticCenter:
        case ControlKind::StaticRight: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(StaticAlignment(control.kind));
            return label;
        }
        case ControlKind::RadioButton: {
            // Groups follow the template, not the widgets' parent.
            auto* radio = new QRadioButton(parent);
            // By default Qt groups all radio buttons of one parent and refuses to uncheck the
            // checked one. With that off, ShowControlState can set and clear each button in any
            // order.
            radio->setAutoExclusive(false);
            MarkDialogControl(radio);
            return radio;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(parent);
        case ControlKind::Edit:
            return new QLineEdit(parent);
        case ControlKind::DropDownList: {
            auto* list = new QComboBox(parent);
            MarkDialogControl(list);
            return list;
        }
        case ControlKind::HScrollBar: {
            auto* bar = new QScrollBar(Qt::Horizontal, parent);
            bar->setSingleStep(1);
            bar->setPageStep(0);  // a plain scroll bar control has no page size
            bar->setContextMenuPolicy(Qt::NoContextMenu);
            bar->setFocusPolicy(Qt::StrongFocus);  // arrows, Page Up and Down, Home and End
            SetShownValue(bar, {});                // it reads as the dialog shows its value
            return bar;
        }
        case ControlKind::Picture: {
            auto* picture = new QLabel(parent);
            picture->setPixmap(PictureResource(control.pictureId));
            return picture;
        }
        case ControlKind::GroupBox: {
            auto* group = new QGroupBox(parent);
            // The box only frames its controls and is not made their parent, so clicks on its area
            // must pass through to them.
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            return group;
        }
    }
    return new QWidget(parent);
}

}  // namespace

// A pair of ampersands is skipped as a whole, so the third one in "&&&Open" counts as a mnemonic,
// while "A && B" has none. A lone '&' at the end marks nothing.
bool HasMnemonic(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (i + 1 < text.size() && text[i + 1] != '&') return true;
        ++i;  // "&&"
    }
    return false;
}

QWidget* CreateControlWidget(const ControlTemplate& control, BaseUnits units, QWidget* parent) {
    QWidget* widget = MakeWidget(control, parent);
    QRect place = DialogRectToPixels(control.x, control.y, control.w, control.h, units);
    if (control.kind == ControlKind::DropDownList) {
        // The template's height includes the dropped-down list.
        place.setHeight(widget->sizeHint().height());
    } else if (control.kind == ControlKind::Picture) {
        // A picture control takes the size of its picture.
        const QPixmap pixmap = static_cast<QLabel*>(widget)->pixmap();
        // Device pixels are turned back into logical ones: a 64 by 64 pixmap at ratio 2 takes 32
        // by 32.
        if (!pixmap.isNull()) place.setSize(pixmap.deviceIndependentSize().toSize());
    }
    widget->setGeometry(place);
    // Goes under its siblings, so that it does not cover controls created before it.
    if (control.kind == ControlKind::GroupBox) widget->lower();
    return widget;
}

void ShowControlState(QWidget* widget, const ControlTemplate& control, const ControlState& state) {
    const QSignalBlocker blocker(widget);
    widget->setEnabled(state.enabled);
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            static_cast<QPushButton*>(widget)->setText(Text(state.text));
            break;
        case ControlKind::StaticLeft:
        case ControlKind::StaticCenter:
        case ControlKind::StaticRight: {
            auto* label = static_cast<QLabel*>(widget);
            // QLabel reads '&' as a mnemonic only when it has a buddy and would otherwise show the
            // character. A buddy must therefore be set before the state is shown.
            label->setText(label->buddy() != nullptr ? Text(state.text)
                                                     : Text(WithoutMnemonic(state.text)));
            break;
        }
        case ControlKind::RadioButton:
        case ControlKind::CheckBox: {
            auto* button = static_cast<QAbstractButton*>(widget);
            button->setText(Text(state.text));
            button->setChecked(state.checked);
            break;
        }
        case ControlKind::Edit: {
            auto* edit = static_cast<QLineEdit*>(widget);
            // The limit goes first because setText cuts to the one in force: if it rises from 3 to
            // 5, "12345" set earlier would stay "123". Zero or less gives QLineEdit's default.
            edit->setMaxLength(state.textLimit > 0 ? state.textLimit : 32767);
            edit->setReadOnly(state.readOnly);
            const QString text = Text(state.text);
            if (edit->text() != text) edit->setText(text);  // keeps the cursor while typing
            break;
        }
        case ControlKind::DropDownList: {
            auto* list = static_cast<QComboBox*>(widget);
            QStringList items;
            for (const std::string& item : state.items) items.push_back(Text(item));
            bool same = list->count() == items.size();
            for (int i = 0; same && i < items.size(); ++i) same = list->itemText(i) == items[i];
            if (!same) {
                list->clear();
                list->addItems(items);
            }
            // Comes after the items, because an empty combo box selects its first entry when
            // entries are added. An index of -1 shows no choice.
            list->setCurrentIndex(state.curSel);
            break;
        }
        case ControlKind::HScrollBar: {
            auto* bar = static_cast<QScrollBar*>(widget);
            // The range goes first because setValue clamps to it: with an old range of 0 to 10, a
            // new position of 50 would end at 10.
            bar->setRange(state.scrollMin, state.scrollMax);
            bar->setValue(state.scrollPos);
            break;
        }
        case ControlKind::Picture:
            break;
        case ControlKind::GroupBox:
            static_cast<QGroupBox*>(widget)->setTitle(Text(state.text));
            break;
    }
}
