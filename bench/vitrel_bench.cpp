// The cost of a redraw against the least a redraw of that size could cost:
// writing the buffer's bytes once, timed again beside every row.
//
//   build/bench/vitrel_bench                       every case, 9 interleaved repetitions
//   build/bench/vitrel_bench --benchmark_filter=Redraw/Crystal --benchmark_repetitions=1

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include <vitrel/control/vitrel_button.h>
#include <vitrel/document/form_document.h>
#include <vitrel/host/headless/headless_host.h>
#include <vitrel/render/font.h>
#include <vitrel/render/image_io.h>
#include <vitrel/render/styles.h>
#include <vitrel/render/surface.h>

namespace vitrel::bench {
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
// publishing on the headless host. Default caption, no picture. No frame is
// reused: every redraw composites the caption onto the face, which the
// control keeps as it does in use.
void Redraw(benchmark::State& state, eStyle style, eState drawn, int width, int height) {
  headless::HeadlessOptions options = QuietHost(width, height);
  options.reusedFrames = 0;
  headless::HeadlessHost host(options);
  MemoryPropertyBag bag;
  bag.Set("Style", static_cast<std::int32_t>(style));
  if (!host.Open(bag).IsOk()) state.SkipWithError("the control did not open");
  VitrelButton& button = host.Button();
  // Settles glyph caches and frame storage; the second paint of a face
  // keeps it.
  (void)button.RefreshButton(drawn);
  (void)button.RefreshButton(drawn);
  const LoopClock clock;
  for (auto _ : state) {
    benchmark::DoNotOptimize(button.RefreshButton(drawn));
  }
  ReportAgainstFloor(state, width, height, clock);
}

// The first paint of a control that keeps nothing yet: a new control per
// iteration, opened in a style that paints nothing (an unknown one) so
// that no frame, face or per-size table exists, then given its style; only
// the paint of `drawn` is timed. The font and its glyphs are the process's,
// as every control shares them.
void Paint(benchmark::State& state, eStyle style, eState drawn, int width, int height) {
  headless::HeadlessOptions options = QuietHost(width, height);
  options.reusedFrames = 0;
  // The faces the process keeps for every control would serve this one
  // from the second iteration on.
  options.keepFaces = false;
  MemoryPropertyBag unpainted;
  unpainted.Set("Style", std::int32_t{99});
  MemoryPropertyBag styled;
  styled.Set("Style", static_cast<std::int32_t>(style));
  PartClock clock;
  for (auto _ : state) {
    headless::HeadlessHost host(options);
    VitrelButton& button = host.Button();
    if (!host.Open(unpainted).IsOk() || !button.UserControl_ReadProperties(styled).IsOk() ||
        host.FrameCount() != 0) {
      state.SkipWithError("the control did not open unpainted");
      break;
    }
    clock.Start();
    const Status painted = button.RefreshButton(drawn);
    clock.Stop(state);
    if (!painted.IsOk() || host.FrameCount() != 1) {
      state.SkipWithError("the first paint failed");
      break;
    }
  }
  ReportAgainstFloor(state, width, height, clock.Seconds(), clock.Allocations());
}

// A window being resized: each redraw comes at a size the last one did not
// have (W and W + 1 by turns), with the clear and the buffer's resize that
// come with it. No frame or face is reused: the process would keep the faces
// of both sizes, where a window being resized meets a new size each time.
void Resize(benchmark::State& state, eStyle style, int width, int height) {
  headless::HeadlessOptions options = QuietHost(width, height);
  options.reusedFrames = 0;
  options.keepFaces = false;
  headless::HeadlessHost host(options);
  MemoryPropertyBag bag;
  bag.Set("Style", static_cast<std::int32_t>(style));
  if (!host.Open(bag).IsOk() || !host.Resize(static_cast<float>(width + 1), static_cast<float>(height)).IsOk()) {
    state.SkipWithError("the control did not open");
  }
  int next = width;
  // Steady use: the buffer's storage and the per-size tables have met both
  // sizes once.
  for (int settle = 0; settle < 4; ++settle) {
    (void)host.Resize(static_cast<float>(next), static_cast<float>(height));
    next = next == width ? width + 1 : width;
  }
  const LoopClock clock;
  for (auto _ : state) {
    benchmark::DoNotOptimize(host.Resize(static_cast<float>(next), static_cast<float>(height)));
    next = next == width ? width + 1 : width;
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
  const LoopClock clock;
  for (auto _ : state) hover();
  ReportAgainstFloor(state, width, height, clock);
  state.counters.erase("ns_per_pixel");  // a flip writes no pixel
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

// The control's own share of a form's memory: 300 buttons of 120 x 40 with
// one caption on headless hosts (which keep only the frame on show), each
// hovered once and resting; counter `bytes`, heap bytes per button. The
// first button of the process is made before, as it sets up what every
// other shares.
void HeadlessFormMemory(benchmark::State& state, eStyle style) {
  constexpr int kButtons = 300, kWidth = 120, kHeight = 40;
  MemoryPropertyBag bag;
  bag.Set("Style", static_cast<std::int32_t>(style));
  bag.Set("Caption", std::string("VitrelButton"));
  const auto hoverOnce = [&](headless::HeadlessHost& host) {
    return host.Open(bag).IsOk() && host.Button().RefreshButton(eState::eHover).IsOk() &&
           host.Button().RefreshButton(eState::eNormal).IsOk();
  };
  {
    headless::HeadlessHost first(QuietHost(kWidth, kHeight));
    if (!hoverOnce(first)) state.SkipWithError("the control did not open");
  }
  double bytes = 0.0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<headless::HeadlessHost>> hosts;
    hosts.reserve(kButtons);
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < kButtons; ++i) {
      hosts.push_back(std::make_unique<headless::HeadlessHost>(QuietHost(kWidth, kHeight)));
      if (!hoverOnce(*hosts.back())) state.SkipWithError("the control did not open");
    }
    bytes = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before)) / kButtons;
  }
  state.counters["bytes"] = bytes;
}

