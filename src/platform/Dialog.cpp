// The dialog model base: control state kept from the template, the user's acts routed to the
// model's handlers, and the model's calls on its controls.
#include "platform/Dialog.h"

#include <algorithm>

namespace {

// Keeps one state per template control in a parallel vector, so the position of a control found by
// id also locates its state. A user's act is told to the act listener first, then checked against
// the control's kind and state, and only then stored and passed to a virtual handler. The model's
// setters ignore an unknown id and report through Changed, which lets a host update its widget.
// Initialise starts each showing afresh, and EndDialog only records the outcome for the host to
// poll.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

bool IsButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton ||
           kind == ControlKind::RadioButton || kind == ControlKind::CheckBox;
}

bool IsCheckable(ControlKind kind) {
    return kind == ControlKind::RadioButton || kind == ControlKind::CheckBox;
}

// Entries, selection, text limit, check and scroll range take ControlState's defaults, so a model
// has to fill them in again in OnInitDialog after each reset.
ControlState FreshState(const ControlTemplate& control) {
    ControlState state;
    state.text = control.text;
    state.enabled = !control.disabled;
    state.readOnly = control.readOnly;
    return state;
}

}  // namespace

// The states are usable from here on, but OnInitDialog waits for Initialise, because a virtual
// call made in this constructor would not reach the derived model.
CDialog::CDialog(const DialogTemplate& dialogTemplate) : template_(dialogTemplate) {
    for (const ControlTemplate& control : template_.controls) {
        states_.push_back(FreshState(control));
    }
}

void CDialog::Initialise() {
    for (std::size_t i = 0; i < states_.size(); ++i) states_[i] = FreshState(template_.controls[i]);
    // Cleared before OnInitDialog, so that a model which calls EndDialog there stays ended.
    ended_ = false;
    result_ = 0;
    OnInitDialog();
    Tell({DialogAct::Opened});
}

// --- The user's acts ---

bool CDialog::ClickControl(int id) {
    Tell({DialogAct::Click, id});
    const ControlTemplate* control = FindTemplate(id);
    ControlState* state = Find(id);
    // Find answers null exactly when FindTemplate does, so the test of control also covers the use
    // of state.
    if (control == nullptr || !state->enabled || !IsButton(control->kind)) return false;

    if (control->kind == ControlKind::CheckBox) {
        state->checked = !state->checked;
        Changed(id);
    } else if (control->kind == ControlKind::RadioButton) {
        // The group runs from the last group start at or before this button up to the next.
        const auto& controls = template_.controls;
        const auto at = static_cast<std::size_t>(control - controls.data());
        std::size_t first = at;
        while (first > 0 && !controls[first].groupStart) --first;
        std::size_t end = at + 1;
        while (end < controls.size() && !controls[end].groupStart) ++end;
        // With group starts at positions 2 and 5, a click on position 3 walks 2 to 4, checks 3 and
        // clears the others. Buttons whose check already matches are skipped and not reported.
        for (std::size_t i = first; i < end; ++i) {
            if (controls[i].kind != ControlKind::RadioButton) continue;
            const bool checked = i == at;
            if (states_[i].checked == checked) continue;
            states_[i].checked = checked;
            Changed(controls[i].id);
        }
    }

    // The checks are settled by now, so a handler that reads IsDlgButtonChecked sees the state
    // after the click.
    if (id == kIdOk) {
        OnOK();
    } else if (id == kIdCancel) {
        OnCancel();
    } else {
        OnCommand(id, BN_CLICKED);
    }
    return true;
}

bool CDialog::SelectItem(int id, int index) {
    Tell({DialogAct::Select, id, index});
    const ControlTemplate* control = FindTemplate(id);
    ControlState* state = Find(id);
    if (control == nullptr || control->kind != ControlKind::DropDownList || !state->enabled) {
        return false;
    }
    if (index < 0 || index >= static_cast<int>(state->items.size())) return false;
    // Changed is not called, since the act came from the host; the model hears of it through
    // OnCommand.
    state->curSel = index;
    OnCommand(id, CBN_SELCHANGE);
    return true;
}

