// CDialog: a dialog template plus the live state of its controls by control id, the
// Win32-style calls a dialog model makes on them, and the entry points through which a host
// delivers the user's acts. A dialog model derives from it and never sees a widget.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A static's text as shown without a mnemonic: "&&" is an ampersand, a single '&' is dropped.
std::string WithoutMnemonic(const std::string& text);

// Control kinds the templates use.
enum class ControlKind {
    PushButton,
    DefPushButton,  // the default button: Enter presses it
    StaticLeft,
    StaticCenter,
    StaticRight,
    RadioButton,
    CheckBox,
    Edit,
    DropDownList,
    HScrollBar,
    Picture,  // shows the picture resource named by pictureId
    GroupBox,
};

// Notification codes delivered to OnCommand.
enum NotifyCode { BN_CLICKED = 0, CBN_SELCHANGE = 1, EN_CHANGE = 0x0300 };

// Scroll-bar codes delivered to OnHScroll.
enum ScrollCode {
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_ENDSCROLL = 8,
};

constexpr int IDC_STATIC = -1;

// One control of a template, its rectangle in dialog units.
struct ControlTemplate {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::StaticLeft;
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;
    bool disabled = false;    // created disabled
    bool readOnly = false;    // edits only
    bool groupStart = false;  // first control of a group (radio groups end at the next one)
    int pictureId = 0;        // Picture controls only
    // Template positions of the statics that name this control, read in this order before
    // its own text, and of the static that shows its value (-1: the control shows its own).
    std::vector<int> labels = {};
    int valueFrom = -1;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int width = 0, height = 0;  // dialog units
    std::string fontName = "MS Sans Serif";
    int fontSize = 8;
    std::vector<ControlTemplate> controls;
};

// Live state of one control.
struct ControlState {
    std::string text;  // caption or edit text; for a drop-down list, see DisplayText
    bool enabled = true;
    bool checked = false;
    bool readOnly = false;
    int textLimit = 0;  // 0 = none
    std::vector<std::string> items;
    int curSel = -1;
    int scrollMin = 0, scrollMax = 100, scrollPos = 0;
};

// One act of the user as a host delivered it, or the dialog's opening, told to an observer
// (the recorder of a game's inputs) before the act takes effect.
struct DialogAct {
    enum Kind { Opened, Click, Select, Type, Scroll, Enter, Escape };
    DialogAct(Kind actKind, int control = 0, int actValue = 0, int actPos = 0,
              std::string actText = {})
        : kind(actKind), id(control), value(actValue), pos(actPos), text(std::move(actText)) {}
    Kind kind;
    int id;
    int value;         // the entry chosen, or the scroll code
    int pos;           // the scroll position
    std::string text;  // the edit's new text
};

class CDialog {
public:
    explicit CDialog(const DialogTemplate& dialogTemplate);
    virtual ~CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    const DialogTemplate& Template() const { return template_; }
    int TemplateId() const { return template_.id; }

    // --- Framework side, called by a host's DoModal ---

    // Resets every control from the template, then runs OnInitDialog.
    void Initialise();
    bool IsEnded() const { return ended_; }
    int Result() const { return result_; }

    // --- The user's acts, delivered by a host ---

    // Presses a button, radio button or check box. A check box toggles and a radio button
    // checks itself and clears the other radio buttons of its group before the notification.
    // IDOK goes to OnOK, IDCANCEL to OnCancel, any other id to OnCommand(id, BN_CLICKED).
    // Disabled or unknown controls are ignored (returns false).
    bool ClickControl(int id);
    // Chooses an entry of a drop-down list, then OnCommand(id, CBN_SELCHANGE).
    bool SelectItem(int id, int index);
    // Replaces an edit's text, then OnCommand(id, EN_CHANGE).
    bool TypeText(int id, const std::string& text);
    // A scroll-bar act; the model moves the thumb itself, as in Win32.
    bool Scroll(int id, int code, int pos);
    // Enter: presses the default button (IDOK when the template names none).
    void PressEnter();
    // Escape or the close box.
    void PressEscape();

    // --- The model's calls on its controls ---

    void SetDlgItemText(int id, const std::string& text);  // an edit also gets EN_CHANGE
    std::string GetDlgItemText(int id) const;
    void CheckDlgButton(int id, bool checked);
    bool IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);  // by id range, as in Win32
    void EnableControl(int id, bool enable);
    bool IsControlEnabled(int id) const;
    void LimitText(int id, int maxChars);
    void SetReadOnly(int id, bool readOnly);
    // Drop-down lists.
    void ResetContent(int id);
    int AddString(int id, const std::string& item);  // returns the new entry's index
    void SetCurSel(int id, int index);               // -1 or out of range clears it
    int GetCurSel(int id) const;
    int GetCount(int id) const;
    // Scroll bars.
    void SetScrollRange(int id, int min, int max);
    void SetScrollPos(int id, int pos);  // clamped to the range
    int GetScrollPos(int id) const;

    void EndDialog(int result);

    // --- Inspection, for hosts and tests ---

    bool HasControl(int id) const;
    const ControlState& State(int id) const;  // an unknown id answers an empty state
    // What the control shows as its text: the selected entry for a drop-down list.
    std::string DisplayText(int id) const;
    // The same by position in the template, for controls that share an id (IDC_STATIC).
    const ControlState& StateAt(std::size_t index) const { return states_.at(index); }
    std::string DisplayTextAt(std::size_t index) const {
        const ControlState& s = states_.at(index);
        if (template_.controls.at(index).kind != ControlKind::DropDownList) return s.text;
        const bool selected = s.curSel >= 0 && s.curSel < static_cast<int>(s.items.size());
        return selected ? s.items[static_cast<std::size_t>(s.curSel)] : std::string();
    }
    // What assistive technology reads for the control at this position: its name (the texts
    // of its label statics, then its own text, without mnemonic marks) and its value as the
    // dialog shows it (the value static's text past the fixed part its template gives it).
    std::string AccessibleNameAt(std::size_t index) const;
    std::string AccessibleValueAt(std::size_t index) const;
    // Called with a control's id whenever the model changed that control's state, so a host
    // can keep its widget in step. A click that changes a check (the button's own, or the
    // radio buttons of its group it clears) reports those controls too.
    void SetChangeListener(std::function<void(int id)> listener) {
        listener_ = std::move(listener);
    }

    // Called with every act delivered through the entry points above (Enter once, not also
    // as the click it makes) and, once OnInitDialog has run, with Opened.
    void SetActListener(std::function<void(const DialogAct&)> listener) {
        actListener_ = std::move(listener);
    }

protected:
    // Handlers a model overrides.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(1); }
    virtual void OnCancel() { EndDialog(2); }
    virtual void OnCommand(int /*id*/, int /*code*/) {}
    virtual void OnHScroll(int /*code*/, int /*pos*/, int /*id*/) {}

private:
    ControlState* Find(int id);
    const ControlTemplate* FindTemplate(int id) const;
    void Changed(int id);
    void Tell(const DialogAct& act) {
        if (actListener_) actListener_(act);
    }

    DialogTemplate template_;
    std::vector<ControlState> states_;  // parallel to template_.controls
    std::function<void(int)> listener_;
    std::function<void(const DialogAct&)> actListener_;
    bool ended_ = false;
    int result_ = 0;
};
