#pragma once

// Private to the renderers: what the processor can run, asked once. Code
// with an AVX2 variant (built with the target attribute, beside its
// portable form) is compiled only where VITREL_X86_VECTORS is 1.

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VITREL_X86_VECTORS 1
#else
#define VITREL_X86_VECTORS 0
#endif

namespace vitrel::detail {

#if VITREL_X86_VECTORS
[[nodiscard]] inline bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace vitrel::detail
