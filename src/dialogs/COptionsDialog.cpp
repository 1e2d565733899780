// The "Game Options" dialog: opening, the scroll bars, the radio pairs, the background colour,
// the defaults, clearing all saved data, and closing.
#include "dialogs/COptionsDialog.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/Host.h"
#include "resources/OptionsTemplate.h"

namespace {

// Edits the option fields in place while the dialog runs and keeps a snapshot for undoing the
// edits. OnInitDialog takes the snapshot and sets the controls from the fields; from then on
// clicks arrive through OnCommand and scrolling through OnHScroll, which change the fields at once
// and refresh the controls that show them. The colour fields double as the background mode: all 0
// means pictures, anything else a solid colour. OnOK leaves the fields as edited and OnCancel
// copies the snapshot back, so the caller can read the fields after either.
constexpr int kColourMin = 10, kColourMax = 200;
constexpr int kDifficultyMin = 1, kDifficultyMax = 8;
constexpr int kBonusMin = 0, kBonusMax = 2;

// The range of each bar and how far a page step goes.
struct BarRule {
    int low, high, page;
};
constexpr BarRule kDifficultyRule{kDifficultyMin, kDifficultyMax, 1};
constexpr BarRule kBonusRule{kBonusMin, kBonusMax, 1};
constexpr BarRule kColourRule{kColourMin, kColourMax, 10};

// Null means the id is not one of the five bars, and OnHScroll then changes nothing. ValueOf must
// know the same ids, because a bar found in just one of the two is ignored as well.
const BarRule* RuleOf(int barId) {
    switch (barId) {
        case OptDifficultyBar:
            return &kDifficultyRule;
        case OptBonusBar:
            return &kBonusRule;
        case OptRedBar:
        case OptGreenBar:
        case OptBlueBar:
            return &kColourRule;
        default:
            return nullptr;
    }
}

// The options under which a game may take part in the Internet ranking.
bool RankingValues(int timeDifficulty, int bonusLevel, bool timeLimitOn) {
    // These are the values OnSetDefaults sets, so the two must change together. Sound, card back
    // and colour play no part.
    return timeDifficulty == 4 && bonusLevel == 1 && timeLimitOn;
}

}  // namespace

COptionsDialog::COptionsDialog(Host& host) : CDialog(OptionsTemplate()), host_(host) {}

bool COptionsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Taken before a control can change a field, since OnCancel and OnSolidColor both read it
    // later. The braces fill Values by position, so the order here must follow the struct.
    opening_ = {timeDifficulty, bonusLevel, soundOn, timeLimitOn, cardBack, red, green, blue};
    // Reset on each opening, so that a request from an earlier run of the same object is not
    // carried over.
    clearAllRequested = false;

    CheckRadioButton(OptSoundOn, OptSoundOff, soundOn ? OptSoundOn : OptSoundOff);
    CheckRadioButton(OptTimeLimitOn, OptTimeLimitOff,
                     timeLimitOn ? OptTimeLimitOn : OptTimeLimitOff);
    // The card back buttons have consecutive ids, so card back 2 is the button OptCardBackFirst +
    // 2.
    CheckRadioButton(OptCardBackFirst, OptCardBackLast, OptCardBackFirst + cardBack);

    ShowDifficulty();
    ShowBonus();

    for (int bar : {OptRedBar, OptGreenBar, OptBlueBar}) {
        SetScrollRange(bar, kColourMin, kColourMax);
    }
    // One non-zero component is enough for solid mode, as a solid colour has each component at 10
    // or more.
    if (red != 0 || green != 0 || blue != 0) {
        CheckRadioButton(OptPicture, OptSolidColor, OptSolidColor);
        ShowColour();
        EnableColourControls(true);
    } else {
        CheckRadioButton(OptPicture, OptSolidColor, OptPicture);
        EnableColourControls(false);
        // The fields stay 0 in picture mode, but 0 lies below the bars' range, so the thumbs rest
        // at 10.
        for (int bar : {OptRedBar, OptGreenBar, OptBlueBar}) SetScrollPos(bar, kColourMin);
    }

    SetScrollRange(OptDifficultyBar, kDifficultyMin, kDifficultyMax);
    SetScrollPos(OptDifficultyBar, timeDifficulty);
    SetScrollRange(OptBonusBar, kBonusMin, kBonusMax);
    SetScrollPos(OptBonusBar, bonusLevel);
    return true;
}

