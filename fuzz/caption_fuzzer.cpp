// Any bytes as a caption on a control: the first bytes choose the style, the
// state drawn, the picture alignment, the size and how the text is set
// (lines, spacing, kerning, paragraph direction), the rest is the caption,
// drawn as a host draws it. Inputs reach 64 KiB, long enough for a caption
// whose layout would cost seconds were it not bounded.

#include <cstddef>
#include <cstdint>
#include <string>

#include <vitrel/control/properties.h>
#include <vitrel/host/headless/headless_host.h>

namespace {

constexpr std::size_t kHeader = 6;

// The plain font for a 0 byte, else a font in the style its bits choose.
std::shared_ptr<vitrel::Font> FontFor(std::uint8_t bits, const std::shared_ptr<vitrel::Font>& plain) {
  if (bits == 0) return plain;
  vitrel::TextStyle style;
  style.underline = (bits & 1) != 0;
  style.strikeOut = (bits & 2) != 0;
  style.kerning = (bits & 4) == 0;
  style.direction = static_cast<vitrel::ParagraphDirection>((bits >> 3) % 3);
  style.neutralDirection = (bits & 0x20) != 0 ? vitrel::ParagraphDirection::kRightToLeft
                                              : vitrel::ParagraphDirection::kLeftToRight;
  style.letterSpacing = (bits & 0x40) != 0 ? -3.0 : 0.0;  // glyphs overlapping, the pen going back
  style.wordSpacing = (bits & 0x80) != 0 ? 7.0 : 0.0;
  auto loaded = vitrel::Font::Load({}, style);
  return loaded.IsOk() ? loaded.Value() : plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::shared_ptr<vitrel::Font> font = [] {
    auto loaded = vitrel::Font::Load();
    return loaded.IsOk() ? loaded.Value() : nullptr;
  }();
  if (size < kHeader || font == nullptr) return 0;
  // A style and an alignment one past their ranges, which draw nothing, are
  // reached too; the state is always one the control draws.
  const auto style = static_cast<std::int32_t>(data[0] % 5);
  const auto state = static_cast<vitrel::eState>(data[1] % 5);
  const auto alignment = static_cast<std::int32_t>(data[2] % 5);
  // Small sizes keep each run quick; 0 publishes nothing.
  const int width = data[3] % 97, height = data[4] % 49;

  vitrel::MemoryPropertyBag bag;
  bag.Set(std::string(vitrel::property::kStyle), style);
  bag.Set(std::string(vitrel::property::kPictureAlignment), alignment);
  bag.Set(std::string(vitrel::property::kCaption),
          std::string(reinterpret_cast<const char*>(data) + kHeader, size - kHeader));
  vitrel::headless::HeadlessOptions options;
  options.width = static_cast<float>(width);
  options.height = static_cast<float>(height);
  options.font = FontFor(data[5], font);
  options.recordTrace = false;
  vitrel::headless::HeadlessHost host(options);
  if (const vitrel::Status opened = host.Open(bag); !opened.IsOk()) {
    if (opened.Message().empty()) __builtin_trap();
    return 0;
  }
  const vitrel::Status drawn = host.Button().RefreshButton(state);
  if (!drawn.IsOk() && drawn.Message().empty()) __builtin_trap();
  const vitrel::Image& image = host.Visible();
  if (host.FrameCount() > 0 && (image.width != width || image.height != height)) __builtin_trap();
  return 0;
}
