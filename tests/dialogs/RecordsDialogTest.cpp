// The Records dialog on its own: the statistics as shown, the ring of pages and the halves,
// and Clear on the dialog's copies.
#include <gtest/gtest.h>

#include <sstream>

#include "dialogs/CRecordsDialog.h"
#include "resources/GameTable.h"
#include "resources/Names.h"
#include "resources/RecordsTemplate.h"
#include "tests/dialogs/DialogFixture.h"

namespace {

// Fills every page as the view does: named, each entry score 1000 p + e with initials "P<p>".
void FillPages(CRecordsDialog& d) {
    // Pages run through the games first and then the courses, so a course's own index is its page
    // less kGameCount.
    for (int p = 0; p < kGameCount + kCourseCount; ++p) {
        const auto page = static_cast<std::size_t>(p);
        d.pageNames[page] =
            std::string(p < kGameCount ? kGameTable[page].name : kCourseNames[page - kGameCount]);
        for (std::size_t e = 0; e < 20; ++e) {
            d.pageScores[page][e] = 1000 * p + static_cast<int>(e);
            d.pageInitials[page][e] = "P" + std::to_string(p);
        }
        // Courses carry no statistics, so their pages keep the values the dialog starts with; the
        // Clear test relies on those being 0.
        if (p < kGameCount) {
            d.pagePlayed[page] = 3;
            d.pageCompleted[page] = 1;
            d.pageTotal[page] = 100;
            d.pageLowest[page] = 10;
            d.pageHighest[page] = 70;
        }
    }
}

class RecordsTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and that order matters: the host writes to
    // out and the dialog works through the host.
    RecordsTest() : host(out), dialog(host) { FillPages(dialog); }

    std::vector<std::string> Statistics() const {
        std::vector<std::string> shown;
        // Relies on the seven ids being consecutive, in the order played, completed, not
        // completed, percentage, highest, lowest and average.
        for (int id = RecPlayed; id <= RecAverage; ++id) shown.push_back(dialog.GetDlgItemText(id));
        return shown;
    }

    std::ostringstream out;
    WatchingHost host;
    CRecordsDialog dialog;
};

