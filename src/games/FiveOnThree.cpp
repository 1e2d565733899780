// The rules of 5-On-3 and 5-On-3 EX: the deal, selecting a lower card, playing it onto a
// spot with its points, raises and cues, the next-card display and the checks after a click.
#include "games/FiveOnThree.h"

#include "games/ExUndo.h"

#include <algorithm>

#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/Round.h"
#include "view/ViewIds.h"

namespace {

constexpr int kSpots = 3;       // cards[0..2]
constexpr int kLowerFirst = 3;  // cards[3..7]
constexpr int kLowerPlaces = 5;
constexpr int kNext = 8;  // EX: the next card of the stock
constexpr int kRoundCards = 30;
constexpr int kMaxCue = 10;

// Each figure is both a spot's starting value and the amount a raise adds, so spot 0 of the
// original game goes 300, 600, 900.
constexpr std::array<int, kSpots> kSteps{300, 200, 100};
constexpr std::array<int, kSpots> kExSteps{600, 400, 300};

// Card numbers run in blocks of 13, one per suit: card 27 has suit 2 and value 1.
int SuitOf(int card) {
    return card / 13;
}

int ValueOf(int card) {
    return card % 13;
}

// Two thirds of a channel, as the dimmed tag box shows it.
int Dim(int channel) {
    return 2 * (channel / 3);
}

// The "NEXT" label over the next card, on a box of the dimmed background.
void DrawNextLabel(Round& round) {
    constexpr int x = 55, y = 290, w = 40, h = 8;
    Round& field = round;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            // The pixel is read from the background, not from the compose buffer, because the
            // label is redrawn after each EX click and would otherwise get darker every time.
            const Rgb c = field.backgroundBuffer.Pixel(x + col, y + row);
            field.composeBuffer.SetPixel(x + col, y + row,
                                         RGB(Dim(RedOf(c)), Dim(GreenOf(c)), Dim(BlueOf(c))));
        }
    }
    round.DrawText(59, y, "NEXT", kWhite, false);
    // Outside the Playing phase the label is only composed, not presented.
    if (round.screenPhase == Playing) round.PresentRect(x, y, w, h);
}

}  // namespace

// --- The rules ---

int FiveOnThree::RaiseStep(bool ex, int spot) {
    return (ex ? kExSteps : kSteps)[static_cast<std::size_t>(spot)];
}

// The -1 test on the card must come first: -1 / 13 is 0, so an empty lower place would otherwise
// match any spot of suit 0, and would also fit an empty spot.
bool FiveOnThree::Fits(int spotCard, int card) {
    if (card == -1) return false;
    return spotCard == -1 || SuitOf(spotCard) == SuitOf(card) || ValueOf(spotCard) == ValueOf(card);
}

// A matching value wins over a matching suit and raises the spot by one step. With spot 0 at its
// starting value, the original game goes from 300 to 600 and pays 600, while EX goes from 600 to
// 1200 and pays nothing for that move. Any other play pays the current value and leaves it
// unchanged.
FiveOnThree::Move FiveOnThree::Score(bool ex, int spot, int value, int spotCard, int card) {
    if (spotCard != -1 && ValueOf(spotCard) == ValueOf(card)) {
        const int raised = value + RaiseStep(ex, spot);
        return {raised, ex ? 0 : raised, true};
    }
    return {value, value, false};
}

std::string FiveOnThree::Cue(bool raise, int raises) {
    // The count is taken before the current play: no raises gives cue 1, two raises give cue 3,
    // and from nine raises on it stays at 10.
    const int n = std::min(raises + 1, kMaxCue);
    return std::string(raise ? "sound\\pile" : "sound\\card") + std::to_string(n) + ".wav";
}

// --- The round ---

