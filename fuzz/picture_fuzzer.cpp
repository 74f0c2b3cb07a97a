// Any bytes as a picture: a picture, or a clear error. A picture that
// decodes is drawn, to reach every pixel it claims to have.
//
// Pictures are capped at a million pixels here: deflate packs a 64 KiB
// input into 64 MiB of pixels, and decodes that size, one after another,
// grow the sanitizer's allocator past the fuzzer's memory limit. The full
// limit is covered by the picture tests.

#include <cstddef>
#include <cstdint>

#include <vitrel/render/picture.h>
#include <vitrel/render/surface.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::int64_t kFuzzMaxPixels = std::int64_t{1} << 20;
  auto picture = vitrel::Picture::Decode(data, size, "fuzz", kFuzzMaxPixels);
  if (!picture.IsOk()) {
    if (picture.GetStatus().Message().empty()) __builtin_trap();
    return 0;
  }
  const vitrel::Picture& p = *picture.Value();
  vitrel::Surface surface;
  (void)surface.SetWidth(16);
  (void)surface.SetHeight(16);
  (void)surface.Render(p, -3, -3, 20, 20, 0, p.Height(), p.Width(), -p.Height());
  return 0;
}
