// The data file in the browser: a folder on IndexedDB holds it, the packaged default is copied
// there on the first run, and every change the program saves is written back to IndexedDB.
#pragma once

#include <filesystem>
#include <string>

// IndexedDB is given a file again only where its modification time differs from the one it
// holds, to the millisecond: of two saves within one millisecond the second would never
// reach it. Gives the file a time later than any given before by this page.
void StampForStorage(const std::filesystem::path& file);

class WebStorage {
public:
    // Mounts the folder and reads what IndexedDB holds of it; copies the default data file
    // there when it has none.
    WebStorage(std::filesystem::path folder, const std::filesystem::path& defaultDataFile);

    const std::filesystem::path& DataFile() const { return dataFile_; }
    // Writes the folder back to IndexedDB when the data file is not as last written.
    void SyncIfChanged();

private:
    std::string Read() const;

    std::filesystem::path dataFile_;
    std::string synced_;  // the data file's bytes as IndexedDB holds them
};
