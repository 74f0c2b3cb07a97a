#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <utility>

#include "bench/alloc_counter.h"

namespace vitrel::bench {

// The sizes every redraw case runs at: the design size, a small and a wide one.
inline constexpr std::pair<int, int> kRedrawSizes[] = {{195, 119}, {40, 16}, {800, 240}};

// The true floor: seconds to write a buffer of this size once, by memset or
// a vectorised 32-bit fill, whichever is faster; the best of several
// batches, measured once per size and run.
double FloorSeconds(int width, int height);

// Times the benchmark loop itself, so that the counters are plain numbers.
class LoopClock {
 public:
  LoopClock() : mAllocations(AllocationCount()), mStart(std::chrono::steady_clock::now()) {}
  [[nodiscard]] double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
  }
  [[nodiscard]] std::uint64_t Allocations() const { return AllocationCount() - mAllocations; }

 private:
  std::uint64_t mAllocations;
  std::chrono::steady_clock::time_point mStart;
};

// floor_ratio: one iteration's time over the floor of its size;
// ns_per_pixel; allocs: heap allocations per iteration.
void ReportAgainstFloor(benchmark::State& state, int width, int height, const LoopClock& clock);

// The peers, where the benchmark is built with Qt.
void RegisterQtPeers();

}  // namespace vitrel::bench
