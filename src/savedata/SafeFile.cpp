// Atomic file replacement with temporaries that are never unowned, file locks, and writing
// in place.
#include "savedata/SafeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr char kTemporaryMark[] = ".save-";
constexpr std::size_t kRandomLength = 12;
constexpr char kRandomAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kNameAttempts = 8;
constexpr int kLockAttempts = 64;

std::string RandomSuffix() {
    std::random_device entropy;
    // Both bounds of the distribution are inclusive and sizeof counts the terminating NUL, so 62
    // characters give a sizeof of 63 and a last index of 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kRandomAlphabet - 2);
    std::string suffix(kRandomLength, ' ');
    for (char& c : suffix) c = kRandomAlphabet[pick(entropy)];
    return suffix;
}

// A signal can end the wait for a lock. Trying again on EINTR matters because OpenLocked takes a
// non-zero result to mean that the file system has no locks, and would go on unlocked.
int FlockRetrying(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing sets no errno; giving it one lets ReplaceAtomically, which
        // sorts failures by errno, answer IoError instead of judging by a stale value.
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool IsNoSpace(int error) {
    return error == ENOSPC || error == EDQUOT;
}

// A temporary file beside the target, locked before any other program can see its name:
// made unnamed and locked, then linked in under a random name; or, where the file system
// cannot do that, made under a random name and locked at once.
struct Temporary {
    Descriptor fd;
    fs::path name;
    int error = 0;  // errno of the failure, when fd is invalid
};

Temporary MakeTemporary(const fs::path& target) {
    Temporary made;
    const fs::path folder = FolderOf(target);
#ifdef O_TMPFILE
    // EISDIR, EOPNOTSUPP and EINVAL from this open count as no support for unnamed files and lead
    // on to the named way below; any other errno ends the attempt.
    Descriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (unnamed.valid() && FlockRetrying(unnamed.get(), LOCK_EX) == 0) {
        // linkat follows this /proc link to the open file itself, which is how a file without a
        // name is given one.
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed.get());
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            fs::path name = target;
            name += kTemporaryMark + RandomSuffix();
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                made.fd = std::move(unnamed);
                made.name = std::move(name);
                return made;
            }
            // Only a name already taken is worth another random one. After any other failure the
            // named way below is tried.
            if (errno != EEXIST) break;
        }
    } else if (!unnamed.valid() && errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) {
        made.error = errno;  // the folder refuses new files: a named one fares no better
        return made;
    }
#endif
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        fs::path name = target;
        name += kTemporaryMark + RandomSuffix();
        // Exclusive creation never follows a link planted under the name.
        Descriptor fd(
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.valid()) {
            // The result is not looked at: where the file system has no locks the save goes on
            // without one, as it does in OpenLocked.
            FlockRetrying(fd.get(), LOCK_EX);
            made.fd = std::move(fd);
            made.name = std::move(name);
            return made;
        }
        if (errno != EEXIST) break;
    }
    // When all eight names were taken this is EEXIST, which ReplaceAtomically answers with
    // InPlaceOnly.
    made.error = errno;
    return made;
}

}  // namespace

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

// The descriptor held so far is closed first, or it would leak. The source is set to -1 so that
// its destructor does not close the number now owned here.
Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// A bare name such as "FDWin.dat" has an empty parent path, which open would refuse, so the
// current folder is named explicitly.
fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The length must match exactly: for "FDWin.dat" the prefix has 15 characters, so only names of 27
// can pass.
bool IsTemporaryName(const std::string& name, const std::string& targetName) {
    const std::string prefix = targetName + kTemporaryMark;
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

Descriptor OpenLocked(const fs::path& file, int operation) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // O_NONBLOCK keeps the open from waiting for a writer when the path names a pipe; the
        // fstat check then turns the pipe away.
        Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        struct stat held {};
        if (!fd.valid() || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) {
            return Descriptor();
        }
        if (FlockRetrying(fd.get(), operation) != 0) return fd;  // no locks here
        struct stat now {};
        // The lock belongs to the file, not to its name, and the wait for it may have lasted
        // through another program's rename. Device and inode tell whether the path still leads to
        // the locked file; if not, fd closes at the end of the pass, which drops the lock, and the
        // path is opened afresh.
        if (::stat(file.c_str(), &now) == 0 && now.st_dev == held.st_dev &&
            now.st_ino == held.st_ino) {
            return fd;
        }
    }
    return Descriptor();
}

// pread takes its own offset, so the descriptor's position neither matters nor moves. A file
// longer than the limit gives the same count as one of exactly that length.
std::optional<std::vector<std::uint8_t>> ReadFrom(int fd, std::size_t limit) {
    std::vector<std::uint8_t> bytes(limit);
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, limit - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

ReplaceOutcome ReplaceAtomically(const fs::path& target, const struct stat* existing,
                                 const std::vector<std::uint8_t>& bytes) {
    // The temporary's lock stays held until this function returns, past the rename, so a program
    // calling OpenLocked on the target waits until the folder has been synced too.
    Temporary temporary = MakeTemporary(target);
    if (!temporary.fd.valid()) {
        if (IsNoSpace(temporary.error)) return ReplaceOutcome::NoSpace;
        return temporary.error == EIO ? ReplaceOutcome::IoError : ReplaceOutcome::InPlaceOnly;
    }
    const int fd = temporary.fd.get();
    const auto discard = [&](ReplaceOutcome outcome) {
        ::unlink(temporary.name.c_str());
        return outcome;
    };

    // st_mode also carries the file type, which the mask removes: 0100644 becomes 0644. Unlike the
    // mode given to open, fchmod's is not cut by the umask.
    if (existing != nullptr) {
        // The new file takes the old one's permissions and owner, or the save is in place.
        if (::fchmod(fd, existing->st_mode & 07777) != 0) {
            return discard(ReplaceOutcome::InPlaceOnly);
        }
        if ((existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()) &&
            ::fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            return discard(ReplaceOutcome::InPlaceOnly);
        }
    }
    if (!WriteAll(fd, bytes)) {
        // The argument is worked out before discard runs, so its unlink cannot overwrite the errno
        // being judged.
        return discard(IsNoSpace(errno) ? ReplaceOutcome::NoSpace : ReplaceOutcome::IoError);
    }
    // After a failed fsync the device is suspect: the old file stays as it is.
    if (::fsync(fd) != 0) return discard(ReplaceOutcome::IoError);
    // The bytes must be durable before this step, or a crash could leave the name on a file whose
    // contents never reached the disk.
    if (::rename(temporary.name.c_str(), target.c_str()) != 0) {
        const bool refused = errno == EACCES || errno == EPERM;
        return discard(refused ? ReplaceOutcome::InPlaceOnly : ReplaceOutcome::IoError);
    }
    // The rename changes the folder, which the file's own fsync does not cover.
    Descriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
    return ReplaceOutcome::Replaced;
}

bool WriteInPlace(const fs::path& file, bool create, const std::vector<std::uint8_t>& bytes) {
    // With O_EXCL, a file that has appeared since the caller found none makes the call fail
    // instead of being overwritten. Without O_TRUNC, 900 bytes written over a file of 1000 leave
    // its last 100 in place.
    const int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
    Descriptor fd(::open(file.c_str(), flags, 0666));
    return fd.valid() && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
}