void COptionsDialog::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    switch (id) {
        case OptSoundOn:
            return OnSoundOn();
        case OptSoundOff:
            return OnSoundOff();
        case OptTimeLimitOn:
            return OnTimeLimitOn();
        case OptTimeLimitOff:
            return OnTimeLimitOff();
        case OptPicture:
            return OnPicture();
        case OptSolidColor:
            return OnSolidColor();
        case OptChooseColor:
            return OnChooseColor();
        case OptSetDefaults:
            return OnSetDefaults();
        case OptClearAll:
            return OnClearAll();
        default:
            // The card back buttons are handled as an id range; the distance from the first id is
            // the card back's index.
            if (id >= OptCardBackFirst && id <= OptCardBackLast) OnCardBack(id - OptCardBackFirst);
            return;
    }
}

// Works out the wanted value from the field, not from the thumb, then clamps and stores it and
// lets ShowBar move the thumb. The base class gets the message afterwards in every case, also for
// an id that is no bar.
void COptionsDialog::OnHScroll(int code, int pos, int id) {
    const BarRule* rule = RuleOf(id);
    int* value = ValueOf(id);
    if (rule != nullptr && value != nullptr) {
        // A step never leaves the bar's range: the difficulty and bonus bars stop at their
        // ends, a colour is brought back to 10 or 200. A thumb stands inside the range.
        std::optional<int> next;
        switch (code) {
            case SB_LINELEFT:
                next = *value - 1;
                break;
            case SB_PAGELEFT:
                next = *value - rule->page;
                break;
            case SB_LINERIGHT:
                next = *value + 1;
                break;
            case SB_PAGERIGHT:
                next = *value + rule->page;
                break;
            case SB_THUMBPOSITION:
            case SB_THUMBTRACK:
                next = pos;
                break;
            default:
                break;
        }
        // Other scroll codes leave next empty, so neither field nor label is touched. A blue of
        // 195 paged right asks for 205 and is stored as 200; a difficulty of 8 stepped right asks
        // for 9 and stays 8.
        if (next) {
            *value = std::clamp(*next, rule->low, rule->high);
            ShowBar(id);
        }
    }
    CDialog::OnHScroll(code, pos, id);
}

void COptionsDialog::OnSoundOn() {
    soundOn = true;
    CheckRadioButton(OptSoundOn, OptSoundOff, OptSoundOn);
}

void COptionsDialog::OnSoundOff() {
    soundOn = false;
    CheckRadioButton(OptSoundOn, OptSoundOff, OptSoundOff);
}

void COptionsDialog::OnTimeLimitOn() {
    timeLimitOn = true;
    CheckRadioButton(OptTimeLimitOn, OptTimeLimitOff, OptTimeLimitOn);
}

void COptionsDialog::OnTimeLimitOff() {
    timeLimitOn = false;
    CheckRadioButton(OptTimeLimitOn, OptTimeLimitOff, OptTimeLimitOff);
}

void COptionsDialog::OnCardBack(int back) {
    cardBack = back;
}

// Zeroing the three components is what selects picture mode. The labels are emptied, because the
// thumbs' resting value of 10 is not a colour in use.
void COptionsDialog::OnPicture() {
    red = green = blue = 0;
    CheckRadioButton(OptPicture, OptSolidColor, OptPicture);
    for (int bar : {OptRedBar, OptGreenBar, OptBlueBar}) SetScrollPos(bar, kColourMin);
    EnableColourControls(false);
    for (int label : {OptRedValue, OptGreenValue, OptBlueValue}) SetDlgItemText(label, {});
}

void COptionsDialog::OnSolidColor() {
    // Goes back to the colour the dialog opened with, not to the last one edited: opened at 50,
    // 60, 70 and moved to 100, 60, 70, a click on Picture and then on Solid gives 50, 60, 70
    // again.
    red = opening_.red;
    green = opening_.green;
    blue = opening_.blue;
    // Testing red alone is enough, since a solid colour has no component below 10. Black would
    // mean picture mode, so the darkest permitted grey, 10, 10, 10, is used instead.
    if (opening_.red == 0) red = green = blue = kColourMin;  // it opened in picture mode
    CheckRadioButton(OptPicture, OptSolidColor, OptSolidColor);
    EnableColourControls(true);
    ShowColour();
}

void COptionsDialog::OnChooseColor() {
    const Rgb preset = RGB(red, green, blue);
    Rgb chosen = preset;
    // A cancelled chooser keeps the present colour, whatever was written to chosen.
    if (!host_.ChooseColour(preset, chosen)) chosen = preset;
    red = RedOf(chosen);
    green = GreenOf(chosen);
    blue = BlueOf(chosen);
    const auto outside = [](int v) { return v < kColourMin || v > kColourMax; };
    // The player is told before the values are altered. A choice of 255, 5, 100 brings up the
    // message and becomes 200, 10, 100.
    if (outside(red) || outside(green) || outside(blue)) {
        host_.MessageBox(
            "Color values were outside of Pipsquare's legal bounds (10-200) and will be changed.",
            "What color is THAT?!", MB_OK);
    }
    // The lower bound also keeps a chosen black from turning into 0, 0, 0, which would read as
    // picture mode.
    red = std::clamp(red, kColourMin, kColourMax);
    green = std::clamp(green, kColourMin, kColourMax);
    blue = std::clamp(blue, kColourMin, kColourMax);
    ShowColour();
}

