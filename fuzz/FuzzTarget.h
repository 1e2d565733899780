// What the fuzz targets share: the libFuzzer entry point, a check that records a finding,
// and a scratch folder on a memory file system for the files a target writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A property the input broke: says which on standard error and aborts, which the fuzzer
// records as a finding and a replay reports as a failure.
void FuzzRequire(bool holds, const char* what);

// A fresh folder made once per process (under /dev/shm where it can be, so that the saves'
// flushes cost nothing), removed at exit.
const std::filesystem::path& ScratchFolder();

// Writes the bytes as the whole content of the file.
void WriteFileBytes(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

// Whether the text is well-formed UTF-8.
bool IsUtf8(std::string_view text);