bool CDialog::TypeText(int id, const std::string& text) {
    Tell({DialogAct::Type, id, 0, 0, text});
    const ControlTemplate* control = FindTemplate(id);
    ControlState* state = Find(id);
    if (control == nullptr || control->kind != ControlKind::Edit || !state->enabled ||
        state->readOnly) {
        return false;
    }
    state->text = text;
    OnCommand(id, EN_CHANGE);
    return true;
}

bool CDialog::Scroll(int id, int code, int pos) {
    Tell({DialogAct::Scroll, id, code, pos});
    const ControlTemplate* control = FindTemplate(id);
    if (control == nullptr || control->kind != ControlKind::HScrollBar || !Find(id)->enabled) {
        return false;
    }
    // The position is only passed on; scrollPos stays as it was until the model calls
    // SetScrollPos.
    OnHScroll(code, pos, id);
    return true;
}

void CDialog::PressEnter() {
    Tell({DialogAct::Enter});
    const auto& controls = template_.controls;
    const auto byDefault = std::find_if(controls.begin(), controls.end(), [](const auto& c) {
        return c.kind == ControlKind::DefPushButton && c.id != IDC_STATIC;
    });
    if (byDefault == controls.end()) {
        OnOK();
    } else {
        // A disabled default button swallows the key. The click is the Enter already told.
        auto listener = std::move(actListener_);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep
        // Tell silent during the click.
        actListener_ = nullptr;
        ClickControl(byDefault->id);
        actListener_ = std::move(listener);
    }
}

void CDialog::PressEscape() {
    Tell({DialogAct::Escape});
    OnCancel();
}

// --- The model's calls ---

void CDialog::SetDlgItemText(int id, const std::string& text) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    state->text = text;
    Changed(id);
    // Sent even when the text is the same or the edit is disabled or read-only, unlike TypeText,
    // which refuses such edits.
    if (FindTemplate(id)->kind == ControlKind::Edit) OnCommand(id, EN_CHANGE);
}

std::string CDialog::GetDlgItemText(int id) const {
    return DisplayText(id);
}

void CDialog::CheckDlgButton(int id, bool checked) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    state->checked = checked;
    Changed(id);
}

bool CDialog::IsDlgButtonChecked(int id) const {
    return State(id).checked;
}

// Goes by id and not by groupStart, and clears check boxes in the range too. With 10, 12 and 11 it
// clears 10 and 12, then checks 11. Each control touched is reported even if its check did not
// change, and no OnCommand follows.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const ControlTemplate& control = template_.controls[i];
        if (control.id == IDC_STATIC || control.id < firstId || control.id > lastId) continue;
        if (!IsCheckable(control.kind) || control.id == checkId) continue;
        states_[i].checked = false;
        Changed(control.id);
    }
    CheckDlgButton(checkId, true);
}

void CDialog::EnableControl(int id, bool enable) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    state->enabled = enable;
    Changed(id);
}

bool CDialog::IsControlEnabled(int id) const {
    // State answers an unknown id with a default state, whose enabled is true, so the control's
    // existence is tested first.
    return HasControl(id) && State(id).enabled;
}

void CDialog::LimitText(int id, int maxChars) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    // A negative limit becomes 0, which means no limit.
    state->textLimit = std::max(maxChars, 0);
    Changed(id);
}

void CDialog::SetReadOnly(int id, bool readOnly) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    state->readOnly = readOnly;
    Changed(id);
}

void CDialog::ResetContent(int id) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    state->items.clear();
    state->curSel = -1;
    Changed(id);
}

int CDialog::AddString(int id, const std::string& item) {
    ControlState* state = Find(id);
    if (state == nullptr) return -1;
    state->items.push_back(item);
    Changed(id);
    return static_cast<int>(state->items.size()) - 1;
}

void CDialog::SetCurSel(int id, int index) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    const bool inRange = index >= 0 && index < static_cast<int>(state->items.size());
    // No CBN_SELCHANGE is sent, so a model may call this from its own handler without re-entering
    // it.
    state->curSel = inRange ? index : -1;
    Changed(id);
}

int CDialog::GetCurSel(int id) const {
    return State(id).curSel;
}

int CDialog::GetCount(int id) const {
    return static_cast<int>(State(id).items.size());
}

