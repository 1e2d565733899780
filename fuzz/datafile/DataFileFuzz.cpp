// Fuzz target: the data file loader. Any bytes are loaded as start-up loads FDWin.dat; a file
// that loads is saved as the program saves it, and must load back to the same fields.
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "platform/Archive.h"
#include "savedata/DataFile.h"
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
    return 0;
}
