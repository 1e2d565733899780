// The halftone's two passes over rows, written once for vectors of the instruction set the
// including file is compiled for: 16 bytes with SSE2 (or without any), 32 with AVX2. Included
// once by each such file, inside the namespace that names its width; the helpers are local to
// that file, so two builds of them never meet.
//
// Across: each destination pixel blends its pair of neighbouring source pixels, eight bytes
// (blue, green, red, empty, twice). One byte shuffle puts each channel's two bytes side by
// side and one multiply-add of unsigned pixel bytes by their weights (0..64, summing to 64)
// gives the channel's 16-bit sum, never above 64 x 255; the bias is added for the rounding of
// Down. Down blends two such rows into output bytes: see RasterStretch.cpp.
//
// No includes here: the including file brings <cstddef>, <cstdint> and the intrinsics headers.

namespace {

#if defined(__AVX2__)
constexpr std::size_t kPassBytes = 32;
#else
constexpr std::size_t kPassBytes = 16;
#endif
constexpr std::size_t kPassPixels = kPassBytes / 8;  // destination pixels a vector holds

using PassU8 = std::uint8_t __attribute__((vector_size(kPassBytes)));
using PassU8Half = std::uint8_t __attribute__((vector_size(kPassBytes / 2)));
using PassI16 = std::int16_t __attribute__((vector_size(kPassBytes)));
using PassI32 = std::int32_t __attribute__((vector_size(2 * kPassBytes)));
using PassU64 = std::uint64_t __attribute__((vector_size(kPassBytes)));
typedef PassU8 PassU8Anywhere __attribute__((aligned(1), may_alias));
typedef PassI16 PassI16Anywhere __attribute__((aligned(1), may_alias));

PassU8 PassLoadU8(const void* from) {
    return *static_cast<const PassU8Anywhere*>(from);
}

PassI16 PassLoadI16(const void* from) {
    return *static_cast<const PassI16Anywhere*>(from);
}

template <typename V>
void PassStore(void* to, V v) {
    __builtin_memcpy(to, &v, sizeof v);
}

// Each group of eight bytes b0 g0 r0 e0 b1 g1 r1 e1 as b0 b1 g0 g1 r0 r1 e0 e1 (unused where
// SSE2 pairs the lanes in 16 bits).
#define PIPSQUARE_PAIR_BYTES(at) at, at + 4, at + 1, at + 5, at + 2, at + 6, at + 3, at + 7
[[maybe_unused]] PassU8 PassInterleave(PassU8 v) {
#if defined(__AVX2__)
    return __builtin_shufflevector(v, v, PIPSQUARE_PAIR_BYTES(0), PIPSQUARE_PAIR_BYTES(8),
                                   PIPSQUARE_PAIR_BYTES(16), PIPSQUARE_PAIR_BYTES(24));
#else
    return __builtin_shufflevector(v, v, PIPSQUARE_PAIR_BYTES(0), PIPSQUARE_PAIR_BYTES(8));
#endif
}
#undef PIPSQUARE_PAIR_BYTES

// The eight bytes at bytes + at[k] for each destination pixel k of a vector, in its lanes.
PassU8 PassGather(const std::uint8_t* bytes, const std::uint32_t* at) {
    const auto pair = [bytes, at](int k) {
        std::uint64_t v;
        __builtin_memcpy(&v, bytes + at[k], sizeof v);
        return v;
    };
#if defined(__AVX2__)
    return reinterpret_cast<PassU8>(PassU64{pair(0), pair(1), pair(2), pair(3)});
#else
    return reinterpret_cast<PassU8>(PassU64{pair(0), pair(1)});
#endif
}

// Where a lane (two destination pixels) cannot read both its pairs from one 16-byte load.
constexpr std::uint32_t kPassNoLane = 0xFFFFFFFFu;

#if defined(__AVX2__)
// Two lanes' pairs from one 16-byte load each, laid out by their shuffles as PassInterleave
// lays out gathered pairs: two loads and one byte shuffle for four destination pixels.
PassU8 PassLanes(const std::uint8_t* bytes, const std::uint32_t* starts, PassU8 shuffle) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + starts[0]));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + starts[1]));
    const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    return reinterpret_cast<PassU8>(_mm256_shuffle_epi8(both, reinterpret_cast<__m256i>(shuffle)));
}

// Pixel bytes laid out by channel, each pair multiplied by its pair of weights and added.
PassI16 PassMultiplyAdd(PassU8 laid, PassU8 weights) {
    return reinterpret_cast<PassI16>(
        _mm256_maddubs_epi16(reinterpret_cast<__m256i>(laid), reinterpret_cast<__m256i>(weights)));
}
#endif

