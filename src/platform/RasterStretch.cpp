// Stretching between pixel surfaces: the general stretch by the nearest source pixel or by the
// area average, and the scaler that presentation runs: 1:1, doubled, by a whole factor or by
// axes.
#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/HalftoneWide.h"
#include "platform/RasterOps.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// The halftone's passes on the build's own vectors.
namespace halftone_base {
#include "platform/HalftonePass.h"
}  // namespace halftone_base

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
// their overlaps along each axis. Each axis's overlaps become integer weights summing to 64,
// so a uniform area keeps its colour exactly; a destination pixel is the weighted sum of what
// it covers, plus half of 64 x 64, divided by 64 x 64.

constexpr int kWeightOne = kStretchWeightOne;
constexpr int kShift = 12;  // 64 x 64 = 1 << 12

// The weights of destination pixel i of srcLen source pixels stretched onto dstLen: source
// pixels first, first + 1, ... with the weights appended to `weights`. In units of 1/dstLen of a
// source pixel, destination pixel i covers [i*srcLen, (i+1)*srcLen) and source pixel j covers
// [j*dstLen, (j+1)*dstLen); each overlap in 64ths is rounded, and the first largest share
// absorbs what the rounding missed.
int AreaWeights(int i, int srcLen, int dstLen, std::vector<int>& weights) {
    const long long s = srcLen, d = dstLen, lo = i * s, hi = (i + 1) * s;
    const long long first = lo / d;
    weights.clear();
    long long total = 0;
    std::size_t largest = 0;
    for (long long j = first; j * d < hi; ++j) {
        const long long overlap = std::min(hi, (j + 1) * d) - std::max(lo, j * d);
        const auto share = static_cast<int>((overlap * kWeightOne + s / 2) / s);
        weights.push_back(share);
        total += share;
        if (share > weights[largest]) largest = weights.size() - 1;
    }
    weights[largest] += static_cast<int>(kWeightOne - total);
    return static_cast<int>(first);
}

// The general area average, for any pair of lengths: the three channels of a pixel travel
// together in one 64-bit word, 21 bits each, which holds 64 x 64 x 255.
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

void StretchAverage(Surface& dst, Rect to, const Surface& src, Rect from, Span v) {
    std::vector<int> wx, wy;
    for (int i = v.y0; i < v.y1; ++i) {
        const int r0 = AreaWeights(i, from.h, to.h, wy);
        Rgb* out = dst.Row(to.y + i) + to.x;
        for (int d = v.x0; d < v.x1; ++d) {
            const int c0 = AreaWeights(d, from.w, to.w, wx);
            std::uint64_t sum = 0;
            for (std::size_t k = 0; k < wy.size(); ++k) {
                std::uint64_t across = 0;
                for (std::size_t j = 0; j < wx.size(); ++j) {
                    const Rgb p = src.Pixel(from.x + c0 + static_cast<int>(j),
                                            from.y + r0 + static_cast<int>(k));
                    across += static_cast<std::uint64_t>(wx[j]) * Spread(p);
                }
                sum += static_cast<std::uint64_t>(wy[k]) * across;
            }
            out[d] = Gather(sum);
        }
    }
}

void StretchNearest(Surface& dst, Rect to, const Surface& src, Rect from, Span v) {
    for (int i = v.y0; i < v.y1; ++i) {
        const int y = from.y + Nearest(i, from.h, to.h);
        Rgb* out = dst.Row(to.y + i) + to.x;
        for (int d = v.x0; d < v.x1; ++d) out[d] = src.Pixel(from.x + Nearest(d, from.w, to.w), y);
    }
}

// --- The scaler -------------------------------------------------------------------------------
//
// The loops work on 16-byte vectors of the compiler's vector extension (the halftone's passes,
// in HalftonePass.h, on 32 bytes too where the processor has AVX2), which every build
// (any optimisation level, any instruction set) turns into the same few vector instructions;
// no loop is left for the optimiser to vectorise in its own way. Pixels are handled byte by
// byte as they lie in memory (blue, green, red, empty on a little-endian machine), each byte a
// channel on its own; the empty byte weighs 0 and comes out zero.

static_assert(std::endian::native == std::endian::little);

using U8x16 = std::uint8_t __attribute__((vector_size(16)));
using U32x4 = std::uint32_t __attribute__((vector_size(16)));

// Each vector type as it may lie at any address and alias any other type. A typedef, not an
// alias template: clang drops the alignment attribute of an alias template, and a cast to one
// then loads with the vector's full alignment.
typedef U8x16 U8x16Anywhere __attribute__((aligned(1), may_alias));
typedef U32x4 U32x4Anywhere __attribute__((aligned(1), may_alias));

