// Fuzz target: the BMP reader and what painting cuts from the pictures it reads. The bytes
// are decoded, encoded and decoded again to the same picture; then they stand for the title
// backdrop and both card sheets of a playfield, which draws every card face and back.
#include <unistd.h>

#include <ostream>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "hosts/headless/HeadlessHost.h"
#include "painting/Playfield.h"
#include "platform/Bitmap.h"
#include "savedata/SavedFields.h"

namespace fs = std::filesystem;

namespace {

// The pictures folder of the scratch folder: the sheets and the title backdrop all name the
// one file each input is written to.
fs::path PictureFile() {
    const fs::path folder = ScratchFolder() / "pictures";
    const fs::path file = folder / (std::to_string(kCourtSheetPicture) + ".bmp");
    fs::create_directories(folder);
    for (int other : {kBackSheetPicture, kTitlePicture}) {
        fs::create_symlink(file.filename(), folder / (std::to_string(other) + ".bmp"));
    }
    FuzzRequire(::chdir(ScratchFolder().c_str()) == 0, "the scratch folder is the current one");
    return file;
}

struct Painting {
    std::ostream quiet{nullptr};
    HeadlessHost host{HeadlessOptions{}, quiet};
    SavedFields saved;
    double scaleX = 1.0, scaleY = 1.0;
    bool ntFamily = true, hidden = false;
    Playfield playfield{host, {saved, scaleX, scaleY, ntFamily, hidden}};
    Painting() { playfield.Create(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path file = PictureFile();
    static Painting painting;

    const std::vector<std::uint8_t> bytes(data, data + size);
    Surface picture;
    if (DecodeBmp(bytes, picture)) {
        FuzzRequire(!picture.IsEmpty(), "a decoded picture has pixels");
        Surface again;
        FuzzRequire(DecodeBmp(EncodeBmp(picture), again) && again == picture,
                    "an encoded picture decodes to itself");
    }

    // The steps of the playfield's creation that read pictures, without remaking the large
    // surfaces every time.
    WriteFileBytes(file, data, size);
    Playfield& playfield = painting.playfield;
    playfield.courtSheet.Create(90, 224);
    LoadPicture(kCourtSheetPicture, playfield.courtSheet);
    playfield.backSheet.Create(230, 64);
    LoadPicture(kBackSheetPicture, playfield.backSheet);
    Surface backdrop;
    if (LoadPicture(kTitlePicture, backdrop)) {
        playfield.backgroundBuffer.CopyFrom(backdrop, 0, 0, backdrop.Width(), backdrop.Height(), 0,
                                            0);
    }
    for (int back = 0; back < 5; ++back) playfield.DrawCard(40, 40, -1, back);
    for (int code = -3; code < 52; ++code) {
        playfield.DrawCard(60 + 9 * (code + 3), 200 + code % 4, code, 0);
    }
    return 0;
}
