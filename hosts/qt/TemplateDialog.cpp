// The generic dialog renderer: building the widgets, routing the user's acts to the model
// and the model's changes to the widgets.
#include "hosts/qt/TemplateDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "hosts/qt/ControlWidgets.h"
#include "platform/Dialog.h"

namespace {

bool IsLabel(ControlKind kind) {
    return kind == ControlKind::StaticLeft || kind == ControlKind::StaticCenter ||
           kind == ControlKind::StaticRight;
}

// Controls the user cannot act on.
bool IsStatic(ControlKind kind) {
    return IsLabel(kind) || kind == ControlKind::Picture || kind == ControlKind::GroupBox;
}

// A scroll-bar action of the toolkit as the scroll code the model expects; -1 for none.
int ToScrollCode(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINELEFT;
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINERIGHT;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGELEFT;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGERIGHT;
        case QAbstractSlider::SliderMove:
            return SB_THUMBTRACK;
        default:
            return -1;
    }
}

bool IsScrollKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
           key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
           key == Qt::Key_Home || key == Qt::Key_End;
}

}  // namespace

TemplateDialog::TemplateDialog(CDialog& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      model_(model) {
    const DialogTemplate& t = model_.Template();
    setWindowTitle(QString::fromStdString(t.caption));
    setFont(DialogFont(t));
    units_ = MeasureBaseUnits(font());
    setFixedSize(DialogUnitsToPixelsX(t.width, units_), DialogUnitsToPixelsY(t.height, units_));
    Build();
    model_.SetChangeListener([this](int id) { ShowStateOf(id); });
}

TemplateDialog::~TemplateDialog() {
    model_.SetChangeListener({});
}

void TemplateDialog::Build() {
    const auto& controls = model_.Template().controls;
    for (const ControlTemplate& control : controls) {
        widgets_.push_back(CreateControlWidget(control, units_, this));
    }
    LinkMnemonics();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        ShowState(i);
        Route(i);
    }
}

// A static's mnemonic leads to the next control that takes the focus, as in a Windows dialog.
void TemplateDialog::LinkMnemonics() {
    const auto& controls = model_.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!IsLabel(controls[i].kind) || !HasMnemonic(controls[i].text)) continue;
        for (std::size_t next = i + 1; next < controls.size(); ++next) {
            if (IsStatic(controls[next].kind)) continue;
            static_cast<QLabel*>(widgets_[i])->setBuddy(widgets_[next]);
            break;
        }
    }
}

void TemplateDialog::Route(std::size_t index) {
    const ControlTemplate& control = model_.Template().controls[index];
    QWidget* widget = widgets_[index];
    const int id = control.id;
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                    [this, index, id] { UserAct(index, [this, id] { model_.ClickControl(id); }); });
            break;
        case ControlKind::Edit:
            connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this,
                    [this, index, id](const QString& text) {
                        UserAct(index, [&] { model_.TypeText(id, text.toStdString()); });
                    });
            break;
        case ControlKind::DropDownList:
            connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this,
                    [this, index, id](int item) {
                        if (item == model_.GetCurSel(id)) return;  // the selection did not change
                        UserAct(index, [&] { model_.SelectItem(id, item); });
                    });
            break;
        case ControlKind::HScrollBar:
            RouteScrollBar(index, static_cast<QScrollBar*>(widget));
            break;
        default:
            break;
    }
}

void TemplateDialog::RouteScrollBar(std::size_t index, QScrollBar* bar) {
    const int id = model_.Template().controls[index].id;
    bar->installEventFilter(this);
    // The toolkit has moved the thumb already; the model moves it itself, so the thumb is put
    // back where the model says, except while it is dragged.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, index, id, bar](int action) {
        if (showing_) return;
        const int code = ToScrollCode(action);
        if (code == SB_THUMBTRACK) {
            model_.Scroll(id, code, bar->sliderPosition());
            CloseIfEnded();
            return;
        }
        UserAct(index, [&] {
            if (code >= 0) model_.Scroll(id, code, bar->sliderPosition());
        });
    });
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* bar = qobject_cast<QScrollBar*>(watched);
    if (bar == nullptr) return QDialog::eventFilter(watched, event);
    const auto at = std::find(widgets_.begin(), widgets_.end(), bar);
    if (at == widgets_.end()) return false;
    const auto index = static_cast<std::size_t>(at - widgets_.begin());
    const int id = model_.Template().controls[index].id;

    switch (event->type()) {
        case QEvent::Wheel:
            return true;  // a scroll bar control takes no wheel
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !bar->isEnabled()) {
                return false;
            }
            // The end of a drag or of a press on an arrow or the track.
            UserAct(index, [&] {
                if (bar->isSliderDown()) model_.Scroll(id, SB_THUMBPOSITION, bar->sliderPosition());
                if (!model_.IsEnded()) model_.Scroll(id, SB_ENDSCROLL, 0);
            });
            return false;
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (IsScrollKey(key->key()) && !key->isAutoRepeat() && bar->isEnabled()) {
                UserAct(index, [&] { model_.Scroll(id, SB_ENDSCROLL, 0); });
            }
            return false;
        }
        default:
            return false;
    }
}

template <typename Act>
void TemplateDialog::UserAct(std::size_t index, Act act) {
    if (showing_ || model_.IsEnded()) return;
    act();
    ShowState(index);
    CloseIfEnded();
}

void TemplateDialog::ShowState(std::size_t index) {
    const bool wasShowing = showing_;
    showing_ = true;
    ShowControlState(widgets_[index], model_.Template().controls[index], model_.StateAt(index));
    showing_ = wasShowing;
}

void TemplateDialog::ShowStateOf(int id) {
    const auto& controls = model_.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].id == id) ShowState(i);
    }
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // A focused push button takes Enter, as the dialog's default for the moment.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        const auto at = std::find(widgets_.begin(), widgets_.end(), focused);
        if (focused != nullptr && at != widgets_.end()) {
            const auto index = static_cast<std::size_t>(at - widgets_.begin());
            const int id = model_.Template().controls[index].id;
            UserAct(index, [&] { model_.ClickControl(id); });
        } else if (!model_.IsEnded()) {
            model_.PressEnter();
            CloseIfEnded();
        }
        return;
    }
    if (plain && key == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TemplateDialog::reject() {
    if (!model_.IsEnded()) model_.PressEscape();
    CloseIfEnded();
}

void TemplateDialog::CloseIfEnded() {
    if (model_.IsEnded()) QDialog::done(model_.Result());
}
