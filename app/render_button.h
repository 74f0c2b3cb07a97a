#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/font.h>
#include <vitrel/render/image.h>
#include <vitrel/render/picture.h>

namespace vitrel::app {

// One button to draw, as the tool's options describe it. Unset properties
// take what reading an empty property bag gives.
struct ButtonSetup {
  Size size{195, 119};
  eState state = eState::eNormal;
  std::optional<eStyle> style;
  std::optional<std::string> caption;
  PictureRef picture;
  std::optional<eAlignment> alignment;
  std::optional<Color> colorButtonUp, colorButtonDown, colorButtonHover, colorBright;
  bool checked = false;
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
