// Round: what a game may touch of the view while it deals and plays a round. Its card
// objects, the score and the working fields the common code reads (under their own names),
// drawing into the playfield as composed, its sounds and its timers by id; nothing of the
// host, the dialogs, the saved data but its records, or the rest of the view.
#pragma once

#include <array>
#include <string>

#include "cards/Button.h"
#include "cards/Card.h"
#include "cards/CardColumn.h"
#include "cards/Deck.h"
#include "cards/Pile.h"
#include "painting/Colours.h"
#include "platform/Surface.h"
#include "savedata/SavedFields.h"

class CFdWinView;

// A view converts to the round it plays, so the common code hands a game `*this`. A Round
// only refers to the view: it is made for each call and passed by value.
class Round {
public:
    Round(CFdWinView& view);

    // What the player did and how the game was started, as the game reads them.
    const int& gameId;
    const int& hitKind;
    const int& hitIndex;
    const int& screenPhase;
    const int& timeDifficulty;
    const bool& timeLimitOn;

    // The card objects, reset at every round start.
    Deck& deck;
    Pile& stock;
    std::array<Card, 40>& cards;
    std::array<CardColumn, 6>& columns;
    std::array<Button, 5>& buttons;

    // The score, the clock and the fields the common code reads.
    int& score;
    int& highScoreShown;
    int& timeLeft;
    int& roundEndReason;
    int& giveUpX;
    int& giveUpY;
    bool& endOffered;
    int& revealsLeft;
    bool& stuckWithUndo;
    bool& dealerTurn;
    int& gameCounter;
    int& undoPrevCard;
    bool& undoUnavailable;
    int& blinkTick;
    int& popupPoints;
    int& popupX;
    int& popupY;
    PerGame<int>& bestRun;  // the records the data file keeps, by gameId - 1

    // Drawing: the playfield as composed, the background beneath it, and the card objects
    // painted as they stand (each presents itself while Playing).
    Surface& composeBuffer;
    const Surface& backgroundBuffer;
    Rgb EraseColour() const;
    void LoadBackground(int pictureId);
    void DrawFrame(int x1, int y1, int x2, int y2, Rgb colour);
    void DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque);
    void DrawNumber(int x, int y, int value, Rgb colour, bool opaque);
    void DrawNumberEndingAt(int endX, int y, int value, Rgb colour, bool opaque);
    void DrawCardSlot(int index);
    void DrawColumn(int index);
    void DrawStock();
    void DrawButton(int index);
    void PresentRect(int x, int y, int w, int h);
    void ErasePointsPopup();

    void PlayCue(const std::string& file);
    void ArmTimer(int id);
    void StopTimer(int id);

    // Ends the round where it stands, outside a click (roundEndReason set): the round-end
    // phase, counted in the statistics, and the common round end.
    void EndRound();

private:
    CFdWinView& view_;
};
