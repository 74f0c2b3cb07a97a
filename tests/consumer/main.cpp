// Draws a Crystal button with the installed library and checks one pixel.
#include <cstdio>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/host/headless/headless_host.h>

// Opens a 40 by 16 headless host on a property bag that selects style 2, then compares one visible
// pixel. The exit code is 1 if opening fails or the colour differs.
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
  // The frame may be read here because a failed Open has already returned.
  const bool ok = host.Visible().At(5, 8) == vitrel::Color(0xE99950);
  std::printf("consumer: %s\n", ok ? "ok" : "wrong pixel");
  return ok ? 0 : 1;
}
