// The data file on disk: saving where the folder is not writable, through hard links and for
// another owner; the temporary file's safety and the clean-up of interrupted saves; files that
// are not files; and the bound on what a load reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "TestFiles.h"
#include "platform/Archive.h"
#include "savedata/DataFile.h"
#include "savedata/DataFileIo.h"
#include "savedata/FDSerial.h"

namespace fs = std::filesystem;

namespace {

// Saves and loads real files in a temporary folder and judges the result by bytes, inode numbers
// and the count of folder entries. An unchanged inode means the file was written in place, a new
// one that another file took its name. Save puts the fields through an FDSerial record, while the
// loading tests call LoadSavedData or the record's Load. Several tests depend on who runs them,
// since root is not held back by permission bits.
constexpr uid_t kNobody = 65534;

void Save(const fs::path& file, const SavedFields& fields) {
    FDSerial record;
    record.Fill(fields);
    record.Save(file);
}

// Uses lstat, so a link is described itself and not the file it points to. A failed call is
// reported without stopping the test, and the zeroed struct is returned.
struct stat StatOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info;
}

// The iterator leaves out "." and "..", so the count is of real entries and a forgotten temporary
// file raises it.
std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Runs the work as a user who may not write the test's folder: as root, in a child process
// that has become "nobody"; otherwise as ourselves, the folder being read-only.
void AsUserWithoutFolderRights(const std::function<void()>& work) {
    // An ordinary user is already stopped by the read-only folder; root is not, and needs the
    // child process below.
    if (::geteuid() != 0) {
        work();
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, because once the user is no longer root the process may
        // not change its group. Exit code 2 makes the parent's last check fail.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        // Only the exit status comes back from the child, so checks on the result belong after
        // this function, in the parent. Leaving by _exit skips the exit handlers and buffered
        // output copied from the parent.
        work();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(DataFileIo, AFolderThePlayerCannotWriteIsSavedInPlace) {
    TempDir dir;
    TempDir stateDir;  // where the save keeps its copy; the player may write it
    const fs::path state = stateDir.File("state");
    fs::create_directory(state);
    fs::permissions(state, fs::perms::all);
    const StateFolder pointed(state);
    const fs::path folder = dir.File().parent_path();
    Bytes longer = FileOf(SavedFields{});
    longer.insert(longer.end(), 40, 0xAB);
    WriteBytes(dir.File(), longer);
    fs::permissions(dir.File(), fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                   fs::perms::others_exec));
    const ino_t inode = StatOf(dir.File()).st_ino;
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);

    AsUserWithoutFolderRights([&] { Save(dir.File(), DistinctFields()); });
    fs::permissions(folder, fs::perms::owner_all);

    // Written from its first byte; the old bytes past the new end stay, as they always did.
    Bytes expected = FileOf(DistinctFields());
    expected.insert(expected.end(), longer.begin() + static_cast<long>(expected.size()),
                    longer.end());
    EXPECT_EQ(ReadBytes(dir.File()), expected);
    EXPECT_EQ(StatOf(dir.File()).st_ino, inode);
    EXPECT_EQ(EntriesIn(folder), 1u);
    EXPECT_FALSE(fs::exists(SaveCopyPath(dir.File(), false))) << "the copy outlived the save";
}

TEST(DataFileIo, AFileWithSeveralNamesKeepsThemAll) {
    TempDir dir;
    WriteBytes(dir.File(), FileOf(SavedFields{}));
    // Both names share one inode. Renaming a new file over the first name would split them and
    // leave shared.dat with the old contents, so this save has to write in place.
    fs::create_hard_link(dir.File(), dir.File("shared.dat"));

    Save(dir.File(), DistinctFields());
    EXPECT_EQ(ReadBytes(dir.File()), FileOf(DistinctFields()));
    EXPECT_EQ(ReadBytes(dir.File("shared.dat")), FileOf(DistinctFields()));
    EXPECT_EQ(StatOf(dir.File()).st_nlink, 2u);
}

TEST(DataFileIo, AnAtomicSaveKeepsTheFilesOwnerAndPermissions) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TempDir dir;
    WriteBytes(dir.File(), FileOf(SavedFields{}));
    ASSERT_EQ(::chown(dir.File().c_str(), kNobody, kNobody), 0);
    // A mode unlike the usual default for new files, so that it can only match afterwards if it
    // was carried over.
    ASSERT_EQ(::chmod(dir.File().c_str(), 0640), 0);
    const ino_t inode = StatOf(dir.File()).st_ino;

    Save(dir.File(), DistinctFields());
    const struct stat after = StatOf(dir.File());
    EXPECT_EQ(ReadBytes(dir.File()), FileOf(DistinctFields()));
    EXPECT_NE(after.st_ino, inode) << "the save replaced the file atomically";
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNobody);
    // The mask drops the file type bits and leaves the permissions with the set-id and sticky
    // bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

