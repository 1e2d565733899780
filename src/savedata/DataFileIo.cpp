// Reading and saving the data file's bytes under its lock, the copy a save in place keeps,
// and start-up's clean-up and repair after saves that were cut short.
#include "savedata/DataFileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "savedata/SafeFile.h"

namespace fs = std::filesystem;

namespace {

constexpr char kCopyMark[] = ".last-save";  // the copy beside the file: FDWin.dat.last-save

// The file a save writes: through a link, the file it names.
std::optional<fs::path> SaveTarget(const fs::path& file) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(file, error))) return file;
    fs::path target = fs::weakly_canonical(file, error);
    if (error) return std::nullopt;  // a loop of links, for one
    return target;
}

// An existing file may be replaced only when it is a regular file that is readable and
// writable and not marked read-only (no write permission bit at all), which holds even
// for a user whom access(2) lets write anything.
bool MayReplace(const fs::path& file, const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::access(file.c_str(), R_OK | W_OK) == 0;
}

bool FolderWritable(const fs::path& file) {
    return ::access(FolderOf(file).c_str(), W_OK | X_OK) == 0;
}

fs::path StateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && fs::path(state).is_absolute()) return fs::path(state) / "pipsquare";
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / ".local" / "state" / "pipsquare";
    }
    return {};
}

// A name for the copy that differs for every data file path (FNV-1a over the absolute path).
std::string KeyOf(const fs::path& file) {
    std::error_code error;
    const std::string path = fs::absolute(file, error).lexically_normal().string();
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(text) + "-" + file.filename().string();
}

void RemoveCopies(const fs::path& target) {
    for (const bool beside : {true, false}) {
        const fs::path copy = SaveCopyPath(target, beside);
        if (!copy.empty()) ::unlink(copy.c_str());
    }
}

// Keeps the bytes about to be written in place as a durable copy of their own: beside the
// file where its folder can be written, else in the state folder.
bool WriteCopy(const fs::path& target, const std::vector<std::uint8_t>& bytes) {
    for (const bool beside : {true, false}) {
        if (beside && !FolderWritable(target)) continue;
        const fs::path copy = SaveCopyPath(target, beside);
        if (copy.empty()) continue;
        std::error_code error;
        if (!beside) {
            fs::create_directories(copy.parent_path(), error);
            if (error) continue;
        }
        if (ReplaceAtomically(copy, nullptr, bytes) == ReplaceOutcome::Replaced) return true;
    }
    return false;
}

// Writes the bytes over the target, whose exclusive lock the caller holds; `existing` is the
// target's status, or null where there is no file yet. Answers whether the bytes stand, in
// the file or, after a save in place that failed, in the copy start-up puts back.
bool WriteLocked(const fs::path& target, const struct stat* existing,
                 const std::vector<std::uint8_t>& bytes) {
    bool copyRequired = false;
    // A file with several names keeps them all only when written in place.
    if (existing == nullptr || existing->st_nlink == 1) {
        switch (ReplaceAtomically(target, existing, bytes)) {
            case ReplaceOutcome::Replaced:
                if (existing != nullptr) RemoveCopies(target);
                return true;
            case ReplaceOutcome::IoError:
                return false;
            case ReplaceOutcome::NoSpace:
                // Only an overwrite of blocks the file has, and only with a way back.
                if (existing == nullptr ||
                    bytes.size() > static_cast<std::size_t>(existing->st_size)) {
                    return false;
                }
                copyRequired = true;
                break;
            case ReplaceOutcome::InPlaceOnly:
                break;
        }
    }
    if (existing == nullptr) return WriteInPlace(target, true, bytes);
    const bool copied = WriteCopy(target, bytes);
    if (!copied && copyRequired) return false;
    if (WriteInPlace(target, false, bytes)) {
        RemoveCopies(target);
        return true;
    }
    return copied;
}

bool Holds(const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& copy) {
    return file.size() >= copy.size() && std::equal(copy.begin(), copy.end(), file.begin());
}

// The copy of a save in place that did not finish, where the file does not hold it: then the
// copy, not the file, is the last record saved.
std::optional<DataFileBytes> PendingCopy(const fs::path& target,
                                         const std::vector<std::uint8_t>& file, std::size_t limit,
                                         fs::path* where = nullptr) {
    for (const bool beside : {true, false}) {
        const fs::path copyPath = SaveCopyPath(target, beside);
        if (copyPath.empty()) continue;
        DataFileBytes copy = ReadDataFileBytes(copyPath, limit);
        if (copy.kind != DataFileBytes::Read) continue;
        if (Holds(file, copy.bytes)) {
            ::unlink(copyPath.c_str());  // the save finished
            continue;
        }
        if (where != nullptr) *where = copyPath;
        return copy;
    }
    return std::nullopt;
}

