// Reading form documents: the cost grows with what a document holds,
// however its keys are spread (one object of many keys included).

#include <benchmark/benchmark.h>

#include <string>

#include <vitrel/document/form_document.h>

namespace vitrel::bench {
namespace {

// One button whose properties hold `keys` keys.
std::string DocumentOfKeys(int keys) {
  std::string json = R"({"vitrel": 1, "window": {"width": 9, "height": 9, "BackColor": 0}, "buttons": [)"
                     R"({"name": "a", "left": 0, "top": 0, "width": 5, "height": 5, "properties": {)";
  for (int i = 0; i < keys; ++i) json += (i == 0 ? "\"k" : ", \"k") + std::to_string(i) + "\": 1";
  return json + "}}]}";
}

void DocumentKeys(benchmark::State& state) {
  const std::string json = DocumentOfKeys(static_cast<int>(state.range(0)));
  FormReadOptions options;
  options.warn = [](const std::string&) {};
  for (auto _ : state) {
    auto form = ParseForm(json, "bench", options);
    benchmark::DoNotOptimize(form);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(json.size()));
  state.counters["time_per_key"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DocumentKeys)->Name("Document/keys")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vitrel::bench