TEST(DataFileIo, ALinkPlantedWhereTheTemporaryFileWasMadeIsNeverFollowed) {
    TempDir dir;
    WriteBytes(dir.File(), FileOf(SavedFields{}));
    WriteBytes(dir.File("victim"), {1, 2, 3});
    // The name earlier saves used, and a guess at ours.
    const fs::path old = dir.File().string() + "." + std::to_string(::getpid()) + ".new";
    fs::create_symlink(dir.File("victim"), old);

    // Repeated so that a write through the link, or a temporary file left by any one of the saves,
    // shows in the checks below.
    for (int i = 0; i < 20; ++i) Save(dir.File(), DistinctFields());
    EXPECT_EQ(ReadBytes(dir.File("victim")), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadBytes(dir.File()), FileOf(DistinctFields()));
    EXPECT_EQ(EntriesIn(dir.File().parent_path()), 3u);  // the file, the victim, the link
}

TEST(DataFileIo, StartUpRemovesOnlyLeftoversOfItsOwnSaves) {
    TempDir dir;
    WriteBytes(dir.File(), FileOf(SavedFields{}));
    WriteBytes(dir.File("victim"), {1});
    // A leftover is the data file's name, then ".save-", then exactly 12 letters or digits. Each
    // name that stays breaks one part of that rule.
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"FDWin.dat.save-a1B2c3D4e5F6", true},   {"FDWin.dat.save-zzzzzzzzzzzz", true},
        {"FDWin.dat.save-a1B2c3D4e5F", false},    // one letter short
        {"FDWin.dat.save-a1B2c3D4e5F6x", false},  // one too many
        {"FDWin.dat.save-a1B2c3D4e5_6", false},  {"FDWin.dat.bak", false},
        {"Other.dat.save-a1B2c3D4e5F6", false},  {"FDWin.dat.1234.new", false},
    };
    for (const auto& c : cases) WriteBytes(dir.File(c.name), {7});
    // The name fits the pattern, but a link is not a regular file: both it and its target must
    // stay.
    fs::create_symlink(dir.File("victim"), dir.File("FDWin.dat.save-LinkLinkLink"));
    // A save under way holds its file locked.
    WriteBytes(dir.File("FDWin.dat.save-HeldHeldHeld"), {7});
    // The lock belongs to this open file, so a second open of the same file conflicts with it even
    // within one process. It must be held until the clean-up has run.
    const int held = ::open(dir.File("FDWin.dat.save-HeldHeldHeld").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    RemoveSaveLeftovers(dir.File());
    ::close(held);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(dir.File(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(dir.File("FDWin.dat.save-LinkLinkLink")));
    EXPECT_TRUE(fs::exists(dir.File("victim")));
    EXPECT_TRUE(fs::exists(dir.File("FDWin.dat.save-HeldHeldHeld")));
    EXPECT_TRUE(fs::exists(dir.File()));
}

// A plain open of a pipe with no writer would wait for ever, and /dev/zero has no end. The load
// must turn both away, directly or through a link, and the test would hang if it did not.
TEST(DataFileIo, OnlyARegularFileIsRead) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.File("zero"));
    fs::create_symlink(dir.File("pipe"), dir.File("to-pipe"));
    for (const char* name : {"pipe", "zero", "to-pipe"}) {
        // The presence check accepts these; it is the load that refuses them as corrupt and ends
        // the program.
        EXPECT_TRUE(DataFileOpens(dir.File(name))) << name;
        SavedFields fields;
        const StartupLoad load = LoadSavedData(fields, dir.File(name));
        EXPECT_EQ(load.status, StatusCorrupt) << name;
        EXPECT_EQ(load.caption, kCorruptCaption) << name;
        EXPECT_TRUE(load.endProgram) << name;
    }
    EXPECT_EQ(fs::status(dir.File("pipe")).type(), fs::file_type::fifo);

    WriteBytes(dir.File("real.dat"), FileOf(DistinctFields()));
    // A link as such is no obstacle: what counts is the type of the file it leads to.
    fs::create_symlink(dir.File("real.dat"), dir.File("link.dat"));
    FDSerial record;
    EXPECT_EQ(record.Load(dir.File("link.dat")), StatusCurrent);
}

TEST(DataFileIo, ALoadReadsNoMoreThanTheLargestFile) {
    EXPECT_EQ(FDSerial::LargestFileSize(), layout::kFileSize);
    TempDir dir;
    // Initials whose length claims more than a data file can hold, with the bytes there.
    Bytes bytes = FileOf(DistinctFields());
    bytes.resize(layout::kInitialsAt);
    const std::uint32_t length = 100000;
    for (std::uint8_t b : {std::uint8_t{0xFF}, std::uint8_t{0xFF}, std::uint8_t{0xFF}}) {
        bytes.push_back(b);
    }
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    bytes.resize(bytes.size() + length + 4, 'A');
    WriteBytes(dir.File(), bytes);
    FDSerial record;
    EXPECT_EQ(record.Load(dir.File()), StatusCorrupt);
}

}  // namespace
