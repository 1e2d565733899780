// The Select dialog: switching modes refills the list, every change shows its description,
// and the initials are held to three letters.
#include "dialogs/CSelectDialog.h"

#include "platform/TextCodec.h"
#include "resources/Descriptions.h"
#include "resources/GameModes.h"
#include "resources/GameTable.h"
#include "resources/Names.h"
#include "resources/SelectTemplate.h"
#include "savedata/SavedFields.h"

namespace {

// Lets the player pick a mode, a game or course, and initials. The list holds games in Arcade and
// Marathon but courses in Challenge, so each mode switch refills it, sets the ranking box and ends
// in UpdateDescription. The member mode follows each click at once, while selection and
// playerInitials are taken from the controls only in OnOK. List positions count from 0 and
// selection from 1.
constexpr int kMaxInitials = kInitialsLength;

std::string ModeDescription(int mode) {
    // Modes count from 1, so mode 1 reads entry 0; a mode of 0 would read outside the table.
    return std::string(kModeDescriptions[static_cast<std::size_t>(mode - 1)]);
}

}  // namespace

CSelectDialog::CSelectDialog(Host& host) : CDialog(SelectTemplate()), host_(host) {}

CSelectDialog::~CSelectDialog() = default;

bool CSelectDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (mode == Marathon) {
        OnMarathon();
    } else if (mode == Challenge) {
        OnChallenge();
    } else {
        OnArcade();
    }
    // Must follow the mode handler, which refills the list and makes a selection of its own. The
    // description is then refreshed to match.
    SetCurSel(kSelectList, selection - 1);
    UpdateDescription();
    LimitText(kSelectInitials, kMaxInitials);
    EnableControl(kSelectRanking, rankingAllowed && mode != Marathon);
    SetDlgItemText(kSelectInitials, Utf8FromLatin1(playerInitials));
    return true;
}

void CSelectDialog::OnCommand(int id, int code) {
    if (code == BN_CLICKED && id == kSelectArcade) {
        OnArcade();
    } else if (code == BN_CLICKED && id == kSelectMarathon) {
        OnMarathon();
    } else if (code == BN_CLICKED && id == kSelectChallenge) {
        OnChallenge();
    } else if (code == CBN_SELCHANGE && id == kSelectList) {
        UpdateDescription();
    } else if (code == EN_CHANGE && id == kSelectInitials) {
        OnInitialsChanged();
    }
}

void CSelectDialog::OnArcade() {
    ShowGames(Arcade, kSelectArcade);
}

void CSelectDialog::OnMarathon() {
    ShowGames(Marathon, kSelectMarathon);
}

void CSelectDialog::ShowGames(int newMode, int radioId) {
    for (int id : {kSelectArcade, kSelectMarathon, kSelectChallenge}) {
        CheckDlgButton(id, id == radioId);
    }
    // Read before ResetContent empties the list, or the position would be lost.
    const int remembered = GetCurSel(kSelectList);
    SetDlgItemText(kSelectListTitle, "Game Select");
    ResetContent(kSelectList);
    for (const GameRow& game : kGameTable) AddString(kSelectList, std::string(game.name));
    // Here mode is still the old one. Between Arcade and Marathon the same game stays selected;
    // coming from Challenge the position belonged to a course, so the first game is taken.
    SetCurSel(kSelectList, mode == Challenge ? 0 : remembered);
    SetDlgItemText(kSelectModeText, ModeDescription(newMode));
    mode = newMode;
    EnableControl(kSelectRanking, newMode == Arcade && rankingAllowed);
    UpdateDescription();
}

void CSelectDialog::OnChallenge() {
    for (int id : {kSelectArcade, kSelectMarathon, kSelectChallenge}) {
        CheckDlgButton(id, id == kSelectChallenge);
    }
    SetDlgItemText(kSelectListTitle, "Course Select");
    ResetContent(kSelectList);
    for (std::string_view name : kCourseNames) AddString(kSelectList, std::string(name));
    // When the dialog opens in Challenge mode this picks the given course; coming from a game mode
    // it picks the first. It has to run before mode is changed below.
    SetCurSel(kSelectList, mode == Challenge ? selection - 1 : 0);
    SetDlgItemText(kSelectModeText, ModeDescription(Challenge));
    mode = Challenge;
    EnableControl(kSelectRanking, rankingAllowed);
    UpdateDescription();
}

// Relies on mode and the list already agreeing, so the handlers call it last. Courses are looked
// up by list position, games by position + 1; an unknown game leaves the text empty.
void CSelectDialog::UpdateDescription() {
    DoDataExchange();
    const int index = GetCurSel(kSelectList);
    std::string text;
    if (mode == Challenge) {
        text = CourseDescription(index);
    } else if (const GameRow* game = FindGame(index + 1)) {
        text = game->description;
    }
    SetDlgItemText(kSelectDescription, text);
}

// The data file holds the initials one byte per letter: three letters, each one that its
// character set has.
void CSelectDialog::OnInitialsChanged() {
    const Latin1Text typed = Latin1FromUtf8(GetDlgItemText(kSelectInitials));
    std::string refusal;
    // Length is tested first, so a text that is both too long and unstorable gets the length
    // message.
    if (typed.characters > static_cast<std::size_t>(kMaxInitials)) {
        refusal = "3 letters maximum!  Please re-enter your initials.";
    } else if (!typed.unstorable.empty()) {
        refusal = "\"" + typed.unstorable + "\" cannot be saved!  Please re-enter your initials.";
    } else {
        return;
    }
    // The whole entry is dropped, not just the surplus letter. An empty text passes both tests, so
    // a change notice caused by this line would end without a second message.
    SetDlgItemText(kSelectInitials, "");
    host_.MessageBox(refusal, "Oops.", MB_OK);
}

void CSelectDialog::OnOK() {
    DoDataExchange();
    selection = GetCurSel(kSelectList) + 1;
    // Converted back to one byte per letter, the reverse of what OnInitDialog did for display.
    playerInitials = Latin1FromUtf8(GetDlgItemText(kSelectInitials)).bytes;
    EndDialog(IDOK);
}

void CSelectDialog::OnCancel() {
    EndDialog(IDCANCEL);
    // -1 tells the caller that nothing was chosen. The member mode keeps the last mode clicked.
    selection = -1;
}

void CSelectDialog::DoDataExchange() {
    rankingBox = IsDlgButtonChecked(kSelectRanking) ? 1 : 0;
}