// The number is cut, not rounded: two of three is 66.666... and reads 66.66%. The decimal point
// counts as one of the five characters, so 100 keeps one decimal and 5 keeps three. No rounds
// played gives 0.000% instead of a division by zero.
TEST(CompletionTextTest, CutsThePercentageToFiveCharacters) {
    const struct {
        int completed, played;
        const char* text;
    } cases[] = {
        {1, 3, "33.33%"}, {3, 3, "100.0%"},  {0, 0, "0.000%"}, {2, 3, "66.66%"},
        {1, 8, "12.50%"}, {1, 20, "5.000%"}, {0, 7, "0.000%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompletionText(c.completed, c.played), c.text) << c.completed << "/" << c.played;
    }
}

TEST_F(RecordsTest, ShowsEachPagesStatistics) {
    // The page, its played, completed, total, lowest and highest; the seven values shown.
    const struct {
        int page;
        int played, completed, total, lowest, highest;
        std::vector<std::string> shown;
    } cases[] = {
        {0, 3, 1, 100, 10, 70, {"3", "1", "2", "33.33%", "70", "10", "33"}},
        {1, 3, 3, 9000, 2000, 4000, {"3", "3", "0", "100.0%", "4000", "2000", "3000"}},
        {2, 0, 0, 0, 99999, 0, {"0", "0", "0", "0.000%", "0", "0", "0"}},
        {3, 4, 0, 10, 1, 5, {"4", "N/A", "N/A", "N/A", "5", "1", "2"}},
        {kGameCount, 0, 0, 0, 0, 0, {"N/A", "N/A", "N/A", "N/A", "N/A", "N/A", "N/A"}},
        {kGameCount + kCourseCount - 1,
         0,
         0,
         0,
         0,
         0,
         {"N/A", "N/A", "N/A", "N/A", "N/A", "N/A", "N/A"}},
    };
    // In the first row 3 played less 1 completed leaves 2, and the average 100 / 3 is cut to 33.
    // With no rounds played the stored lowest of 99999 is shown as 0. Page 3 reads N/A for the
    // completion figures yet still shows its scores, with 10 / 4 cut to 2, and the course pages
    // read N/A throughout.
    for (const auto& c : cases) {
        const auto p = static_cast<std::size_t>(c.page);
        dialog.pagePlayed[p] = c.played;
        dialog.pageCompleted[p] = c.completed;
        dialog.pageTotal[p] = c.total;
        dialog.pageLowest[p] = c.lowest;
        dialog.pageHighest[p] = c.highest;
        // Initialise goes back to page 0, so one dialog serves all the rows and the number of
        // clicks on Next equals the page.
        dialog.Initialise();
        for (int i = 0; i < c.page; ++i) dialog.ClickControl(RecNext);
        EXPECT_EQ(Statistics(), c.shown) << "page " << c.page;
    }
}

TEST_F(RecordsTest, OpensOnThreePeaksWithTheFirstHalf) {
    // Sets a different page and half beforehand to show that Initialise resets both instead of
    // keeping what it finds.
    dialog.page = 5;
    dialog.secondHalf = true;
    dialog.Initialise();
    EXPECT_EQ(dialog.GetDlgItemText(RecPageName), "Three Peaks");
    EXPECT_EQ(dialog.GetDlgItemText(RecModeName), "Arcade Mode");
    // The button carries the half it would switch to, not the half on show.
    EXPECT_EQ(dialog.GetDlgItemText(RecToggleHalf), "11-20");
    EXPECT_EQ(dialog.GetDlgItemText(RecPlaceFirst), "1.");
    EXPECT_EQ(dialog.GetDlgItemText(RecPlaceFirst + 9), "10.");
    EXPECT_EQ(dialog.GetDlgItemText(RecScoreFirst), "0");
    EXPECT_EQ(dialog.GetDlgItemText(RecScoreFirst + 9), "9");
    EXPECT_EQ(dialog.GetDlgItemText(RecInitialsFirst + 4), "P0");
}

TEST_F(RecordsTest, PagesGoRoundARingAndKeepTheHalf) {
    dialog.Initialise();
    dialog.ClickControl(RecPrevious);
    // Going back from page 0 wraps to the last course, and the next step forward wraps to page 0
    // again.
    EXPECT_EQ(dialog.page, kGameCount + kCourseCount - 1);
    EXPECT_EQ(dialog.GetDlgItemText(RecPageName), "Random");
    EXPECT_EQ(dialog.GetDlgItemText(RecModeName), "Challenge Mode");
    dialog.ClickControl(RecNext);
    EXPECT_EQ(dialog.page, 0);
    EXPECT_EQ(dialog.GetDlgItemText(RecPageName), "Three Peaks");

    dialog.ClickControl(RecToggleHalf);
    EXPECT_TRUE(dialog.secondHalf);
    EXPECT_EQ(dialog.GetDlgItemText(RecToggleHalf), "1-10");
    EXPECT_EQ(dialog.GetDlgItemText(RecPlaceFirst), "11.");
    EXPECT_EQ(dialog.GetDlgItemText(RecPlaceFirst + 9), "20.");
    // The tenth row of the second half is entry 19, which the fill gave the score 19 on page 0.
    EXPECT_EQ(dialog.GetDlgItemText(RecScoreFirst + 9), "19");

    // Starting from page 0, one click for each game lands on the first course, with the second
    // half still showing.
    for (int i = 0; i < kGameCount; ++i) dialog.ClickControl(RecNext);  // past the games
    EXPECT_EQ(dialog.GetDlgItemText(RecPageName), "Pipsquare-3");
    EXPECT_EQ(dialog.GetDlgItemText(RecModeName), "Challenge Mode");
    EXPECT_EQ(dialog.GetDlgItemText(RecPlaceFirst), "11.");
    const int firstCourse = 1000 * kGameCount;  // the fill's scores of that page
    // The first row of the second half is entry 10, hence the 10 added to the page's base score.
    EXPECT_EQ(dialog.GetDlgItemText(RecScoreFirst), std::to_string(firstCourse + 10));

    dialog.ClickControl(RecToggleHalf);
    EXPECT_EQ(dialog.GetDlgItemText(RecToggleHalf), "11-20");
    EXPECT_EQ(dialog.GetDlgItemText(RecScoreFirst), std::to_string(firstCourse));
}

TEST_F(RecordsTest, ClearAsksAndResetsOnlyThePageShown) {
    const struct {
        int page;
        const char* answer;
        const char* name;
    } cases[] = {
        {1, "no", "5-On-3"},
        {1, "yes", "5-On-3"},
        {kGameCount + 3, "yes", "Brain Teaser"},  // the fourth course
    };
    for (const auto& c : cases) {
        // The stream is shared by the cases, so it is emptied first; otherwise the boxes of
        // earlier cases would be counted too.
        out.str({});
        // A new dialog for each case keeps a confirmed clear from reaching the next one.
        CRecordsDialog d(host);
        FillPages(d);
        d.Initialise();
        for (int i = 0; i < c.page; ++i) d.ClickControl(RecNext);
        // The answer has to be queued before the click, because the click itself asks the
        // question.
        host.QueueMessageBox({c.answer, 0});
        d.ClickControl(RecClear);
        EXPECT_EQ(MessageBoxLines(out.str()),
                  std::vector<std::string>{
                      "msgbox \"Clear Records\" \"Are you sure you want to clear the records and "
                      "stats for " +
                      std::string(c.name) + "?\" -> " + c.answer});
        const bool yes = std::string(c.answer) == "yes";
        const auto p = static_cast<std::size_t>(c.page);
        EXPECT_EQ(d.pageScores[p][0], yes ? 50000 : 1000 * c.page);
        // A cleared table falls by 1000 from one entry to the next: 50000 less 19 times 1000 is
        // 31000. After a "no" on page 1 the last entry is still 1019.
        EXPECT_EQ(d.pageScores[p][19], yes ? 31000 : 1000 * c.page + 19);
        EXPECT_EQ(d.pageInitials[p][7], yes ? "KTR" : "P" + std::to_string(c.page));
        // The literal 9 is the number of game pages and 18 below is the number of all pages, so
        // both must follow any change to the game or course count. A course page has 0 whatever
        // the answer, as the fill gave it no statistics.
        EXPECT_EQ(d.pagePlayed[p], yes ? 0 : c.page < 9 ? 3 : 0);
        EXPECT_EQ(d.pageLowest[p], yes ? 99999 : c.page < 9 ? 10 : 0);
        // Every other page keeps its copy.
        for (std::size_t other = 0; other < 18; ++other) {
            if (other == p) continue;
            EXPECT_EQ(d.pageScores[other][0], 1000 * static_cast<int>(other)) << other;
            if (other < 9) {
                EXPECT_EQ(d.pagePlayed[other], 3) << other;
            }
        }
        // The page shows what it now holds.
        EXPECT_EQ(d.GetDlgItemText(RecScoreFirst), std::to_string(d.pageScores[p][0]));
        // Compares the display with the dialog's own copy, so the check holds for either answer
        // and fails if a clear does not redraw the page.
        EXPECT_EQ(d.GetDlgItemText(RecInitialsFirst), d.pageInitials[p][0]);
    }
}

TEST(RecordsTemplateTest, HasItsCaptionSizeAndControls) {
    const DialogTemplate& t = RecordsTemplate();
    EXPECT_EQ(t.id, 138);
    EXPECT_EQ(t.caption, "Records");
    EXPECT_EQ(t.width, 320);
    EXPECT_EQ(t.height, 225);
    // For the scores and the places only the first and last of ten consecutive ids are listed,
    // 1039 to 1048 and 1029 to 1038.
    const struct {
        int id;
        ControlKind kind;
        const char* text;
    } controls[] = {
        {1, ControlKind::DefPushButton, "Close"}, {1025, ControlKind::PushButton, "<<"},
        {1024, ControlKind::PushButton, ">>"},    {1028, ControlKind::PushButton, "11-20"},
        {1067, ControlKind::PushButton, "Clear"}, {1023, ControlKind::StaticCenter, ""},
        {1066, ControlKind::StaticCenter, ""},    {1039, ControlKind::StaticRight, ""},
        {1048, ControlKind::StaticRight, ""},     {1029, ControlKind::StaticLeft, "1."},
        {1038, ControlKind::StaticLeft, "10."},
    };
    for (const auto& c : controls) {
        const auto it = std::find_if(t.controls.begin(), t.controls.end(),
                                     [&](const ControlTemplate& x) { return x.id == c.id; });
        // Has to be an assertion that stops the test, because the lines after it dereference the
        // iterator.
        ASSERT_NE(it, t.controls.end()) << c.id;
        EXPECT_EQ(it->kind, c.kind) << c.id;
        EXPECT_EQ(it->text, c.text) << c.id;
    }
    std::vector<std::string> labels;
    for (const ControlTemplate& c : t.controls) {
        // The plain labels share one id and cannot be looked up singly, so their texts are
        // gathered in template order and compared as a list. Reordering them in the template
        // breaks this test.
        if (c.id == IDC_STATIC) labels.push_back(c.text);
        // The right and bottom edges may touch the dialog's border but not pass it.
        EXPECT_LE(c.x + c.w, t.width) << c.id;
        EXPECT_LE(c.y + c.h, t.height) << c.id;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Statistics", "Number of rounds played:", "Number completed:",
                          "Number lost/quit/gave up:", "Completion %:", "Highest round score:",
                          "Lowest round score:", "Average round score:"}));
}

}  // namespace
