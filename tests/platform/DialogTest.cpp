// The dialog model base: routing of the user's acts, radio groups, the control calls a model
// makes and the change reports a host relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dialog.h"

namespace {

// Drives a dialog model without a window: the tests perform the user's acts and the model's own
// control calls, then compare two logs kept by a recording dialog. One log holds the callbacks
// that reach its overrides, as text and in order; the other holds the control ids passed to the
// change listener. The fixture initialises the dialog and then empties both logs, so expected
// lists hold only what the test itself caused. The ids are shared by the template and the tests,
// and those of a radio group are consecutive because CheckRadioButton works on a range of ids.
enum : int {
    kEasy = 20,
    kMedium = 21,
    kHard = 22,
    kSlow = 30,
    kFast = 31,
    kSound = 40,
    kName = 50,
    kDeck = 60,
    kSpeed = 70,
    kLocked = 80,
    kScore = 90,
    kPlay = 10,
};

// The disabled and read-only flags are not set here; Options sets them afterwards on the finished
// list.
ControlTemplate Control(int id, ControlKind kind, std::string text = {}, bool groupStart = false) {
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    c.text = std::move(text);
    c.groupStart = groupStart;
    return c;
}

// The first radio group opens the template without a group start of its own.
DialogTemplate Options(bool withDefault = true) {
    DialogTemplate t;
    t.id = 100;
    t.caption = "Options";
    // The order matters. A group runs from one group start to the next, so Slow separates the two
    // radio groups and Sound ends the second. Positions are also used directly: 10 and 11 below
    // are Locked and Score, and a later test reads the label at 6.
    t.controls = {
        Control(kEasy, ControlKind::RadioButton, "Easy"),
        Control(kMedium, ControlKind::RadioButton, "Medium"),
        Control(kHard, ControlKind::RadioButton, "Hard"),
        Control(kSlow, ControlKind::RadioButton, "Slow", true),
        Control(kFast, ControlKind::RadioButton, "Fast"),
        Control(kSound, ControlKind::CheckBox, "Sound", true),
        Control(IDC_STATIC, ControlKind::StaticLeft, "Name:", true),
        Control(kName, ControlKind::Edit, "Player"),
        Control(kDeck, ControlKind::DropDownList),
        Control(kSpeed, ControlKind::HScrollBar),
        Control(kLocked, ControlKind::PushButton, "Locked"),
        Control(kScore, ControlKind::Edit, "0"),
        Control(1, ControlKind::PushButton, "OK", true),
        Control(2, ControlKind::PushButton, "Cancel"),
        Control(kPlay, withDefault ? ControlKind::DefPushButton : ControlKind::PushButton, "Play"),
    };
    t.controls[10].disabled = true;
    t.controls[11].readOnly = true;
    return t;
}

// Records every notification; its set-up limits the name and fills the deck list.
class RecordingDialog : public CDialog {
public:
    explicit RecordingDialog(bool withDefault = true) : CDialog(Options(withDefault)) {
        // The listener holds this object's address, so the dialog must stay where it was
        // constructed.
        SetChangeListener([this](int id) { changes.push_back(id); });
    }

    std::vector<std::string> events;
    std::vector<int> changes;

protected:
    // Initialise puts the template back before it calls this, so the limit and the deck names
    // belong here; set in the constructor, they would be lost.
    bool OnInitDialog() override {
        events.push_back("init");
        LimitText(kName, 8);
        for (const char* deck : {"Red", "Blue", "Green"}) AddString(kDeck, deck);
        return true;
    }
    // Logs first and then calls the base, which ends the dialog with result 1. Without that call
    // the override would only log.
    void OnOK() override {
        events.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        events.push_back("cancel");
        CDialog::OnCancel();
    }
    // The second number is the Windows notification code. In these tests 0 is a click, 1 a new
    // list selection and 768 (0x300) a changed edit text. The base is not called, so a command
    // leaves the dialog open.
    void OnCommand(int id, int code) override {
        events.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    }
    void OnHScroll(int code, int pos, int id) override {
        events.push_back("hscroll " + std::to_string(code) + " " + std::to_string(pos) + " " +
                         std::to_string(id));
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.Initialise();
        dialog.events.clear();
        dialog.changes.clear();
    }
    std::vector<bool> Checks(std::initializer_list<int> ids) const {
        std::vector<bool> checks;
        for (int id : ids) checks.push_back(dialog.IsDlgButtonChecked(id));
        return checks;
    }
    RecordingDialog dialog;
};

using Events = std::vector<std::string>;

TEST_F(DialogTest, ClicksRouteOkCancelAndOtherButtons) {
    EXPECT_TRUE(dialog.ClickControl(kPlay));
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_TRUE(dialog.ClickControl(2));
    EXPECT_EQ(dialog.Result(), 2);
    // An ended dialog still takes clicks here, and OK replaces the result 2 left by Cancel.
    EXPECT_TRUE(dialog.ClickControl(1));
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.Result(), 1);
    EXPECT_EQ(dialog.events, (Events{"command 10 0", "cancel", "ok"}));
}

