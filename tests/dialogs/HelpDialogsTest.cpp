// The help pages, the About box and the pause dialog: which command opens which page, each
// page's caption, size, picture and rules word for word, and a layout that fits the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/HelpDialogs.h"
#include "resources/GameTable.h"
#include "resources/HelpTemplates.h"

namespace {

// Holds the expected content of the help pages as a table and compares it with the templates the
// program builds. The tests go from a menu command to a template id and from there to the dialog,
// or straight to the template for its layout. They rely on one order of controls: the picture
// first, the rules between, the closing button last. A second route starts from the game table, so
// that the commands, pages and pictures named there agree with the templates too.
struct ExpectedPage {
    // The menu command that opens the page; it differs from the template id, and
    // HelpTemplateForCommand maps one to the other.
    int command;
    int templateId;
    const char* caption;
    int pictureId;
    // Measured in the template's own units, the same ones the control positions use, not in
    // pixels.
    int width, height;
    // One string for each static text, in the order of the template; a rule split or merged there
    // fails the comparison even if the words are the same.
    std::vector<std::string> rules;
};

// The texts are compared exactly, so the uneven "How to" and "How To", the double spaces and the
// trailing spaces of one poker rule all matter. Pages 146 and 161 share the caption "How To Play
// 21", so only the id, the picture and the rules tell them apart. The order of rows is free,
// because each row is looked up by its command.
const ExpectedPage kExpected[] = {
    {32773,
     142,
     "How to Play Three Peaks",
     144,
     408,
     162,
     {
         "Game object: Take all 30 cards from the playfield.",
         "The face-down pile with the number on it is the STOCK PILE.  The card "
         "next to it is the CURRENT CARD.",
         "Click a playfield card with a value ONE HIGHER or ONE LOWER than the "
         "current card to remove it from the playfield, making it the new "
         "current card.  The round is completed when the playfield is cleared.",
         "If there are no legal moves, click the stock pile to take a new "
         "current card.  You lose when there are no more moves and the stock "
         "pile is empty.",
     }},
    {32774,
     145,
     "How To Play 5-On-3",
     148,
     409,
     162,
     {
         "Game object: Play the cards from the lower area to the upper area "
         "while scoring as many points as possible.",
         "Click a card in the lower area to select it, then click a spot in the "
         "upper area to play the card and score the indicated points.  Cards "
         "may be played on empty spaces, or on other cards with the same VALUE "
         "or SUIT.",
         "If you match VALUE, the point value of the spot will be increased.",
         "A round is completed when all cards are played.  You lose if there "
         "are no more legal moves.",
     }},
    {32775,
     146,
     "How To Play 21",
     150,
     406,
     170,
     {
         "Game object: Form as many card combinations totaling 21 points as "
         "possible.",
         "A card will be shown.  Click one of the four \"Add\" buttons to add it "
         "to one of the four piles.",
         "A pile's score is shown above its pile.  Number cards are worth face "
         "value.  Jacks, Queens and Kings are worth 10, and Aces are worth "
         "either 1 or 11 points.  (The best value will be used automatically.)",
         "If a pile's score reaches 21, the pile will be emptied and points "
         "will be scored.  If a pile's score exceeds 21, the pile is \"busted\" "
         "and may no longer be used.",
         "The round is complete when all cards are played.  You lose if you "
         "bust all four piles.  (Even if you played all 30 cards, you STILL "
         "lose if you bust all four piles.)",
     }},
    {32776,
     162,
     "How to Play 5x5 Poker",
     163,
     407,
     183,
     {
         "Game object: Score as many points as possible by placing cards to "
         "form 10 different poker hands.",
         "The next card to be played will be shown.  Click any of the 25 empty "
         "slots to place the card and reveal the next.",
         "Poker hands can be arranged either horizontally or vertically.  If "
         "you form a winning hand, the points earned will be displayed on that "
         "hand's row or column.  ",
         "You may replace any card you placed earlier by clicking on it.  The "
         "current card will take that place instead.  You may also click the "
         "\"Skip\" button to skip the current card.  You may replace or skip up "
         "to three times per round.",
         "The round is over when all 25 slots have been filled.  If you have "
         "skips remaining, you may use them or click \"End\" to end the round.",
     }},
    {32777,
     166,
     "How to Play Form-11",
     165,
     408,
     162,
     {
         "Game object: Take all cards from the playfield.",
         "Click a card to select it.  Selected cards will be highlighted in "
         "blue.",
         "Select a combination of cards worth 11 points to take all cards in "
         "the combination from the playfield.  Number cards are worth their "
         "number; aces are worth 1 point.",
         "Cards blocked by other cards below them cannot be selected.  If there "
         "are no legal moves, click the stock pile to take a new card from "
         "stock.  Unused cards taken from stock will be added to the playfield.",
         "A round is completed when the playfield is empty.  You lose if the "
         "stock is empty and there are no legal moves.",
     }},
    {32785,
     171,
     "How to Play Memory Deck",
     172,
     408,
     177,
     {
         "Game object: Match all 26 pairs in the deck while scoring as many "
         "points as possible.",
         "Click two cards in sequence to reveal them.  If you form a pair, the "
         "pair will be removed from the playfield and points will be scored.",
         "Points scored are determined by the multiplier, which will rise as "
         "you clear pairs.  It will rise more quickly if you clear multiple "
         "pairs without making mistakes in between.",
         "The points scored will be doubled if you clear a pair of cards that "
         "have a value ONE HIGHER or ONE LOWER than the previous pair you "
         "cleared.",
         "Cards removed from the playfield are replaced by cards from the "
         "stockpile until it is exhausted.  A round is completed when the "
         "playfield is empty.",
     }},
    {32782,
     155,
     "How to Play Three Peaks EX",
     156,
     408,
     162,
     {
         "Game object: Take all 30 cards from the playfield.",
         "Gameplay is identical to that of Three Peaks, with the following "
         "exceptions:",
         "1) When you begin, you will be prompted to reveal 3 cards.  You may "
         "reveal any 3 face-down cards on the playfield, but you may not "
         "actually take them from the field until they are unblocked by cards "
         "on lower rows.",
         "2) You may click the Undo button to take back your last move.  This "
         "may only be done once per round.",
     }},
    {32783,
     158,
     "How To Play 5-On-3 EX",
     157,
     409,
     162,
     {
         "Game object: Play the cards from the lower area to the upper area "
         "while scoring as many points as possible.",
         "Gameplay is identical to that of 5-On-3, with the following "
         "exceptions:",
         "1) The next card to be inserted into the lower area will be displayed "
         "to the left of the area.",
         "2) You will NOT score points when increasing a spot's value.  You "
         "ONLY score points when matching suit.",
         "3) Spot point values have increased.",
         "4) You may click the Undo button to take back your last move.  This "
         "may only be done once per round.",
     }},
    {32784,
     161,
     "How To Play 21",
     160,
     406,
     170,
     {
         "Game object: Form as many card combinations totaling 21 points as "
         "possible.",
         "Gameplay is identical to that of 21, with the following exceptions:",
         "1) You may press the Skip button to skip the current card.  This may "
         "be done up to three times per round.",
         "2) 35 cards are played per round, instead of 30.",
         "3) The fifth pile off to the right (above the Skip button) is the "
         "\"dealer pile.\"  At the end of each round, the dealer will draw until "
         "its pile reaches 17 points or more.  Every player pile that beats the "
         "dealer pile will score a 5000-point bonus!",
     }},
};

// Keeps the left-aligned static texts in template order and passes over pictures and buttons. The
// result can therefore be compared with a plain list of rules, where a missing, extra or moved
// text shows up as a difference.
std::vector<std::string> StaticTexts(const DialogTemplate& t) {
    std::vector<std::string> texts;
    for (const ControlTemplate& c : t.controls) {
        if (c.kind == ControlKind::StaticLeft) texts.push_back(c.text);
    }
    return texts;
}

TEST(HelpPagesTest, EachCommandOpensItsPageWithItsCaptionPictureAndRules) {
    for (const ExpectedPage& e : kExpected) {
        // Stops the test on a wrong mapping, because the checks below would then describe a page
        // the command does not open.
        ASSERT_EQ(HelpTemplateForCommand(e.command), e.templateId) << e.command;
        const CHelpDialog dialog(e.templateId);
        const DialogTemplate& t = dialog.Template();
        EXPECT_EQ(t.id, e.templateId);
        EXPECT_EQ(t.caption, e.caption) << e.templateId;
        EXPECT_EQ(t.width, e.width) << e.templateId;
        EXPECT_EQ(t.height, e.height) << e.templateId;
        EXPECT_EQ(t.fontName, "MS Sans Serif");
        EXPECT_EQ(t.fontSize, 8);
        // Calling front or back on an empty vector is undefined, so an empty template has to end
        // the test here.
        ASSERT_FALSE(t.controls.empty());
        EXPECT_EQ(t.controls.front().kind, ControlKind::Picture) << e.templateId;
        EXPECT_EQ(t.controls.front().pictureId, e.pictureId) << e.templateId;
        EXPECT_EQ(StaticTexts(t), e.rules) << e.templateId;
        // Id 1 is IDOK in Windows. As the default button it is also what Enter presses, which the
        // closing test further down depends on.
        EXPECT_EQ(t.controls.back().id, 1) << e.templateId;
        EXPECT_EQ(t.controls.back().kind, ControlKind::DefPushButton) << e.templateId;
        EXPECT_EQ(t.controls.back().text, "Close") << e.templateId;
    }
    // 32778 lies between the help commands 32777 and 32782, so a lookup that merely tested a range
    // of numbers would fail here. 0 stands for no page.
    EXPECT_EQ(HelpTemplateForCommand(32778), 0);  // not a help command
}

// Checks the game table against the templates, where the test above checks them against the words
// in this file. A game added to the table without a help page fails here, even if nobody extends
// the expected rows.
TEST(HelpPagesTest, EveryGameOfTheTableHasOnePageShowingItsPicture) {
    for (const GameRow& game : kGameTable) {
        EXPECT_EQ(HelpTemplateForCommand(game.helpCommand), game.helpTemplate) << game.name;
        const DialogTemplate* t = HelpTemplate(game.helpTemplate);
        // The lookup can give a null pointer for an unknown id, so this must hold before the
        // template is read.
        ASSERT_NE(t, nullptr) << game.name;
        EXPECT_EQ(t->controls.front().pictureId, game.helpPicture) << game.name;
    }
    // The loop goes from games to pages only; comparing the counts notices a page added without a
    // game.
    EXPECT_EQ(HelpPages().size(), kGameTable.size());
}

TEST(HelpPagesTest, PicturesSitAtTheTopLeftAndTheRulesFitBesideThem) {
    for (const ExpectedPage& e : kExpected) {
        const DialogTemplate& t = *HelpTemplate(e.templateId);
        const ControlTemplate& picture = t.controls.front();
        const ControlTemplate& close = t.controls.back();
        EXPECT_EQ(picture.x, 7) << e.templateId;
        // Page 171 is the exception, with its picture 7 units lower than on the other pages.
        EXPECT_EQ(picture.y, e.templateId == 171 ? 14 : 7) << e.templateId;
        // 0 means that the size is not checked. Only page 162 has its picture held to a fixed
        // size, 20 by 20.
        const int pictureSize = e.templateId == 162 ? 20 : 0;
        if (pictureSize != 0) {
            EXPECT_EQ(picture.w, pictureSize);
            EXPECT_EQ(picture.h, pictureSize);
        }
        // The button's lower right corner stays 7 units inside the dialog. Page 142 is 408 by 162,
        // so its button must end at x 401 and y 155.
        EXPECT_EQ(close.x + close.w, t.width - 7) << e.templateId;
        EXPECT_EQ(close.y + close.h, t.height - 7) << e.templateId;
        // Carries the lower edge of one rule to the next pass. Starting at 0, it also requires the
        // first rule to begin below the top edge.
        int previousBottom = 0;
        // Skips the picture at index 0 and the button at the end, so that only the rules between
        // them are measured.
        for (std::size_t i = 1; i + 1 < t.controls.size(); ++i) {
            const ControlTemplate& rule = t.controls[i];
            // The picture starts at x 7 and takes 213 units, so a rule may begin at x 220 at the
            // earliest without covering it.
            EXPECT_GE(rule.x, 7 + 213) << e.templateId;  // right of a 320-pixel picture
            EXPECT_LE(rule.x + rule.w, t.width) << e.templateId;
            // Strictly greater, so a gap of at least one unit remains: after a rule that ends at
            // 40, the next may start at 41. This also fails if the rules are listed out of their
            // order down the page.
            EXPECT_GT(rule.y, previousBottom) << e.templateId << " rule " << i;
            // The rules must end above the button even where they would miss it sideways.
            EXPECT_LT(rule.y + rule.h, close.y) << e.templateId << " rule " << i;
            previousBottom = rule.y + rule.h;
        }
    }
}

TEST(HelpPagesTest, AboutAndPauseHaveTheirTextsAndOneButton) {
    const CAboutDlg about;
    EXPECT_EQ(about.TemplateId(), 100);
    EXPECT_EQ(about.Template().caption, "About Pipsquare for Windows");
    EXPECT_EQ(about.Template().width, 235);
    EXPECT_EQ(about.Template().height, 137);
    EXPECT_EQ(about.Template().controls.front().pictureId, 128);
    // Compares the number and order of the texts as well as the words, so a further static line in
    // the box would fail. The version number is part of the text and has to change here with the
    // template.
    EXPECT_EQ(StaticTexts(about.Template()),
              (std::vector<std::string>{"Pipsquare for Windows 1.4",
                                        "Please see the Read Me file for photo credits and other "
                                        "additional information about the Pipsquare games."}));
    // Read from the dialog's control state, not from the template, so it also shows that the state
    // was filled from the template without a call to Initialise.
    EXPECT_EQ(about.State(1).text, "OK");

    const CPauseDialog pause;
    EXPECT_EQ(pause.TemplateId(), 139);
    EXPECT_EQ(pause.Template().caption, "Game Paused");
    EXPECT_EQ(pause.Template().width, 184);
    EXPECT_EQ(pause.Template().height, 42);
    // The button is the whole dialog, with no picture or text beside it. The count must hold
    // before front is read.
    ASSERT_EQ(pause.Template().controls.size(), 1u);
    EXPECT_EQ(pause.Template().controls.front().text, "Resume");
    EXPECT_EQ(pause.Template().controls.front().kind, ControlKind::DefPushButton);
}

TEST(HelpPagesTest, TheOnlyButtonClosesEveryDialogAnyWay) {
    for (const ExpectedPage& e : kExpected) {
        // Both keys are tried on a new dialog, since one that has already ended could not show
        // that the second key works.
        for (const bool escape : {false, true}) {
            CHelpDialog dialog(e.templateId);
            dialog.Initialise();
            // Escape has to close the page although its button has id 1 and not the cancel id 2.
            escape ? dialog.PressEscape() : dialog.PressEnter();
            EXPECT_TRUE(dialog.IsEnded()) << e.templateId;
        }
    }
    CPauseDialog pause;
    pause.Initialise();
    // The pause dialog is closed by a click on its button, where the help pages above were closed
    // by keys. The return value tells that the click was accepted.
    EXPECT_TRUE(pause.ClickControl(1));
    EXPECT_TRUE(pause.IsEnded());
}

}  // namespace
