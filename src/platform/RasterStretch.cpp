// Stretching between pixel surfaces: by the nearest source pixel, or by the area average.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/RasterOps.h"

namespace {

// The destination pixels a stretch writes, relative to its destination rectangle.
struct Span {
    int x0, x1, y0, y1;
};

bool VisibleSpan(const Surface& dst, Rect to, Rect clip, Span& span) {
    span.x0 = std::max({0, clip.x, to.x}) - to.x;
    span.x1 = std::min({dst.Width(), clip.x + clip.w, to.x + to.w}) - to.x;
    span.y0 = std::max({0, clip.y, to.y}) - to.y;
    span.y1 = std::min({dst.Height(), clip.y + clip.h, to.y + to.h}) - to.y;
    return span.x0 < span.x1 && span.y0 < span.y1;
}

// Destination pixel i takes the source pixel under its centre.
int Nearest(int i, int srcLen, int dstLen) {
    return static_cast<int>((2LL * i + 1) * srcLen / (2LL * dstLen));
}

// --- Area weights ---------------------------------------------------------------------------
//
// The average is separable: a destination pixel's weight for a source pixel is the product of
// their overlaps along each axis. Each axis's overlaps become integer weights summing to 64
// once per pair of lengths, so a uniform area keeps its colour exactly; a destination pixel is
// the weighted sum of what it covers, plus half of 64 x 64, divided by 64 x 64.

constexpr int kWeightOne = kStretchWeightOne;
constexpr int kShift = 12;  // 64 x 64 = 1 << 12

// The weights of one axis: destination pixel i reads source pixels first[i] onwards, taps of
// them, with weights weight[taps * i] onwards (zero where it covers fewer).
struct AxisTaps {
    int taps = 2;
    std::vector<int> first;
    std::vector<std::uint32_t> weight;
};

AxisTaps MakeTaps(int srcLen, int dstLen) {
    // In units of 1/dstLen of a source pixel, destination pixel i covers [i*srcLen,
    // (i+1)*srcLen) and source pixel j covers [j*dstLen, (j+1)*dstLen).
    const long long s = srcLen, d = dstLen;
    AxisTaps axis;
    for (long long i = 0; i < d; ++i) {
        const long long j0 = i * s / d, j1 = ((i + 1) * s - 1) / d;
        axis.taps = std::max(axis.taps, static_cast<int>(j1 - j0 + 1));
        axis.first.push_back(static_cast<int>(j0));
    }
    axis.weight.assign(static_cast<std::size_t>(axis.taps) * dstLen, 0);
    for (long long i = 0; i < d; ++i) {
        const long long lo = i * s, hi = (i + 1) * s;
        std::uint32_t* w = axis.weight.data() + axis.taps * i;
        long long total = 0;
        int largest = 0;
        for (long long j = axis.first[i]; j * d < hi; ++j) {
            const long long overlap = std::min(hi, (j + 1) * d) - std::max(lo, j * d);
            const long long share = (overlap * kWeightOne + s / 2) / s;
            const auto k = static_cast<int>(j - axis.first[i]);
            w[k] = static_cast<std::uint32_t>(share);
            total += share;
            if (w[k] > w[largest]) largest = k;
        }
        // Rounding may miss the total by a little; the largest share absorbs it.
        w[largest] = static_cast<std::uint32_t>(w[largest] + (kWeightOne - total));
    }
    return axis;
}

// Weights depend only on the two lengths, and presentation asks for the same few pairs over
// and over, so they are kept; a window resized many times starts the collection afresh. A
// reference answered stays valid until the next ForgetTapsIfMany.
constexpr std::size_t kCachedPairs = 256;
thread_local std::map<std::pair<int, int>, AxisTaps> cachedTaps;

void ForgetTapsIfMany() {
    if (cachedTaps.size() > kCachedPairs) cachedTaps.clear();
}

const AxisTaps& CachedTaps(int srcLen, int dstLen) {
    auto found = cachedTaps.find({srcLen, dstLen});
    if (found == cachedTaps.end()) {
        found = cachedTaps.emplace(std::pair{srcLen, dstLen}, MakeTaps(srcLen, dstLen)).first;
    }
    return found->second;
}

// --- Area average of any number of taps ------------------------------------------------------
//
// Shrinking reads more than two source pixels per destination pixel. The three channels of a
// pixel then travel together in one 64-bit word, 21 bits each, which holds 64 x 64 x 255.

constexpr int kLaneBits = 21;
constexpr std::uint64_t kLaneMask = (std::uint64_t{1} << kLaneBits) - 1;
constexpr std::uint64_t kHalf = kWeightOne * kWeightOne / 2;
constexpr std::uint64_t kRounding = (kHalf << (2 * kLaneBits)) | (kHalf << kLaneBits) | kHalf;

std::uint64_t Spread(Rgb p) {
    return (std::uint64_t{(p >> 16) & 0xFF} << (2 * kLaneBits)) |
           (std::uint64_t{(p >> 8) & 0xFF} << kLaneBits) | std::uint64_t{p & 0xFF};
}

Rgb Gather(std::uint64_t sum) {
    sum += kRounding;
    const auto lane = [sum](int at) {
        return static_cast<Rgb>(((sum >> at) & kLaneMask) >> kShift);
    };
    return (lane(2 * kLaneBits) << 16) | (lane(kLaneBits) << 8) | lane(0);
}

void StretchAverage(Surface& dst, Rect to, const Surface& src, Rect from, Span v,
                    const AxisTaps& tx, const AxisTaps& ty) {
    // Source columns the visible destination columns read, relative to from.x.
    const int c0 = tx.first[v.x0], c1 = tx.first[v.x1 - 1] + tx.taps;
    const auto width = static_cast<std::size_t>(v.x1 - v.x0);
    std::vector<std::uint64_t> spread(static_cast<std::size_t>(c1 - c0));
    std::vector<std::uint64_t> rows(width * ty.taps);
    // Source rows averaged across, in a ring: slot r % taps holds row r.
    std::vector<int> rowInSlot(static_cast<std::size_t>(ty.taps), INT_MIN);

    const auto across = [&](int r, std::uint64_t* out) {
        const int y = from.y + r;
        if (y < 0 || y >= src.Height()) {
            std::fill(out, out + width, 0);
            return;
        }
        // Columns c0..c1 of the row, black off the surface.
        const int on0 = std::clamp(-from.x, c0, c1),
                  on1 = std::clamp(src.Width() - from.x, on0, c1);
        std::fill(spread.begin(), spread.end(), 0);
        const Rgb* in = src.Row(y) + from.x;
        for (int c = on0; c < on1; ++c) spread[c - c0] = Spread(in[c]);
        for (int d = v.x0; d < v.x1; ++d) {
            const std::uint64_t* values = spread.data() + (tx.first[d] - c0);
            const std::uint32_t* weights = tx.weight.data() + tx.taps * d;
            std::uint64_t sum = 0;
            for (int k = 0; k < tx.taps; ++k) sum += weights[k] * values[k];
            out[d - v.x0] = sum;
        }
    };

    std::vector<const std::uint64_t*> at(static_cast<std::size_t>(ty.taps));
    for (int i = v.y0; i < v.y1; ++i) {
        const int r0 = ty.first[i];
        for (int k = 0; k < ty.taps; ++k) {
            const int slot = (r0 + k) % ty.taps;
            if (rowInSlot[slot] != r0 + k) {
                across(r0 + k, rows.data() + width * slot);
                rowInSlot[slot] = r0 + k;
            }
            at[k] = rows.data() + width * slot;
        }
        const std::uint32_t* w = ty.weight.data() + ty.taps * i;
        Rgb* out = dst.Row(to.y + i) + to.x + v.x0;
        for (std::size_t d = 0; d < width; ++d) {
            std::uint64_t sum = 0;
            for (int k = 0; k < ty.taps; ++k) sum += w[k] * at[k][d];
            out[d] = Gather(sum);
        }
    }
}

// --- Stretching by axes -----------------------------------------------------------------------
//
// With at most two source pixels per destination pixel on each axis (every enlargement), the
// sum for one channel is wy0 * (wx0 * p00 + wx1 * p10) + wy1 * (wx0 * p01 + wx1 * p11). The
// rows are first blended across into 16-bit sums of at most 64 x 255, one per byte of every
// pixel, so the loops run over plain arrays of bytes and 16-bit numbers. The weighted sum of
// two such rows needs more than 16 bits, but with w the smaller of the two row weights (at most
// 32), a the row weighted 64 - w and b the other,
//     (64a + w(b - a) + 2048) >> 12  ==  (a + ((w(b - a)) >> 6) + 32) >> 6,
// and (w(b - a)) >> 6 is the high half of the 16-bit product 2(b - a) x 512w, so every step
// stays within 16 bits and the result is exactly the rounded average.

// Pixels are blended byte by byte as they lie in memory, each byte a channel on its own; the
// byte that holds no colour is given weight 0 and comes out zero.
using Byte = unsigned char;
constexpr std::size_t kBytes = sizeof(Rgb);

static_assert(std::endian::native == std::endian::little ||
              std::endian::native == std::endian::big);
constexpr std::size_t kEmptyByte = std::endian::native == std::endian::little ? kBytes - 1 : 0;

// Blocks are worked out into local arrays first and then stored, so the loop bodies are free
// of any doubt about overlapping arrays.
constexpr std::size_t kPixelBlock = 4;
constexpr std::size_t kByteBlock = 16;

// Blends one source row across: destination pixel d reads the two neighbouring source pixels
// from in[pairAt[d]] on, and each of its bytes c becomes
//     loWeight[4d + c] * (byte c of the first) + hiWeight[4d + c] * (byte c of the second),
// at most 64 x 255.
void BlendAcross(std::int16_t* out, const Rgb* in, const int* pairAt, const std::uint16_t* loWeight,
                 const std::uint16_t* hiWeight, std::size_t pixels) {
    std::size_t d = 0;
    for (; d + kPixelBlock <= pixels; d += kPixelBlock) {
        Rgb pairs[2 * kPixelBlock];
        for (std::size_t j = 0; j < kPixelBlock; ++j) {
            std::memcpy(pairs + 2 * j, in + pairAt[d + j], 2 * kBytes);
        }
        Rgb first[kPixelBlock], second[kPixelBlock];
        for (std::size_t j = 0; j < kPixelBlock; ++j) {
            first[j] = pairs[2 * j];
            second[j] = pairs[2 * j + 1];
        }
        Byte a[kPixelBlock * kBytes], b[kPixelBlock * kBytes];
        std::memcpy(a, first, sizeof a);
        std::memcpy(b, second, sizeof b);
        std::int16_t sums[kPixelBlock * kBytes];
        const std::uint16_t* wa = loWeight + kBytes * d;
        const std::uint16_t* wb = hiWeight + kBytes * d;
        for (std::size_t k = 0; k < kPixelBlock * kBytes; ++k) {
            sums[k] = static_cast<std::int16_t>(wa[k] * a[k] + wb[k] * b[k]);
        }
        std::memcpy(out + kBytes * d, sums, sizeof sums);
    }
    for (; d < pixels; ++d) {
        const Byte* a = reinterpret_cast<const Byte*>(in + pairAt[d]);
        const Byte* b = a + kBytes;
        for (std::size_t c = 0; c < kBytes; ++c) {
            const std::size_t k = kBytes * d + c;
            out[k] = static_cast<std::int16_t>(loWeight[k] * a[c] + hiWeight[k] * b[c]);
        }
    }
}

// out[k] = (64 a[k] + w (b[k] - a[k]) + 2048) >> 12 for w at most 32, in 16-bit steps.
void BlendDown(Byte* out, const std::int16_t* a, const std::int16_t* b, int w, std::size_t n) {
    const auto scaled = static_cast<std::int16_t>(w << 9);
    const auto one = [&](std::size_t k) {
        const auto twice = static_cast<std::int16_t>(2 * (b[k] - a[k]));
        const auto high = static_cast<std::int16_t>((twice * scaled) >> 16);
        return static_cast<Byte>((a[k] + high + 32) >> 6);
    };
    std::size_t k = 0;
    for (; k + kByteBlock <= n; k += kByteBlock) {
        Byte block[kByteBlock];
        for (std::size_t j = 0; j < kByteBlock; ++j) block[j] = one(k + j);
        std::memcpy(out + k, block, sizeof block);
    }
    for (; k < n; ++k) out[k] = one(k);
}

// The same for w = 0, a destination row within one source row: out[k] = (a[k] + 32) >> 6.
void BlendDownOne(Byte* out, const std::int16_t* a, std::size_t n) {
    const auto one = [&](std::size_t k) { return static_cast<Byte>((a[k] + 32) >> 6); };
    std::size_t k = 0;
    for (; k + kByteBlock <= n; k += kByteBlock) {
        Byte block[kByteBlock];
        for (std::size_t j = 0; j < kByteBlock; ++j) block[j] = one(k + j);
        std::memcpy(out + k, block, sizeof block);
    }
    for (; k < n; ++k) out[k] = one(k);
}

void HalftoneByAxes(Surface& dst, const StretchAxis& columns, const StretchAxis& rows,
                    StretchRows& source) {
    const auto width = static_cast<std::size_t>(columns.count);
    const std::size_t bytes = width * kBytes;
    // Every destination column reads the two neighbouring source columns from pairAt on, both
    // on the source; a black one, and the byte of every pixel that holds no colour, weighs 0.
    thread_local std::vector<int> pairAt;
    thread_local std::vector<std::uint16_t> loWeight, hiWeight;
    // The ring of two source rows blended across, and a black one.
    thread_local std::vector<std::int16_t> blended;
    pairAt.resize(width);
    loWeight.resize(bytes);
    hiWeight.resize(bytes);
    const int lastPair = columns.sourceLength - 2;
    for (std::size_t d = 0; d < width; ++d) {
        const int lo = columns.lo[d], hi = columns.hi[d];
        const auto wLo = columns.loWeight[d];
        const auto wHi = static_cast<std::uint16_t>(kWeightOne - wLo);
        // The pixels on the source are neighbours, so one pair holds them both.
        const int at = std::min(lo >= 0 ? lo : std::max(hi, 0), lastPair);
        std::uint16_t first = 0, second = 0;
        if (lo >= 0) (lo == at ? first : second) = wLo;
        if (hi >= 0) (hi == at ? first : second) = wHi;
        pairAt[d] = at;
        for (std::size_t c = 0; c < kBytes; ++c) {
            const bool colour = c != kEmptyByte;
            loWeight[kBytes * d + c] = colour ? first : 0;
            hiWeight[kBytes * d + c] = colour ? second : 0;
        }
    }
    blended.assign(3 * bytes, 0);
    std::int16_t* const slot[2] = {blended.data(), blended.data() + bytes};
    const std::int16_t* const black = blended.data() + 2 * bytes;
    int rowInSlot[2] = {INT_MIN, INT_MIN};

    const auto across = [&](int y, std::int16_t* out) {
        BlendAcross(out, source.Row(y), pairAt.data(), loWeight.data(), hiWeight.data(), width);
    };
    // Row y blended across, keeping the row `keep` if it is in the ring.
    const auto fetch = [&](int y, int keep) -> const std::int16_t* {
        if (y < 0) return black;
        for (int s = 0; s < 2; ++s) {
            if (rowInSlot[s] == y) return slot[s];
        }
        const int s = rowInSlot[0] == keep ? 1 : 0;
        across(y, slot[s]);
        rowInSlot[s] = y;
        return slot[s];
    };

    for (int i = 0; i < rows.count; ++i) {
        const int y0 = rows.lo[i], y1 = rows.hi[i];
        const std::int16_t* r0 = fetch(y0, y1);
        const std::int16_t* r1 = fetch(y1, y0);
        const int w = rows.loWeight[i];
        Byte* out = reinterpret_cast<Byte*>(dst.Row(rows.first + i) + columns.first);
        if (w == 0 || w == kWeightOne) {
            BlendDownOne(out, w == 0 ? r1 : r0, bytes);
        } else if (w <= kWeightOne / 2) {
            BlendDown(out, r1, r0, w, bytes);
        } else {
            BlendDown(out, r0, r1, kWeightOne - w, bytes);
        }
    }
}

void NearestByAxes(Surface& dst, const StretchAxis& columns, const StretchAxis& rows,
                   StretchRows& source) {
    const auto width = static_cast<std::size_t>(columns.count);
    // Consecutive source columns are copied as a block.
    const int start = columns.lo[0];
    bool run = start >= 0;
    for (std::size_t d = 1; run && d < width; ++d) {
        run = columns.lo[d] == start + static_cast<int>(d);
    }
    for (int i = 0; i < rows.count; ++i) {
        const int y = rows.lo[i];
        Rgb* out = dst.Row(rows.first + i) + columns.first;
        if (i > 0 && y == rows.lo[i - 1]) {  // a repeated scan
            std::copy_n(dst.Row(rows.first + i - 1) + columns.first, width, out);
        } else if (y < 0) {
            std::fill_n(out, width, 0);
        } else if (const Rgb* in = source.Row(y); run) {
            std::copy_n(in + start, width, out);
        } else {
            for (std::size_t d = 0; d < width; ++d) {
                const int x = columns.lo[d];
                out[d] = x >= 0 ? in[x] : 0;
            }
        }
    }
}

// The rows of a surface as the source of a stretch.
class SurfaceRows final : public StretchRows {
public:
    explicit SurfaceRows(const Surface& surface) : surface_(surface) {}
    const Rgb* Row(int y) override { return surface_.Row(y); }

private:
    const Surface& surface_;
};

}  // namespace