TEST_F(DialogTest, DisabledUnknownAndStaticControlsIgnoreClicks) {
    EXPECT_FALSE(dialog.ClickControl(kLocked));
    EXPECT_FALSE(dialog.ClickControl(999));
    EXPECT_FALSE(dialog.ClickControl(IDC_STATIC));
    // Sound worked until now, so this shows that EnableControl blocks a click just as the
    // template's flag does, and that the box does not toggle either.
    dialog.EnableControl(kSound, false);
    EXPECT_FALSE(dialog.ClickControl(kSound));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kSound));
    dialog.EnableControl(kLocked, true);
    EXPECT_TRUE(dialog.ClickControl(kLocked));
    // The one event comes from the click after Locked was enabled; the refused clicks sent
    // nothing.
    EXPECT_EQ(dialog.events, (Events{"command 80 0"}));
}

TEST_F(DialogTest, RadioClickClearsOnlyItsOwnGroup) {
    dialog.ClickControl(kEasy);
    dialog.ClickControl(kFast);
    EXPECT_EQ(Checks({kEasy, kMedium, kHard, kSlow, kFast}),
              (std::vector<bool>{true, false, false, false, true}));
    dialog.ClickControl(kHard);
    dialog.ClickControl(kSlow);
    EXPECT_EQ(Checks({kEasy, kMedium, kHard, kSlow, kFast}),
              (std::vector<bool>{false, false, true, true, false}));
    EXPECT_EQ(dialog.events.back(), "command 30 0");
    // The cleared buttons are reported along with the one pressed.
    dialog.changes.clear();
    dialog.ClickControl(kMedium);
    // The pressed button comes first, then Hard, which was still checked. Easy was already clear
    // and is not reported, and the other group is not touched.
    EXPECT_EQ(dialog.changes, (std::vector<int>{kMedium, kHard}));
}

TEST_F(DialogTest, CheckBoxTogglesOnEachClick) {
    dialog.ClickControl(kSound);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(kSound));
    dialog.ClickControl(kSound);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kSound));
    // Clearing the box notifies with the same code as ticking it, so a handler has to ask for the
    // state.
    EXPECT_EQ(dialog.events, (Events{"command 40 0", "command 40 0"}));
}

TEST_F(DialogTest, CheckRadioButtonWorksByIdRange) {
    dialog.CheckDlgButton(kEasy, true);
    dialog.CheckDlgButton(kSlow, true);
    dialog.CheckRadioButton(kEasy, kHard, kMedium);
    EXPECT_EQ(Checks({kEasy, kMedium, kHard, kSlow}),
              (std::vector<bool>{false, true, false, true}));
    // The range goes by id number, not by the template's groups.
    dialog.CheckRadioButton(kEasy, kFast, kFast);
    // The range 20 to 31 spans both groups as well as numbers that no control has. Medium and
    // Slow, checked until now, are therefore both cleared.
    EXPECT_EQ(Checks({kEasy, kMedium, kHard, kSlow, kFast}),
              (std::vector<bool>{false, false, false, false, true}));
    // Checks made by the model send no command, unlike clicks.
    EXPECT_TRUE(dialog.events.empty());
}

TEST_F(DialogTest, EditChangesNotifyButTypingIsNotReportedBack) {
    dialog.SetDlgItemText(kName, "Ann");
    dialog.SetDlgItemText(kName, "Ann");  // unchanged text still notifies
    EXPECT_EQ(dialog.changes, (std::vector<int>{kName, kName}));
    dialog.changes.clear();
    // Typing is not cut to the limit: the driver replaces the whole text.
    EXPECT_EQ(dialog.State(kName).textLimit, 8);
    // The text has 18 characters against a limit of 8 and is still taken whole.
    EXPECT_TRUE(dialog.TypeText(kName, "A much longer name"));
    EXPECT_EQ(dialog.GetDlgItemText(kName), "A much longer name");
    EXPECT_TRUE(dialog.changes.empty());
    // All three edits notify the model with 768, but only the two SetDlgItemText calls also
    // reached the change listener.
    EXPECT_EQ(dialog.events, (Events{"command 50 768", "command 50 768", "command 50 768"}));
}