template <typename V>
struct Anywhere;
template <>
struct Anywhere<U8x16> {
    using Type = U8x16Anywhere;
};
template <>
struct Anywhere<U32x4> {
    using Type = U32x4Anywhere;
};

// Loads and stores of a vector at any address: one unaligned vector move.
template <typename V>
V Load(const void* from) {
    return *static_cast<const typename Anywhere<V>::Type*>(from);
}

template <typename V>
void Store(void* to, V v) {
    *static_cast<typename Anywhere<V>::Type*>(to) = v;
}

void OneToOne(Surface& dst, Rect to, ScaleSource& source) {
    for (int y = to.y; y < to.y + to.h; ++y) {
        std::memcpy(dst.Row(y) + to.x, source.Row(y) + to.x, sizeof(Rgb) * to.w);
    }
}

// Destination columns [x0, x1) of one row from source row `in`, every pixel twice.
void DoubleRow(const Rgb* in, Rgb* top, Rgb* bottom, int x0, int x1) {
    int x = x0;
    if (x < x1 && (x & 1) == 1) {
        top[x] = in[x / 2];
        if (bottom) bottom[x] = in[x / 2];
        ++x;
    }
    for (; x + 8 <= x1; x += 8) {
        const U32x4 four = Load<U32x4>(in + x / 2);
        const U32x4 left = __builtin_shufflevector(four, four, 0, 0, 1, 1);
        const U32x4 right = __builtin_shufflevector(four, four, 2, 2, 3, 3);
        Store(top + x, left);
        Store(top + x + 4, right);
        if (bottom) {
            Store(bottom + x, left);
            Store(bottom + x + 4, right);
        }
    }
    for (; x < x1; ++x) {
        top[x] = in[x / 2];
        if (bottom) bottom[x] = in[x / 2];
    }
}

void Double(Surface& dst, Rect to, ScaleSource& source) {
    const int x0 = to.x, x1 = to.x + to.w, y1 = to.y + to.h;
    for (int y = to.y; y < y1;) {
        const Rgb* in = source.Row(y / 2);
        // The pair of destination rows this source row makes, as far as they lie in `to`.
        const bool pair = (y & 1) == 0 && y + 1 < y1;
        DoubleRow(in, dst.Row(y), pair ? dst.Row(y + 1) : nullptr, x0, x1);
        y += pair ? 2 : 1;
    }
}

// Destination columns [x0, x1) of one row from source row `in`, every pixel `factor` times:
// each source pixel's group in stores of four, the last of a group reaching into the next
// group, which its own stores then overwrite.
void ReplicateRow(const Rgb* in, Rgb* out, int x0, int x1, int factor) {
    int x = x0;
    for (; x < x1 && x % factor != 0; ++x) out[x] = in[x / factor];
    const int reach = (factor + 3) / 4 * 4;
    for (; x + reach <= x1; x += factor) {
        const U32x4 four = U32x4{} + in[x / factor];
        for (int k = 0; k < reach; k += 4) Store(out + x + k, four);
    }
    for (; x < x1; ++x) out[x] = in[x / factor];
}

// Every source row made once and copied to the other rows of its group.
void Whole(Surface& dst, Rect to, ScaleSource& source, int factor) {
    const int x0 = to.x, x1 = to.x + to.w, y1 = to.y + to.h;
    for (int y = to.y; y < y1;) {
        const int next = std::min(y1, (y / factor + 1) * factor);
        Rgb* const made = dst.Row(y);
        ReplicateRow(source.Row(y / factor), made, x0, x1, factor);
        for (int copy = y + 1; copy < next; ++copy) {
            std::memcpy(dst.Row(copy) + x0, made + x0, sizeof(Rgb) * to.w);
        }
        y = next;
    }
}

// Halftone by axes. A source row is first blended across into 16-bit sums of at most 64 x 255,
// one per byte of every destination pixel, biased by 32 for the rounding below. Two such rows
// a and b blended down with the weight w of b (1..63) give exactly the rounded average
//     (64a + w(b - a) + 2048) >> 12  ==  (a + ((w(b - a)) >> 6) + 32) >> 6,
// and (w(b - a)) >> 6 is the high half of the 16-bit product 2(b - a) x 512w, so every step
// stays within 16 bits.
constexpr std::int16_t kBias = 32;

// The halftone's passes at one vector width, and the width the processor takes best.
struct HalftonePasses {
    int bytes;
    void (*across)(const std::uint8_t* bytes, const std::uint8_t* second,
                   const std::uint32_t* pairs, const std::uint8_t* weights,
                   const std::uint32_t* starts, const std::uint8_t* shuffles, std::size_t width,
                   std::int16_t* out, std::int16_t* secondOut, std::int16_t bias);
    void (*down)(const std::int16_t* a, const std::int16_t* b, int w, std::uint8_t* out,
                 std::size_t lanes);
};

