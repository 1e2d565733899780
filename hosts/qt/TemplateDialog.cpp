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
#include <QWheelEvent>
#include <algorithm>

#include "hosts/qt/ControlWidgets.h"
#include "hosts/qt/DialogAccessible.h"
#include "platform/Dialog.h"

namespace {

// The dialog holds one widget per template control, in template order, so one index serves the
// template, widgets_, named_ and the model's state. User acts reach the model chiefly through
// UserAct, and ShowState then draws the model's answer back into the widget. Changes the model
// reports itself arrive by control id through its change listener and end in the same ShowState.
// While a state is being drawn, showing_ is set, so that signals raised by the drawing are not
// taken for acts. Once the model has ended, the window closes with its result.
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
        // The jumps to either end and the empty action land here. RouteScrollBar sends the model
        // nothing for them but still redraws the bar.
        default:
            return -1;
    }
}

// Press and release are tested against the same list, so a key that scrolls on its press also ends
// the scroll on its release.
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
    // The font is set before the measuring, because the base units come from it, and both the
    // window's size and the widgets made in Build depend on those units.
    setFont(DialogFont(t));
    units_ = MeasureBaseUnits(font());
    setFixedSize(DialogUnitsToPixelsX(t.width, units_), DialogUnitsToPixelsY(t.height, units_));
    Build();
    // Connected after Build, so that a reported change finds widgets_ and named_ complete.
    model_.SetChangeListener([this](int id) { ShowStateOf(id); });
}

TemplateDialog::~TemplateDialog() {
    // The listener holds this pointer and the model outlives the window, so it is removed before
    // the model could call a dialog that is gone.
    model_.SetChangeListener({});
}

void TemplateDialog::Build() {
    InstallDialogAccessible();
    const auto& controls = model_.Template().controls;
    named_.resize(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        widgets_.push_back(CreateControlWidget(controls[i], units_, this));
        // named_ turns the template's references round: for each control, it lists those that take
        // their name or value from it. If control 3 has label 2 and valueFrom 4, then named_[2]
        // and named_[4] both get 3, and a redraw of 2 or 4 refreshes what is said of 3. Negative
        // or too large indices are passed over.
        std::vector<int> sources = controls[i].labels;
        sources.push_back(controls[i].valueFrom);
        for (int source : sources) {
            if (source >= 0 && static_cast<std::size_t>(source) < controls.size()) {
                named_[static_cast<std::size_t>(source)].push_back(i);
            }
        }
    }
    focusFrame_ = new DialogFocusFrame(this);
    LinkMnemonics();
    // A second loop, because showing one control reaches others: a radio button's whole group for
    // the tab stop, and the controls named from it. Their widgets must all exist by now.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        ShowState(i);
        Route(i);
        if (controls[i].kind == ControlKind::RadioButton) widgets_[i]->installEventFilter(this);
    }
}

// Walks back to the nearest control marked groupStart, or to the template's beginning, then
// forward to the next mark or the end. With marks at 2 and 6, index 4 gives the range 2 to 5.
// Other kinds of control within the range do not break the group, they are just left out.
std::vector<std::size_t> TemplateDialog::RadioGroup(std::size_t index) const {
    const auto& controls = model_.Template().controls;
    std::size_t first = index;
    while (first > 0 && !controls[first].groupStart) --first;
    std::size_t end = index + 1;
    while (end < controls.size() && !controls[end].groupStart) ++end;
    std::vector<std::size_t> group;
    for (std::size_t i = first; i < end; ++i) {
        if (controls[i].kind == ControlKind::RadioButton) group.push_back(i);
    }
    return group;
}

