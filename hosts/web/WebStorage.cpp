// Copying the default data file on the first run, and keeping IndexedDB in step with it.
#include "hosts/web/WebStorage.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "hosts/web/PageBridge.h"

// Keeps the data file's folder and its copy on IndexedDB in step. The WebStorage constructor
// mounts the folder, puts the default file there if it is absent and remembers the bytes;
// SyncIfChanged later compares against those bytes and starts a sync only on a difference. Each
// sync here is preceded by StampForStorage, because a file whose time looks unchanged would not be
// written again.
void StampForStorage(const std::filesystem::path& file) {
    static std::int64_t lastGiven = 0;  // milliseconds since the epoch
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    const std::int64_t written =
        std::int64_t{info.st_mtim.tv_sec} * 1000 + info.st_mtim.tv_nsec / 1000000;
    // With the clock at 5000, the file at 4990 and 5000 given last, the stamp is 5001.
    const std::int64_t stamp = std::max({now, written, lastGiven + 1});
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(stamp / 1000);
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(stamp % 1000) * 1000000;
    if (::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0) lastGiven = stamp;
}

WebStorage::WebStorage(std::filesystem::path folder, const std::filesystem::path& defaultDataFile) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Page::MountStorage(folder.string());
    dataFile_ = folder / defaultDataFile.filename();
    // Asked only after the mount, or a file kept from an earlier visit would be missed and the
    // default put in its place.
    if (!std::filesystem::exists(dataFile_, error)) {
        std::filesystem::copy_file(defaultDataFile, dataFile_, error);
        StampForStorage(dataFile_);
        Page::SyncStorage();
    }
    synced_ = Read();
}

void WebStorage::SyncIfChanged() {
    std::string now = Read();
    if (now == synced_) return;
    synced_ = std::move(now);
    StampForStorage(dataFile_);
    Page::SyncStorage();
}

std::string WebStorage::Read() const {
    std::ifstream in(dataFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
