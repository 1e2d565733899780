// The round a game plays: its fields bound to the view's, its operations forwarded.
#include "view/Round.h"

#include "view/CFdWinView.h"

// Binds a game to the view by reference: no field is copied, so a write to score or giveUpX lands
// in the view at once, and a read gives what the view holds at that moment. A Round must therefore
// not outlive its view. The drawing, sound and timer calls pass straight on to the view or its
// playfield, while EndRound first changes the view's phase.
Round::Round(CFdWinView& view)
    : gameId(view.gameId),
      hitKind(view.hitKind),
      hitIndex(view.hitIndex),
      screenPhase(view.screenPhase),
      timeDifficulty(view.timeDifficulty),
      timeLimitOn(view.timeLimitOn),
      deck(view.deck),
      stock(view.stock),
      cards(view.cards),
      columns(view.columns),
      buttons(view.buttons),
      score(view.score),
      highScoreShown(view.highScoreShown),
      timeLeft(view.timeLeft),
      roundEndReason(view.roundEndReason),
      giveUpX(view.giveUpX),
      giveUpY(view.giveUpY),
      endOffered(view.endOffered),
      revealsLeft(view.revealsLeft),
      stuckWithUndo(view.stuckWithUndo),
      dealerTurn(view.dealerTurn),
      gameCounter(view.gameCounter),
      undoPrevCard(view.undoPrevCard),
      undoUnavailable(view.undoUnavailable),
      blinkTick(view.blinkTick),
      popupPoints(view.popupPoints),
      popupX(view.popupX),
      popupY(view.popupY),
      bestRun(view.bestRun),
      composeBuffer(view.playfield.composeBuffer),
      backgroundBuffer(view.playfield.backgroundBuffer),
      view_(view) {}

Rgb Round::EraseColour() const {
    return view_.playfield.EraseColour();
}

void Round::LoadBackground(int pictureId) {
    view_.LoadBackground(pictureId);
}

void Round::DrawFrame(int x1, int y1, int x2, int y2, Rgb colour) {
    view_.playfield.DrawFrame(x1, y1, x2, y2, colour);
}

void Round::DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque) {
    view_.DrawText(x, y, text, colour, opaque);
}

void Round::DrawNumber(int x, int y, int value, Rgb colour, bool opaque) {
    view_.DrawNumber(x, y, value, colour, opaque);
}

void Round::DrawNumberEndingAt(int endX, int y, int value, Rgb colour, bool opaque) {
    view_.DrawNumberEndingAt(endX, y, value, colour, opaque);
}

void Round::DrawCardSlot(int index) {
    view_.DrawCardSlot(index);
}

void Round::DrawColumn(int index) {
    view_.DrawColumn(index);
}

void Round::DrawStock() {
    view_.DrawStock();
}

void Round::DrawButton(int index) {
    view_.DrawButton(index);
}

void Round::PresentRect(int x, int y, int w, int h) {
    view_.PresentRect(x, y, w, h);
}

void Round::ErasePointsPopup() {
    view_.ErasePointsPopup();
}

void Round::PlayCue(const std::string& file) {
    view_.PlayCue(file);
}

void Round::ArmTimer(int id) {
    view_.ArmTimer(id);
}

void Round::StopTimer(int id) {
    view_.StopTimer(id);
}

void Round::EndRound() {
    // Both fields are set before the view's EndRound runs, so it already finds the round over. The
    // phase also keeps ResumeRound from starting the clock again if the round ends behind a
    // dialog, and while roundUnrecorded is set KeyboardFocus offers no Continue target.
    view_.screenPhase = RoundOver;
    view_.roundUnrecorded = true;
    view_.EndRound();
}
