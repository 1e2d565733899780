// Writes the installed data file: the pattern art with every other value at its default
// and the initials "1UP", as after "Clear All Saved Data".
#include <cstdio>
#include <exception>
#include <filesystem>

#include "savedata/FDSerial.h"
#include "savedata/PatternArt.h"
#include "savedata/SavedFields.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-datafile PATTERN-FOLDER OUTPUT-FILE\n");
        return 2;
    }
    const std::filesystem::path output = argv[2];
    SavedFields fields;
    fields.ClearAllSavedData();
    try {
        ReadPatternTables(argv[1], fields);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-datafile: %s\n", error.what());
        return 1;
    }

    // Save reports nothing, so the result is checked by loading it back.
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    FDSerial record;
    record.Fill(fields);
    record.Save(output);
    FDSerial check;
    if (check.Load(output) != StatusCurrent) {
        std::fprintf(stderr, "make-datafile: could not write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