void FiveOnThree::Deal(Round round) {
    const bool ex = round.gameId == GameFiveOnThreeEx;
    round.LoadBackground(FindGame(round.gameId)->background);
    for (int s = 0; s < kSpots; ++s) {
        Card& spot = round.cards[static_cast<std::size_t>(s)];
        spot.Place(200 + 100 * s, 140, 0);
        spot.TurnFaceUp();
        // The tag holds the spot's current value; Play reads it for scoring and writes the raised
        // value back.
        spot.SetTag(RaiseStep(ex, s));
        round.DrawCardSlot(s);
    }
    // EX moves the stock up because its next card takes the position at (50, 300).
    round.stock.Place(50, ex ? 210 : 300);
    // Five of these 30 cards go straight to the lower places, which leaves 25 for refills.
    for (int k = 0; k < kRoundCards; ++k) round.stock.Push(round.deck.Draw());
    for (int p = 0; p < kLowerPlaces; ++p) {
        Card& place = round.cards[static_cast<std::size_t>(kLowerFirst + p)];
        place.Place(150 + 75 * p, 300, 1);
        place.TurnFaceUp();
        place.SetNumber(round.stock.Pop());
        round.DrawCardSlot(kLowerFirst + p);
    }

    // This keeps the Undo branch of Click closed in the original game; the EX block below opens
    // it.
    round.undoUnavailable = true;
    round.stuckWithUndo = false;
    round.undoPrevCard = -1;
    // The unit outlives a round, so what the last round left in these members must be cleared
    // here.
    undoSpot = -2;
    undoPlace = -1;
    undoPoints = 0;
    selectedLower = -1;
    spotRaises = {0, 0, 0};

    if (ex) {
        Card& next = round.cards[kNext];
        next.Place(50, 300, 0);
        next.TurnFaceUp();
        ShowNext(round);
        undoSpot = -2;
        round.undoUnavailable = false;
        PlaceUndoButton(round);
    }

    round.DrawStock();
    round.giveUpX = ex ? 45 : 90;
    round.giveUpY = ex ? 395 : 403;
    round.timeLeft = RoundSeconds(round.gameId, round.timeDifficulty, round.timeLimitOn);
}

void FiveOnThree::Click(Round round) {
    const int i = round.hitIndex;
    if (round.hitKind == HitCard && i >= kLowerFirst && i < kLowerFirst + kLowerPlaces) {
        if (!round.cards[static_cast<std::size_t>(i)].IsEmpty())
            SelectLower(round, i - kLowerFirst);
    } else if (round.hitKind == HitCard && i >= 0 && i < kSpots) {
        if (selectedLower != -1) Play(round, i);
    } else if (round.hitKind == HitButton && i == 0 && !round.undoUnavailable && undoSpot != -2) {
        Undo(round);
    }
    // The checks run after every click, even one that hit nothing or was refused.
    AfterClick(round);
}

// What Click would do with the object, without doing it: select another lower card, play the
// selected one onto a spot it fits, or take back the last move.
bool FiveOnThree::CanAct(const Round& round, int kind, int index) const {
    if (kind == HitCard && index >= kLowerFirst && index < kLowerFirst + kLowerPlaces) {
        // Clicking the selected card again would only deselect and reselect it, so that does not
        // count as an action.
        return !round.cards[static_cast<std::size_t>(index)].IsEmpty() &&
               index - kLowerFirst != selectedLower;
    }
    if (kind == HitCard && index >= 0 && index < kSpots) {
        if (selectedLower == -1) return false;
        const int card =
            round.cards[static_cast<std::size_t>(kLowerFirst + selectedLower)].Number();
        return Fits(round.cards[static_cast<std::size_t>(index)].Number(), card);
    }
    // This repeats the Undo condition in Click; the two must change together.
    return kind == HitButton && index == 0 && !round.undoUnavailable && undoSpot != -2;
}

std::string FiveOnThree::PlaceName(int kind, int index) const {
    if (kind != HitCard) return "";
    if (index >= 0 && index < kSpots) return "Spot " + std::to_string(index + 1);
    if (index >= kLowerFirst && index < kLowerFirst + kLowerPlaces) {
        return "Lower place " + std::to_string(index - kLowerFirst + 1);
    }
    return index == kNext ? "Next" : "";
}

void FiveOnThree::SelectLower(Round& round, int place) {
    if (selectedLower != -1) {
        round.cards[static_cast<std::size_t>(kLowerFirst + selectedLower)].Deselect();
        round.DrawCardSlot(kLowerFirst + selectedLower);
    }
    selectedLower = place;
    round.PlayCue("sound\\stock.wav");
    round.cards[static_cast<std::size_t>(kLowerFirst + place)].Select();
    round.DrawCardSlot(kLowerFirst + place);
}