TEST_F(DialogTest, ReadOnlyOrDisabledEditsRefuseTyping) {
    EXPECT_FALSE(dialog.TypeText(kScore, "99"));
    dialog.EnableControl(kName, false);
    EXPECT_FALSE(dialog.TypeText(kName, "Bob"));
    // A drop-down list is not an edit, so it refuses text even when the text matches one of its
    // entries.
    EXPECT_FALSE(dialog.TypeText(kDeck, "Red"));
    EXPECT_EQ(dialog.GetDlgItemText(kScore), "0");
    EXPECT_EQ(dialog.GetDlgItemText(kName), "Player");
    // A non-edit takes its text quietly.
    dialog.SetDlgItemText(kPlay, "Deal");
    EXPECT_EQ(dialog.DisplayText(kPlay), "Deal");
    // Covers the refused typing and the new button caption alike: none of them may send a command.
    EXPECT_TRUE(dialog.events.empty());
}

TEST_F(DialogTest, ListSelectionAndDisplayText) {
    EXPECT_EQ(dialog.GetCount(kDeck), 3);
    EXPECT_EQ(dialog.GetCurSel(kDeck), -1);
    EXPECT_EQ(dialog.DisplayText(kDeck), "");
    EXPECT_TRUE(dialog.SelectItem(kDeck, 1));
    EXPECT_EQ(dialog.DisplayText(kDeck), "Blue");
    EXPECT_EQ(dialog.GetDlgItemText(kDeck), "Blue");
    EXPECT_FALSE(dialog.SelectItem(kDeck, 3));
    EXPECT_FALSE(dialog.SelectItem(kDeck, -1));
    EXPECT_FALSE(dialog.SelectItem(kName, 0));
    EXPECT_EQ(dialog.GetCurSel(kDeck), 1);
    // The refused choices, two bad indexes and a control that is no list, left both the selection
    // and the log alone.
    EXPECT_EQ(dialog.events, (Events{"command 60 1"}));

    dialog.SetCurSel(kDeck, 2);
    EXPECT_EQ(dialog.DisplayText(kDeck), "Green");
    // With three entries, index 3 is out of range. The model's own call then clears the selection
    // to -1, whereas SelectItem refused the same index and kept the old one.
    dialog.SetCurSel(kDeck, 3);
    EXPECT_EQ(dialog.GetCurSel(kDeck), -1);
    // The answer is the index of the new entry, which is 3 after three decks, so the next call can
    // select it.
    EXPECT_EQ(dialog.AddString(kDeck, "Gold"), 3);
    dialog.SetCurSel(kDeck, 3);
    // Emptying the list must drop the selection too, or index 3 would point at an entry that is
    // gone.
    dialog.ResetContent(kDeck);
    EXPECT_EQ(dialog.GetCount(kDeck), 0);
    EXPECT_EQ(dialog.GetCurSel(kDeck), -1);
    EXPECT_EQ(dialog.DisplayText(kDeck), "");
}

TEST_F(DialogTest, ScrollPositionClampsAndActsReachTheModelOnly) {
    dialog.SetScrollRange(kSpeed, 1, 10);
    // The position started at 0, so the new minimum pulls it up to 1.
    EXPECT_EQ(dialog.GetScrollPos(kSpeed), 1);
    struct Row {
        int pos, expected;
    };
    for (const Row& row : {Row{5, 5}, Row{10, 10}, Row{11, 10}, Row{0, 1}, Row{-40, 1}}) {
        dialog.SetScrollPos(kSpeed, row.pos);
        EXPECT_EQ(dialog.GetScrollPos(kSpeed), row.expected) << "pos " << row.pos;
    }
    dialog.SetScrollPos(kSpeed, 9);
    // Narrowing the range moves the position as well: 9 is brought down to the new maximum, 4.
    dialog.SetScrollRange(kSpeed, 0, 4);
    EXPECT_EQ(dialog.GetScrollPos(kSpeed), 4);

    EXPECT_TRUE(dialog.Scroll(kSpeed, SB_THUMBTRACK, 2));
    EXPECT_FALSE(dialog.Scroll(kName, SB_LINELEFT, 0));
    // The act is only handed to OnHScroll, whose override here just logs it, so the position stays
    // at 4 although the event carries 2. Moving the bar is left to the model, through
    // SetScrollPos.
    EXPECT_EQ(dialog.GetScrollPos(kSpeed), 4);
    EXPECT_EQ(dialog.events, (Events{"hscroll 5 2 70"}));
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    dialog.PressEnter();
    // Play is the default button and its command is only logged, so Enter does not end the dialog.
    EXPECT_FALSE(dialog.IsEnded());
    dialog.EnableControl(kPlay, false);
    dialog.PressEnter();  // a disabled default button swallows the key
    EXPECT_FALSE(dialog.IsEnded());
    dialog.PressEscape();
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.Result(), 2);
    EXPECT_EQ(dialog.events, (Events{"command 10 0", "cancel"}));

    // Here Play is an ordinary button. With no default button in the template, Enter falls back to
    // OK and gives result 1.
    RecordingDialog plain(false);
    plain.Initialise();
    plain.PressEnter();
    EXPECT_TRUE(plain.IsEnded());
    EXPECT_EQ(plain.Result(), 1);
    EXPECT_EQ(plain.events.back(), "ok");
}