// Reuses the click handlers where they set both field and control; the other three fields are set
// directly and then shown. The result passes RankingValues, so OnOK gives no ranking message after
// it.
void COptionsDialog::OnSetDefaults() {
    OnTimeLimitOn();
    OnPicture();
    OnSoundOn();
    timeDifficulty = 4;
    bonusLevel = 1;
    cardBack = 0;
    ShowDifficulty();
    ShowBonus();
    CheckRadioButton(OptCardBackFirst, OptCardBackLast, OptCardBackFirst);
}

void COptionsDialog::OnClearAll() {
    // Both questions have No as the default button, and any answer but Yes to either leaves
    // everything unchanged.
    if (host_.MessageBox("Are you sure you want to permanently clear ALL saved data?",
                         "Are you sure?", MB_YESNO | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    if (host_.MessageBox("Seriously, are you sure you want to clear all scores and statistics?",
                         "Are you REALLY sure?", MB_YESNO | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    // Only records the request. The options go to their defaults as well, but a later Cancel still
    // brings back the opening ones.
    clearAllRequested = true;
    host_.MessageBox("Saved data has been cleared.", "Data Cleared", MB_OK);
    OnSetDefaults();
}

void COptionsDialog::OnOK() {
    EndDialog(IDOK);
    // The dialog has already been ended with IDOK, so this message informs the player and cannot
    // stop the options from being accepted.
    if (!RankingValues(timeDifficulty, bonusLevel, timeLimitOn)) {
        host_.MessageBox("Options do not match defaults.  Internet Ranking will be disabled.",
                         "Ranking Off", MB_OK);
    }
}

void COptionsDialog::OnCancel() {
    // A confirmed clear stays requested: the caller clears whichever button closed the dialog.
    timeDifficulty = opening_.timeDifficulty;
    bonusLevel = opening_.bonusLevel;
    soundOn = opening_.soundOn;
    timeLimitOn = opening_.timeLimitOn;
    cardBack = opening_.cardBack;
    red = opening_.red;
    green = opening_.green;
    blue = opening_.blue;
    EndDialog(IDCANCEL);
}

void COptionsDialog::ShowDifficulty() {
    SetScrollPos(OptDifficultyBar, timeDifficulty);
    SetDlgItemText(OptDifficultyLabel, "Time Difficulty (1-8): " + std::to_string(timeDifficulty));
}

void COptionsDialog::ShowBonus() {
    SetScrollPos(OptBonusBar, bonusLevel);
    // Levels 0, 1 and 2 show as 70000, 80000 and 90000.
    SetDlgItemText(OptBonusLabel,
                   "Bonus Score (70K-90K): " + std::to_string((bonusLevel + 7) * 10000));
}

void COptionsDialog::ShowColour() {
    SetScrollPos(OptRedBar, red);
    SetScrollPos(OptGreenBar, green);
    SetScrollPos(OptBlueBar, blue);
    SetDlgItemText(OptRedValue, std::to_string(red));
    SetDlgItemText(OptGreenValue, std::to_string(green));
    SetDlgItemText(OptBlueValue, std::to_string(blue));
}

void COptionsDialog::EnableColourControls(bool enable) {
    for (int id : {OptRedBar, OptGreenBar, OptBlueBar, OptChooseColor}) EnableControl(id, enable);
}

// Hands out a pointer to the field itself, so that OnHScroll can change any of the five values
// with the same code. Null for an id that is no bar.
int* COptionsDialog::ValueOf(int barId) {
    switch (barId) {
        case OptDifficultyBar:
            return &timeDifficulty;
        case OptBonusBar:
            return &bonusLevel;
        case OptRedBar:
            return &red;
        case OptGreenBar:
            return &green;
        case OptBlueBar:
            return &blue;
        default:
            return nullptr;
    }
}

// Takes bar ids only: any id other than the difficulty and bonus bars is treated as a colour bar,
// and ValueOf's result is used without a null test. OnHScroll has made that test before calling.
void COptionsDialog::ShowBar(int barId) {
    if (barId == OptDifficultyBar) return ShowDifficulty();
    if (barId == OptBonusBar) return ShowBonus();
    const int value = *ValueOf(barId);
    SetScrollPos(barId, value);
    // The colour labels' ids must run in the same order as the bars' ids: the green bar's distance
    // from the red bar leads to the green label.
    SetDlgItemText(barId - OptRedBar + OptRedValue, std::to_string(value));
}
