// The halftone's passes built for AVX2. The build compiles this file alone with AVX2 on x86-64
// (and defines PIPSQUARE_WIDE_HALFTONE for the scaler); elsewhere it holds nothing.
#include "platform/HalftoneWide.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace halftone_wide {
#include "platform/HalftonePass.h"
}  // namespace halftone_wide
#endif
