// The dialogs' focus frame and the accessible interfaces of their scroll bars, drop-down
// lists and radio buttons.
#include "hosts/qt/DialogAccessible.h"

#include "hosts/qt/PaintFrame.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Draws the focus frame over a dialog and tells assistive technology what the dialog's controls
// are and show. DialogFocusFrame is a click-through child covering the dialog; the application's
// focus changes reach Follow, and paintEvent draws around the control it kept. For accessibility,
// dynamic properties on the widgets are the shared state: MakeInterface, once installed, looks for
// them to choose its own interface over the toolkit's. They must be set before Qt first asks for a
// widget's interface, since Qt keeps the one it got.
constexpr int kFrameWidth = 2;  // pixels, just outside the control
constexpr int kFrameGap = 1;
constexpr const char* kShownValue = "pipsquareShownValue";
constexpr const char* kDialogControl = "pipsquareDialogControl";

}  // namespace

DialogFocusFrame::DialogFocusFrame(QWidget* dialog) : QWidget(dialog) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(dialog->rect());
    dialog->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
    raise();
}

// Empty when no control is followed, or when it is hidden or has another parent. Only direct
// children of the dialog count, as their geometry is in the coordinates this overlay shares with
// the dialog.
QRect DialogFocusFrame::Frame() const {
    if (focused_.isNull() || !focused_->isVisible() || focused_->parentWidget() != parentWidget())
        return {};
    // That is 3 pixels on each side: a control at (10, 20) of 80 by 25 gets a frame at (7, 17) of
    // 86 by 31.
    const int out = kFrameGap + kFrameWidth;
    return focused_->geometry().adjusted(-out, -out, out, out);
}

// Focus in another window, or in no widget, takes the frame away. Repainting the whole overlay
// clears the old frame too, and raising it again keeps it above controls created since.
void DialogFocusFrame::Follow(QWidget* focused) {
    if (focused != nullptr && focused->parentWidget() != parentWidget()) focused = nullptr;
    if (focused == focused_) return;
    focused_ = focused;
    raise();
    update();
}

bool DialogFocusFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void DialogFocusFrame::paintEvent(QPaintEvent*) {
    const QRect frame = Frame();
    if (frame.isEmpty()) return;
    QPainter painter(this);
    PaintFrame(painter, frame, kFrameWidth, palette().color(QPalette::Highlight));
}

void SetShownValue(QWidget* scrollBar, const QString& value) {
    // A missing property also reads as empty, so without the validity test a first call with an
    // empty text would leave the bar unmarked.
    if (scrollBar->property(kShownValue).isValid() && ShownValue(scrollBar) == value) return;
    scrollBar->setProperty(kShownValue, value);
    if (QAccessible::isActive()) {
        // Sent after the property is stored, because a listener may ask for the value at once and
        // gets it from there.
        QAccessibleValueChangeEvent changed(scrollBar, value);
        QAccessible::updateAccessibility(&changed);
    }
}

void MarkDialogControl(QWidget* control) {
    control->setProperty(kDialogControl, true);
}

QString ShownValue(const QWidget* scrollBar) {
    return scrollBar->property(kShownValue).toString();
}

namespace {

// A dialog's scroll bar: its value is the one the dialog shows. Where that is a number the
// thumb position does not give (the bonus threshold), the range reads as that one value.
class ScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScrollBarAccessible(QScrollBar* bar)
        : QAccessibleWidget(bar, QAccessible::ScrollBar), bar_(bar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The value interface is the second base, at another address than this, and the result
        // leaves as void*, so the cast must pick it.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Shown();
        return QAccessibleWidget::text(t);
    }

    // A shown text that is a number wins over the position: "5000" at position 5 gives 5000, while
    // "Off" gives 5.
    QVariant currentValue() const override {
        bool number = false;
        const double shown = Shown().toDouble(&number);
        return number ? shown : static_cast<double>(bar_->value());
    }
    void setCurrentValue(const QVariant& value) override { bar_->setValue(value.toInt()); }
    QVariant maximumValue() const override {
        return ByPosition() ? QVariant(bar_->maximum()) : currentValue();
    }
    QVariant minimumValue() const override {
        return ByPosition() ? QVariant(bar_->minimum()) : currentValue();
    }
    QVariant minimumStepSize() const override { return ByPosition() ? 1 : 0; }

private:
    QString Shown() const {
        const QString shown = ShownValue(bar_);
        return shown.isEmpty() ? QString::number(bar_->value()) : shown;
    }
    // True also when no text is set, as Shown then gives the position. With "5000" at position 5
    // it is false, so minimum, maximum and current value are all 5000 and the step is 0.
    bool ByPosition() const { return Shown() == QString::number(bar_->value()); }

    QScrollBar* bar_;
};

// A dialog's drop-down list: named by its label (the toolkit's own reads its current entry as
// its name on this platform), its value the entry chosen.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox), list_(list) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return list_->currentText();
        if (t == QAccessible::Name && !list_->accessibleName().isEmpty()) {
            return list_->accessibleName();
        }
        return QAccessibleWidget::text(t);
    }

private:
    QComboBox* list_;
};

// A dialog's radio button: a radio button, though its group is kept by the dialog rather than
// by the toolkit (whose own then reads it as a check box).
class RadioButtonAccessible : public QAccessibleWidget {
public:
    explicit RadioButtonAccessible(QRadioButton* radio)
        : QAccessibleWidget(radio, QAccessible::RadioButton), radio_(radio) {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && radio_->accessibleName().isEmpty()) return radio_->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = radio_->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // Acts like a real click, signals included, so the dialog can keep the group; a
            // disabled button ignores it.
            radio_->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton* radio_;
};

// Qt asks with the object's class name and then with those of its base classes, so subclasses
// match too. Null leaves the widget to the toolkit, as for a scroll bar without the shown value
// property.
QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    const bool marked = object != nullptr && object->property(kDialogControl).isValid();
    if (className == QLatin1String("QComboBox") && marked) {
        return new ComboBoxAccessible(static_cast<QComboBox*>(object));
    }
    if (className == QLatin1String("QRadioButton") && marked) {
        return new RadioButtonAccessible(static_cast<QRadioButton*>(object));
    }
    if (className != QLatin1String("QScrollBar")) return nullptr;
    auto* bar = qobject_cast<QScrollBar*>(object);
    if (bar == nullptr || !bar->property(kShownValue).isValid()) return nullptr;
    return new ScrollBarAccessible(bar);
}

}  // namespace

// The static's initializer runs once, so repeated calls do not install the factory again.
void InstallDialogAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    (void)installed;
}