void StretchAxis::Reset(int firstPixel, int pixels) {
    first = firstPixel;
    count = std::max(pixels, 0);
    const auto n = static_cast<std::size_t>(count);
    lo.assign(n, -1);
    hi.assign(n, -1);
    loWeight.assign(n, 0);
    sourceLength = 0;
    mapped_.assign(n, false);
}

bool StretchAxis::Map(int dstPos, int dstLen, int srcPos, int srcLen, int srcLimit, int d0, int d1,
                      StretchMode mode) {
    if (d0 >= d1) return true;
    if (d0 < first || d1 > first + count || d0 < dstPos || d1 > dstPos + dstLen || srcLen <= 0) {
        return false;
    }
    const auto onSource = [srcLimit](int j) { return j >= 0 && j < srcLimit ? j : -1; };
    const auto at = [this](int d) { return static_cast<std::size_t>(d - first); };
    if (mode == StretchMode::ColourOnColour) {
        for (int d = d0; d < d1; ++d) {
            lo[at(d)] = onSource(srcPos + Nearest(d - dstPos, srcLen, dstLen));
            hi[at(d)] = -1;
            loWeight[at(d)] = kWeightOne;
            mapped_[at(d)] = true;
        }
        return true;
    }
    if (srcLimit < 2 || (sourceLength != 0 && sourceLength != srcLimit)) return false;
    ForgetTapsIfMany();
    const AxisTaps& taps = CachedTaps(srcLen, dstLen);
    if (taps.taps > 2) return false;
    sourceLength = srcLimit;
    for (int d = d0; d < d1; ++d) {
        const int i = d - dstPos, j = srcPos + taps.first[i];
        const std::uint32_t w0 = taps.weight[2 * i], w1 = taps.weight[2 * i + 1];
        lo[at(d)] = w0 > 0 ? onSource(j) : -1;
        hi[at(d)] = w1 > 0 ? onSource(j + 1) : -1;
        loWeight[at(d)] = static_cast<std::uint16_t>(w0);
        mapped_[at(d)] = true;
    }
    return true;
}

