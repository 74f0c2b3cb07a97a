#pragma once

// The bytes of heap in use now, for tests that check memory stays flat.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VITREL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VITREL_TEST_ASAN 1
#endif
#endif

#ifdef VITREL_TEST_ASAN
// The sanitizer runtime's own count; g++ ships the runtime but not this
// header, so the one function is declared here.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace vitrel::test {

inline std::size_t HeapInUse() {
#ifdef VITREL_TEST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace vitrel::test
