#include "app/render_button.h"

#include <string>

#include "control/property_bag.h"
#include "host/headless/headless_host.h"

namespace vitrel::app {

namespace {

PropertyValue ColorValue(Color color) { return static_cast<std::int32_t>(color.Value()); }

}  // namespace

Result<std::optional<Image>> DrawButton(const ButtonSpec& spec) {
  std::shared_ptr<Font> font = spec.font;
  if (font == nullptr) {
    VITREL_TRY_ASSIGN(font, Font::Load());
  }

  MemoryPropertyBag bag = spec.stored;
  if (spec.caption) bag.Set("Caption", *spec.caption);
  if (spec.picture) bag.Set("Picture", BagPicture{spec.picture});
  if (spec.alignment) bag.Set("PictureAlignment", static_cast<std::int32_t>(*spec.alignment));
  if (spec.style) bag.Set("Style", static_cast<std::int32_t>(*spec.style));
  if (spec.checked) bag.Set("Checked", BagBool{kTrue16});
  if (spec.colorButtonHover) bag.Set("ColorButtonHover", ColorValue(*spec.colorButtonHover));
  if (spec.colorButtonUp) bag.Set("ColorButtonUp", ColorValue(*spec.colorButtonUp));
  if (spec.colorButtonDown) bag.Set("ColorButtonDown", ColorValue(*spec.colorButtonDown));
  if (spec.colorBright) bag.Set("ColorBright", ColorValue(*spec.colorBright));

  headless::HeadlessOptions options;
  options.width = static_cast<float>(spec.size.width);
  options.height = static_cast<float>(spec.size.height);
  options.font = font;
  options.recordTrace = false;
  if (spec.parentColor) {
    options.parentBackColor = *spec.parentColor;
  } else {
    options.parentColorMode = headless::ParentColorMode::kMissing;
  }
  headless::HeadlessHost host(options);
  VITREL_TRY(host.Open(bag));
  VITREL_TRY(host.Button().RefreshButton(spec.state));

  const Image& image = host.Visible();
  if (host.FrameCount() == 0 || image.width == 0 || image.height == 0) return std::optional<Image>();
  return std::optional<Image>(image);
}

Result<Image> RenderButton(const ButtonSpec& spec) {
  VITREL_TRY_ASSIGN(std::optional<Image> image, DrawButton(spec));
  if (image) return std::move(*image);
  if (spec.size.width == 0 || spec.size.height == 0) {
    return Status(StatusCode::kUnsupported, "nothing was published: the button is " + std::to_string(spec.size.width) +
                                                "x" + std::to_string(spec.size.height) + " pixels");
  }
  std::int32_t style = 0;
  if (spec.style) {
    style = static_cast<std::int32_t>(*spec.style);
  } else if (const PropertyValue* stored = spec.stored.Find("Style")) {
    if (auto value = ToBagInt32(*stored, "Style"); value.IsOk()) style = value.Value();
  }
  return Status(StatusCode::kUnsupported, "nothing was published: style " + std::to_string(style) + " draws nothing");
}

}  // namespace vitrel::app
