// Reading and saving the data file's bytes, and the clean-up of interrupted saves.
#include "savedata/DataFileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A save's temporary file is the data file's name, this mark and random letters and digits.
constexpr char kTemporaryMark[] = ".save-";
constexpr std::size_t kRandomLength = 12;
constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kNameAttempts = 8;

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool IsTemporaryName(const std::string& name, const std::string& dataFileName) {
    const std::string prefix = dataFileName + kTemporaryMark;
    if (name.size() != prefix.size() + kRandomLength ||
        name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const std::string_view alphabet = kRandomAlphabet;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (alphabet.find(name[i]) == std::string_view::npos) return false;
    }
    return true;
}

std::string RandomSuffix() {
    std::random_device entropy;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kRandomAlphabet - 2);
    std::string suffix(kRandomLength, ' ');
    for (char& c : suffix) c = kRandomAlphabet[pick(entropy)];
    return suffix;
}

// The file a save writes: through a link, the file it names.
std::optional<fs::path> SaveTarget(const fs::path& file) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(file, error))) return file;
    fs::path target = fs::weakly_canonical(file, error);
    if (error) return std::nullopt;  // a loop of links, for one
    return target;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// An existing file may be replaced only when it is a regular file that is readable and
// writable and not marked read-only (no write permission bit at all), which holds even
// for a user whom access(2) lets write anything.
bool MayReplace(const fs::path& file, const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::access(file.c_str(), R_OK | W_OK) == 0;
}

// Writes the file from its first byte without truncating it, as the format always was
// written: old bytes past the new end stay, and readers never look at them.
void WriteInPlace(const fs::path& file, bool exists, const std::vector<std::uint8_t>& bytes) {
    const int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (exists ? 0 : O_CREAT | O_EXCL);
    Descriptor fd(::open(file.c_str(), flags, 0666));
    if (fd.get() < 0) return;
    if (WriteAll(fd.get(), bytes)) ::fsync(fd.get());
}

// Writes a new file beside the target and renames it over the target. Answers false, with
// nothing left behind, where the in-place write must be used instead.
bool ReplaceAtomically(const fs::path& target, const struct stat* existing,
                       const std::vector<std::uint8_t>& bytes) {
    fs::path temporary;
    int raw = -1;
    for (int attempt = 0; attempt < kNameAttempts && raw < 0; ++attempt) {
        temporary = target;
        temporary += kTemporaryMark + RandomSuffix();
        // Exclusive creation never follows a link planted under the name.
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST) return false;
    }
    if (raw < 0) return false;
    Descriptor fd(raw);
    // Held until the rename, so that a start-up meanwhile does not take it for a leftover.
    ::flock(fd.get(), LOCK_EX);

    bool ready = true;
    if (existing != nullptr) {
        // The new file takes the old one's permissions and owner, or the save is in place.
        ready = ::fchmod(fd.get(), existing->st_mode & 07777) == 0;
        if (ready && (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())) {
            ready = ::fchown(fd.get(), existing->st_uid, existing->st_gid) == 0;
        }
    }
    ready = ready && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
            ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ready) {
        ::unlink(temporary.c_str());
        return false;
    }
    Descriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return true;
}

}  // namespace

DataFileBytes ReadDataFileBytes(const fs::path& file, std::size_t limit) {
    DataFileBytes result;
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return result;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.kind = DataFileBytes::NotARegularFile;
        return result;
    }
    result.bytes.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t got = ::read(fd.get(), result.bytes.data() + done, limit - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.kind = DataFileBytes::NotARegularFile;  // unreadable contents: not a data file
            result.bytes.clear();
            return result;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    result.bytes.resize(done);
    result.kind = DataFileBytes::Read;
    return result;
}

bool DataFileOpensForReading(const fs::path& file) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    return fd.get() >= 0 && ::fstat(fd.get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void WriteDataFileBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    const std::optional<fs::path> target = SaveTarget(file);
    if (!target) return;
    struct stat info {};
    const bool exists = ::lstat(target->c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return;
    if (exists && !MayReplace(*target, info)) return;

    // A file with several names keeps them all only when written in place.
    if ((!exists || info.st_nlink == 1) &&
        ReplaceAtomically(*target, exists ? &info : nullptr, bytes)) {
        return;
    }
    WriteInPlace(*target, exists, bytes);
}

void RemoveSaveLeftovers(const fs::path& file) {
    const std::optional<fs::path> target = SaveTarget(file);
    if (!target) return;
    const std::string name = target->filename().string();
    std::error_code error;
    for (fs::directory_iterator it(FolderOf(*target), error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& candidate = it->path();
        if (!IsTemporaryName(candidate.filename().string(), name)) continue;
        Descriptor fd(::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A save that is still running holds its file locked.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        ::unlink(candidate.c_str());
    }
}
