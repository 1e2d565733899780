// The Select dialog on its own: how it opens, what the mode switches do to the list and the
// Internet Ranking box, the descriptions, the initials limit and what it hands back.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "dialogs/CSelectDialog.h"
#include "hosts/headless/HeadlessHost.h"
#include "resources/SelectTemplate.h"
#include "savedata/SavedFields.h"

namespace {

// Drives CSelectDialog on a headless host without running the rest of the program, and checks its
// controls and the members it hands back. Open sets the incoming members and calls Initialise; a
// test then clicks, selects, types or presses keys, and reads the outcome from the dialog. Message
// boxes are printed by the host into out, where the initials tests look for refusals. Opening,
// mode switches, the ranking box, descriptions and initials are tested from tables of cases, each
// with a fixture class derived from this one.
class SelectDialogTest : public ::testing::Test {
protected:
    CSelectDialog& Open(int mode, int selection, bool rankingAllowed = true,
                        const std::string& initials = "KTR") {
        // Replaces the dialog of an earlier Open, so a reference returned before is dead from here
        // on.
        dialog = std::make_unique<CSelectDialog>(host);
        dialog->mode = mode;
        dialog->selection = selection;
        dialog->rankingAllowed = rankingAllowed;
        dialog->playerInitials = initials;
        // Comes last because the controls are set up from the members assigned above.
        dialog->Initialise();
        return *dialog;
    }

    int CheckedMode() const {
        // Goes from 0 to the first checked button's id, and to -1 at a second one; as -1 is not 0
        // either, a third leaves it at -1. A test comparing with one id thus also proves that the
        // other two are clear.
        int checked = 0;
        for (int id : {kSelectArcade, kSelectMarathon, kSelectChallenge}) {
            if (dialog->IsDlgButtonChecked(id)) checked = checked == 0 ? id : -1;
        }
        return checked;  // -1 when more than one is checked
    }

    // The order of these three matters: the host is built on the stream, and the dialog on the
    // host. Members are destroyed in reverse, so the dialog goes first and the stream last.
    std::ostringstream out;
    HeadlessHost host{HeadlessOptions{}, out};
    std::unique_ptr<CSelectDialog> dialog;
};

// The games or the courses, as the list's title says.
int ListLength(const std::string& title) {
    return title == "Course Select" ? kCourseCount : kGameCount;
}

// --- Opening ---

struct OpenCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the others in its table.
    const char* name;
    // The selection counts from 1, as the dialog's member does, while rows of the list count from
    // 0.
    int mode, selection;
    int radio;
    const char* listTitle;
    const char* entry;  // the selected entry
    const char* modeText;
};

class OpenTest : public SelectDialogTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, ShowsTheIncomingModeAndSelection) {
    const OpenCase c = GetParam();
    CSelectDialog& d = Open(c.mode, c.selection);
    EXPECT_EQ(CheckedMode(), c.radio);
    EXPECT_EQ(d.GetDlgItemText(kSelectListTitle), c.listTitle);
    EXPECT_EQ(d.GetCount(kSelectList), ListLength(c.listTitle));
    // Selection 4 is row 3, "5x5 Poker" in the list of games.
    EXPECT_EQ(d.GetCurSel(kSelectList), c.selection - 1);
    EXPECT_EQ(d.DisplayText(kSelectList), c.entry);
    EXPECT_EQ(d.GetDlgItemText(kSelectModeText), c.modeText);
    // Only checks that there is a text; DescriptionTest compares the wording entry by entry.
    EXPECT_FALSE(d.GetDlgItemText(kSelectDescription).empty());
    EXPECT_EQ(d.GetDlgItemText(kSelectInitials), "KTR");
    EXPECT_EQ(d.State(kSelectInitials).textLimit, 3);
    EXPECT_FALSE(d.IsDlgButtonChecked(kSelectRanking));
    EXPECT_EQ(d.rankingBox, 0);
    // Any mode but 2 and 3 is turned into 1, so an incoming 0 is handed on as Arcade.
    EXPECT_EQ(d.mode, c.mode == 2 || c.mode == 3 ? c.mode : 1);
}

