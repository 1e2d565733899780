// The help pages: the caption, size and rule texts of each game's page.
#include "resources/GameTable.h"
#include "resources/HelpTemplates.h"

// Holds the caption, size and rule texts of each How To Play page and hands them out as one shared
// list. An entry gives only its gameId and wording; WithGameRows then looks up that gameId in the
// game table and fills in the menu command, template id and picture id. HelpTemplate lays out a
// dialog from each finished entry, and HelpTemplateForCommand searches the same list by command,
// so both depend on that lookup having been done. The list follows the Help menu, originals before
// EX variants, so Memory Deck (gameId 9) stands sixth and a page must not be indexed by gameId -
// 1.
const std::vector<HelpPage>& HelpPages() {
    // The list is built once, on the first call. Entries are filled by position in the order
    // HelpPage declares its fields: gameId, caption, width, height, rules, then optionally
    // smallPicture and pictureTop. A field inserted among these in HelpPage would shift the values
    // here. 5x5 Poker adds true for a small picture; Memory Deck passes false only to reach
    // pictureTop, which it sets to 14 instead of 7. Each string in the rules is one paragraph with
    // its own control, and its length decides the height it gets, so a longer text may need a
    // larger page height, the second number.
    static const std::vector<HelpPage> pages = WithGameRows({
        {GameThreePeaks,
         "How to Play Three Peaks",
         408,
         162,
         {
             "Game object: Take all 30 cards from the playfield.",
             "The face-down pile with the number on it is the STOCK PILE.  The card next "
             "to it is the CURRENT CARD.",
             "Click a playfield card with a value ONE HIGHER or ONE LOWER than the "
             "current card to remove it from the playfield, making it the new current "
             "card.  The round is completed when the playfield is cleared.",
             "If there are no legal moves, click the stock pile to take a new current "
             "card.  You lose when there are no more moves and the stock pile is empty.",
         }},
        {GameFiveOnThree,
         "How To Play 5-On-3",
         409,
         162,
         {
             "Game object: Play the cards from the lower area to the upper area while "
             "scoring as many points as possible.",
             "Click a card in the lower area to select it, then click a spot in the upper "
             "area to play the card and score the indicated points.  Cards may be played "
             "on empty spaces, or on other cards with the same VALUE or SUIT.",
             "If you match VALUE, the point value of the spot will be increased.",
             "A round is completed when all cards are played.  You lose if there are no "
             "more legal moves.",
         }},
        {GameTwentyOne,
         "How To Play 21",
         406,
         170,
         {
             "Game object: Form as many card combinations totaling 21 points as possible.",
             "A card will be shown.  Click one of the four \"Add\" buttons to add it to one "
             "of the four piles.",
             "A pile's score is shown above its pile.  Number cards are worth face "
             "value.  Jacks, Queens and Kings are worth 10, and Aces are worth either 1 "
             "or 11 points.  (The best value will be used automatically.)",
             "If a pile's score reaches 21, the pile will be emptied and points will be "
             "scored.  If a pile's score exceeds 21, the pile is \"busted\" and may no "
             "longer be used.",
             "The round is complete when all cards are played.  You lose if you bust all "
             "four piles.  (Even if you played all 30 cards, you STILL lose if you bust "
             "all four piles.)",
         }},
        {GameFiveByFivePoker,
         "How to Play 5x5 Poker",
         407,
         183,
         {
             "Game object: Score as many points as possible by placing cards to form 10 "
             "different poker hands.",
             "The next card to be played will be shown.  Click any of the 25 empty slots "
             "to place the card and reveal the next.",
             "Poker hands can be arranged either horizontally or vertically.  If you form "
             "a winning hand, the points earned will be displayed on that hand's row or "
             "column.  ",
             "You may replace any card you placed earlier by clicking on it.  The current "
             "card will take that place instead.  You may also click the \"Skip\" button to "
             "skip the current card.  You may replace or skip up to three times per round.",
             "The round is over when all 25 slots have been filled.  If you have skips "
             "remaining, you may use them or click \"End\" to end the round.",
         },
         true},
        {GameFormEleven,
         "How to Play Form-11",
         408,
         162,
         {
             "Game object: Take all cards from the playfield.",
             "Click a card to select it.  Selected cards will be highlighted in blue.",
             "Select a combination of cards worth 11 points to take all cards in the "
             "combination from the playfield.  Number cards are worth their number; aces "
             "are worth 1 point.",
             "Cards blocked by other cards below them cannot be selected.  If there are "
             "no legal moves, click the stock pile to take a new card from stock.  Unused "
             "cards taken from stock will be added to the playfield.",
             "A round is completed when the playfield is empty.  You lose if the stock is "
             "empty and there are no legal moves.",
         }},
        {GameMemoryDeck,
         "How to Play Memory Deck",
         408,
         177,
         {
             "Game object: Match all 26 pairs in the deck while scoring as many points as "
             "possible.",
             "Click two cards in sequence to reveal them.  If you form a pair, the pair "
             "will be removed from the playfield and points will be scored.",
             "Points scored are determined by the multiplier, which will rise as you "
             "clear pairs.  It will rise more quickly if you clear multiple pairs without "
             "making mistakes in between.",
             "The points scored will be doubled if you clear a pair of cards that have a "
             "value ONE HIGHER or ONE LOWER than the previous pair you cleared.",
             "Cards removed from the playfield are replaced by cards from the stockpile "
             "until it is exhausted.  A round is completed when the playfield is empty.",
         },
         false,
         14},
        {GameThreePeaksEx,
         "How to Play Three Peaks EX",
         408,
         162,
         {
             "Game object: Take all 30 cards from the playfield.",
             "Gameplay is identical to that of Three Peaks, with the following exceptions:",
             "1) When you begin, you will be prompted to reveal 3 cards.  You may reveal "
             "any 3 face-down cards on the playfield, but you may not actually take them "
             "from the field until they are unblocked by cards on lower rows.",
             "2) You may click the Undo button to take back your last move.  This may "
             "only be done once per round.",
         }},
        {GameFiveOnThreeEx,
         "How To Play 5-On-3 EX",
         409,
         162,
         {
             "Game object: Play the cards from the lower area to the upper area while "
             "scoring as many points as possible.",
             "Gameplay is identical to that of 5-On-3, with the following exceptions:",
             "1) The next card to be inserted into the lower area will be displayed to "
             "the left of the area.",
             "2) You will NOT score points when increasing a spot's value.  You ONLY "
             "score points when matching suit.",
             "3) Spot point values have increased.",
             "4) You may click the Undo button to take back your last move.  This may "
             "only be done once per round.",
         }},
        {GameTwentyOneEx,
         "How To Play 21",
         406,
         170,
         {
             "Game object: Form as many card combinations totaling 21 points as possible.",
             "Gameplay is identical to that of 21, with the following exceptions:",
             "1) You may press the Skip button to skip the current card.  This may be "
             "done up to three times per round.",
             "2) 35 cards are played per round, instead of 30.",
             "3) The fifth pile off to the right (above the Skip button) is the \"dealer "
             "pile.\"  At the end of each round, the dealer will draw until its pile "
             "reaches 17 points or more.  Every player pile that beats the dealer pile "
             "will score a 5000-point bonus!",
         }},
    });
    // The reference stays valid until the program ends, because the list is static and const.
    // Callers can therefore keep iterators or pointers into it, as the search in
    // HelpTemplateForCommand does while it runs, and no call after the first copies the texts
    // again.
    return pages;
}
