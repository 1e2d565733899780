// The halftone's passes on 32-byte vectors (HalftonePass.h built for AVX2), for the processors
// that have it; the scaler chooses them at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace halftone_wide {
void Across(const std::uint8_t* bytes, const std::uint8_t* second, const std::uint32_t* pairs,
            const std::uint8_t* weights, const std::uint32_t* starts, const std::uint8_t* shuffles,
            std::size_t width, std::int16_t* out, std::int16_t* secondOut, std::int16_t bias);
void Down(const std::int16_t* a, const std::int16_t* b, int w, std::uint8_t* out,
          std::size_t lanes);
}  // namespace halftone_wide