constexpr HalftonePasses kBasePasses{static_cast<int>(halftone_base::kPassBytes),
                                     halftone_base::Across, halftone_base::Down};
#if defined(PIPSQUARE_WIDE_HALFTONE)
constexpr HalftonePasses kWidePasses{32, halftone_wide::Across, halftone_wide::Down};

bool WideAvailable() {
    return __builtin_cpu_supports("avx2") != 0;
}
#endif

const HalftonePasses* BestPasses() {
#if defined(PIPSQUARE_WIDE_HALFTONE)
    if (WideAvailable()) return &kWidePasses;
#endif
    return &kBasePasses;
}

const HalftonePasses* passesInUse = BestPasses();

class Halftone {
public:
    // Opaque: the fourth byte is a canvas's alpha, 255 in every source pixel and to stay so.
    // Source rows up to `last` are read.
    Halftone(const StretchAxis& columns, ScaleSource& source, ScalerScratch& scratch, bool opaque,
             int last)
        : source_(source),
          last_(last),
          width_(static_cast<std::size_t>(columns.count)),
          lanes_(4 * width_),
          scratch_(scratch),
          passes_(*passesInUse) {
        // The tables stay while the columns, the width and the alpha do: a window presented
        // at the same size and the same rectangles makes them once.
        const bool made = scratch.madeFor == columns.made && scratch.madeBytes == passes_.bytes &&
                          scratch.madeOpaque == opaque &&
                          scratch.blended.size() == (kSlots + 1) * lanes_;
        if (!made) MakeTables(columns, opaque);
        for (int s = 0; s < kSlots; ++s) slots_[s] = scratch.blended.data() + s * lanes_;
        black_ = scratch.blended.data() + kSlots * lanes_;
    }

    void MakeTables(const StretchAxis& columns, bool opaque) {
        // Each destination pixel's weights beside its channels' byte pairs: low and high for
        // the three colours, then 0 and 0 for the empty byte, or all of it on the first of an
        // opaque alpha's pair.
        // In the wide pass's order: see PassPixel.
        scratch_.weights.resize(8 * width_);
        scratch_.pairs.resize(width_);
        const bool wide = passes_.bytes == 32;
        for (std::size_t p = 0; p < width_; ++p) {
            const std::size_t d = wide ? PassPixel(p) : p;
            scratch_.pairs[p] = static_cast<std::uint32_t>(sizeof(Rgb) * columns.at[d]);
            std::uint8_t* w = scratch_.weights.data() + 8 * p;
            for (int c = 0; c < 4; ++c) {
                w[2 * c] = c < 3 ? columns.low[d] : (opaque ? kWeightOne : 0);
                w[2 * c + 1] = c < 3 ? columns.high[d] : 0;
            }
        }
        if (passes_.bytes == 32) MakeLanes(columns);
        scratch_.blended.assign((kSlots + 1) * lanes_, kBias);
        if (opaque) {
            std::int16_t* black = scratch_.blended.data() + kSlots * lanes_;
            for (std::size_t k = 3; k < lanes_; k += 4) black[k] = kWeightOne * 255 + kBias;
        }
        scratch_.madeFor = columns.made;
        scratch_.madeBytes = passes_.bytes;
        scratch_.madeOpaque = opaque;
    }

    // The destination pixel at place p of a blended row in the wide pass: each whole block of
    // eight pixels holds 0, 1, 4, 5 and then 2, 3, 6, 7, so that Down's pack of two vectors,
    // which packs each 16-byte half on its own, gives the eight in their order; the pixels
    // after the last whole block stay in theirs.
    std::size_t PassPixel(std::size_t p) const {
        if (p >= width_ / 8 * 8) return p;
        static constexpr std::size_t kPlace[8] = {0, 1, 4, 5, 2, 3, 6, 7};
        return p / 8 * 8 + kPlace[p % 8];
    }