std::string StyleName(eStyle style) { return std::string(*NameOf(style)); }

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
  std::size_t next = 0;
  const LoopClock clock;
  for (auto _ : state) {
    benchmark::DoNotOptimize(button.SetCaption(captions[next]));
    next ^= 1;
  }
  ReportAgainstFloor(state, kWidth, kHeight, clock);
}

// The first caption change of a control just made and painted, at the
// design size: the face it paints the caption onto comes from the process
// (other controls of its look have painted it) or is painted, and no frame
// of the new caption is kept yet. Each iteration's caption is one no
// control has shown, so no kept frame serves it.
void FirstCaption(benchmark::State& state, eStyle style) {
  constexpr int kWidth = 195, kHeight = 119;
  const headless::HeadlessOptions options = QuietHost(kWidth, kHeight);
  MemoryPropertyBag styled;
  styled.Set("Style", static_cast<std::int32_t>(style));
  PartClock clock;
  std::uint64_t made = 0;
  for (auto _ : state) {
    headless::HeadlessHost host(options);
    VitrelButton& button = host.Button();
    if (!host.Open(styled).IsOk()) {
      state.SkipWithError("the control did not open");
      break;
    }
    const std::string caption = "Save " + std::to_string(++made);
    clock.Start();
    const Status changed = button.SetCaption(caption);
    clock.Stop(state);
    if (!changed.IsOk()) {
      state.SkipWithError("the caption change failed");
      break;
    }
  }
  ReportAgainstFloor(state, kWidth, kHeight, clock.Seconds(), clock.Allocations());
}

// A caption of one letter and `marks` combining marks, measured and printed
// as the control prints it: past the marks a letter keeps, the cost grows
// only with the bytes read. Every iteration lays out a caption the font has
// not kept, one of a cycle longer than its cache holds.
void CaptionMarks(benchmark::State& state, int marks) {
  constexpr int kWidth = 195, kHeight = 119, kCaptions = 128;
  std::vector<std::string> captions;
  std::string accents;
  for (int i = 0; i < marks; ++i) accents += "\u0301";
  for (int i = 0; i < kCaptions; ++i) captions.push_back(std::string{char('a' + i % 26), char('a' + i / 26)} + accents);
  Surface surface(nullptr, BenchFont());
  if (!surface.SetWidth(kWidth).IsOk() || !surface.SetHeight(kHeight).IsOk()) state.SkipWithError("no buffer");
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& caption = captions[next];
    next = (next + 1) % captions.size();
    benchmark::DoNotOptimize(surface.TextWidth(caption));
    benchmark::DoNotOptimize(surface.Print(caption));
  }
}

