// Files written so that a crash or an I/O error never leaves half of them: a new file made
// beside the old one, locked from the moment it has a name, made durable and renamed over
// it; the file locks that keep two programs' saves apart; writing in place where nothing
// else can be done.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Owns a file descriptor and closes it when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// Opens the regular file at the path for reading and locks it (flock: LOCK_SH or LOCK_EX),
// retrying while the path comes to name another file than the one locked (a save renamed a
// new file over it meanwhile). Invalid where the path does not open as a regular file; a
// file system without locks gives the file unlocked.
Descriptor OpenLocked(const std::filesystem::path& file, int operation);

// Reads at most `limit` bytes from the descriptor's start; nothing where reading fails.
std::optional<std::vector<std::uint8_t>> ReadFrom(int fd, std::size_t limit);

// What an atomic replacement came to.
enum class ReplaceOutcome {
    Replaced,     // the new file stands under the name, durable
    InPlaceOnly,  // no new file can stand there (no rights in the folder, an owner that
                  // cannot be given): nothing was changed
    NoSpace,      // the device is full: nothing was changed
    IoError,      // the device failed: nothing was changed
};

// Puts the bytes under the name by a new file beside it (the name, the mark ".save-" and
// random letters) that is renamed over it. The new file takes the permissions and owner
// of `existing` when given. Leaves the old file and no new one behind unless Replaced.
ReplaceOutcome ReplaceAtomically(const std::filesystem::path& target, const struct stat* existing,
                                 const std::vector<std::uint8_t>& bytes);

// Writes the bytes over an existing file from its first byte without truncating it (or
// creates the file where `create`), then makes them durable. Answers whether all of it went.
bool WriteInPlace(const std::filesystem::path& file, bool create,
                  const std::vector<std::uint8_t>& bytes);

// Whether the name is that of a temporary file ReplaceAtomically makes for `targetName`.
bool IsTemporaryName(const std::string& name, const std::string& targetName);

std::filesystem::path FolderOf(const std::filesystem::path& file);