constexpr const char* kArcadeText =
    "Arcade Mode: Play rounds in sequence and try for the highest total score.";
constexpr const char* kMarathonText =
    "Marathon Mode: Play unlimited rounds.  Performance statistics will be kept.";
constexpr const char* kChallengeText =
    "Challenge Mode: Play 3 games, 1 round each.  Try for the highest combined score!";

// Selection 9 is used for both lists and must give "Memory Deck" among the games but "Random"
// among the courses, which shows that the mode decides the list. The last case opens with a mode
// that matches no button.
INSTANTIATE_TEST_SUITE_P(Modes, OpenTest,
                         ::testing::Values(OpenCase{"Arcade", 1, 4, kSelectArcade, "Game Select",
                                                    "5x5 Poker", kArcadeText},
                                           OpenCase{"Marathon", 2, 9, kSelectMarathon,
                                                    "Game Select", "Memory Deck", kMarathonText},
                                           OpenCase{"AfterAChallenge", 3, 9, kSelectChallenge,
                                                    "Course Select", "Random", kChallengeText},
                                           OpenCase{"ChallengeFirst", 3, 1, kSelectChallenge,
                                                    "Course Select", "Pipsquare-3", kChallengeText},
                                           OpenCase{"UnknownModeIsArcade", 0, 2, kSelectArcade,
                                                    "Game Select", "5-On-3", kArcadeText}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- Mode switches ---

struct SwitchCase {
    const char* name;
    int mode, selection;
    int click;
    // A row counted from 0, unlike the selection above, which counts from 1.
    int entry;  // the selected entry afterwards
    const char* listTitle;
    const char* firstEntry;
};

class SwitchTest : public SelectDialogTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, RefillsTheListAndPicksTheEntry) {
    const SwitchCase c = GetParam();
    CSelectDialog& d = Open(c.mode, c.selection);
    // Fatal, since a click the dialog does not take would leave nothing worth checking below.
    ASSERT_TRUE(d.ClickControl(c.click));
    EXPECT_EQ(CheckedMode(), c.click);
    EXPECT_EQ(d.GetDlgItemText(kSelectListTitle), c.listTitle);
    EXPECT_EQ(d.GetCount(kSelectList), ListLength(c.listTitle));
    // The title alone could change over an old list; the first entry shows that the rows were
    // replaced too.
    EXPECT_EQ(d.State(kSelectList).items.front(), c.firstEntry);
    EXPECT_EQ(d.GetCurSel(kSelectList), c.entry);
}

// Arcade and Marathon share the list of games, so the row survives: selection 6 stays on row 5.
// Games and courses have nothing in common, so changing between them goes to row 0. Clicking
// Challenge while it is already on goes to the course the dialog was opened with, 8, which is row
// 7.
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    ::testing::Values(SwitchCase{"ChallengeToArcadeTakesTheFirstGame", 3, 5, kSelectArcade, 0,
                                 "Game Select", "Three Peaks"},
                      SwitchCase{"ChallengeToMarathonTakesTheFirstGame", 3, 7, kSelectMarathon, 0,
                                 "Game Select", "Three Peaks"},
                      SwitchCase{"ArcadeToMarathonKeepsTheGame", 1, 6, kSelectMarathon, 5,
                                 "Game Select", "Three Peaks"},
                      SwitchCase{"MarathonToArcadeKeepsTheGame", 2, 3, kSelectArcade, 2,
                                 "Game Select", "Three Peaks"},
                      SwitchCase{"ArcadeToChallengeTakesTheFirstCourse", 1, 4, kSelectChallenge, 0,
                                 "Course Select", "Pipsquare-3"},
                      SwitchCase{"ChallengeAgainTakesTheIncomingCourse", 3, 8, kSelectChallenge, 7,
                                 "Course Select", "Pipsquare-3"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SelectDialogTest, ArcadeAndMarathonKeepAGameChosenInTheDialog) {
    CSelectDialog& d = Open(1, 1);
    // Differs from the incoming row 0, so a dialog that went back to its incoming selection on a
    // switch would fail here.
    d.SelectItem(kSelectList, 7);
    d.ClickControl(kSelectMarathon);
    EXPECT_EQ(d.GetCurSel(kSelectList), 7);
    d.ClickControl(kSelectArcade);
    EXPECT_EQ(d.GetCurSel(kSelectList), 7);
    // Row 7 is the eighth game; the text must still belong to it after both switches.
    EXPECT_EQ(d.GetDlgItemText(kSelectDescription),
              "21 EX: Skip up to 3 cards per round, and beat the dealer for big points!");
}

// --- The Internet Ranking box ---

struct RankingCase {
    const char* name;
    // What the caller permits; the mode can only narrow it.
    bool allowed;
    int mode;   // opened in
    // Zero can stand for no click because it is not the id of any of the mode buttons.
    int click;  // then switched to (0: stays)
    bool enabled;
};

class RankingTest : public SelectDialogTest, public ::testing::WithParamInterface<RankingCase> {};

TEST_P(RankingTest, TheBoxIsOfferedOnlyWhenAllowedAndNotInMarathon) {
    const RankingCase c = GetParam();
    CSelectDialog& d = Open(c.mode, 1, c.allowed);
    // The state has to be right both straight after opening and after a switch, so the same check
    // serves both.
    if (c.click != 0) d.ClickControl(c.click);
    EXPECT_EQ(d.IsControlEnabled(kSelectRanking), c.enabled);
}

// The box is enabled when ranking is allowed and the final mode is not Marathon. The refused cases
// that switch modes make sure that leaving or changing a mode does not enable the box by itself.
INSTANTIATE_TEST_SUITE_P(
    Modes, RankingTest,
    ::testing::Values(RankingCase{"AllowedArcade", true, 1, 0, true},
                      RankingCase{"AllowedMarathon", true, 2, 0, false},
                      RankingCase{"AllowedChallenge", true, 3, 0, true},
                      RankingCase{"AllowedToMarathon", true, 1, kSelectMarathon, false},
                      RankingCase{"AllowedBackToArcade", true, 2, kSelectArcade, true},
                      RankingCase{"AllowedToChallenge", true, 2, kSelectChallenge, true},
                      RankingCase{"RefusedArcade", false, 1, 0, false},
                      RankingCase{"RefusedMarathon", false, 2, 0, false},
                      RankingCase{"RefusedChallenge", false, 3, 0, false},
                      RankingCase{"RefusedToArcade", false, 2, kSelectArcade, false},
                      RankingCase{"RefusedToChallenge", false, 1, kSelectChallenge, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SelectDialogTest, TheBoxStateIsHandedBackEvenWhenDisabledLater) {
    CSelectDialog& d = Open(1, 1);
    // Ticked while still in Arcade, where the box is enabled; the switch below then disables it
    // without clearing the tick.
    d.ClickControl(kSelectRanking);
    d.ClickControl(kSelectMarathon);
    EXPECT_FALSE(d.IsControlEnabled(kSelectRanking));
    // Control 1 is IDOK, the button that hands the choices back.
    d.ClickControl(1);
    // The box can thus come back as 1 together with mode 2, Marathon, so its value does not tell
    // whether ranking was on offer in the final mode.
    EXPECT_EQ(d.rankingBox, 1);
    EXPECT_EQ(d.mode, 2);
}

// --- Descriptions ---

struct DescriptionCase {
    // A row counted from 0, used for the games and the courses alike, so both lists need an entry
    // for each index in the table.
    int index;
    const char* game;
    const char* course;
};

class DescriptionTest : public SelectDialogTest,
                        public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(DescriptionTest, TheSelectedEntryIsDescribed) {
    const DescriptionCase c = GetParam();
    CSelectDialog& games = Open(1, 1);
    games.SelectItem(kSelectList, c.index);
    EXPECT_EQ(games.GetDlgItemText(kSelectDescription), c.game);
    // This second Open destroys the dialog behind games, which must not be used any more.
    CSelectDialog& courses = Open(3, 1);
    courses.SelectItem(kSelectList, c.index);
    EXPECT_EQ(courses.GetDlgItemText(kSelectDescription), c.course);
    // Opening on the entry describes it just the same.
    EXPECT_EQ(Open(3, c.index + 1).GetDlgItemText(kSelectDescription), c.course);
}

// Each case pairs the game and the course of the same row, which are otherwise unrelated. Without
// a naming function the tests are numbered, and the number equals the row. The courses' texts
// contain line breaks, compared as plain newlines.
INSTANTIATE_TEST_SUITE_P(
    Entries, DescriptionTest,
    ::testing::Values(
        DescriptionCase{
            0, "Three Peaks: Click cards with consecutive values and make your way to the top!",
            "Pipsquare-3: Originals back-to-back!\n\n1. Three Peaks\n2. 5-On-3\n3. 21"},
        DescriptionCase{
            1, "5-On-3: Match suits to score points, or match values to raise the stakes!",
            "Pipsquare EX: Challenge new versions!\n\n1. Three Peaks EX\n2. 5-On-3 EX\n3. 21 EX"},
        DescriptionCase{
            2, "21: Form piles to make 21 points, just like in Blackjack!  Try not to bust!",
            "For Fun: Loosen up and let's go!\n\n1. Three Peaks\n2. 21\n3. Form-11"},
        DescriptionCase{
            3, "5x5 Poker: 10 different ways to win!  Replace or skip up to 3 cards!",
            "Brain Teaser: Thinking cap time!\n\n1. 5-On-3 EX\n2. 5x5 Poker\n3. Three Peaks EX"},
        DescriptionCase{4,
                        "Form-11: Click combinations of cards worth 11 points!  Clear the field "
                        "and score big!",
                        "Casino Night: The stakes are high!\n\n1. 21\n2. 5x5 Poker\n3. 21 EX"},
        DescriptionCase{
            5, "Three Peaks EX: See 3 cards ahead of time, and Undo if you make a mistake!",
            "Luck Tester: How lucky are you?\n\n1. 5-On-3\n2. Form-11\n3. Three Peaks"},
        DescriptionCase{6,
                        "5-On-3 EX: See the future and Undo any move, but you'll have to "
                        "strategize to score!",
                        "For Fun II: Enjoy these!\n\n1. 21 EX\n2. Three Peaks EX\n3. Memory Deck"},
        DescriptionCase{
            7, "21 EX: Skip up to 3 cards per round, and beat the dealer for big points!",
            "Brain Teaser II: Concentrate hard!\n\n1. Memory Deck\n2. 5x5 Poker\n3. 5-On-3 EX"},
        DescriptionCase{8, "Memory Deck: Match the pairs!  Consecutive values score more!",
                        "Random: Different every time!\n\n1. ?????\n2. ?????\n3. ?????"}));

// --- Initials ---

struct InitialsCase {
    // Given in UTF-8, as the control's text is; one letter may take two bytes.
    const char* typed;
    const char* shown;
    const char* refusal;  // the message box's text as the driver prints it, or nullptr
};

constexpr char kTooLong[] = "3 letters maximum!  Please re-enter your initials.";

class InitialsTest : public SelectDialogTest, public ::testing::WithParamInterface<InitialsCase> {};

// Initials are counted in characters, each of which the data file's character set must have.
TEST_P(InitialsTest, MoreThanThreeLettersAndLettersTheFileCannotHoldAreRefused) {
    const InitialsCase c = GetParam();
    CSelectDialog& d = Open(1, 1);
    // Drops whatever opening the dialog printed, so that only the reaction to the typing is
    // compared.
    out.str("");
    d.TypeText(kSelectInitials, c.typed);
    // Refused text is cleared as a whole and not cut to three letters: "abcd" leaves an empty box.
    EXPECT_EQ(d.GetDlgItemText(kSelectInitials), c.shown);
    // Without a refusal the output must be empty, which rules out any message box. The whole line
    // is compared otherwise, title and answer included.
    EXPECT_EQ(out.str(), c.refusal == nullptr ? std::string()
                                              : std::string("msgbox \"Oops.\" \"") + c.refusal +
                                                    "\" -> ok (unanswered)\n");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InitialsTest,
    ::testing::Values(
        InitialsCase{"", "", nullptr}, InitialsCase{"aB", "aB", nullptr},
        InitialsCase{"xyz", "xyz", nullptr}, InitialsCase{"abcd", "", kTooLong},
        InitialsCase{"ABCDEFG", "", kTooLong}, InitialsCase{"Zo\u00eb", "Zo\u00eb", nullptr},
        InitialsCase{"\u00e9\u00e9\u00e9", "\u00e9\u00e9\u00e9", nullptr},
        InitialsCase{"Zo\u00eby", "", kTooLong},
        InitialsCase{"\u0141u", "",
                     "\\\"\u0141\\\" cannot be saved!  Please re-enter your initials."},
        InitialsCase{"A\xff", "",
                     "\\\"\ufffd\\\" cannot be saved!  Please re-enter your initials."}));

TEST_F(SelectDialogTest, InitialsTravelAsOneByteALetter) {
    // Goes in as three Latin-1 bytes; the control must show the same letters in UTF-8, E9 becoming
    // C3 A9.
    CSelectDialog& d = Open(1, 1, true, "\xe9t\xe9");  // as the data file holds them
    EXPECT_EQ(d.GetDlgItemText(kSelectInitials), "\u00e9t\u00e9");
    d.TypeText(kSelectInitials, "Zo\u00eb");
    d.PressEnter();
    // The way back: the two bytes C3 AB typed into the control are handed over as the single byte
    // EB.
    EXPECT_EQ(d.playerInitials, "Zo\xeb");
}

// --- Closing ---

TEST_F(SelectDialogTest, OkHandsBackTheChoiceAsTyped) {
    // Opens with other values than those chosen below, so that nothing passes by merely keeping
    // what came in.
    CSelectDialog& d = Open(1, 2, true, "");
    d.ClickControl(kSelectChallenge);
    // Has to follow the mode click, which refills the list and goes to its first row.
    d.SelectItem(kSelectList, 6);
    // The trailing space must survive, as initials are not trimmed.
    d.TypeText(kSelectInitials, "q ");
    d.PressEnter();
    EXPECT_TRUE(d.IsEnded());
    EXPECT_EQ(d.Result(), IDOK);
    // Row 6 is handed back as selection 7, counted from 1 again.
    EXPECT_EQ(d.selection, 7);
    EXPECT_EQ(d.mode, 3);
    EXPECT_EQ(d.playerInitials, "q ");
    EXPECT_EQ(d.rankingBox, 0);
}

TEST_F(SelectDialogTest, CancelAndEscapeHandBackMinusOne) {
    // Pass 0 presses Escape and pass 1 clicks control 2, which is IDCANCEL; both must end the same
    // way, each on a newly opened dialog.
    for (int cancel : {0, 1}) {
        CSelectDialog& d = Open(2, 5);
        // Moves away from the incoming game, so that both an incoming selection and a changed one
        // are there to be dropped.
        d.SelectItem(kSelectList, 3);
        if (cancel == 1) {
            d.ClickControl(2);
        } else {
            d.PressEscape();
        }
        EXPECT_TRUE(d.IsEnded());
        EXPECT_EQ(d.Result(), IDCANCEL);
        // Rows are handed back from 1 upwards, so -1 cannot be mistaken for a choice.
        EXPECT_EQ(d.selection, -1);
    }
}

}  // namespace