// Each destination pixel's channels from its gathered pair and its weights: the pair's bytes
// side by side by channel, each pair of bytes multiplied by its pair of weights and added, in
// 16 bits. With a byte shuffle (SSSE3 and later) that is one shuffle and one multiply-add;
// SSE2 widens to 16 bits first and pairs the lanes there.
#if !defined(__AVX2__)
PassI16 PassPairSums(PassU8 gathered, PassU8 weights) {
#if defined(__SSSE3__)
    return reinterpret_cast<PassI16>(_mm_maddubs_epi16(
        reinterpret_cast<__m128i>(PassInterleave(gathered)), reinterpret_cast<__m128i>(weights)));
#elif defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), v = reinterpret_cast<__m128i>(gathered);
    const __m128i w = reinterpret_cast<__m128i>(weights);
    const auto pixel = [](__m128i wide) {  // b0 g0 r0 e0 b1 g1 r1 e1 -> b0 b1 g0 g1 ...
        return _mm_unpacklo_epi16(wide, _mm_srli_si128(wide, 8));
    };
    const __m128i first =
        _mm_madd_epi16(pixel(_mm_unpacklo_epi8(v, zero)), _mm_unpacklo_epi8(w, zero));
    const __m128i second =
        _mm_madd_epi16(pixel(_mm_unpackhi_epi8(v, zero)), _mm_unpackhi_epi8(w, zero));
    return reinterpret_cast<PassI16>(_mm_packs_epi32(first, second));
#else
    const PassU8 pixels = PassInterleave(gathered);
    const PassU8Half pe = __builtin_shufflevector(pixels, pixels, 0, 2, 4, 6, 8, 10, 12, 14);
    const PassU8Half po = __builtin_shufflevector(pixels, pixels, 1, 3, 5, 7, 9, 11, 13, 15);
    const PassU8Half we = __builtin_shufflevector(weights, weights, 0, 2, 4, 6, 8, 10, 12, 14);
    const PassU8Half wo = __builtin_shufflevector(weights, weights, 1, 3, 5, 7, 9, 11, 13, 15);
    return __builtin_convertvector(pe, PassI16) * __builtin_convertvector(we, PassI16) +
           __builtin_convertvector(po, PassI16) * __builtin_convertvector(wo, PassI16);
#endif
}
#endif

