// Temporary folders, raw file bytes, sample values and old-format files for the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "savedata/SavedFields.h"

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path File(const char* name = "FDWin.dat") const { return path / name; }

private:
    std::filesystem::path path;
};

Bytes ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const Bytes& bytes);
std::int32_t IntAt(const Bytes& bytes, std::size_t offset);
void PutInt(Bytes& bytes, std::size_t offset, std::int32_t value);

// Every field holds a value of its own, none of them a default; the first pixel of suit
// picture 0 is clear, as every real file has it.
SavedFields DistinctFields();
void ExpectSameFields(const SavedFields& actual, const SavedFields& expected);

// The current file layout, as the program writes it, of the values.
Bytes FileOf(const SavedFields& fields);

// The file layouts of the earlier releases, written from the values' first games.
Bytes FileOfV10(const SavedFields& fields);
Bytes FileOfV12(const SavedFields& fields, int version);  // 1001 or 1002
