// The rules of 5-On-3 and 5-On-3 EX: the deal, selecting a lower card, playing it onto a
// spot with its points, raises and cues, the next-card display and the checks after a click.
#include "games/FiveOnThree.h"

#include "games/ExUndo.h"

#include <algorithm>

#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/CFdWinView.h"

namespace {

constexpr int kSpots = 3;       // cards[0..2]
constexpr int kLowerFirst = 3;  // cards[3..7]
constexpr int kLowerPlaces = 5;
constexpr int kNext = 8;  // EX: the next card of the stock
constexpr int kRoundCards = 30;
constexpr int kMaxCue = 10;

constexpr std::array<int, kSpots> kSteps{300, 200, 100};
constexpr std::array<int, kSpots> kExSteps{600, 400, 300};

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
void DrawNextLabel(CFdWinView& view) {
    constexpr int x = 55, y = 290, w = 40, h = 8;
    Playfield& field = view.playfield;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const Rgb c = field.backgroundBuffer.Pixel(x + col, y + row);
            field.composeBuffer.SetPixel(x + col, y + row,
                                         RGB(Dim(RedOf(c)), Dim(GreenOf(c)), Dim(BlueOf(c))));
        }
    }
    view.DrawText(59, y, "NEXT", kWhite, false);
    if (view.screenPhase == Playing) view.PresentRect(x, y, w, h);
}

}  // namespace

// --- The rules ---

int FiveOnThree::RaiseStep(bool ex, int spot) {
    return (ex ? kExSteps : kSteps)[static_cast<std::size_t>(spot)];
}

bool FiveOnThree::Fits(int spotCard, int card) {
    if (card == -1) return false;
    return spotCard == -1 || SuitOf(spotCard) == SuitOf(card) || ValueOf(spotCard) == ValueOf(card);
}

FiveOnThree::Move FiveOnThree::Score(bool ex, int spot, int value, int spotCard, int card) {
    if (spotCard != -1 && ValueOf(spotCard) == ValueOf(card)) {
        const int raised = value + RaiseStep(ex, spot);
        return {raised, ex ? 0 : raised, true};
    }
    return {value, value, false};
}

std::string FiveOnThree::Cue(bool raise, int raises) {
    const int n = std::min(raises + 1, kMaxCue);
    return std::string(raise ? "sound\\pile" : "sound\\card") + std::to_string(n) + ".wav";
}

// --- The round ---

void FiveOnThree::Deal(CFdWinView& view) {
    const bool ex = view.gameId == GameFiveOnThreeEx;
    view.LoadBackground(FindGame(view.gameId)->background);
    for (int s = 0; s < kSpots; ++s) {
        Card& spot = view.cards[static_cast<std::size_t>(s)];
        spot.Place(200 + 100 * s, 140, 0);
        spot.TurnFaceUp();
        spot.SetTag(RaiseStep(ex, s));
        view.DrawCardSlot(s);
    }
    view.stock.Place(50, ex ? 210 : 300);
    for (int k = 0; k < kRoundCards; ++k) view.stock.Push(view.deck.Draw());
    for (int p = 0; p < kLowerPlaces; ++p) {
        Card& place = view.cards[static_cast<std::size_t>(kLowerFirst + p)];
        place.Place(150 + 75 * p, 300, 1);
        place.TurnFaceUp();
        place.SetNumber(view.stock.Pop());
        view.DrawCardSlot(kLowerFirst + p);
    }

    view.undoUnavailable = true;
    view.stuckWithUndo = false;
    view.undoPrevCard = -1;
    undoSpot = -2;
    undoPlace = -1;
    undoPoints = 0;
    selectedLower = -1;
    spotRaises = {0, 0, 0};

    if (ex) {
        Card& next = view.cards[kNext];
        next.Place(50, 300, 0);
        next.TurnFaceUp();
        ShowNext(view);
        undoSpot = -2;
        view.undoUnavailable = false;
        PlaceUndoButton(view);
    }

    view.DrawStock();
    view.giveUpX = ex ? 45 : 90;
    view.giveUpY = ex ? 395 : 403;
    view.timeLeft = RoundSeconds(view.gameId, view.timeDifficulty, view.timeLimitOn);
}

void FiveOnThree::Click(CFdWinView& view) {
    const int i = view.hitIndex;
    if (view.hitKind == HitCard && i >= kLowerFirst && i < kLowerFirst + kLowerPlaces) {
        if (!view.cards[static_cast<std::size_t>(i)].IsEmpty()) SelectLower(view, i - kLowerFirst);
    } else if (view.hitKind == HitCard && i >= 0 && i < kSpots) {
        if (selectedLower != -1) Play(view, i);
    } else if (view.hitKind == HitButton && i == 0 && !view.undoUnavailable && undoSpot != -2) {
        Undo(view);
    }
    AfterClick(view);
}

