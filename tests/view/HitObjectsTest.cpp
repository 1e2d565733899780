// The hit boxes of every screen: the shared list holds each object's box as the rules size it,
// and the dispatcher hits the object one pixel inside each edge and misses it one pixel out.
#include <algorithm>
#include <functional>

#include "tests/view/ViewFixture.h"
#include "view/HitObjects.h"
#include "view/KeyboardFocus.h"

namespace {

// One row of the sweep below: arrange builds the screen, kind and index pick the object out of the
// lists, and reached judges a click. hit is the area that takes clicks, drawn the one the
// keyboard's ring surrounds. For the card, column, stock and give-up button, drawn is one pixel
// wider and taller; for the other rows the two are equal.
struct BoxCase {
    const char* name;
    std::function<void(CFdWinView&)> arrange;  // a screen with this object, nothing near it
    int kind, index;
    Rect hit, drawn;
    // Whether the click just made reached the object.
    std::function<bool(const CFdWinView&, const std::string& printed)> reached;
};

// Reads what the last click left in the view. An index of -1, used for the stock and the give-up
// button, leaves hitIndex unchecked.
bool HitIt(const CFdWinView& view, int kind, int index) {
    return view.hitKind == kind && (index == -1 || view.hitIndex == index);
}

class HitBoxes : public ViewTest, public ::testing::WithParamInterface<BoxCase> {
protected:
    // The order matters: EnterPlaying sets the phase and puts the buttons away, so the case's own
    // arrange must come after it to choose another phase or bring a button back. The output is
    // emptied last, so text printed by an earlier click cannot count for the next one.
    void Arrange() {
        EnterPlaying();
        // EnterPlaying numbers the cards but does not move them, so they are put out of reach
        // here.
        for (Card& card : view.cards) card.Place(-1, -1, 0);
        view.gameId = 0;  // no game's rules: a click only hits
        GetParam().arrange(view);
        out.str("");
    }
};

TEST_P(HitBoxes, AreHitOnePixelInsideEachEdgeAndMissedOneOutside) {
    const BoxCase& c = GetParam();
    Arrange();
    const std::vector<HitObject> objects = ScreenHitObjects(view);
    const auto object = std::find_if(objects.begin(), objects.end(), [&c](const HitObject& o) {
        return o.kind == c.kind && o.index == c.index;
    });
    // Fatal, because the next lines dereference the iterator.
    ASSERT_NE(object, objects.end()) << c.name;
    EXPECT_EQ(object->hit, c.hit);
    EXPECT_EQ(object->box, c.drawn);
    // The keyboard's ring goes round the object as drawn.
    bool targeted = false;
    // The flag makes a missing target fail; without it, a loop that matched nothing would pass
    // unnoticed.
    for (const FocusTarget& t : KeyboardFocus(view).Targets()) {
        if (t.kind != c.kind || t.index != c.index) continue;
        EXPECT_EQ(t.box, c.drawn);
        targeted = true;
    }
    EXPECT_TRUE(targeted);

    const Rect r = object->hit;
    // For the card at 100,100 sized 49 x 67 the middle is 124,133. Across, x 100 and 148 hit while
    // 99 and 149 miss; down, y 100 and 166 hit while 99 and 167 miss. Column 149 still belongs to
    // the drawn box, 50 wide, yet takes no click.
    const int midX = r.x + r.w / 2, midY = r.y + r.h / 2;
    const struct {
        int x, y;
        bool in;
    } points[] = {
        {r.x, midY, true},           {r.x - 1, midY, false},   {r.x + r.w - 1, midY, true},
        {r.x + r.w, midY, false},    {midX, r.y, true},        {midX, r.y - 1, false},
        {midX, r.y + r.h - 1, true}, {midX, r.y + r.h, false},
    };
    for (const auto& p : points) {
        // The screen is rebuilt for each point because a hit can leave it: after a hit on quit the
        // phase is Title, and the following miss would then look like a hit. hitKind is not reset
        // here, so a miss also needs the click itself to replace the previous hit.
        Arrange();
        view.OnLButtonDown(p.x, p.y);
        EXPECT_EQ(c.reached(view, out.str()), p.in) << c.name << " at " << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, HitBoxes,
    ::testing::Values(
        BoxCase{"card",
                [](CFdWinView& v) { v.cards[5].Place(100, 100, 0); },
                HitCard,
                5,
                {100, 100, 49, 67},
                {100, 100, 50, 68},
                [](const CFdWinView& v, const std::string&) { return HitIt(v, HitCard, 5); }},
        BoxCase{"column",
                [](CFdWinView& v) { v.columns[2].Place(200, 120, 0); },
                HitColumn,
                2,
                {200, 120, 49, 67},
                {200, 120, 50, 68},
                [](const CFdWinView& v, const std::string&) { return HitIt(v, HitColumn, 2); }},
        BoxCase{"stock",
                [](CFdWinView& v) { v.stock.Place(300, 140); },
                HitStock,
                -1,
                {300, 140, 49, 67},
                {300, 140, 50, 68},
                [](const CFdWinView& v, const std::string&) { return HitIt(v, HitStock, -1); }},
        BoxCase{"give up",
                [](CFdWinView& v) {
                    v.giveUpX = 90;
                    v.giveUpY = 403;
                },
                HitGiveUp,
                -1,
                {90, 403, 70, 40},
                {90, 403, 71, 41},
                [](const CFdWinView& v, const std::string&) { return HitIt(v, HitGiveUp, -1); }},
        BoxCase{"button",
                [](CFdWinView& v) { v.buttons[3].SetRect(500, 300, 71, 41); },
                HitButton,
                3,
                {500, 300, 71, 41},
                {500, 300, 71, 41},
                [](const CFdWinView& v, const std::string&) { return HitIt(v, HitButton, 3); }},
        BoxCase{"next round",
                [](CFdWinView& v) {
                    // Marathon with the statistics page shown is the state that offers next round
                    // and quit. A hit is judged by the phase it leads to, not by hitKind.
                    v.screenPhase = RoundOver;
                    v.gameMode = Marathon;
                    v.statsPageShown = true;
                },
                HitNextRound,
                -1,
                {230, 335, 100, 28},
                {230, 335, 100, 28},
                [](const CFdWinView& v, const std::string&) { return v.screenPhase == Playing; }},
        BoxCase{"quit",
                [](CFdWinView& v) {
                    v.screenPhase = RoundOver;
                    v.gameMode = Marathon;
                    v.statsPageShown = true;
                },
                HitQuit,
                -1,
                {358, 335, 52, 28},
                {358, 335, 52, 28},
                [](const CFdWinView& v, const std::string&) { return v.screenPhase == Title; }},
        BoxCase{"a title button",
                [](CFdWinView& v) {
                    v.screenPhase = Title;
                    // EnterPlaying has deactivated every button, so this one is switched on again
                    // before it is placed.
                    v.buttons[2].Activate();
                    v.buttons[2].SetRect(410, 400, 100, 30);
                },
                HitButton,
                2,
                {410, 400, 100, 30},
                {410, 400, 100, 30},
                [](const CFdWinView&, const std::string& printed) {
                    return printed.find("unanswered dialog") != std::string::npos;  // Options
                }}),
    [](const ::testing::TestParamInfo<BoxCase>& p) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "give up"
        // becomes "give_up".
        std::string name = p.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// The title's buttons stand where the title screen puts them, inactive ones never hit.
TEST_F(ViewTest, TheTitleOffersItsActiveButtonsAsDrawn) {
    // Drawing comes first because it gives the buttons the places that the list is then compared
    // with.
    view.DrawTitleScreen();
    const std::vector<HitObject> objects = ScreenHitObjects(view);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(objects.empty());
    for (const HitObject& o : objects) {
        // The index is used directly as a button number, which relies on the title's list holding
        // buttons only.
        const Button& b = view.buttons[static_cast<std::size_t>(o.index)];
        EXPECT_TRUE(b.IsActive());
        EXPECT_EQ(o.hit, (Rect{b.X(), b.Y(), b.Width(), b.Height()}));
    }
}

}  // namespace
