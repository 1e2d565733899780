// The contract between the view and one game: the sections the view runs at fixed points.
// The game table picks a game's unit by gameId.
#pragma once

#include <string>
#include <vector>

#include "resources/GameTable.h"  // FindGameSection: the unit of each gameId
#include "view/HitObjects.h"      // ScreenText
#include "view/Round.h"

struct Tally;

// One working field of a game's own round state, as the driver's dump shows it.
struct GameField {
    std::string name;
    std::vector<int> values;  // one value, or the elements of an array
    bool isArray = false;
    bool isBool = false;
};

struct GameSection {
    virtual ~GameSection() = default;
    // Inside StartRound, after the common head: background, deal, fixed texts, give-up
    // button position and timeLeft. Presents nothing.
    virtual void Deal(Round round) = 0;
    // Inside HandleGameClick: reads hitKind and hitIndex, plays the move, presents what
    // changed and sets roundEndReason when the round is over. Never sets screenPhase.
    virtual void Click(Round round) = 0;
    // Work of the game's own timers; ids of no concern to the game are ignored.
    virtual void Timer(Round /*round*/, int /*id*/) {}
    // What the common code does to a round in play, for the game's own timers: a dialog
    // covers the playfield (Suspend) and goes (Resume, only while the round is in play); the
    // round ends or the game is ended (Stop).
    virtual void Suspend(Round /*round*/) {}
    virtual void Resume(Round /*round*/) {}
    virtual void Stop(Round /*round*/) {}
    // The player gave up (roundEndReason is GaveUp): the game may read it as another end.
    virtual void GiveUp(Round /*round*/) {}
    // The game's lines of the bonus tally (drawn for Completed and NoMoreMoves; see
    // play/Tally.h for the line shapes).
    virtual void BonusLines(Round /*round*/, Tally& /*tally*/) {}
    // What the keyboard focus and assistive technology ask of the game's objects (by hit kind
    // and index, as Click reads them), each answered by the game's own click rules:
    // whether a click on the object now plays something (a click that changes nothing of the
    // round does not count) ...
    virtual bool CanAct(const Round& /*round*/, int /*kind*/, int /*index*/) const { return false; }
    // ... whether the card at this index is held in place by others still there ...
    virtual bool Blocked(const Round& /*round*/, int /*index*/) const { return false; }
    // ... and where the object stands, as a screen reader names it ("Row 2, column 3",
    // "Peak 1", "Waste"); empty for none.
    virtual std::string PlaceName(int /*kind*/, int /*index*/) const { return ""; }
    // The texts of the round a screen reader reads besides the objects' names.
    virtual std::vector<ScreenText> Texts(const Round& /*round*/) const { return {}; }
    // The round state the unit keeps itself, by name.
    virtual std::vector<GameField> WorkingFields() const { return {}; }
};
