#pragma once

// Private to the library and its tools and hosts (not installed).
//
// One row per property of VitrelButton: its name, type, default, how it is
// stored, its setter and its change notice, and the names scripts and the
// command line give it. Persistence and the setters read this table; so
// can every host and tool instead of repeating the names.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <vitrel/base/status.h>
#include <vitrel/control/property_bag.h>

namespace vitrel {

class VitrelButton;

// The published names, which are also the property bag's keys and the
// names of `play`'s `set NAME VALUE`.
namespace property {
inline constexpr std::string_view kCaption = "Caption";
inline constexpr std::string_view kPicture = "Picture";
inline constexpr std::string_view kPictureAlignment = "PictureAlignment";
inline constexpr std::string_view kStyle = "Style";
inline constexpr std::string_view kChecked = "Checked";
inline constexpr std::string_view kColorButtonHover = "ColorButtonHover";
inline constexpr std::string_view kColorButtonUp = "ColorButtonUp";
inline constexpr std::string_view kColorButtonDown = "ColorButtonDown";
inline constexpr std::string_view kColorBright = "ColorBright";
inline constexpr std::string_view kDisplayHand = "DisplayHand";
}  // namespace property

// What a property holds, and so how a value of it is spelt in a bag (the
// PropertyValue alternative its getter gives) and in text.
enum class PropertyType : std::uint8_t {
  kString = 0,   // std::string
  kPicture = 1,  // BagPicture; none or a picture
  kInteger = 2,  // std::int32_t: Style, PictureAlignment (stored as they are, in range or not)
  kBoolean = 3,  // BagBool: true is -1, any non-zero value counts as true
  kColor = 4,    // std::int32_t: the stored 32-bit colour, system colours included
};

struct PropertyRow {
  std::string_view name;       // published name, bag key and play name
  PropertyType type;
  std::string_view cliOption;  // the command line's option ("--caption"), empty for none
  // Whether the setter tells the host (ControlHost::PropertyChanged(name)).
  bool notifiesChange;
  // Whether a change can change the size hints a host works out.
  bool affectsSizeHint;
  // Whether a write hands the bag the read default, so that the bag may
  // leave the key out while it holds that value.
  bool bagMayOmitDefault;
  // The default a read takes for a key the bag lacks; `hostName` is the
  // control's name as the host gives it.
  PropertyValue (*readDefault)(const VitrelButton& button, const std::string& hostName);
  // The current value, as the bag holds it.
  PropertyValue (*get)(const VitrelButton& button);
  // The property's setter (with its redraw and notice), after converting
  // the value to the property's type; a value that does not convert fails
  // naming the property.
  Status (*set)(VitrelButton& button, const PropertyValue& value);
  // Stores a value read from a bag without redrawing or notifying, as
  // UserControl_ReadProperties does.
  Status (*load)(VitrelButton& button, const PropertyValue& value);
};

// Every property, in the order the bag reads and writes them.
[[nodiscard]] std::span<const PropertyRow> AllProperties();
// A property by its published name (exact case); null for none.
[[nodiscard]] const PropertyRow* FindProperty(std::string_view name);

}  // namespace vitrel
