// Fuzz target: the data file loader. Any bytes are loaded as start-up loads FDWin.dat; a file
// that loads is saved as the program saves it, and must load back to the same fields. A save
// in place of changed values over it, cut at every 512 bytes, must leave what start-up loads
// as the new record, never a file it refuses.
#include <algorithm>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "platform/Archive.h"
#include "savedata/DataFile.h"
#include "savedata/DataFileIo.h"
#include "savedata/FDSerial.h"

namespace {

// Every field of the values in the current format's order.
std::vector<std::uint8_t> Fields(const SavedFields& values) {
    FDSerial record;
    record.Fill(values);
    Archive archive;
    int status = StatusNotRead;
    record.Exchange(archive, &status);
    return archive.Bytes();
}

constexpr std::size_t kCutStep = 512;

// What a save in place leaves when cut after `cut` bytes: the copy of the new record it
// made first, and the new record's first bytes over the old file.
void CutSaveInPlace(const std::filesystem::path& file, const std::vector<std::uint8_t>& old,
                    const std::vector<std::uint8_t>& fresh, std::size_t cut) {
    const std::filesystem::path copy = SaveCopyPath(file, true);
    WriteFileBytes(copy, fresh.data(), fresh.size());
    std::vector<std::uint8_t> torn = old;
    if (torn.size() < cut) torn.resize(cut);
    std::copy(fresh.begin(), fresh.begin() + static_cast<long>(cut), torn.begin());
    WriteFileBytes(file, torn.data(), torn.size());
}

void CheckCutSaves(const std::filesystem::path& file, const std::vector<std::uint8_t>& old,
                   const SavedFields& loaded) {
    SavedFields changed = loaded;
    changed.roundsPlayed[0] += 1;
    changed.initials = changed.initials == "NEW" ? "OLD" : "NEW";
    const std::vector<std::uint8_t> fresh = Fields(changed);
    for (std::size_t cut = 0;; cut = std::min(cut + kCutStep, fresh.size())) {
        CutSaveInPlace(file, old, fresh, cut);
        PrepareDataFile(file);
        SavedFields after;
        const StartupLoad load = LoadSavedData(after, file);
        FuzzRequire(load.status == StatusCurrent && !load.endProgram,
                    "a save cut short loads at the next start");
        FuzzRequire(Fields(after) == fresh, "a save cut short is completed from its copy");
        if (cut == fresh.size()) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = ScratchFolder() / "FDWin.dat";
    WriteFileBytes(file, data, size);

    SavedFields loaded;
    const StartupLoad first = LoadSavedData(loaded, file);
    if (first.endProgram) return 0;

    FDSerial record;
    record.Fill(loaded);
    record.Save(file);
    SavedFields again;
    const StartupLoad second = LoadSavedData(again, file);
    FuzzRequire(second.status == StatusCurrent && second.text.empty() && !second.endProgram,
                "a saved file loads as a current one");
    FuzzRequire(Fields(again) == Fields(loaded), "a saved file loads back to the same fields");

    WriteFileBytes(file, data, size);
    CheckCutSaves(file, std::vector<std::uint8_t>(data, data + size), loaded);
    return 0;
}
