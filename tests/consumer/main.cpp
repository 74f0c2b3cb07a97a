// Draws a Crystal button with the installed library, checks one pixel, and
// encodes the frame as RGBA and as PNG.
#include <cstdio>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/host/headless/headless_host.h>
#include <vitrel/render/image_io.h>

int main() {
  vitrel::headless::HeadlessOptions options;
  options.width = 40;
  options.height = 16;
  vitrel::headless::HeadlessHost host(options);
  vitrel::MemoryPropertyBag bag;
  bag.Set("Style", std::int32_t{2});
  bag.Set("Caption", std::string());
  if (const vitrel::Status status = host.Open(bag); !status.IsOk()) {
    std::fprintf(stderr, "consumer: %s\n", status.Message().c_str());
    return 1;
  }
  const std::vector<std::uint8_t> rgba = vitrel::ToRgba(host.Visible());
  const auto png = vitrel::EncodePng(host.Visible());
  const std::size_t at = (8 * 40 + 5) * 4;
  const bool ok = host.Visible().At(5, 8) == vitrel::Color(0xE99950) && rgba.size() == 40 * 16 * 4 &&
                  rgba[at] == 0x50 && rgba[at + 3] == 255 && png.IsOk() && png.Value().size() > 8;
  std::printf("consumer: %s\n", ok ? "ok" : "wrong pixel");
  return ok ? 0 : 1;
}
