#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/alloc_counter.h"

namespace vitrel::bench {

// The sizes every redraw case runs at: the design size, a small and a wide one.
inline constexpr std::pair<int, int> kRedrawSizes[] = {{195, 119}, {40, 16}, {800, 240}};

inline std::string SizeName(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The floor of a size at this moment: the seconds in which the fastest of
// memset, wmemset and a vectorised 32-bit fill writes the buffer once (the
// best batch of several), and which fill that was.
struct FloorMeasure {
  double seconds = 1e9;
  const char* fill = "";
};
FloorMeasure FloorNow(int width, int height);

// The row Floor/<W>x<H>.
void Floor(benchmark::State& state, int width, int height);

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

// Times only the parts of each iteration between Start and Stop, for rows
// whose iterations prepare something untimed; each part also becomes the
// iteration's manual time.
class PartClock {
 public:
  void Start() {
    mAllocationsAtStart = AllocationCount();
    mStart = std::chrono::steady_clock::now();
  }
  void Stop(benchmark::State& state) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    mAllocations += AllocationCount() - mAllocationsAtStart;
    mSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  [[nodiscard]] double Seconds() const { return mSeconds; }
  [[nodiscard]] std::uint64_t Allocations() const { return mAllocations; }

 private:
  double mSeconds = 0.0;
  std::uint64_t mAllocations = 0;
  std::uint64_t mAllocationsAtStart = 0;
  std::chrono::steady_clock::time_point mStart;
};

// floor_ratio: one iteration's time over the floor of its size, timed again
// now and never above the fastest floor of that size the run met before;
// floor_ns: that floor; pixels: the size's pixel count, by which the table
// finds the fastest floor of the whole run; ns_per_pixel; allocs: heap
// allocations per iteration.
void ReportAgainstFloor(benchmark::State& state, int width, int height, const LoopClock& clock);
void ReportAgainstFloor(benchmark::State& state, int width, int height, double seconds, std::uint64_t allocations);

// The process's voluntary context switches (each the end of a sleep) and
// CPU seconds so far, over all its threads.
inline std::pair<long, double> ProcessUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return {usage.ru_nvcsw, cpu};
}

// The pointer resting on a button, the event loop running: the process's
// wakeups and CPU time in each second of it (`wait` runs the loop for so
// many milliseconds), less those of a second before `rest` put the pointer
// there (counters wakeups_per_s and cpu_ms_per_s); `stillResting` says
// afterwards whether the button still shows the pointer over it.
inline void RestingSeconds(benchmark::State& state, const std::function<void(int)>& wait,
                           const std::function<void()>& rest, const std::function<bool()>& stillResting) {
  const auto second = [&wait] {
    const auto before = ProcessUsage();
    wait(1000);
    const auto after = ProcessUsage();
    return std::pair<double, double>(static_cast<double>(after.first - before.first), after.second - before.second);
  };
  wait(100);
  const auto idle = second();  // the pointer away
  rest();
  wait(100);  // the hover begins and settles
  double wakeups = 0.0, cpu = 0.0, seconds = 0.0;
  for (auto _ : state) {
    const auto resting = second();
    wakeups += resting.first - idle.first;
    cpu += resting.second - idle.second;
    seconds += 1.0;
  }
  if (!stillResting()) state.SkipWithError("the button stopped resting");
  state.counters["wakeups_per_s"] = wakeups / seconds;
  state.counters["cpu_ms_per_s"] = cpu * 1e3 / seconds;
}

// Every row's repetitions also report their fastest, beside Google
// Benchmark's mean, median and spread.
template <typename... Arguments>
benchmark::internal::Benchmark* Register(const std::string& name, Arguments&&... arguments) {
  return benchmark::RegisterBenchmark(name.c_str(), std::forward<Arguments>(arguments)...)
      ->ComputeStatistics("min", [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
      });
}

// The Qt rows, where the benchmark is built with Qt: the widget's and its
// peers, Qt's push button.
void RegisterQtRows();
// The Qt Quick rows: the item's and its peer's, Qt Quick Controls' Button.
void RegisterQuickRows();
// The GTK rows: VitrelGtkButton's and its peer's, GtkButton.
void RegisterGtkRows();

}  // namespace vitrel::bench
