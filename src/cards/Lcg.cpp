// The generator's step: state = state * 214013 + 2531011, wrapping at 2^32.
#include "cards/Lcg.h"

int Lcg::Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}