bool StretchAxis::Complete() const {
    return std::all_of(mapped_.begin(), mapped_.end(), [](bool m) { return m; });
}

void StretchByAxes(Surface& dst, const StretchAxis& columns, const StretchAxis& rows,
                   StretchRows& source, StretchMode mode) {
    if (columns.count <= 0 || rows.count <= 0) return;
    if (mode == StretchMode::ColourOnColour) {
        NearestByAxes(dst, columns, rows, source);
    } else {
        HalftoneByAxes(dst, columns, rows, source);
    }
}

Rect Stretch(Surface& dst, Rect to, const Surface& src, Rect from, StretchMode mode, Rect clip) {
    Span v{};
    if (to.w <= 0 || to.h <= 0 || from.w <= 0 || from.h <= 0) return {};
    if (!VisibleSpan(dst, to, clip, v)) return {};
    thread_local StretchAxis columns, rows;
    columns.Reset(to.x + v.x0, v.x1 - v.x0);
    rows.Reset(to.y + v.y0, v.y1 - v.y0);
    if (columns.Map(to.x, to.w, from.x, from.w, src.Width(), to.x + v.x0, to.x + v.x1, mode) &&
        rows.Map(to.y, to.h, from.y, from.h, src.Height(), to.y + v.y0, to.y + v.y1, mode)) {
        SurfaceRows source(src);
        StretchByAxes(dst, columns, rows, source, mode);
    } else {
        ForgetTapsIfMany();
        const AxisTaps& tx = CachedTaps(from.w, to.w);
        const AxisTaps& ty = CachedTaps(from.h, to.h);
        StretchAverage(dst, to, src, from, v, tx, ty);
    }
    return {to.x + v.x0, to.y + v.y0, v.x1 - v.x0, v.y1 - v.y0};
}

Rect Stretch(Surface& dst, Rect to, const Surface& src, Rect from, StretchMode mode) {
    return Stretch(dst, to, src, from, mode, {0, 0, dst.Width(), dst.Height()});
}