// Leaves one button of the group in the Tab order: the checked one, or the first where none is
// checked. The others can still take the focus by a click.
void TemplateDialog::SetRadioTabStops(std::size_t index) {
    const std::vector<std::size_t> group = RadioGroup(index);
    if (group.empty()) return;
    std::size_t stop = group.front();
    for (std::size_t i : group) {
        if (static_cast<QAbstractButton*>(widgets_[i])->isChecked()) stop = i;
    }
    for (std::size_t i : group) {
        widgets_[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// The arrows move to the next or previous button of the group and choose it, as in a Windows
// dialog; disabled buttons are passed over.
bool TemplateDialog::MoveInRadioGroup(std::size_t index, int key) {
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    // False leaves the key to the button itself, as eventFilter returns this result; true uses the
    // key up.
    if (!forward && key != Qt::Key_Up && key != Qt::Key_Left) return false;
    const std::vector<std::size_t> group = RadioGroup(index);
    const auto at = std::find(group.begin(), group.end(), index);
    if (at == group.end() || group.size() < 2) return true;
    const auto n = static_cast<std::ptrdiff_t>(group.size());
    std::ptrdiff_t i = at - group.begin();
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        // Wraps at both ends. The remainder of a negative number is negative in C++, hence the
        // added n: from button 0 of 3, one step back gives -1, then 2, the last button. Steps stop
        // at n - 1, so the search never comes back to its start.
        const std::ptrdiff_t next = ((forward ? i + step : i - step) % n + n) % n;
        const std::size_t target = group[static_cast<std::size_t>(next)];
        if (!widgets_[target]->isEnabled()) continue;
        widgets_[target]->setFocus(Qt::TabFocusReason);
        const int id = model_.Template().controls[target].id;
        UserAct(target, [&] { model_.ClickControl(id); });
        return true;
    }
    return true;
}

// A static's mnemonic leads to the next control that takes the focus, as in a Windows dialog.
void TemplateDialog::LinkMnemonics() {
    const auto& controls = model_.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!IsLabel(controls[i].kind) || !HasMnemonic(controls[i].text)) continue;
        for (std::size_t next = i + 1; next < controls.size(); ++next) {
            // Further labels, pictures and group boxes are stepped over. A label with no other
            // control after it gets no buddy.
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
            // This signal, like textEdited and activated below, is sent for the user's acts and
            // not when code sets the checked state, text or current item, so drawing the model's
            // state does not come back as an act. The casts in this switch need
            // CreateControlWidget to make the matching widget for each kind.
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
                        // The toolkit sends activated even when the item already selected is
                        // picked again.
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
        // A drag step goes round UserAct and so skips its redraw, which would pull the thumb from
        // under the mouse. The check for an ended model is therefore made here.
        if (code == SB_THUMBTRACK) {
            model_.Scroll(id, code, bar->sliderPosition());
            CloseIfEnded();
            return;
        }
        // At this signal the slider position has moved but the value has not followed yet, so the
        // redraw in UserAct can still put the thumb back before the toolkit takes the new position
        // over.
        UserAct(index, [&] {
            if (code >= 0) model_.Scroll(id, code, bar->sliderPosition());
        });
    });
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    // Among the buttons only radio buttons have this filter installed, so any button seen here
    // belongs to a radio group.
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractButton*>(watched)) {
        const auto at = std::find(widgets_.begin(), widgets_.end(), watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (at != widgets_.end() && key->modifiers() == Qt::NoModifier) {
            return MoveInRadioGroup(static_cast<std::size_t>(at - widgets_.begin()), key->key());
        }
        return false;
    }
    auto* bar = qobject_cast<QScrollBar*>(watched);
    if (bar == nullptr) return QDialog::eventFilter(watched, event);
    const auto at = std::find(widgets_.begin(), widgets_.end(), bar);
    if (at == widgets_.end()) return false;
    const auto index = static_cast<std::size_t>(at - widgets_.begin());
    const int id = model_.Template().controls[index].id;

    switch (event->type()) {
        case QEvent::Wheel: {
            // A notch of the wheel is a line: up or away to the left, down to the right.
            if (!bar->isEnabled()) return true;
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            // Only the sign counts: one notch away from the user gives y = 120, amount = -120 and
            // so one SB_LINELEFT, and a larger delta in one event is still one line. The vertical
            // part wins where both are present.
            const int amount = delta.y() != 0 ? -delta.y() : delta.x();
            if (amount == 0) return true;
            UserAct(index, [&] {
                model_.Scroll(id, amount < 0 ? SB_LINELEFT : SB_LINERIGHT, bar->sliderPosition());
                // A wheel has no release, so the end of the scroll follows at once, unless the
                // line just scrolled ended the model.
                if (!model_.IsEnded()) model_.Scroll(id, SB_ENDSCROLL, 0);
            });
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !bar->isEnabled()) {
                return false;
            }
            // The end of a drag or of a press on an arrow or the track.
            UserAct(index, [&] {
                // The filter runs before the bar handles the release, so a dragged thumb still
                // counts as down here. A press on an arrow or the track has no final position to
                // report and sends only the end of the scroll.
                if (bar->isSliderDown()) model_.Scroll(id, SB_THUMBPOSITION, bar->sliderPosition());
                if (!model_.IsEnded()) model_.Scroll(id, SB_ENDSCROLL, 0);
            });
            // The bar must see the release too, to let go of its thumb or stop repeating.
            return false;
        case QEvent::KeyPress: {
            // The keys as a scroll bar control takes them, whatever way the toolkit's bar
            // would turn them.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!IsScrollKey(key->key()) || !bar->isEnabled()) return false;
            // Home and End keep this code and change the position; the other keys change the code
            // and pass the position as it is.
            int code = SB_THUMBPOSITION, pos = bar->sliderPosition();
            switch (key->key()) {
                case Qt::Key_Left:
                case Qt::Key_Up:
                    code = SB_LINELEFT;
                    break;
                case Qt::Key_Right:
                case Qt::Key_Down:
                    code = SB_LINERIGHT;
                    break;
                case Qt::Key_PageUp:
                    code = SB_PAGELEFT;
                    break;
                case Qt::Key_PageDown:
                    code = SB_PAGERIGHT;
                    break;
                case Qt::Key_Home:
                    pos = bar->minimum();  // the thumb put at that end, as a drag there would
                    break;
                // Only End is left: IsScrollKey lets in eight keys, and the other seven have their
                // cases above.
                default:
                    pos = bar->maximum();
                    break;
            }
            UserAct(index, [&] { model_.Scroll(id, code, pos); });
            // The key is used up; otherwise the bar would act on it as well and scroll a second
            // time through actionTriggered.
            return true;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A held key brings repeated releases as well as presses. They are ignored, so the
            // scroll ends once, when the key really comes up.
            if (IsScrollKey(key->key()) && !key->isAutoRepeat() && bar->isEnabled()) {
                UserAct(index, [&] { model_.Scroll(id, SB_ENDSCROLL, 0); });
            }
            return false;
        }
        default:
            return false;
    }
}