void FiveOnThree::Play(Round& round, int s) {
    const bool ex = round.gameId == GameFiveOnThreeEx;
    const int from = kLowerFirst + selectedLower;
    Card& spot = round.cards[static_cast<std::size_t>(s)];
    Card& place = round.cards[static_cast<std::size_t>(from)];
    if (!Fits(spot.Number(), place.Number())) return;  // the selection stays

    // The score depends on the card being covered, so it is worked out before the spot takes its
    // new number.
    const Move move = Score(ex, s, spot.Tag(), spot.Number(), place.Number());
    int& raises = spotRaises[static_cast<std::size_t>(s)];
    if (ex) {
        if (!move.raise) {
            round.score += move.points;
            undoPoints = move.points;
        }
        undoSpot = s;
        undoPlace = selectedLower;
        // Undo puts this card back on the spot, so it is saved before SetNumber overwrites it.
        round.undoPrevCard = spot.Number();
    }
    if (move.raise) {
        // Zero tells Undo that the move was a raise, so it lowers the tag by one step. A plain EX
        // play cannot be mistaken for one, as it scores at least 300.
        undoPoints = 0;
        spot.SetTag(move.value);
        round.PlayCue(Cue(true, raises));
        raises += 1;
    } else {
        round.PlayCue(Cue(false, raises));
    }
    if (!ex) round.score += move.points;

    spot.SetNumber(place.Number());
    round.DrawCardSlot(s);

    // A played card is replaced at once while the stock lasts; after that its place stays empty at
    // -1.
    if (round.stock.IsEmpty()) {
        place.SetNumber(-1);
    } else {
        place.SetNumber(round.stock.Pop());
        round.DrawStock();
    }
    round.DrawCardSlot(from);
    place.Deselect();
    round.DrawCardSlot(from);
    selectedLower = -1;
}

// EX: the next card of the stock, shown but not taken, under its label.
void FiveOnThree::ShowNext(Round& round) const {
    const Pile& stock = round.stock;
    round.cards[kNext].SetNumber(
        stock.IsEmpty() ? -1 : stock.cards[static_cast<std::size_t>(stock.Count() - 1)]);
    round.DrawCardSlot(kNext);
    DrawNextLabel(round);
}

void FiveOnThree::AfterClick(Round& round) {
    const bool ex = round.gameId == GameFiveOnThreeEx;
    if (ex) {
        ShowNext(round);
        // The first move lights the Undo button.
        Button& undo = round.buttons[0];
        if (!undo.IsActive() && undoSpot != -2 && !round.undoUnavailable) {
            undo.Activate();
            round.DrawButton(0);
        }
    }

    // Completed is tested afterwards and overrides this, since empty lower places also leave no
    // move.
    if (!AnyMove(round)) round.roundEndReason = NoMoreMoves;
    const auto lower = LowerCards(round);
    const bool cleared = std::all_of(lower.begin(), lower.end(), [](int c) { return c == -1; });
    if (cleared && round.stock.IsEmpty()) round.roundEndReason = Completed;

    // The undoSpot test must precede UndoWouldHelp, which uses it as an array index. OfferUndo
    // then clears the end reason, so the round goes on.
    if (ex && round.roundEndReason == NoMoreMoves && !round.undoUnavailable && undoSpot != -2 &&
        UndoWouldHelp(SpotCards(round), lower, undoSpot, undoPlace, round.undoPrevCard)) {
        OfferUndo(round);
    }
}

// The stock need not be looked at, because its cards reach the lower places only when a play is
// made.
bool FiveOnThree::AnyMove(const Round& round) const {
    for (const int card : LowerCards(round)) {
        for (const int spotCard : SpotCards(round)) {
            if (Fits(spotCard, card)) return true;
        }
    }
    return false;
}

std::array<int, 3> FiveOnThree::SpotCards(const Round& round) const {
    return {round.cards[0].Number(), round.cards[1].Number(), round.cards[2].Number()};
}

// The order follows the places, as UndoWouldHelp skips the refill by its index undoPlace.
std::array<int, 5> FiveOnThree::LowerCards(const Round& round) const {
    std::array<int, kLowerPlaces> lower{};
    for (int p = 0; p < kLowerPlaces; ++p) {
        lower[static_cast<std::size_t>(p)] =
            round.cards[static_cast<std::size_t>(kLowerFirst + p)].Number();
    }
    return lower;
}

void FiveOnThree::BonusLines(Round round, Tally& tally) {
    CompleteLine(round, tally, 49, 20000);
}

std::vector<GameField> FiveOnThree::WorkingFields() const {
    return {
        {"selectedLower", {selectedLower}},
        {"spotRaises", {spotRaises.begin(), spotRaises.end()}, true},
        {"undoSpot", {undoSpot}},
        {"undoPlace", {undoPlace}},
        {"undoPoints", {undoPoints}},
    };
}

GameSection& FiveOnThreeSection() {
    // The object is built on the first call and the same one is returned from then on.
    static FiveOnThree unit;
    return unit;
}