// The high halves of the 32-bit products of the lanes.
PassI16 PassMulHigh(PassI16 a, PassI16 b) {
#if defined(__AVX2__)
    return reinterpret_cast<PassI16>(
        _mm256_mulhi_epi16(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
#elif defined(__SSE2__)
    return reinterpret_cast<PassI16>(
        _mm_mulhi_epi16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
    const PassI32 product =
        __builtin_convertvector(a, PassI32) * __builtin_convertvector(b, PassI32);
    return __builtin_convertvector(product >> 16, PassI16);
#endif
}

// The lanes of lo and then hi, each 0..255, as bytes. With AVX2 the pack works within each
// 16-byte half: the bytes are lo's first half, hi's first half, lo's second, hi's second,
// which the blended rows' order (the scaler's PassPixel) makes the pixels' own order.
PassU8 PassNarrow(PassI16 lo, PassI16 hi) {
#if defined(__AVX2__)
    return reinterpret_cast<PassU8>(
        _mm256_packus_epi16(reinterpret_cast<__m256i>(lo), reinterpret_cast<__m256i>(hi)));
#elif defined(__SSE2__)
    return reinterpret_cast<PassU8>(
        _mm_packus_epi16(reinterpret_cast<__m128i>(lo), reinterpret_cast<__m128i>(hi)));
#else
    const PassU8 a = reinterpret_cast<PassU8>(lo), b = reinterpret_cast<PassU8>(hi);
    return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
#endif
}

}  // namespace

namespace {

// One or two source rows blended across with the same tables, loaded once for both.
template <bool kTwo>
void PassAcross(const std::uint8_t* bytes, const std::uint8_t* second, const std::uint32_t* pairs,
                const std::uint8_t* weights, [[maybe_unused]] const std::uint32_t* starts,
                [[maybe_unused]] const std::uint8_t* shuffles, std::size_t width, std::int16_t* out,
                std::int16_t* secondOut, std::int16_t bias) {
    const PassI16 biases = PassI16{} + bias;
    std::size_t d = 0;
    for (; d + kPassPixels <= width; d += kPassPixels) {
        const PassU8 w = PassLoadU8(weights + 8 * d);
#if defined(__AVX2__)
        const std::uint32_t* lane = starts + d / 2;
        if (lane[0] != kPassNoLane && lane[1] != kPassNoLane) {
            const PassU8 shuffle = PassLoadU8(shuffles + 8 * d);
            PassStore(out + 4 * d, PassMultiplyAdd(PassLanes(bytes, lane, shuffle), w) + biases);
            if (kTwo) {
                PassStore(secondOut + 4 * d,
                          PassMultiplyAdd(PassLanes(second, lane, shuffle), w) + biases);
            }
            continue;
        }
        const auto sums = [&](const std::uint8_t* row) {
            return PassMultiplyAdd(PassInterleave(PassGather(row, pairs + d)), w);
        };
#else
        const auto sums = [&](const std::uint8_t* row) {
            return PassPairSums(PassGather(row, pairs + d), w);
        };
#endif
        PassStore(out + 4 * d, sums(bytes) + biases);
        if (kTwo) PassStore(secondOut + 4 * d, sums(second) + biases);
    }
    const auto tail = [&](const std::uint8_t* row, std::int16_t* to) {
        for (std::size_t t = d; t < width; ++t) {
            const std::uint8_t* p = row + pairs[t];
            const std::uint8_t* wt = weights + 8 * t;
            for (std::size_t c = 0; c < 4; ++c) {
                to[4 * t + c] =
                    static_cast<std::int16_t>(p[c] * wt[2 * c] + p[4 + c] * wt[2 * c + 1] + bias);
            }
        }
    };
    tail(bytes, out);
    if (kTwo) tail(second, secondOut);
}

}  // namespace

// One source row blended across, and a second one with it where `second` is not null:
// destination pixel d reads the eight bytes at bytes + pairs[d] with the eight weights at
// weights + 8d, and writes its four lanes at out + 4d. Where the pass is 32 bytes wide, the
// lanes of pixels d and d + 1 (d even) that have a start read both pairs from the 16 bytes
// there, laid out by the 16 shuffle bytes at shuffles + 8d. The stores may alias anything, so
// the loops read only locals.
void Across(const std::uint8_t* bytes, const std::uint8_t* second, const std::uint32_t* pairs,
            const std::uint8_t* weights, const std::uint32_t* starts, const std::uint8_t* shuffles,
            std::size_t width, std::int16_t* out, std::int16_t* secondOut, std::int16_t bias) {
    if (second != nullptr) {
        PassAcross<true>(bytes, second, pairs, weights, starts, shuffles, width, out, secondOut,
                         bias);
    } else {
        PassAcross<false>(bytes, second, pairs, weights, starts, shuffles, width, out, secondOut,
                          bias);
    }
}

// Two blended rows a and b down into `lanes` output bytes, w the weight of b (0..64).
void Down(const std::int16_t* a, const std::int16_t* b, int w, std::uint8_t* out,
          std::size_t lanes) {
    constexpr std::size_t kStep = kPassBytes;  // output bytes a step, from two vectors of each
    std::size_t k = 0;
    if (w == 0 || w == 64) {
        const std::int16_t* only = w == 0 ? a : b;
        for (; k + kStep <= lanes; k += kStep) {
            PassStore(out + k, PassNarrow(PassLoadI16(only + k) >> 6,
                                          PassLoadI16(only + k + kStep / 2) >> 6));
        }
        for (; k < lanes; ++k) out[k] = static_cast<std::uint8_t>(only[k] >> 6);
        return;
    }
    const auto scale = static_cast<std::int16_t>(512 * w);
    const PassI16 scales = PassI16{} + scale;
    const auto blend = [scales](PassI16 x, PassI16 y) {
        const PassI16 twice = (y - x) + (y - x);
        return (x + PassMulHigh(twice, scales)) >> 6;
    };
    for (; k + kStep <= lanes; k += kStep) {
        const PassI16 lo = blend(PassLoadI16(a + k), PassLoadI16(b + k));
        const PassI16 hi = blend(PassLoadI16(a + k + kStep / 2), PassLoadI16(b + k + kStep / 2));
        PassStore(out + k, PassNarrow(lo, hi));
    }
    for (; k < lanes; ++k) {
        const int high = ((2 * (b[k] - a[k])) * scale) >> 16;
        out[k] = static_cast<std::uint8_t>((a[k] + high) >> 6);
    }
}
