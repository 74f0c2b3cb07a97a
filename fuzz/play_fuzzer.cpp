// Any bytes as a play script: parsed and run on a headless host, ending in
// its trace or a clear error. The session touches no files, and its limits
// are tighter than the tool's so that every input runs quickly.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "app/play_script.h"

namespace {

// Drops the trace; it is the running that is under test.
class NullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vitrel::app::PlayOptions options = [] {
    vitrel::app::PlayOptions o;
    o.allowFiles = false;
    o.maxTicksPerLine = 64;
    o.maxPixels = 64 * 64;
    auto font = vitrel::Font::Load();
    if (font.IsOk()) o.font = font.Value();
    return o;
  }();
  NullBuffer buffer;
  std::ostream out(&buffer);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vitrel::Status status = vitrel::app::RunPlayText(text, "fuzz", options, out);
  if (!status.IsOk() && status.Message().empty()) __builtin_trap();
  return 0;
}
