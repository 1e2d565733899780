// 5-On-3 and 5-On-3 EX: cards from five lower places go onto three valued spots by suit or
// value, and a card of the same value raises the spot; EX shows the next card and has one Undo.
#pragma once

#include <array>
#include <string>

#include "view/GameSection.h"

class FiveOnThree : public GameSection {
public:
    void Deal(Round round) override;
    void Click(Round round) override;
    void Timer(Round round, int id) override;
    void Stop(Round round) override;
    void GiveUp(Round round) override;
    void BonusLines(Round round, Tally& tally) override;
    bool CanAct(const Round& round, int kind, int index) const override;
    std::string PlaceName(int kind, int index) const override;
    std::vector<GameField> WorkingFields() const override;

    // The rules as plain functions of their inputs; cards are card numbers, -1 for none.
    static int RaiseStep(bool ex, int spot);   // also the spot's starting value
    static bool Fits(int spotCard, int card);  // empty spot, same suit or same value
    struct Move {
        int value;   // the spot's value after the move
        int points;  // what the move adds to the score
        bool raise;  // a card of the same value: the spot's value went up
    };
    static Move Score(bool ex, int spot, int value, int spotCard, int card);
    // The cue of a play on a spot already raised this many times.
    static std::string Cue(bool raise, int raises);
    // Whether taking back the last move (its card now on spot undoSpot, come from lower place
    // undoPlace onto undoPrevCard) opens a move: the card fits another spot, the spot was
    // empty, or a lower card other than the refill fits the card it covered.
    static bool UndoWouldHelp(const std::array<int, 3>& spotCards,
                              const std::array<int, 5>& lowerCards, int undoSpot, int undoPlace,
                              int undoPrevCard);

private:
    void SelectLower(Round& round, int place);
    void Play(Round& round, int spot);
    void Undo(Round& round);
    void ShowNext(Round& round) const;
    void AfterClick(Round& round);
    void OfferUndo(Round& round) const;
    bool AnyMove(const Round& round) const;
    std::array<int, 3> SpotCards(const Round& round) const;
    std::array<int, 5> LowerCards(const Round& round) const;

    int selectedLower = -1;           // lower place 0..4 of the selected card, -1 none
    std::array<int, 3> spotRaises{};  // raises made on each spot this round
    int undoSpot = -2;                // EX: spot of the last move, -2 no move yet
    int undoPlace = -1;               // EX: lower place the last card came from
    int undoPoints = 0;               // EX: what the last move scored, 0 for a raise
};
