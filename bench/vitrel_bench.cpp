// The cost of a redraw against the least a redraw of that size could cost:
// writing the buffer's bytes once, measured in the same run.
//
//   build/bench/vitrel_bench                       every case
//   build/bench/vitrel_bench --benchmark_filter=Redraw/Crystal

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include <vitrel/control/vitrel_button.h>
#include <vitrel/document/form_document.h>
#include <vitrel/host/headless/headless_host.h>
#include <vitrel/render/font.h>
#include <vitrel/render/image_io.h>

namespace vitrel::bench {

// The floor: the least time in which W x H x 4 bytes can be written once.
// Two ways are timed, memset and a vectorised 32-bit fill (the C library's
// wmemset; a plain loop is not vectorised at the default build type);
// the faster in this run is the floor. Both are out of line so that the
// floor rows and the floor that redraws are measured against run the very
// same code.
using FloorFill = void (*)(std::uint32_t* pixels, std::size_t count, std::uint32_t value);

[[gnu::noinline]] void FillBytes(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
  std::memset(pixels, static_cast<int>(value & 0xFF), count * sizeof(std::uint32_t));
  benchmark::DoNotOptimize(pixels);
  benchmark::ClobberMemory();
}

static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wmemset fills 32-bit units here");

[[gnu::noinline]] void FillWords(std::uint32_t* pixels, std::size_t count, std::uint32_t value) {
  std::wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(value & 0xFFFFFF), count);
  benchmark::DoNotOptimize(pixels);
  benchmark::ClobberMemory();
}

struct FloorMeasure {
  double seconds = 1e9;
  FloorFill fill = FillWords;
};

const FloorMeasure& MeasureFloor(int width, int height) {
  static std::map<std::pair<int, int>, FloorMeasure> floors;
  const auto key = std::make_pair(width, height);
  if (const auto found = floors.find(key); found != floors.end()) return found->second;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint32_t> pixels(count);
  FloorMeasure best;
  std::uint32_t value = 0;
  // Rounds enough for a few milliseconds per batch whatever the size; the
  // two fills alternate batches so that neither gets the warmer machine,
  // and the first pair only warms up.
  const int rounds = static_cast<int>(std::clamp<std::size_t>(200'000'000 / (count + 1000), 20, 50000));
  for (int batch = 0; batch < 24; ++batch) {
    const FloorFill fill = batch % 2 == 0 ? FillWords : FillBytes;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) fill(pixels.data(), count, ++value);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (batch >= 2 && elapsed.count() / rounds < best.seconds) best = {elapsed.count() / rounds, fill};
  }
  return floors.emplace(key, best).first->second;
}

double FloorSeconds(int width, int height) { return MeasureFloor(width, height).seconds; }

// floor_ratio: the time of one iteration over the floor of its size;
// ns_per_pixel; allocs: heap allocations per iteration.
void ReportAgainstFloor(benchmark::State& state, int width, int height, const LoopClock& clock) {
  const double seconds = clock.Seconds(), iterations = static_cast<double>(state.iterations());
  const double allocations = static_cast<double>(clock.Allocations());  // before the counters allocate
  const double perIteration = seconds / iterations;
  state.counters["floor_ratio"] = perIteration / FloorSeconds(width, height);
  state.counters["ns_per_pixel"] = perIteration * 1e9 / (static_cast<double>(width) * height);
  state.counters["allocs"] = allocations / iterations;
}

