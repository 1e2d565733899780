// Which painter makes each background picture.
#include "painting/Playfield.h"
#include "resources/GameTable.h"
#include "tools/pictures/Backdrops.h"

namespace {

// The background a game's row names (its EX variant shares it).
constexpr int BackgroundOf(int gameId) {
    return FindGame(gameId)->background;
}

}  // namespace

const std::vector<BackdropRecipe> kBackdropRecipes = {
    {BackgroundOf(GameThreePeaks), PeaksBackdrop},
    {kTitlePicture, TitleBackdrop},
    {BackgroundOf(GameFiveOnThree), FiveOnThreeBackdrop},
    {BackgroundOf(GameTwentyOne), TwentyOneBackdrop},
    {BackgroundOf(GameFiveByFivePoker), PokerBackdrop},
    {BackgroundOf(GameFormEleven), FormElevenBackdrop},
    {BackgroundOf(GameMemoryDeck), MemoryBackdrop},
};
