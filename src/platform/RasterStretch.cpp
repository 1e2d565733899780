// Stretching between pixel surfaces: by the nearest source pixel, or by the area average.
#include <algorithm>
#include <climits>
#include <cstdint>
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

void StretchNearest(Surface& dst, Rect to, const Surface& src, Rect from, Span v) {
    std::vector<int> columns(static_cast<std::size_t>(v.x1 - v.x0));
    for (int d = v.x0; d < v.x1; ++d) {
        const int x = from.x + Nearest(d, from.w, to.w);
        columns[d - v.x0] = x >= 0 && x < src.Width() ? x : -1;
    }
    for (int i = v.y0; i < v.y1; ++i) {
        const int y = from.y + Nearest(i, from.h, to.h);
        Rgb* out = dst.Row(to.y + i) + to.x;
        if (y < 0 || y >= src.Height()) {
            std::fill(out + v.x0, out + v.x1, 0);
            continue;
        }
        const Rgb* in = src.Row(y);
        for (int d = v.x0; d < v.x1; ++d) {
            const int x = columns[d - v.x0];
            out[d] = x >= 0 ? in[x] : 0;
        }
    }
}

// --- Area average ---------------------------------------------------------------------------
//
// The average is separable: a destination pixel's weight for a source pixel is the product of
// their overlaps along each axis. Each axis's overlaps become integer weights summing to 64
// once per pair of lengths, so a uniform area keeps its colour exactly. The three channels of
// a pixel travel together in one 64-bit word, 21 bits each, which holds 64 x 64 x 255.

constexpr int kWeightOne = 64;
constexpr int kLaneBits = 21;
constexpr std::uint64_t kLaneMask = (std::uint64_t{1} << kLaneBits) - 1;
constexpr std::uint64_t kHalf = kWeightOne * kWeightOne / 2;
constexpr std::uint64_t kRounding = (kHalf << (2 * kLaneBits)) | (kHalf << kLaneBits) | kHalf;
constexpr int kShift = 12;      // 64 x 64 = 1 << 12
constexpr int kFetchAhead = 4;  // source rows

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
// and over, so they are kept; a window resized many times starts the collection afresh.
constexpr std::size_t kCachedPairs = 256;
thread_local std::map<std::pair<int, int>, AxisTaps> cachedTaps;

const AxisTaps& CachedTaps(int srcLen, int dstLen) {
    auto found = cachedTaps.find({srcLen, dstLen});
    if (found == cachedTaps.end()) {
        found = cachedTaps.emplace(std::pair{srcLen, dstLen}, MakeTaps(srcLen, dstLen)).first;
    }
    return found->second;
}

// kTaps is the tap count when known at compile time (the common case of at most two source
// pixels per destination pixel on each axis), 0 for any.
template <int kTaps>
std::uint64_t WeightedSum(const std::uint64_t* values, const std::uint32_t* weights, int taps) {
    std::uint64_t sum = 0;
    const int n = kTaps > 0 ? kTaps : taps;
    for (int k = 0; k < n; ++k) sum += weights[k] * values[k];
    return sum;
}

template <int kTaps>
void StretchAverage(Surface& dst, Rect to, const Surface& src, Rect from, Span v,
                    const AxisTaps& tx, const AxisTaps& ty) {
    // Source columns the visible destination columns read, relative to from.x.
    const int c0 = tx.first[v.x0], c1 = tx.first[v.x1 - 1] + tx.taps;
    const auto width = static_cast<std::size_t>(v.x1 - v.x0);
    thread_local std::vector<std::uint64_t> spread, rows;
    spread.resize(static_cast<std::size_t>(c1 - c0));
    rows.resize(width * ty.taps);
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
        // Rows lie a page or more apart, too far for the hardware to fetch them ahead.
        if (y + kFetchAhead < src.Height() && on0 < on1) {
            const Rgb* ahead = src.Row(y + kFetchAhead) + from.x;
            for (int c = on0; c < on1; c += 16) __builtin_prefetch(ahead + c);
            __builtin_prefetch(ahead + on1 - 1);
        }
        for (int d = v.x0; d < v.x1; ++d) {
            out[d - v.x0] = WeightedSum<kTaps>(spread.data() + (tx.first[d] - c0),
                                               tx.weight.data() + tx.taps * d, tx.taps);
        }
    };

    for (int i = v.y0; i < v.y1; ++i) {
        const int r0 = ty.first[i];
        for (int k = 0; k < ty.taps; ++k) {
            const int slot = (r0 + k) % ty.taps;
            if (rowInSlot[slot] != r0 + k) {
                across(r0 + k, rows.data() + width * slot);
                rowInSlot[slot] = r0 + k;
            }
        }
        // Down: rows r0, r0 + 1, ... sit in slots r0 % taps onwards, wrapping round.
        const std::uint32_t* w = ty.weight.data() + ty.taps * i;
        Rgb* out = dst.Row(to.y + i) + to.x + v.x0;
        if constexpr (kTaps == 2) {
            const std::uint64_t* a = rows.data() + width * (r0 % 2);
            const std::uint64_t* b = rows.data() + width * ((r0 + 1) % 2);
            for (std::size_t d = 0; d < width; ++d) out[d] = Gather(w[0] * a[d] + w[1] * b[d]);
        } else {
            std::vector<const std::uint64_t*> at(static_cast<std::size_t>(ty.taps));
            for (int k = 0; k < ty.taps; ++k) at[k] = rows.data() + width * ((r0 + k) % ty.taps);
            for (std::size_t d = 0; d < width; ++d) {
                std::uint64_t sum = 0;
                for (int k = 0; k < ty.taps; ++k) sum += w[k] * at[k][d];
                out[d] = Gather(sum);
            }
        }
    }
}

}  // namespace

Rect Stretch(Surface& dst, Rect to, const Surface& src, Rect from, StretchMode mode, Rect clip) {
    Span v{};
    if (to.w <= 0 || to.h <= 0 || from.w <= 0 || from.h <= 0) return {};
    if (!VisibleSpan(dst, to, clip, v)) return {};
    if (mode == StretchMode::ColourOnColour) {
        StretchNearest(dst, to, src, from, v);
    } else {
        if (cachedTaps.size() > kCachedPairs) cachedTaps.clear();
        const AxisTaps& tx = CachedTaps(from.w, to.w);
        const AxisTaps& ty = CachedTaps(from.h, to.h);
        if (tx.taps == 2 && ty.taps == 2) {
            StretchAverage<2>(dst, to, src, from, v, tx, ty);
        } else {
            StretchAverage<0>(dst, to, src, from, v, tx, ty);
        }
    }
    return {to.x + v.x0, to.y + v.y0, v.x1 - v.x0, v.y1 - v.y0};
}

Rect Stretch(Surface& dst, Rect to, const Surface& src, Rect from, StretchMode mode) {
    return Stretch(dst, to, src, from, mode, {0, 0, dst.Width(), dst.Height()});
}