namespace {

std::shared_ptr<Font> BenchFont() {
  static const std::shared_ptr<Font> font = [] {
    auto loaded = Font::Load();
    if (!loaded.IsOk()) std::abort();
    return std::move(loaded).TakeValue();
  }();
  return font;
}

headless::HeadlessOptions QuietHost(int width, int height) {
  headless::HeadlessOptions options;
  options.width = static_cast<float>(width);
  options.height = static_cast<float>(height);
  options.font = BenchFont();
  options.recordTrace = false;
  return options;
}

// The whole redraw path: RefreshButton, the style's renderer, caption,
// publishing on the headless host. Default caption, no picture. Every
// redraw paints from nothing: no frame is reused.
void Redraw(benchmark::State& state, eStyle style, eState drawn, int width, int height) {
  headless::HeadlessOptions options = QuietHost(width, height);
  options.reusedFrames = 0;
  headless::HeadlessHost host(options);
  MemoryPropertyBag bag;
  bag.Set("Style", static_cast<std::int32_t>(style));
  if (!host.Open(bag).IsOk()) state.SkipWithError("the control did not open");
  VitrelButton& button = host.Button();
  (void)button.RefreshButton(drawn);  // settles glyph caches and frame storage
  FloorSeconds(width, height);         // measured before the clock starts
  const LoopClock clock;
  for (auto _ : state) {
    benchmark::DoNotOptimize(button.RefreshButton(drawn));
  }
  ReportAgainstFloor(state, width, height, clock);
}

// One hover as a user makes it: the pointer enters (an eHover redraw and
// MouseEnter), then a tick finds it gone (an eNormal redraw and MouseLeave).
// Both frames are reused, as the host keeps them by default.
void Flip(benchmark::State& state, eStyle style, int width, int height) {
  headless::HeadlessHost host(QuietHost(width, height));
  MemoryPropertyBag bag;
  bag.Set("Style", static_cast<std::int32_t>(style));
  if (!host.Open(bag).IsOk() || !host.Tick().IsOk()) state.SkipWithError("the control did not open");
  const auto hover = [&] {
    benchmark::DoNotOptimize(host.MovePointer(width / 2, height / 2));
    benchmark::DoNotOptimize(host.MovePointer(-10, -10));  // onto the parent: not delivered
    benchmark::DoNotOptimize(host.Tick());
  };
  hover();  // draws and keeps both frames
  FloorSeconds(width, height);
  const LoopClock clock;
  for (auto _ : state) hover();
  ReportAgainstFloor(state, width, height, clock);
  state.counters.erase("ns_per_pixel");  // a flip writes no pixel
}

// The floor itself, by whichever fill was faster when it was measured.
void Floor(benchmark::State& state, int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint32_t> pixels(count);
  std::uint32_t value = 0;
  const FloorFill fill = MeasureFloor(width, height).fill;
  state.SetLabel(fill == FillBytes ? "memset" : "32-bit fill");
  const LoopClock clock;
  for (auto _ : state) fill(pixels.data(), count, ++value);
  ReportAgainstFloor(state, width, height, clock);
}

void DrawIconWCaption(benchmark::State& state, bool withPicture) {
  headless::HeadlessHost host(QuietHost(195, 119));
  MemoryPropertyBag bag;
  if (withPicture) {
    std::vector<std::uint8_t> rgba(32 * 32 * 4, 200);
    auto bytes = EncodePngRgba(32, 32, rgba);
    auto picture = Picture::Decode(bytes.Value(), "bench");
    bag.Set("Picture", BagPicture{picture.Value()});
  }
  if (!host.Open(bag).IsOk()) state.SkipWithError("the control did not open");
  FloorSeconds(195, 119);
  const LoopClock clock;
  for (auto _ : state) benchmark::DoNotOptimize(host.Button().DrawIconWCaption());
  ReportAgainstFloor(state, 195, 119, clock);
}

void HoverPollTick(benchmark::State& state) {
  headless::HeadlessHost host(QuietHost(195, 119));
  MemoryPropertyBag bag;
  if (!host.Open(bag).IsOk()) state.SkipWithError("the control did not open");
  (void)host.MovePointer(50, 50);
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(host.Button().Timer1_Timer());
  state.counters["allocs"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

void PropertyBagWriteRead(benchmark::State& state) {
  headless::HeadlessHost host(QuietHost(195, 119));
  MemoryPropertyBag empty;
  if (!host.Open(empty).IsOk()) state.SkipWithError("the control did not open");
  (void)host.Button().SetCaption("Stored caption");
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    MemoryPropertyBag bag;
    benchmark::DoNotOptimize(host.Button().UserControl_WriteProperties(bag));
    benchmark::DoNotOptimize(host.Button().UserControl_ReadProperties(bag));
  }
  state.counters["allocs"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

// A form of 50 buttons, every style, parsed from its text and drawn.
void FormOfFiftyButtons(benchmark::State& state) {
  FormDocument form;
  form.window.width = 10 * 130;
  form.window.height = 5 * 50;
  for (int i = 0; i < 50; ++i) {
    FormButton button;
    button.name = "b" + std::to_string(i);
    button.left = (i % 10) * 130;
    button.top = (i / 10) * 50;
    button.width = 120;
    button.height = 40;
    button.state = static_cast<eState>(i % 5);
    button.properties.Set("Style", std::int32_t{i % 4});
    button.properties.Set("Caption", "Button " + std::to_string(i));
    form.buttons.push_back(std::move(button));
  }
  const std::string text = SerializeForm(form);
  for (auto _ : state) {
    auto parsed = ParseForm(text, "bench");
    if (!parsed.IsOk()) state.SkipWithError("the form did not parse");
    for (const FormButton& button : parsed.Value().buttons) {
      headless::HeadlessHost host(QuietHost(button.width, button.height));
      MemoryPropertyBag bag = button.properties;
      benchmark::DoNotOptimize(host.Open(bag));
      benchmark::DoNotOptimize(host.Button().RefreshButton(button.state));
    }
  }
  state.counters["buttons"] = 50;
}

// A redraw after a caption change, in one script: each iteration sets the
// other of two captions, which shapes it (fallback faces, bidirectional
// order) and redraws at the design size. The glyphs are rasterised before
// the clock starts, as they are after the first paint of a caption.
void CaptionChange(benchmark::State& state, const char* first, const char* second) {
  constexpr int kWidth = 195, kHeight = 119;
  headless::HeadlessHost host(QuietHost(kWidth, kHeight));
  MemoryPropertyBag bag;
  if (!host.Open(bag).IsOk()) state.SkipWithError("the control did not open");
  VitrelButton& button = host.Button();
  const std::string captions[] = {first, second};
  for (const std::string& caption : captions) (void)button.SetCaption(caption);
  FloorSeconds(kWidth, kHeight);
  std::size_t next = 0;
  const LoopClock clock;
  for (auto _ : state) {
    benchmark::DoNotOptimize(button.SetCaption(captions[next]));
    next ^= 1;
  }
  ReportAgainstFloor(state, kWidth, kHeight, clock);
}

void RegisterAll() {
  constexpr eStyle styles[] = {eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock};
  constexpr eState states[] = {eState::eNormal, eState::ePressed, eState::eFocus, eState::eHover, eState::eChecked};
  for (const auto& [w, h] : kRedrawSizes) {
    benchmark::RegisterBenchmark(("Floor/" + std::to_string(w) + "x" + std::to_string(h)).c_str(), Floor, w, h);
  }
  for (const eStyle style : styles) {
    for (const eState drawn : states) {
      for (const auto& [w, h] : kRedrawSizes) {
        const std::string name = "Redraw/" + std::string(*NameOf(style)) + "/" + std::string(*NameOf(drawn)) + "/" +
                                 std::to_string(w) + "x" + std::to_string(h);
        benchmark::RegisterBenchmark(name.c_str(), Redraw, style, drawn, w, h);
      }
    }
  }
  for (const eStyle style : styles) {
    for (const auto& [w, h] : kRedrawSizes) {
      const std::string name = "Flip/" + std::string(*NameOf(style)) + "/" + std::to_string(w) + "x" + std::to_string(h);
      benchmark::RegisterBenchmark(name.c_str(), Flip, style, w, h);
    }
  }
  struct ScriptCaptions {
    const char* script;
    const char* first;
    const char* second;
  };
  static constexpr ScriptCaptions kScripts[] = {
      {"Latin", "Save As", "Open File"},
      {"Hebrew", "שמור בשם", "פתח קובץ"},
      {"Arabic", "حفظ باسم", "فتح ملف"},
      {"Devanagari", "इस रूप में सहेजें", "फ़ाइल खोलें"},
      {"CJK", "另存为", "打开文件"},
  };
  for (const ScriptCaptions& c : kScripts) {
    benchmark::RegisterBenchmark(("Caption/" + std::string(c.script)).c_str(), CaptionChange, c.first, c.second);
  }
  benchmark::RegisterBenchmark("DrawIconWCaption/caption", DrawIconWCaption, false);
  benchmark::RegisterBenchmark("DrawIconWCaption/picture", DrawIconWCaption, true);
  benchmark::RegisterBenchmark("HoverPoll/tick_over", HoverPollTick);
  benchmark::RegisterBenchmark("PropertyBag/write_read", PropertyBagWriteRead);
  benchmark::RegisterBenchmark("Form/50_buttons_load_draw", FormOfFiftyButtons)->Unit(benchmark::kMillisecond);
#ifdef VITREL_BENCH_QT
  RegisterQtPeers();
#endif
}

}  // namespace
}  // namespace vitrel::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vitrel::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
