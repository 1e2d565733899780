// The playfield's surfaces, the erase colour and the background.
#include "painting/Playfield.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "painting/Colours.h"
#include "platform/Bitmap.h"
#include "savedata/SavedFields.h"

namespace {

PictureSource& Source() {
    static PictureSource source;
    return source;
}

}  // namespace

void SetPictureSource(PictureSource source) {
    Source() = std::move(source);
}

bool LoadPicture(int pictureId, Surface& out) {
    if (Source() && Source()(pictureId, out)) return true;
    return ReadBmp(std::filesystem::path("pictures") / (std::to_string(pictureId) + ".bmp"), out);
}

namespace {

// A picture drawn 1:1 into a surface of fixed size; a missing picture leaves it as it was.
bool LoadPictureInto(int pictureId, Surface& target) {
    Surface picture;
    if (!LoadPicture(pictureId, picture)) return false;
    target.CopyFrom(picture, 0, 0, picture.Width(), picture.Height(), 0, 0);
    return true;
}

}  // namespace

Playfield::Playfield(Host& host, PlayfieldState state) : host_(host), state_(state) {}

void Playfield::Create() {
    composeBuffer.Create(kPlayfieldWidth, kPlayfieldHeight);
    backgroundBuffer.Create(kPlayfieldWidth, kPlayfieldHeight);
    backgroundPicture_ = LoadPictureInto(kTitlePicture, backgroundBuffer) ? kTitlePicture : 0;
    // The sheets take the size of their pictures; without them they stay empty black sheets.
    courtSheet.Create(90, 224);
    LoadPicture(kCourtSheetPicture, courtSheet);
    backSheet.Create(230, 64);
    LoadPicture(kBackSheetPicture, backSheet);
}

void Playfield::Release() {
    for (Surface* s : {&composeBuffer, &spare_, &backgroundBuffer, &courtSheet, &backSheet}) {
        s->Release();
    }
    maskBuffer.Release();
    areas_ = {};
    compositeRow_ = {};
    columns_ = {};
    rows_ = {};
    scaler_ = {};
}

Surface& Playfield::SpareBuffer() {
    if (spare_.IsEmpty()) spare_.Create(kPlayfieldWidth, kPlayfieldHeight);
    return spare_;
}

Rgb Playfield::EraseColour() const {
    const SavedFields& saved = state_.saved;
    return RGB(static_cast<int>(saved.bgRed), static_cast<int>(saved.bgGreen),
               static_cast<int>(saved.bgBlue));
}

bool Playfield::PictureMode() const {
    return EraseColour() == kTransparentKey;
}

void Playfield::ClearPlayfield() {
    composeBuffer.Fill(EraseColour());
}

void Playfield::LoadBackground(int pictureId) {
    if (!PictureMode()) {
        backgroundBuffer.Fill(EraseColour());
        backgroundPicture_ = 0;
    } else if (pictureId != backgroundPicture_ && LoadPictureInto(pictureId, backgroundBuffer)) {
        // The buffer already holding this picture needs no second read (the title's, loaded
        // at creation and again by the title screen).
        backgroundPicture_ = pictureId;
    }
}