TEST_F(DialogTest, ModelCallsReportTheirControl) {
    dialog.CheckDlgButton(kSound, true);
    dialog.EnableControl(kLocked, true);
    dialog.SetReadOnly(kScore, false);
    dialog.LimitText(kName, 3);
    // 50 lies within the initial range of 0 to 100, so no clamping takes part.
    dialog.SetScrollPos(kSpeed, 50);
    dialog.SetCurSel(kDeck, 0);
    // One report for each call, in call order, including calls that change only a flag or a limit.
    EXPECT_EQ(dialog.changes, (std::vector<int>{kSound, kLocked, kScore, kName, kSpeed, kDeck}));
    EXPECT_TRUE(dialog.State(kSound).checked);
    EXPECT_TRUE(dialog.IsControlEnabled(kLocked));
    EXPECT_FALSE(dialog.State(kScore).readOnly);
    // The template made Score read-only; typing works now because SetReadOnly lifted that above.
    EXPECT_TRUE(dialog.TypeText(kScore, "12"));
}

TEST_F(DialogTest, UnknownIdsAreIgnoredAndAnswerEmpty) {
    dialog.SetDlgItemText(999, "x");
    dialog.CheckDlgButton(999, true);
    dialog.SetScrollPos(999, 3);
    // IDC_STATIC does not work as an id for lookup, so this must leave the label enabled; the
    // check by position at the end confirms it.
    dialog.EnableControl(IDC_STATIC, false);
    EXPECT_EQ(dialog.AddString(999, "x"), -1);
    EXPECT_TRUE(dialog.changes.empty());
    EXPECT_FALSE(dialog.HasControl(999));
    EXPECT_FALSE(dialog.HasControl(IDC_STATIC));
    EXPECT_EQ(dialog.GetDlgItemText(999), "");
    EXPECT_FALSE(dialog.IsDlgButtonChecked(999));
    EXPECT_FALSE(dialog.IsControlEnabled(999));
    EXPECT_EQ(dialog.GetCurSel(999), -1);
    EXPECT_EQ(dialog.GetCount(999), 0);
    EXPECT_EQ(dialog.GetScrollPos(999), 0);
    EXPECT_TRUE(dialog.StateAt(6).enabled);  // the static is still reachable by position
    EXPECT_EQ(dialog.DisplayTextAt(6), "Name:");
}

TEST_F(DialogTest, InitialiseRestoresTheTemplateThenRunsSetUp) {
    // The acts up to the OK click disturb checks, text, flags, list, scroll range and result, so
    // that the second Initialise has something to undo in each.
    dialog.ClickControl(kHard);
    dialog.ClickControl(kSound);
    dialog.TypeText(kName, "Zed");
    dialog.SetReadOnly(kScore, false);
    dialog.EnableControl(kLocked, true);
    dialog.AddString(kDeck, "Gold");
    dialog.SelectItem(kDeck, 3);
    dialog.SetScrollRange(kSpeed, 10, 20);
    dialog.ClickControl(1);
    ASSERT_TRUE(dialog.IsEnded());

    dialog.events.clear();
    dialog.Initialise();
    EXPECT_EQ(dialog.events, (Events{"init"}));
    EXPECT_FALSE(dialog.IsEnded());
    // The earlier OK left 1 here, so the result is reset along with the ended state.
    EXPECT_EQ(dialog.Result(), 0);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kHard));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(kSound));
    EXPECT_EQ(dialog.GetDlgItemText(kName), "Player");
    // The limit comes from OnInitDialog and not from the template, so it shows that the set-up ran
    // after the reset.
    EXPECT_EQ(dialog.State(kName).textLimit, 8);
    EXPECT_TRUE(dialog.State(kScore).readOnly);
    EXPECT_FALSE(dialog.IsControlEnabled(kLocked));
    // Had the old entries stayed, the four of them and the three added again would make 7.
    EXPECT_EQ(dialog.GetCount(kDeck), 3);  // filled again by the set-up, not kept
    EXPECT_EQ(dialog.GetCurSel(kDeck), -1);
    const ControlState& speed = dialog.State(kSpeed);
    // The range was 10 to 20 before, so these are the initial values put back.
    EXPECT_EQ(speed.scrollMin, 0);
    EXPECT_EQ(speed.scrollMax, 100);
    EXPECT_EQ(speed.scrollPos, 0);
}

}  // namespace
