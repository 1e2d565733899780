// Reading and writing pictures as uncompressed Windows BMP files, to and from a Surface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/Surface.h"

// A 24-bit bottom-up BMP of the surface; empty for an empty surface.
std::vector<std::uint8_t> EncodeBmp(const Surface& surface);
// Decodes a 24- or 32-bit uncompressed BMP, bottom-up or top-down. On malformed data answers
// false and leaves out unchanged.
bool DecodeBmp(const std::vector<std::uint8_t>& bytes, Surface& out);

bool WriteBmp(const std::filesystem::path& file, const Surface& surface);
// False, with out unchanged, when the file is missing or not a picture DecodeBmp accepts.
bool ReadBmp(const std::filesystem::path& file, Surface& out);
