// The data file's bytes on disk: reading only what a regular file can hold, saving atomically
// where the folder allows it and in place where it does not, and removing what a save that
// was cut short left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

struct DataFileBytes {
    enum Kind { Read, NotOpened, NotARegularFile } kind = NotOpened;
    std::vector<std::uint8_t> bytes;  // at most the limit asked for
};

// Opens the file without blocking (a named pipe never stalls start-up) and reads at most
// `limit` bytes of it, the rest of a longer file being past the last field readers look at.
// Anything but a regular file, or a link to one, is not read.
DataFileBytes ReadDataFileBytes(const std::filesystem::path& file, std::size_t limit);

// Whether the path names something that opens for reading and is not a folder.
bool DataFileOpensForReading(const std::filesystem::path& file);

// Puts the bytes into the file. An existing file is replaced only when it is a regular file,
// readable and writable and not marked read-only; otherwise nothing is written. The bytes
// go to a new file of an unpredictable name beside it, made durable, and renamed over it;
// where that file cannot be made, or the data file has more than one name (hard links) or an
// owner the new file cannot be given, the existing file is written in place from its first
// byte. Failures are silent: the program goes on with its values in memory.
void WriteDataFileBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Removes the temporary files that saves of this data file left when they were killed half
// way: only regular files of exactly our naming that no running save holds.
void RemoveSaveLeftovers(const std::filesystem::path& file);
