// Painting the backgrounds on first use and keeping them for the next.
#include "hosts/web/WebPictures.h"

#include <map>

#include "painting/Playfield.h"
#include "platform/Bitmap.h"
#include "tools/pictures/Backdrops.h"

namespace WebPictures {

namespace {

const BackdropRecipe* RecipeOf(int pictureId) {
    for (const BackdropRecipe& recipe : kBackdropRecipes) {
        if (recipe.pictureId == pictureId) return &recipe;
    }
    return nullptr;
}

bool Paint(int pictureId, Surface& out) {
    static std::map<int, Surface> painted;
    auto it = painted.find(pictureId);
    if (it == painted.end()) {
        const BackdropRecipe* recipe = RecipeOf(pictureId);
        if (recipe == nullptr) return false;
        // Through the file's own encoding, so that the picture is the one its file would give.
        Surface picture;
        if (!DecodeBmp(EncodeBmp(recipe->make()), picture)) return false;
        it = painted.emplace(pictureId, std::move(picture)).first;
    }
    out = it->second;
    return true;
}

}  // namespace

void PaintInThePage() {
    SetPictureSource(Paint);
}

}  // namespace WebPictures