void RemoveLeftoversOf(const fs::path& named) {
    const std::string name = named.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(FolderOf(named), error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& candidate = it->path();
        if (!IsTemporaryName(candidate.filename().string(), name)) continue;
        Descriptor fd(::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A save that is still running holds its file locked.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        ::unlink(candidate.c_str());
    }
}

void RemoveLeftoversLocked(const fs::path& target) {
    RemoveLeftoversOf(target);
    RemoveLeftoversOf(SaveCopyPath(target, true));
}

}  // namespace

DataFileBytes ReadDataFileBytes(const fs::path& file, std::size_t limit) {
    DataFileBytes result;
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return result;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.kind = DataFileBytes::NotARegularFile;
        return result;
    }
    // A save in place holds the exclusive lock until its last byte is down.
    while (::flock(fd.get(), LOCK_SH) != 0 && errno == EINTR) {
    }
    std::optional<std::vector<std::uint8_t>> bytes = ReadFrom(fd.get(), limit);
    if (!bytes) {
        result.kind = DataFileBytes::NotARegularFile;  // unreadable contents: not a data file
        return result;
    }
    result.bytes = std::move(*bytes);
    result.kind = DataFileBytes::Read;
    return result;
}

bool DataFileOpensForReading(const fs::path& file) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    return fd.valid() && ::fstat(fd.get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool UpdateDataFile(const fs::path& file, std::size_t limit, const DataFileUpdate& update) {
    const std::optional<fs::path> target = SaveTarget(file);
    if (!target) return false;
    struct stat info {};
    bool exists = ::lstat(target->c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !MayReplace(*target, info)) return false;

    DataFileBytes now;
    Descriptor lock;
    if (exists) {
        lock = OpenLocked(*target, LOCK_EX);
        // The locked file is the one the path names now; another save may have replaced it.
        if (!lock.valid() || ::fstat(lock.get(), &info) != 0) return false;
        std::optional<std::vector<std::uint8_t>> bytes = ReadFrom(lock.get(), limit);
        if (bytes) {
            now.kind = DataFileBytes::Read;
            now.bytes = std::move(*bytes);
        } else {
            now.kind = DataFileBytes::NotARegularFile;
        }
        // A save in place that failed earlier left its record in the copy.
        if (limit > 0 && now.kind == DataFileBytes::Read) {
            if (std::optional<DataFileBytes> pending = PendingCopy(*target, now.bytes, limit)) {
                now = std::move(*pending);
            }
        }
    }
    const std::optional<std::vector<std::uint8_t>> bytes = update(now);
    return bytes && WriteLocked(*target, exists ? &info : nullptr, *bytes);
}

void WriteDataFileBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    (void)UpdateDataFile(file, 0, [&](const DataFileBytes&) { return bytes; });
}

fs::path SaveCopyPath(const fs::path& file, bool besideTheFile) {
    if (besideTheFile) {
        fs::path copy = file;
        copy += kCopyMark;
        return copy;
    }
    const fs::path folder = StateFolder();
    return folder.empty() ? folder : folder / KeyOf(file);
}

void RemoveSaveLeftovers(const fs::path& file) {
    const std::optional<fs::path> target = SaveTarget(file);
    if (!target) return;
    // Saves make their files under this lock: none of theirs is half made meanwhile.
    const Descriptor lock = OpenLocked(*target, LOCK_EX);
    RemoveLeftoversLocked(*target);
}

SaveRecovery RecoverInterruptedSave(const fs::path& file, std::size_t limit,
                                    const std::function<bool(std::vector<std::uint8_t>)>& loads) {
    SaveRecovery recovery;
    const std::optional<fs::path> target = SaveTarget(file);
    if (!target) return recovery;
    const Descriptor lock = OpenLocked(*target, LOCK_EX);
    RemoveLeftoversLocked(*target);
    struct stat info {};
    if (!lock.valid() || ::fstat(lock.get(), &info) != 0) return recovery;

    const std::optional<std::vector<std::uint8_t>> now = ReadFrom(lock.get(), limit);
    if (!now) return recovery;
    fs::path copyPath;
    const std::optional<DataFileBytes> copy = PendingCopy(*target, *now, limit, &copyPath);
    if (!copy) return recovery;
    if (!loads(copy->bytes)) {
        ::unlink(copyPath.c_str());  // of no use
        return recovery;
    }
    // The save in place was cut short: the copy holds what it was writing.
    recovery.fileLoadedBefore = loads(*now);
    if (MayReplace(*target, info) && WriteLocked(*target, &info, copy->bytes)) {
        recovery.restoredFrom = copyPath;
    }
    return recovery;
}
