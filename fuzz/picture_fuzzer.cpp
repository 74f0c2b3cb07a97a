// Any bytes as a picture: a picture, or a clear error. A picture that
// decodes is drawn, to reach every pixel it claims to have.

#include <cstddef>
#include <cstdint>
#include <span>

#include <vitrel/render/picture.h>
#include <vitrel/render/surface.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto picture = vitrel::Picture::Decode(std::span(data, size), "fuzz");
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