void RegisterAll() {
  constexpr eState states[] = {eState::eNormal, eState::ePressed, eState::eFocus, eState::eHover, eState::eChecked};
  for (const auto& [w, h] : kRedrawSizes) Register("Floor/" + SizeName(w, h), Floor, w, h);
  for (const char* kind : {"Paint", "Redraw"}) {
    for (const StyleRow& row : AllStyles()) {
      const eStyle style = row.style;
      for (const eState drawn : states) {
        for (const auto& [w, h] : kRedrawSizes) {
          const std::string name =
              std::string(kind) + "/" + StyleName(style) + "/" + std::string(*NameOf(drawn)) + "/" + SizeName(w, h);
          if (kind[0] == 'P') {
            Register(name, Paint, style, drawn, w, h)->UseManualTime();
          } else {
            Register(name, Redraw, style, drawn, w, h);
          }
        }
      }
    }
  }
  for (const StyleRow& row : AllStyles()) {
    const eStyle style = row.style;
    for (const auto& [w, h] : kRedrawSizes) Register("Resize/" + StyleName(style) + "/" + SizeName(w, h), Resize, style, w, h);
  }
  for (const StyleRow& row : AllStyles()) {
    const eStyle style = row.style;
    for (const auto& [w, h] : kRedrawSizes) Register("Flip/" + StyleName(style) + "/" + SizeName(w, h), Flip, style, w, h);
  }
  for (const StyleRow& row : AllStyles()) {
    Register("MemoryHeadless/Form300/" + StyleName(row.style), HeadlessFormMemory, row.style)->Iterations(1);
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
  for (const ScriptCaptions& c : kScripts) Register("Caption/" + std::string(c.script), CaptionChange, c.first, c.second);
  for (const int marks : {1000, 10000, 100000}) Register("Caption/Marks/" + std::to_string(marks), CaptionMarks, marks);
  for (const StyleRow& row : AllStyles()) {
    Register("FirstCaption/" + StyleName(row.style), FirstCaption, row.style)->UseManualTime();
  }
  Register("DrawIconWCaption/caption", DrawIconWCaption, false);
  Register("DrawIconWCaption/picture", DrawIconWCaption, true);
  Register("HoverPoll/tick_over", HoverPollTick);
  Register("PropertyBag/write_read", PropertyBagWriteRead);
  Register("Form/50_buttons_load_draw", FormOfFiftyButtons)->Unit(benchmark::kMillisecond);
#ifdef VITREL_BENCH_QT
  RegisterQtRows();
#endif
#ifdef VITREL_BENCH_QUICK
  RegisterQuickRows();
#endif
#ifdef VITREL_BENCH_GTK
  RegisterGtkRows();
#endif
}

}  // namespace
}  // namespace vitrel::bench

namespace {

// Google Benchmark names a row after how it is timed ("/real_time",
// "/manual_time", "/iterations:1"); the rows keep the names they were given.
template <typename Reporter>
class PlainNames final : public Reporter {
 public:
  using Reporter::Reporter;
  void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
    std::vector<benchmark::BenchmarkReporter::Run> renamed(runs);
    for (benchmark::BenchmarkReporter::Run& run : renamed) {
      run.run_name.iterations.clear();
      run.run_name.time_type.clear();
    }
    Reporter::ReportRuns(renamed);
  }
};

}  // namespace

// Unless told otherwise, every row runs 9 repetitions of 50 ms, the
// repetitions of all rows shuffled together, so that a busy moment of the
// machine falls on a few repetitions of many rows rather than on all of one;
// the console shows each row's mean, median, spread and fastest, the JSON
// file every repetition. Arguments given later win.
int main(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=9";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char minTime[] = "--benchmark_min_time=0.05";
  static char aggregates[] = "--benchmark_display_aggregates_only=true";
  std::vector<char*> arguments{argv[0], repetitions, interleaving, minTime, aggregates};
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  // Read before Initialize takes the flags out.
  const auto any = [&arguments](auto&& test) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [&test](const char* argument) { return argument != nullptr && test(std::string_view(argument)); });
  };
  const bool jsonFile =
      any([](std::string_view argument) { return argument.starts_with("--benchmark_out="); }) &&
      !any([](std::string_view argument) {
        return argument.starts_with("--benchmark_out_format=") && argument != "--benchmark_out_format=json";
      });
  const bool jsonOnConsole = any([](std::string_view argument) { return argument == "--benchmark_format=json"; });
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  vitrel::bench::RegisterAll();
  PlainNames<benchmark::ConsoleReporter> console(isatty(STDOUT_FILENO) != 0 ? benchmark::ConsoleReporter::OO_Color
                                                                            : benchmark::ConsoleReporter::OO_None);
  PlainNames<benchmark::JSONReporter> json, file;
  benchmark::BenchmarkReporter* display = jsonOnConsole ? static_cast<benchmark::BenchmarkReporter*>(&json) : &console;
  benchmark::RunSpecifiedBenchmarks(display, jsonFile ? &file : nullptr);
  benchmark::Shutdown();
  return 0;
}
