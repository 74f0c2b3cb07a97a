#include "app/render_button.h"

#include <string>

#include <vitrel/control/properties.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/host/headless/headless_host.h>

namespace vitrel::app {

Result<std::optional<Image>> DrawButton(const ButtonSetup& setup) {
  std::shared_ptr<Font> font = setup.font;
  if (font == nullptr) {
    VITREL_TRY_ASSIGN(font, Font::Load());
  }

  MemoryPropertyBag bag = setup.stored;
#define VITREL_SETUP_SET(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, ...) \
  if (setup.camel) bag.Set(std::string(property::k##Name), ToBagValue(*setup.camel));
  VITREL_PROPERTIES(VITREL_SETUP_SET)
#undef VITREL_SETUP_SET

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
  if (setup.buttonStyle) {
    style = static_cast<std::int32_t>(*setup.buttonStyle);
  } else if (const PropertyValue* stored = setup.stored.Find(property::kStyle)) {
    if (auto value = ToBagInt32(*stored, property::kStyle); value.IsOk()) style = value.Value();
  }
  return Status(StatusCode::kUnsupported, "nothing was published: style " + std::to_string(style) + " draws nothing");
}

}  // namespace vitrel::app