void FiveOnThree::SelectLower(CFdWinView& view, int place) {
    if (selectedLower != -1) {
        view.cards[static_cast<std::size_t>(kLowerFirst + selectedLower)].Deselect();
        view.DrawCardSlot(kLowerFirst + selectedLower);
    }
    selectedLower = place;
    view.PlayCue("sound\\stock.wav");
    view.cards[static_cast<std::size_t>(kLowerFirst + place)].Select();
    view.DrawCardSlot(kLowerFirst + place);
}

void FiveOnThree::Play(CFdWinView& view, int s) {
    const bool ex = view.gameId == GameFiveOnThreeEx;
    const int from = kLowerFirst + selectedLower;
    Card& spot = view.cards[static_cast<std::size_t>(s)];
    Card& place = view.cards[static_cast<std::size_t>(from)];
    if (!Fits(spot.Number(), place.Number())) return;  // the selection stays

    const Move move = Score(ex, s, spot.Tag(), spot.Number(), place.Number());
    int& raises = spotRaises[static_cast<std::size_t>(s)];
    if (ex) {
        if (!move.raise) {
            view.score += move.points;
            undoPoints = move.points;
        }
        undoSpot = s;
        undoPlace = selectedLower;
        view.undoPrevCard = spot.Number();
    }
    if (move.raise) {
        undoPoints = 0;
        spot.SetTag(move.value);
        view.PlayCue(Cue(true, raises));
        raises += 1;
    } else {
        view.PlayCue(Cue(false, raises));
    }
    if (!ex) view.score += move.points;

    spot.SetNumber(place.Number());
    view.DrawCardSlot(s);

    if (view.stock.IsEmpty()) {
        place.SetNumber(-1);
    } else {
        place.SetNumber(view.stock.Pop());
        view.DrawStock();
    }
    view.DrawCardSlot(from);
    place.Deselect();
    view.DrawCardSlot(from);
    selectedLower = -1;
}

// EX: the next card of the stock, shown but not taken, under its label.
void FiveOnThree::ShowNext(CFdWinView& view) const {
    const Pile& stock = view.stock;
    view.cards[kNext].SetNumber(
        stock.IsEmpty() ? -1 : stock.cards[static_cast<std::size_t>(stock.Count() - 1)]);
    view.DrawCardSlot(kNext);
    DrawNextLabel(view);
}

void FiveOnThree::AfterClick(CFdWinView& view) {
    const bool ex = view.gameId == GameFiveOnThreeEx;
    if (ex) {
        ShowNext(view);
        // The first move lights the Undo button.
        Button& undo = view.buttons[0];
        if (!undo.IsActive() && undoSpot != -2 && !view.undoUnavailable) {
            undo.Activate();
            view.DrawButton(0);
        }
    }

    if (!AnyMove(view)) view.roundEndReason = NoMoreMoves;
    const auto lower = LowerCards(view);
    const bool cleared = std::all_of(lower.begin(), lower.end(), [](int c) { return c == -1; });
    if (cleared && view.stock.IsEmpty()) view.roundEndReason = Completed;

    if (ex && view.roundEndReason == NoMoreMoves && !view.undoUnavailable && undoSpot != -2 &&
        UndoWouldHelp(SpotCards(view), lower, undoSpot, undoPlace, view.undoPrevCard)) {
        OfferUndo(view);
    }
}

bool FiveOnThree::AnyMove(const CFdWinView& view) const {
    for (const int card : LowerCards(view)) {
        for (const int spotCard : SpotCards(view)) {
            if (Fits(spotCard, card)) return true;
        }
    }
    return false;
}

std::array<int, 3> FiveOnThree::SpotCards(const CFdWinView& view) const {
    return {view.cards[0].Number(), view.cards[1].Number(), view.cards[2].Number()};
}

std::array<int, 5> FiveOnThree::LowerCards(const CFdWinView& view) const {
    std::array<int, kLowerPlaces> lower{};
    for (int p = 0; p < kLowerPlaces; ++p) {
        lower[static_cast<std::size_t>(p)] =
            view.cards[static_cast<std::size_t>(kLowerFirst + p)].Number();
    }
    return lower;
}

void FiveOnThree::BonusLines(CFdWinView& view, Tally& tally) {
    CompleteLine(view, tally, 49, 20000);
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
    static FiveOnThree unit;
    return unit;
}
