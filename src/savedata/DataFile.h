// The start-up steps around the data file: the presence check, the load with its upgrade
// rules and messages, and the fix-up of the seven's rank picture.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "savedata/SavedFields.h"

inline constexpr char kMissingDataFileText[] =
    "Unable to open FDWin.dat.  This file is required, and should be in the same directory "
    "as FDWIN.EXE!  Pipsquare will now quit.";
inline constexpr char kMissingDataFileCaption[] = "D'oh!";

inline constexpr char kUpgradedV10Text[] =
    "Your old Pipsquare 1.0/1.1 data file has been upgraded!";
inline constexpr char kUpgradedV12Text[] =
    "Your old Pipsquare 1.2/1.3 data file has been upgraded!";
inline constexpr char kUpgradeCaption[] = "Upgrade detected";
inline constexpr char kTooNewText[] =
    "The FDWIN.DAT file you're using is from a newer version of Pipsquare and cannot be used.  "
    "Please upgrade or re-install and run Pipsquare again.";
inline constexpr char kTooNewCaption[] = "Data file too new";
inline constexpr char kCorruptText[] =
    "The FDWIN.DAT file is corrupt.  Please re-install Pipsquare and try again.";
inline constexpr char kCorruptCaption[] = "Bad data file";

// Whether the data file can be opened for reading (start-up's first check).
bool DataFileOpens(const std::filesystem::path& file);

// What start-up does after loading: show the message box (OK button) when text is not
// empty, then end the program with exit code 0 when endProgram is set.
struct StartupLoad {
    int status = 0;  // a LoadStatus; a file that could not be read counts as current
    std::string text;
    std::string caption;
    bool endProgram = false;
    // The values as a current-format file held them, before start-up's corrections: what
    // the first save compares with to find this program's changes.
    std::optional<SavedFields> asRead;
};

// Start-up's first step: removes what saves killed half way left, and puts back the copy
// a save in place kept where that save was cut short (saying so on standard error).
void PrepareDataFile(const std::filesystem::path& file);

// Saves the values. Where this program has read or written the file before (lastSaved), the
// save merges: what other programs saved since is kept and this program's changes since
// lastSaved are applied to it (MergeSaves). lastSaved becomes the values once they stand.
void SaveSavedData(const SavedFields& values, std::optional<SavedFields>& lastSaved,
                   const std::filesystem::path& file);

// Loads the data file into the values (which hold their defaults), upgrading the parts an
// older format lacks. A file that cannot be read leaves the values as they are.
StartupLoad LoadSavedData(SavedFields& into, const std::filesystem::path& file);

// Overwrites the sixteen pixels of rank picture 5 (the seven) that start-up fixes.
void FixUpRankSeven(SavedFields& fields);
