// The floor: the least time in which W x H x 4 bytes can be written once.
// Three fills are timed, memset, the C library's 32-bit fill (wmemset) and
// a vectorised 32-bit fill of our own, and the fastest is the floor. It is
// timed again by every row that divides by it, right after that row's own
// loop, and a ratio divides by the fastest floor of that size the run has
// met so far: a busy moment only ever slows a floor down, and a slow floor
// would flatter the row beside it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <map>
#include <utility>
#include <vector>

#include "bench/bench_support.h"

namespace vitrel::bench {
namespace {

using Fill = void (*)(std::uint32_t* pixels, std::size_t count, std::uint32_t value);

// Out of line, so that the floor rows and the floors that other rows divide
// by run the very same code.
[[gnu::noinline]] void FillBytes(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
  std::memset(pixels, static_cast<int>(value & 0xFF), count * sizeof(std::uint32_t));
  benchmark::DoNotOptimize(pixels);
  benchmark::ClobberMemory();
}

static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wmemset fills 32-bit units here");

[[gnu::noinline]] void FillWideChars(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
  std::wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(value & 0xFFFFFF), count);
  benchmark::DoNotOptimize(pixels);
  benchmark::ClobberMemory();
}

// 64 bytes a step in four vector stores; the compiler's vector type keeps it
// portable, and on x86-64 a second copy uses the 32-byte stores where the
// processor has them.
using Lanes = std::uint32_t __attribute__((vector_size(16), aligned(4)));

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
[[gnu::noinline, gnu::target_clones("avx2", "default")]]
#else
[[gnu::noinline]]
#endif
void FillVectors(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
  const Lanes lanes = {value, value, value, value};
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    auto* out = reinterpret_cast<Lanes*>(pixels + i);
    out[0] = lanes;
    out[1] = lanes;
    out[2] = lanes;
    out[3] = lanes;
  }
  for (; i < count; ++i) pixels[i] = value;
  benchmark::DoNotOptimize(pixels);
  benchmark::ClobberMemory();
}

struct Candidate {
  Fill fill;
  const char* name;
};
constexpr Candidate kCandidates[] = {{FillBytes, "memset"}, {FillWideChars, "wmemset"}, {FillVectors, "vector fill"}};

std::vector<std::uint32_t>& Pixels(std::size_t count) {
  static std::vector<std::uint32_t> pixels;
  if (pixels.size() < count) pixels.resize(count);
  return pixels;
}

}  // namespace

FloorMeasure FloorNow(int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::uint32_t* pixels = Pixels(count).data();
  // Batches of at least a few microseconds, so that reading the clock is
  // lost in them; the candidates take turns, so that none gets the quieter
  // moment, and the first round only warms up.
  const int perBatch = static_cast<int>(std::clamp<std::size_t>(2'000'000 / (count * 4 + 1), 4, 256));
  FloorMeasure best;
  std::uint32_t value = 0;
  for (int round = 0; round < 8; ++round) {
    for (const Candidate& candidate : kCandidates) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < perBatch; ++i) candidate.fill(pixels, count, ++value);
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      const double seconds = elapsed.count() / perBatch;
      if (round > 0 && seconds < best.seconds) best = {seconds, candidate.name};
    }
  }
  return best;
}

namespace {

// The fastest floor of each size met so far in this run.
double FastestFloor(int width, int height, double seconds) {
  static std::map<std::pair<int, int>, double> fastest;
  auto [it, added] = fastest.try_emplace({width, height}, seconds);
  if (!added) it->second = std::min(it->second, seconds);
  return it->second;
}

}  // namespace

void ReportAgainstFloor(benchmark::State& state, int width, int height, double seconds, std::uint64_t allocations) {
  const double iterations = static_cast<double>(state.iterations());
  const double perIteration = seconds / iterations;
  const double floor = FastestFloor(width, height, FloorNow(width, height).seconds);
  state.counters["floor_ratio"] = perIteration / floor;
  state.counters["floor_ns"] = floor * 1e9;
  state.counters["pixels"] = static_cast<double>(width) * height;
  state.counters["ns_per_pixel"] = perIteration * 1e9 / (static_cast<double>(width) * height);
  state.counters["allocs"] = static_cast<double>(allocations) / iterations;
}

void ReportAgainstFloor(benchmark::State& state, int width, int height, const LoopClock& clock) {
  // Read before the floor is timed and the counters allocate.
  const double seconds = clock.Seconds();
  ReportAgainstFloor(state, width, height, seconds, clock.Allocations());
}

// The floor row itself: the fastest fill of the moment, in a loop of its own.
void Floor(benchmark::State& state, int width, int height) {
  const FloorMeasure fastest = FloorNow(width, height);
  Fill fill = FillBytes;
  for (const Candidate& candidate : kCandidates) {
    if (candidate.name == fastest.fill) fill = candidate.fill;
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::uint32_t* pixels = Pixels(count).data();
  std::uint32_t value = 0;
  const LoopClock clock;
  for (auto _ : state) fill(pixels, count, ++value);
  ReportAgainstFloor(state, width, height, clock);
  state.SetLabel(fastest.fill);
}

}  // namespace vitrel::bench
