// Saves in place keep a copy of what they write; start-up puts it back where such a save was
// cut short, and a save that finished leaves no copy behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestFiles.h"
#include "savedata/DataFile.h"
#include "savedata/DataFileIo.h"
#include "savedata/FDSerial.h"

namespace fs = std::filesystem;

namespace {

// The new initials have three characters like the old ones and the other changes are integers of
// fixed size, so the file keeps its length. The torn files below depend on that when new bytes are
// laid over old ones.
SavedFields Changed() {
    SavedFields f = DistinctFields();
    f.roundsPlayed[0] += 5;
    f.arcadeScores[1][0] = 99000;
    f.initials = "NEW";
    return f;
}

void Save(const fs::path& file, const SavedFields& fields) {
    FDSerial record;
    record.Fill(fields);
    record.Save(file);
}

TEST(SaveRecovery, ASaveInPlaceLeavesNoCopyOnceItIsDone) {
    TempDir dir;
    // Puts the state folder inside the temporary one, so that copies kept there stay out of the
    // real user's folders.
    const StateFolder state(dir.File("state"));
    WriteBytes(dir.File(), FileOf(DistinctFields()));
    // A second name for the file calls for a save in place: a new file renamed over the first name
    // would leave shared.dat with the old bytes.
    fs::create_hard_link(dir.File(), dir.File("shared.dat"));
    Save(dir.File(), Changed());
    EXPECT_EQ(ReadBytes(dir.File("shared.dat")), FileOf(Changed()));
    // A copy can lie beside the data file (true) or in the state folder (false), so both places
    // are checked.
    EXPECT_FALSE(fs::exists(SaveCopyPath(dir.File(), true)));
    EXPECT_FALSE(fs::exists(SaveCopyPath(dir.File(), false)));
}

// What a save in place cut after k bytes leaves: its copy, and the new bytes over the old.
TEST(SaveRecovery, StartUpCompletesASaveInPlaceCutShortAtAnyByte) {
    const Bytes old = FileOf(DistinctFields());
    const Bytes fresh = FileOf(Changed());
    for (const bool beside : {true, false}) {
        // The step is just over a seventh of the size, which gives seven cuts. For 7000 bytes it
        // would be 1001, with cuts at 0, 1001 and so on up to 6006. A cut at 0 leaves the old file
        // whole, and the copy must still win.
        for (std::size_t cut = 0; cut <= fresh.size(); cut += fresh.size() / 7 + 1) {
            TempDir dir;
            const StateFolder state(dir.File("state"));
            Bytes torn = old;
            std::copy(fresh.begin(), fresh.begin() + static_cast<long>(cut), torn.begin());
            WriteBytes(dir.File(), torn);
            const fs::path copy = SaveCopyPath(dir.File(), beside);
            fs::create_directories(copy.parent_path());
            WriteBytes(copy, fresh);

            ::testing::internal::CaptureStderr();
            // Recovery runs before the load, as the torn file has to be repaired before anything
            // reads it.
            PrepareDataFile(dir.File());
            const std::string said = ::testing::internal::GetCapturedStderr();
            SCOPED_TRACE("cut at " + std::to_string(cut) + (beside ? " beside" : " in state"));
            EXPECT_EQ(ReadBytes(dir.File()), fresh);
            EXPECT_FALSE(fs::exists(copy));
            // The user is told of the recovery, and the message must name the copy it came from.
            EXPECT_NE(said.find(copy.string()), std::string::npos) << said;
            SavedFields loaded;
            EXPECT_EQ(LoadSavedData(loaded, dir.File()).status, StatusCurrent);
            ExpectSameFields(loaded, Changed());
        }
    }
}

TEST(SaveRecovery, ACopyTheFileHoldsOrThatDoesNotLoadIsRemovedSilently) {
    const Bytes fresh = FileOf(Changed());
    // In the first row the copy equals the file, so nothing needs restoring. In the second the
    // copy lacks its last 9 bytes and does not load, so putting it back would replace a good file
    // with a broken one; the old values must stay.
    const struct {
        const char* name;
        Bytes file;
        Bytes copy;
    } cases[] = {
        {"the save finished", fresh, fresh},
        {"the copy is cut short", FileOf(DistinctFields()), Bytes(fresh.begin(), fresh.end() - 9)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir.File(), c.file);
        WriteBytes(SaveCopyPath(dir.File(), true), c.copy);
        ::testing::internal::CaptureStderr();
        PrepareDataFile(dir.File());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;
        EXPECT_EQ(ReadBytes(dir.File()), c.file) << c.name;
        EXPECT_FALSE(fs::exists(SaveCopyPath(dir.File(), true))) << c.name;
    }
}

TEST(SaveRecovery, CopiesOfDifferentFilesDoNotMeet) {
    TempDir dir;
    const StateFolder state(dir.File("state"));
    const fs::path other = dir.File("other") / "FDWin.dat";
    // Copies for all data files share one pipsquare folder, so the name given there has to tell
    // the data files apart.
    EXPECT_NE(SaveCopyPath(dir.File(), false), SaveCopyPath(other, false));
    EXPECT_EQ(SaveCopyPath(dir.File(), false).parent_path(), dir.File("state") / "pipsquare");
}

}  // namespace
