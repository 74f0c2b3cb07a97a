#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/control/property_list.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/font.h>
#include <vitrel/render/image.h>
#include <vitrel/render/picture.h>

namespace vitrel::app {

// One button to draw, as the tool's options describe it. Unset properties
// take what the stored properties, else an empty property bag, give.
struct ButtonSetup {
  Size size{195, 119};
  eState state = eState::eNormal;
  // The properties given, one field for each row of property_list.h, named
  // in lower camel case (caption, buttonStyle, colorBright, ...).
#define VITREL_SETUP_FIELD(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, ...) \
  std::optional<Type> camel;
  VITREL_PROPERTIES(VITREL_SETUP_FIELD)
#undef VITREL_SETUP_FIELD
  // The container's BackColor; nullopt for a container whose colour cannot
  // be read.
  std::optional<Color> parentColor = Color::System(SystemColorTable::kButtonFace);
  std::shared_ptr<Font> font;  // loaded when null
  // Stored properties to start from (a form document's entry); the fields
  // above that are set override them.
  MemoryPropertyBag stored;
};

// Sets the button up as a host opens a stored one (properties read from a
// bag, then resized and shown), draws it in the asked state and returns the
// published image. Fails when nothing was published.
[[nodiscard]] Result<Image> RenderButton(const ButtonSetup& setup);

// Like RenderButton, but a button that publishes nothing gives nullopt
// rather than a failure; a form simply shows its window there.
[[nodiscard]] Result<std::optional<Image>> DrawButton(const ButtonSetup& setup);

}  // namespace vitrel::app
