#pragma once

#include <cstdint>

namespace vitrel::bench {

// Heap allocations made by this process so far; the bench binary replaces
// the global operator new to count them.
std::uint64_t AllocationCount();

}  // namespace vitrel::bench
