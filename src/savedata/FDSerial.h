// The saved-data record: one save or one load of the data file, in its three formats.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "savedata/SavedFields.h"

class Archive;

// What a load found; Load answers StatusNotRead when the file could not be opened.
enum LoadStatus : int {
    StatusNotRead = -1,
    StatusCurrent = 0,  // format version 1003
    StatusTooNew = 1,   // a version above 1003
    StatusFromV10 = 2,  // releases 1.0/1.1 (no version; first value is a pixel, 0)
    StatusCorrupt = 3,  // any other first value, or a file that ends too early
    StatusFromV12 = 4,  // releases 1.2/1.3 (version 1001 or 1002)
};

// The record is the saved fields themselves, with the file formats' reading and writing.
class FDSerial : public SavedFields {
public:
    static constexpr int kFormatVersion = 1003;
    static constexpr int kOldGameCount = 8;    // games in the files of releases 1.0 to 1.3
    static constexpr int kOldCourseCount = 6;  // courses in the files of releases 1.2 and 1.3

    // Every field at its default until Fill or a load. Defined out of line: clang 14 crashes
    // evaluating this record's default construction in C++20.
    FDSerial();

    // Copies every field from the view's values; colours are truncated to whole numbers.
    void Fill(const SavedFields& from);
    // Copies every field into the view's values (TakeSavedData).
    void CopyTo(SavedFields& into) const;

    // Writes the record in the current format, or reads it in any of the three formats,
    // in the archive's direction. Writing sets *status to 0; reading sets the load status.
    void Exchange(Archive& archive, int* status);

    // Writes the record in the current format to the file (WriteDataFileBytes says how). An
    // existing file that is not both readable and writable is left alone; failures are silent.
    void Save(const std::filesystem::path& file = "FDWin.dat");
    // Reads the record from the file and answers the load status: a file that does not open
    // is not read; anything but a regular file is corrupt, and so is a file whose fields run
    // past the largest size a data file can have.
    int Load(const std::filesystem::path& file = "FDWin.dat");
    // Reads the record from bytes already read and answers the load status.
    int LoadBytes(std::vector<std::uint8_t> bytes);
    // The record in the current format.
    std::vector<std::uint8_t> Bytes() const;
    static std::size_t LargestFileSize();

private:
    // The formats after their first value; each answers its load status.
    int LoadCurrent(Archive& archive);
    int LoadV12(Archive& archive, bool withInitials);
    int LoadV10(Archive& archive);
};
