// The data file's bytes on disk: reading only what a regular file can hold under a shared
// lock, saving under an exclusive lock atomically where the folder allows it and in place,
// with a copy to come back to, where it does not; and at start-up the clean-up of what a
// save that was cut short left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

struct DataFileBytes {
    enum Kind { Read, NotOpened, NotARegularFile } kind = NotOpened;
    std::vector<std::uint8_t> bytes;  // at most the limit asked for
};

// Opens the file without blocking (a named pipe never stalls start-up) and reads at most
// `limit` bytes of it, the rest of a longer file being past the last field readers look at.
// Anything but a regular file, or a link to one, is not read. The read holds the file's
// shared lock, so that it never sees a save half way.
DataFileBytes ReadDataFileBytes(const std::filesystem::path& file, std::size_t limit);

// Whether the path names something that opens for reading and is not a folder.
bool DataFileOpensForReading(const std::filesystem::path& file);

// Given the file's bytes as they are now (NotOpened where it does not exist), the bytes to
// save, or nothing to leave it as it is.
using DataFileUpdate =
    std::function<std::optional<std::vector<std::uint8_t>>(const DataFileBytes& now)>;

// Saves under the file's exclusive lock: reads at most `limit` bytes of it, asks `update`
// for the new bytes and puts them into the file. An existing file is replaced only when it
// is a regular file, readable and writable and not marked read-only; otherwise nothing is
// written. The bytes go to a new file beside it, made durable and renamed over it; an I/O
// error on the way leaves the old file as it was. Only where no new file can stand there (no
// rights in the folder, several names, an owner the new file cannot be given), or where the
// device is full and the new bytes are no longer than the old, is the file written in place
// from its first byte: after a durable copy of the new bytes (SaveCopyPath) that start-up
// puts back should the write be cut short; while such a copy is pending, it is what `update`
// is given. Failures are silent to the player; the answer says whether the bytes stand (in
// the file, or in the copy of a save in place that failed).
[[nodiscard]] bool UpdateDataFile(const std::filesystem::path& file, std::size_t limit,
                                  const DataFileUpdate& update);

// UpdateDataFile with bytes that do not depend on what the file holds.
void WriteDataFileBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Where a save in place keeps its copy: beside the file when the folder can be written,
// otherwise in the user's state folder (${XDG_STATE_HOME:-~/.local/state}/pipsquare) under
// a name made from the file's absolute path. Empty where there is no such place.
std::filesystem::path SaveCopyPath(const std::filesystem::path& file, bool besideTheFile);

// Removes the temporary files that saves of this data file left when they were killed half
// way: only regular files of exactly our naming that no running save holds.
void RemoveSaveLeftovers(const std::filesystem::path& file);

// Start-up's repair, under the file's exclusive lock: removes the leftovers of dead saves
// and, where a save in place was cut short (its copy is there, `loads` accepts it and the
// file does not hold it), writes the copy back. Answers the copy put back, if any, and
// whether the file loaded before.
struct SaveRecovery {
    std::filesystem::path restoredFrom;  // empty: nothing was put back
    bool fileLoadedBefore = false;
};
SaveRecovery RecoverInterruptedSave(const std::filesystem::path& file, std::size_t limit,
                                    const std::function<bool(std::vector<std::uint8_t>)>& loads);
