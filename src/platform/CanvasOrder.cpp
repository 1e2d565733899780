// Rows of core colours into canvas order, four pixels a vector.
#include "platform/CanvasOrder.h"

#include <bit>
#include <cstdint>

namespace {

// Four pixels are converted per step, and the zero to three left over go through the scalar
// ToCanvasOrder, so Canvas must give the same bits as that function. The shifts place bytes by
// their position in a little-endian word, hence the assertion.
static_assert(std::endian::native == std::endian::little);

using U32x4 = std::uint32_t __attribute__((vector_size(16)));
typedef U32x4 U32x4Anywhere __attribute__((aligned(1), may_alias));

U32x4 Load(const Rgb* from) {
    return *reinterpret_cast<const U32x4Anywhere*>(from);
}

void Store(Rgb* to, U32x4 v) {
    *reinterpret_cast<U32x4Anywhere*>(to) = v;
}

U32x4 Canvas(U32x4 c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu) | 0xFF000000u;
}

}  // namespace

void CanvasOrderRow(Rgb* out, const Rgb* in, int x0, int x1) {
    int x = x0;
    for (; x + 4 <= x1; x += 4) Store(out + x, Canvas(Load(in + x)));
    for (; x < x1; ++x) out[x] = ToCanvasOrder(in[x]);
}

void KeyedCanvasRow(Rgb* out, const Rgb* front, const Rgb* back, int x0, int x1, Rgb key) {
    const U32x4 keys = U32x4{} + key;
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
        const U32x4 f = Load(front + x), b = Load(back + x);
        // Equal lanes compare as all ones and the others as zero, so the mask picks whole pixels
        // without a branch. The key is a core colour, so the comparison comes before Canvas.
        const auto takeBack = reinterpret_cast<U32x4>(f == keys);
        Store(out + x, Canvas((b & takeBack) | (f & ~takeBack)));
    }
    for (; x < x1; ++x) out[x] = ToCanvasOrder(front[x] == key ? back[x] : front[x]);
}