void CDialog::SetScrollRange(int id, int min, int max) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    state->scrollMin = min;
    // std::clamp needs its lower bound not above its upper one. A range of 5 to 3 becomes 5 to 5,
    // and the thumb moves to 5.
    state->scrollMax = std::max(min, max);
    state->scrollPos = std::clamp(state->scrollPos, state->scrollMin, state->scrollMax);
    Changed(id);
}

void CDialog::SetScrollPos(int id, int pos) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    state->scrollPos = std::clamp(pos, state->scrollMin, state->scrollMax);
    Changed(id);
}

int CDialog::GetScrollPos(int id) const {
    return State(id).scrollPos;
}

void CDialog::EndDialog(int result) {
    ended_ = true;
    result_ = result;
}

// --- Inspection ---

bool CDialog::HasControl(int id) const {
    return FindTemplate(id) != nullptr;
}

const ControlState& CDialog::State(int id) const {
    // Shared by all unknown ids and static, so the returned reference stays valid; through it
    // GetCurSel answers -1 and GetCount 0.
    static const ControlState empty;
    const ControlTemplate* control = FindTemplate(id);
    if (control == nullptr) return empty;
    return states_[static_cast<std::size_t>(control - template_.controls.data())];
}

std::string CDialog::DisplayText(int id) const {
    const ControlTemplate* control = FindTemplate(id);
    if (control == nullptr) return {};
    return DisplayTextAt(static_cast<std::size_t>(control - template_.controls.data()));
}

ControlState* CDialog::Find(int id) {
    const ControlTemplate* control = FindTemplate(id);
    if (control == nullptr) return nullptr;
    return &states_[static_cast<std::size_t>(control - template_.controls.data())];
}

const ControlTemplate* CDialog::FindTemplate(int id) const {
    if (id == IDC_STATIC) return nullptr;  // statics share the id and cannot be addressed
    const auto& controls = template_.controls;
    // The first control with the id wins. The pointer leads into template_.controls, which lets
    // callers subtract data() to get the position.
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [id](const ControlTemplate& c) { return c.id == id; });
    return it == controls.end() ? nullptr : &*it;
}

void CDialog::Changed(int id) {
    if (listener_) listener_(id);
}

// --- What assistive technology reads ---

std::string WithoutMnemonic(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the mark and copies what follows unexamined, so "&Open" gives "Open" and "A&&B"
        // gives "A&B". An '&' at the very end is kept.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

}  // namespace

std::string CDialog::AccessibleNameAt(std::size_t index) const {
    const ControlTemplate& control = template_.controls.at(index);
    std::string name;
    auto add = [&name](const std::string& part) {
        const std::string text = Trimmed(WithoutMnemonic(part));
        if (text.empty()) return;
        if (!name.empty()) name += ' ';
        name += text;
    };
    for (int label : control.labels) {
        // Positions outside the template are passed over. The live text is read, so a label the
        // model has changed gives the new name.
        if (label >= 0 && static_cast<std::size_t>(label) < states_.size()) {
            add(states_[static_cast<std::size_t>(label)].text);
        }
    }
    // The text of an edit or a drop-down list is its value, so it is left out of the name.
    if (control.kind != ControlKind::DropDownList && control.kind != ControlKind::Edit) {
        add(states_[index].text);
    }
    return name;
}

std::string CDialog::AccessibleValueAt(std::size_t index) const {
    const ControlTemplate& control = template_.controls.at(index);
    if (control.valueFrom < 0 || static_cast<std::size_t>(control.valueFrom) >= states_.size()) {
        if (control.kind == ControlKind::HScrollBar) {
            return std::to_string(states_[index].scrollPos);
        }
        return DisplayTextAt(index);
    }
    const auto from = static_cast<std::size_t>(control.valueFrom);
    const std::string& shown = states_[from].text;
    const std::string& fixed = template_.controls[from].text;
    // With the template text "Speed: " and the live text "Speed: 12" the value is "12". If the
    // model replaced the fixed part as well, the whole text is the value.
    const bool prefixed = !fixed.empty() && shown.compare(0, fixed.size(), fixed) == 0;
    return Trimmed(prefixed ? shown.substr(fixed.size()) : shown);
}