// Runs one act on the model and then redraws the control even if the model changed nothing,
// because the toolkit may already have altered the widget: input the model refused disappears
// again this way.
template <typename Act>
void TemplateDialog::UserAct(std::size_t index, Act act) {
    if (showing_ || model_.IsEnded()) return;
    act();
    ShowState(index);
    CloseIfEnded();
}

void TemplateDialog::ShowState(std::size_t index) {
    // The old value is put back rather than false, so that a call made inside another leaves the
    // outer one's guard in place.
    const bool wasShowing = showing_;
    showing_ = true;
    ShowControlState(widgets_[index], model_.Template().controls[index], model_.StateAt(index));
    showing_ = wasShowing;
    // Done after the drawing, since the tab stop is chosen from what the widgets now show as
    // checked.
    if (model_.Template().controls[index].kind == ControlKind::RadioButton) {
        SetRadioTabStops(index);
    }
    ShowAccessible(index);
    for (std::size_t named : named_[index]) ShowAccessible(named);
}

void TemplateDialog::ShowAccessible(std::size_t index) {
    const ControlTemplate& control = model_.Template().controls[index];
    if (IsStatic(control.kind)) return;
    const QString name = QString::fromStdString(model_.AccessibleNameAt(index));
    // This runs after every act, so the name is set only when it differs, which spares assistive
    // technology notices of a name that stayed the same.
    if (widgets_[index]->accessibleName() != name) widgets_[index]->setAccessibleName(name);
    if (control.kind == ControlKind::HScrollBar) {
        SetShownValue(widgets_[index], QString::fromStdString(model_.AccessibleValueAt(index)));
    }
}

void TemplateDialog::ShowStateOf(int id) {
    const auto& controls = model_.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The search goes on after a match, so controls that share an id are each redrawn.
        if (controls[i].id == id) ShowState(i);
    }
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter on the number pad carries the keypad modifier, which is masked out so that it works
    // like Return.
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
            // With no push button of the template focused, the model decides what Enter does, and
            // the dialog may well stay open.
            model_.PressEnter();
            CloseIfEnded();
        }
        // QDialog never sees Enter, as its own handling could click a default button besides.
        return;
    }
    if (plain && key == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Escape comes here from keyPressEvent, and the title bar's close button through QDialog's close
// handling. The base class's reject is not called: if the model does not end on PressEscape, the
// window stays open.
void TemplateDialog::reject() {
    if (!model_.IsEnded()) model_.PressEscape();
    CloseIfEnded();
}

void TemplateDialog::CloseIfEnded() {
    // This hides the window and makes exec return in QtHost::DoModal, which then reads the result
    // from the model itself.
    if (model_.IsEnded()) QDialog::done(model_.Result());
}
