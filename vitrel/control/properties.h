#pragma once

// Private to the library and its tools and hosts (not installed).
//
// The property table: one row per property of VitrelButton, expanded from
// its declaration in property_list.h. Persistence, the document reader,
// `play set`, the command line and the hosts read this table instead of
// repeating the names.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <vitrel/base/host_export.h>
#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/control/property_list.h>
#include <vitrel/render/colour.h>

namespace vitrel {

class VitrelButton;

// The published names, which are also the property bag's keys and the
// names of `play`'s `set NAME VALUE`: property::kCaption is "Caption".
namespace property {
#define VITREL_PROPERTY_NAME(Name, ...) inline constexpr std::string_view k##Name = #Name;
VITREL_PROPERTIES(VITREL_PROPERTY_NAME)
#undef VITREL_PROPERTY_NAME
}  // namespace property

#define VITREL_PROPERTY_ONE(...) +1
inline constexpr std::size_t kPropertyCount = 0 VITREL_PROPERTIES(VITREL_PROPERTY_ONE);
#undef VITREL_PROPERTY_ONE

// What a property holds, and so how a value of it is spelt in a bag (the
// PropertyValue alternative its getter gives) and in text.
enum class PropertyType : std::uint8_t {
  kString = 0,   // std::string
  kPicture = 1,  // BagPicture; none or a picture
  kInteger = 2,  // std::int32_t: Style, PictureAlignment (stored as they are, in range or not)
  kBoolean = 3,  // BagBool: true is -1, any non-zero value counts as true
  kColor = 4,    // std::int32_t: the stored 32-bit colour, system colours included
};

// What a setter does after storing (the Setter column).
enum class SetRule : std::uint8_t { kStore = 0, kResize = 1, kRedraw = 2, kRedrawIfChanged = 3, kOwn = 4 };
// Whether the setter tells the host (the Notice column).
enum class PropertyNotice : std::uint8_t { kAnnounced = 0, kSilent = 1 };

// The words of the Default and Flags columns, for the expansions that
// read them (`using namespace property_words;`).
namespace property_words {
struct ZeroDefault {};
struct HostNameDefault {};
struct CurrentDefault {};
template <typename T>
struct GivenDefault {
  T value;
};
inline constexpr ZeroDefault Zero;
inline constexpr HostNameDefault HostName;
inline constexpr CurrentDefault Current;
template <typename T>
constexpr GivenDefault<T> Given(T value) {
  return {value};
}
enum Flag : unsigned { None = 0, Draws = 1, SizeHint = 2, Omit = 4 };
}  // namespace property_words

struct PropertyRow {
  std::string_view name;       // published name, bag key and play name
  PropertyType type;
  std::string_view cliOption;  // the command line's option ("--caption"), empty for none
  std::string_view cliHelp;    // its help text
  std::string_view camelName;  // "buttonStyle": the Qt getter
  std::string_view dashedName;  // "button-style"
  // Whether the setter tells the host (ControlHost::PropertyChanged(name)).
  bool notifiesChange;
  // Whether a change can change the pixels drawn.
  bool draws;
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
};

// Every property, in the order the bag reads and writes them.
[[nodiscard]] VITREL_HOST_EXPORT std::span<const PropertyRow> AllProperties();
// A property by its published name (exact case); null for none.
[[nodiscard]] VITREL_HOST_EXPORT const PropertyRow* FindProperty(std::string_view name);

// A value of a property's C++ type as a bag holds it, and back; the way
// back fails naming `key` when the value does not convert.
[[nodiscard]] inline PropertyValue ToBagValue(const std::string& value) { return value; }
[[nodiscard]] inline PropertyValue ToBagValue(const PictureRef& value) { return BagPicture{value}; }
[[nodiscard]] inline PropertyValue ToBagValue(Bool16 value) { return BagBool{value}; }
[[nodiscard]] inline PropertyValue ToBagValue(Color value) { return static_cast<std::int32_t>(value.Value()); }
[[nodiscard]] inline PropertyValue ToBagValue(eStyle value) { return static_cast<std::int32_t>(value); }
[[nodiscard]] inline PropertyValue ToBagValue(eAlignment value) { return static_cast<std::int32_t>(value); }

template <typename T>
[[nodiscard]] Result<T> FromBagValue(const PropertyValue& value, std::string_view key) {
  if constexpr (std::is_same_v<T, std::string>) {
    return ToBagString(value, key);
  } else if constexpr (std::is_same_v<T, PictureRef>) {
    return ToBagPicture(value, key);
  } else if constexpr (std::is_same_v<T, Bool16>) {
    return ToBagBool(value, key);
  } else {
    VITREL_TRY_ASSIGN(const std::int32_t number, ToBagInt32(value, key));
    if constexpr (std::is_same_v<T, Color>) {
      return Color(static_cast<std::uint32_t>(number));
    } else {
      return static_cast<T>(number);
    }
  }
}

}  // namespace vitrel