    // Each pair of columns whose two byte pairs lie within 16 bytes of the first, and within
    // the source pixels the columns read, reads them with one load and one shuffle.
    void MakeLanes(const StretchAxis& columns) {
        const std::size_t lanes = width_ / 2;
        const std::uint32_t* pairs = scratch_.pairs.data();
        const int last = columns.count > 0 ? columns.Highest() : 0;  // read, and the next
        const auto end = static_cast<std::uint32_t>(sizeof(Rgb) * (last + 1));
        scratch_.laneStarts.resize(lanes);
        scratch_.laneShuffles.resize(16 * lanes);
        for (std::size_t l = 0; l < lanes; ++l) {
            const std::uint32_t start = pairs[2 * l];
            const std::int64_t step = std::int64_t{pairs[2 * l + 1]} - start;
            const bool fits = step >= 0 && step <= 8 && start + 16 <= end;
            scratch_.laneStarts[l] = fits ? start : halftone_base::kPassNoLane;
            std::uint8_t* shuffle = scratch_.laneShuffles.data() + 16 * l;
            for (int c = 0; c < 4; ++c) {  // the order PassInterleave gives a gathered pair
                for (int k = 0; k < 2; ++k) {
                    const auto at = static_cast<std::uint8_t>(c + 4 * k);
                    shuffle[2 * c + k] = at;
                    shuffle[8 + 2 * c + k] = static_cast<std::uint8_t>(fits ? at + step : 0);
                }
            }
        }
    }

    // Source row y blended across, keeping the row `keep` if it is at hand; -1 is black. A row
    // not at hand is blended with the one after it, which the next destination rows take.
    const std::int16_t* Fetch(int y, int keep) {
        if (y < 0) return black_;
        for (int s = 0; s < kSlots; ++s) {
            if (inSlot_[s] == y) return slots_[s];
        }
        int free[2] = {-1, -1};
        for (int s = 0, n = 0; s < kSlots && n < 2; ++s) {
            if (inSlot_[s] != keep) free[n++] = s;
        }
        const auto row = [this](int at) {
            return reinterpret_cast<const std::uint8_t*>(source_.Row(at));
        };
        const std::uint8_t* first = row(y);
        const std::uint8_t* second = y + 1 <= last_ ? row(y + 1) : nullptr;
        passes_.across(first, second, scratch_.pairs.data(), scratch_.weights.data(),
                       scratch_.laneStarts.data(), scratch_.laneShuffles.data(), width_,
                       slots_[free[0]], slots_[free[1]], kBias);
        inSlot_[free[0]] = y;
        inSlot_[free[1]] = second ? y + 1 : INT_MIN;
        return slots_[free[0]];
    }

    // Two blended rows down into a destination row; w is the weight of b.
    void Down(const std::int16_t* a, const std::int16_t* b, int w, Rgb* row) const {
        passes_.down(a, b, w, reinterpret_cast<std::uint8_t*>(row), lanes_);
    }

private:
    static constexpr int kSlots = 4;  // the two rows a destination row takes, and the two next

    ScaleSource& source_;
    const int last_;
    const std::size_t width_;
    const std::size_t lanes_;
    ScalerScratch& scratch_;
    const HalftonePasses& passes_;
    std::int16_t* slots_[kSlots] = {};
    const std::int16_t* black_ = nullptr;
    int inSlot_[kSlots] = {INT_MIN, INT_MIN, INT_MIN, INT_MIN};
};

void ByAxes(Surface& dst, Rect to, ScaleSource& source, const StretchAxis& columns,
            const StretchAxis& rows, ScalerScratch& scratch, PixelOrder order) {
    Halftone halftone(columns, source, scratch, order == PixelOrder::Canvas, rows.Highest());
    for (int i = 0; i < to.h; ++i) {
        const int y = rows.at[static_cast<std::size_t>(i)];
        const int low = rows.low[static_cast<std::size_t>(i)];
        const int high = rows.high[static_cast<std::size_t>(i)];
        // A source row off the source is black, and its weight goes to the black row.
        const std::int16_t* a = halftone.Fetch(low > 0 ? y : -1, y + 1);
        const std::int16_t* b = halftone.Fetch(high > 0 ? y + 1 : -1, y);
        halftone.Down(a, b, high > 0 ? high : kWeightOne - low, dst.Row(to.y + i) + to.x);
    }
}

}  // namespace

void KeyedRow(Rgb* out, const Rgb* front, const Rgb* back, int x0, int x1, Rgb key) {
    const U32x4 keys = U32x4{} + key;
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
        const U32x4 f = Load<U32x4>(front + x), b = Load<U32x4>(back + x);
        const auto takeBack = reinterpret_cast<U32x4>(f == keys);
        Store(out + x, (b & takeBack) | (f & ~takeBack));
    }
    for (; x < x1; ++x) out[x] = front[x] == key ? back[x] : front[x];
}

