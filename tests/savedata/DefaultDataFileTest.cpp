// The installed data file: written by the build from the pattern art with default values.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestFiles.h"
#include "savedata/FDSerial.h"
#include "savedata/PatternArt.h"

namespace {

// Builds the expected file from the pattern art on each call. ClearAllSavedData leaves the
// patterns alone, so they have to come from ReadPatternTables.
Bytes FreshDefaultFile() {
    SavedFields fields;
    fields.ClearAllSavedData();
    ReadPatternTables(PIPSQUARE_PATTERN_DIR, fields);
    TempDir dir;
    FDSerial record;
    record.Fill(fields);
    record.Save(dir.File());
    return ReadBytes(dir.File());
}

TEST(DefaultDataFile, HoldsTheDefaultsAtTheLargestFileSize) {
    const Bytes bytes = FreshDefaultFile();
    // Strings are stored as a length byte and their characters, so shorter initials would make the
    // file shorter than kFileSize.
    EXPECT_EQ(bytes.size(), layout::kFileSize);

    TempDir dir;
    WriteBytes(dir.File(), bytes);
    FDSerial record;
    ASSERT_EQ(record.Load(dir.File()), StatusCurrent);
    SavedFields loaded;
    record.CopyTo(loaded);
    SavedFields expected;
    expected.ClearAllSavedData();
    ReadPatternTables(PIPSQUARE_PATTERN_DIR, expected);
    ExpectSameFields(loaded, expected);
    EXPECT_EQ(loaded.initials, "1UP");
}

TEST(DefaultDataFile, TheBuiltFileIsTheFreshOne) {
    const char* gameDir = std::getenv("PIPSQUARE_GAME_DIR");
    // Without the variable the test stops here, before a path is built from a null pointer.
    ASSERT_NE(gameDir, nullptr);
    const std::filesystem::path built = std::filesystem::path(gameDir) / "FDWin.dat";
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    // Comparing whole files also catches a built file that is out of step with the pattern art.
    EXPECT_EQ(ReadBytes(built), FreshDefaultFile());
}

}  // namespace
