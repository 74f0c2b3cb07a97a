#include "app/render_button.h"

#include <string>

#include <vitrel/control/properties.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/host/headless/headless_host.h>

namespace vitrel::app {

namespace {

PropertyValue ColorValue(Color color) { return static_cast<std::int32_t>(color.Value()); }

}  // namespace

Result<std::optional<Image>> DrawButton(const ButtonSetup& setup) {
  std::shared_ptr<Font> font = setup.font;
  if (font == nullptr) {
    VITREL_TRY_ASSIGN(font, Font::Load());
  }

  MemoryPropertyBag bag = setup.stored;
  const auto set = [&](std::string_view key, PropertyValue value) { bag.Set(std::string(key), std::move(value)); };
  if (setup.caption) set(property::kCaption, *setup.caption);
  if (setup.picture) set(property::kPicture, BagPicture{setup.picture});
  if (setup.alignment) set(property::kPictureAlignment, static_cast<std::int32_t>(*setup.alignment));
  if (setup.style) set(property::kStyle, static_cast<std::int32_t>(*setup.style));
  if (setup.checked) set(property::kChecked, BagBool{kTrue16});
  if (setup.colorButtonHover) set(property::kColorButtonHover, ColorValue(*setup.colorButtonHover));
  if (setup.colorButtonUp) set(property::kColorButtonUp, ColorValue(*setup.colorButtonUp));
  if (setup.colorButtonDown) set(property::kColorButtonDown, ColorValue(*setup.colorButtonDown));
  if (setup.colorBright) set(property::kColorBright, ColorValue(*setup.colorBright));

  headless::HeadlessOptions options;
  options.width = static_cast<float>(setup.size.width);
  options.height = static_cast<float>(setup.size.height);
  options.font = font;
  options.recordTrace = false;
  if (setup.parentColor) {
    options.parentBackColor = *setup.parentColor;
  } else {
    options.parentColorMode = headless::ParentColorMode::kMissing;
  }
  headless::HeadlessHost host(options);
  VITREL_TRY(host.Open(bag));
  VITREL_TRY(host.Button().RefreshButton(setup.state));

  const Image& image = host.Visible();
  if (host.FrameCount() == 0 || image.width == 0 || image.height == 0) return std::optional<Image>();
  return std::optional<Image>(image);
}

Result<Image> RenderButton(const ButtonSetup& setup) {
  VITREL_TRY_ASSIGN(std::optional<Image> image, DrawButton(setup));
  if (image) return std::move(*image);
  if (setup.size.width == 0 || setup.size.height == 0) {
    return Status(StatusCode::kUnsupported, "nothing was published: the button is " + std::to_string(setup.size.width) +
                                                "x" + std::to_string(setup.size.height) + " pixels");
  }
  std::int32_t style = 0;
  if (setup.style) {
    style = static_cast<std::int32_t>(*setup.style);
  } else if (const PropertyValue* stored = setup.stored.Find(property::kStyle)) {
    if (auto value = ToBagInt32(*stored, property::kStyle); value.IsOk()) style = value.Value();
  }
  return Status(StatusCode::kUnsupported, "nothing was published: style " + std::to_string(style) + " draws nothing");
}

}  // namespace vitrel::app