void KeyBitsRow(std::uint8_t* bits, const Rgb* pixels, int x0, int x1, Rgb key) {
    // Sixteen pixels compared at a time, the low byte of each lane's answer kept.
    const U32x4 keys = U32x4{} + key;
    const U8x16 ones = U8x16{} + 1;
    const auto equal = [&](int at) {
        return reinterpret_cast<U8x16>(Load<U32x4>(pixels + at) == keys);
    };
    int x = x0;
    for (; x + 16 <= x1; x += 16) {
        const U8x16 a = equal(x), b = equal(x + 4), c = equal(x + 8), d = equal(x + 12);
        const U8x16 ab =
            __builtin_shufflevector(a, b, 0, 4, 8, 12, 16, 20, 24, 28, 0, 0, 0, 0, 0, 0, 0, 0);
        const U8x16 cd =
            __builtin_shufflevector(c, d, 0, 4, 8, 12, 16, 20, 24, 28, 0, 0, 0, 0, 0, 0, 0, 0);
        Store(bits + x, __builtin_shufflevector(ab, cd, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20,
                                                21, 22, 23) &
                            ones);
    }
    for (; x < x1; ++x) bits[x] = pixels[x] == key ? 1 : 0;
}

namespace {
std::atomic<std::uint64_t> mapsMade{0};
}  // namespace

void StretchAxis::Reset(int firstPixel, int pixels) {
    made = ++mapsMade;
    first = firstPixel;
    count = std::max(pixels, 0);
    const auto n = static_cast<std::size_t>(count);
    at.assign(n, 0);
    low.assign(n, 0);
    high.assign(n, 0);
}

void StretchAxis::Map(int dstPos, int dstLen, int srcPos, int srcLen, int srcLimit, int d0,
                      int d1) {
    made = ++mapsMade;
    std::vector<int> weights;
    weights.reserve(2);
    for (int d = std::max(d0, first); d < std::min(d1, first + count); ++d) {
        const int j = srcPos + AreaWeights(d - dstPos, srcLen, dstLen, weights);
        const int pair = std::clamp(j, 0, srcLimit - 2);
        int w[2] = {0, 0};
        for (std::size_t k = 0; k < weights.size() && k < 2; ++k) {
            const int pixel = j + static_cast<int>(k);
            if (pixel >= 0 && pixel < srcLimit) w[pixel - pair] = weights[k];
        }
        const auto i = static_cast<std::size_t>(d - first);
        at[i] = pair;
        low[i] = static_cast<std::uint8_t>(w[0]);
        high[i] = static_cast<std::uint8_t>(w[1]);
    }
}

int StretchAxis::Lowest() const {
    return count > 0 ? *std::min_element(at.begin(), at.end()) : 0;
}

int StretchAxis::Highest() const {
    return count > 0 ? *std::max_element(at.begin(), at.end()) + 1 : 0;
}

int HalftoneVectorBytes() {
    return passesInUse->bytes;
}

bool UseHalftoneVectorBytes(int bytes) {
    if (bytes == 0) {
        passesInUse = BestPasses();
        return true;
    }
#if defined(PIPSQUARE_WIDE_HALFTONE)
    if (bytes == kWidePasses.bytes && WideAvailable()) {
        passesInUse = &kWidePasses;
        return true;
    }
#endif
    if (bytes != kBasePasses.bytes) return false;
    passesInUse = &kBasePasses;
    return true;
}

void Scale(Surface& dst, Rect to, Scaling scaling, ScaleSource& source, const StretchAxis& columns,
           const StretchAxis& rows, ScalerScratch& scratch, int factor, PixelOrder order) {
    if (to.w <= 0 || to.h <= 0) return;
    switch (scaling) {
        case Scaling::OneToOne:
            OneToOne(dst, to, source);
            break;
        case Scaling::Double:
            Double(dst, to, source);
            break;
        case Scaling::Whole:
            Whole(dst, to, source, factor);
            break;
        case Scaling::ByAxes:
            ByAxes(dst, to, source, columns, rows, scratch, order);
            break;
    }
}

Rect Stretch(Surface& dst, Rect to, const Surface& src, Rect from, StretchMode mode, Rect clip) {
    Span v{};
    if (to.w <= 0 || to.h <= 0 || from.w <= 0 || from.h <= 0) return {};
    if (!VisibleSpan(dst, to, clip, v)) return {};
    if (mode == StretchMode::ColourOnColour) {
        StretchNearest(dst, to, src, from, v);
    } else {
        StretchAverage(dst, to, src, from, v);
    }
    return {to.x + v.x0, to.y + v.y0, v.x1 - v.x0, v.y1 - v.y0};
}

Rect Stretch(Surface& dst, Rect to, const Surface& src, Rect from, StretchMode mode) {
    return Stretch(dst, to, src, from, mode, {0, 0, dst.Width(), dst.Height()});
}
