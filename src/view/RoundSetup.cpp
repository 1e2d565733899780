// StartRound: the common set-up of every round around the game's deal, and the playfield
// frame it draws (header, time, give-up button, round banner).
#include "view/CFdWinView.h"
#include "view/GameSection.h"
#include "view/HitObjects.h"

namespace {

// The round banner: a dark box with a white frame, kept in the spare buffer.
constexpr Rect kBanner = kRoundBanner;

}  // namespace

void CFdWinView::StartRound() {
    roundsDealt += 1;
    tallyTexts.clear();
    // Fresh card objects, a new shuffle, all out of reach of clicks until the deal places them.
    deck.Shuffle();
    while (!stock.IsEmpty()) stock.Pop();
    stock.Place(-1, -1);
    for (Card& c : cards) {
        c.SetNumber(-1);
        c.TurnFaceDown();
        c.SetTag(-1);
        c.Place(-1, -1, 0);
        c.Deselect();
    }
    for (CardColumn& c : columns) {
        c.Clear();
        c.SetTag(-1);
        c.Place(-1, -1, 0);
    }
    for (Button& b : buttons) {
        b.SetText("");
        b.Deactivate();
        b.SetRect(-1, -1, 0, 0);
        b.SetColour(kDark);
    }
    giveUpX = giveUpY = -1;
    roundEndReason = 0;

    // The round's banner, composed and then kept only in the spare buffer.
    const int d = roundNumber > 9 ? -4 : 0;
    playfield.composeBuffer.FillRect({kBanner.x, kBanner.y, 88, 40}, kDark);
    playfield.DrawFrame(kBanner.x, kBanner.y, kBanner.x + 88, kBanner.y + 40, kWhite);
    DrawText(292 + d, 234, isChallenge ? "stage" : "round", kWhite, false);
    DrawNumber(340 + d, 234, roundNumber, kGreen, false);
    playfield.SpareBuffer().Fill(playfield.EraseColour());
    playfield.SpareBuffer().CopyFrom(playfield.composeBuffer, kBanner.x, kBanner.y, kBanner.w,
                                     kBanner.h, kBanner.x, kBanner.y);
    ClearPlayfield();

    // The header: initials, high score, mode, round and the bonus-round threshold.
    DrawText(17, 9, initials, kGreen, false);
    initialsLit = true;
    ArmTimer(TimerInitialsBlink);
    DrawText(281, 9, "high score", kRed, false);
    DrawText(9, 456, isChallenge ? "stage" : "round", kWhite, false);
    DrawNumber(58, 456, roundNumber, kGreen, false);
    const char* modeWord = isChallenge ? "challenge" : gameMode == Marathon ? "marathon" : "arcade";
    DrawText(9, 444, modeWord, kWhite, false);
    DrawText(464, 440, "time", kWhite, false);
    if (gameMode == Arcade && roundNumber != 3) {
        DrawText(464, 456, "bonus round at", kWhite, false);
        DrawNumber(592, 456, BonusThreshold(), kGreen, false);
    }
    DrawNumberEndingAt(65, 17, score, kWhite, true);
    DrawNumberEndingAt(345, 17, highScoreShown, kWhite, true);

    // No points popup yet; the score so far is where this round starts; a course picks its
    // stage's game.
    popupPoints = popupX = popupY = -1;
    roundStartScore = score;
    if (isChallenge) gameId = courseGames[static_cast<std::size_t>(roundNumber - 1)];

    // The game deals. A game without a unit shows the frame only, with its clock.
    if (GameSection* section = FindGameSection(gameId)) {
        section->Deal(*this);
    } else {
        timeLeft = RoundSeconds(gameId, timeDifficulty, timeLimitOn);
    }

    // The give-up button, where the deal put it.
    if (giveUpX != -1) {
        playfield.composeBuffer.FillRect({giveUpX, giveUpY, kGiveUpBoxWidth, kGiveUpBoxHeight},
                                         kDark);
        playfield.DrawFrame(giveUpX, giveUpY, giveUpX + kGiveUpBoxWidth, giveUpY + kGiveUpBoxHeight,
                            kWhite);
        DrawText(giveUpX + 8, giveUpY + 17, "give up", kRed, false);
    }

    // The clock waits for the first click.
    clockStarted = false;
    DrawTimeLeft();

    // On screen, with the banner over the playfield for the first second.
    PresentAll();
    screenPhase = Playing;
    playfield.PresentRectFromSpare(kBanner.x, kBanner.y, kBanner.w, kBanner.h);
    bannerShown = true;
    ArmTimer(TimerBannerClear);
}

void CFdWinView::DrawTimeLeft() {
    DrawText(504, 440, "   ", kWhite, true);
    DrawNumberEndingAt(528, 440, timeLeft, timeLeft > 20 ? kGreen : kRed, true);
}
