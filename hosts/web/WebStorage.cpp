// Copying the default data file on the first run, and keeping IndexedDB in step with it.
#include "hosts/web/WebStorage.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "hosts/web/PageBridge.h"

// Remembers the data file's bytes as last handed to IndexedDB, so later saves are synced only when
// the contents differ. The folder must be mounted before the file is looked for, or a stored copy
// would be missed.
WebStorage::WebStorage(std::filesystem::path folder, const std::filesystem::path& defaultDataFile) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Page::MountStorage(folder.string());
    dataFile_ = folder / defaultDataFile.filename();
    if (!std::filesystem::exists(dataFile_, error)) {
        std::filesystem::copy_file(defaultDataFile, dataFile_, error);
        Page::SyncStorage();
    }
    synced_ = Read();
}

void WebStorage::SyncIfChanged() {
    std::string now = Read();
    if (now == synced_) return;
    synced_ = std::move(now);
    Page::SyncStorage();
}

std::string WebStorage::Read() const {
    std::ifstream in(dataFile_, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
