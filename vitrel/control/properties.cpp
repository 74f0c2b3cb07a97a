#include <vitrel/control/properties.h>

#include <array>
#include <utility>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/control/vitrel_button_p.h>

namespace vitrel {

// The rows' loads store into the control's state, past its setters.
struct PropertyAccess {
  static VitrelButton::Impl& Of(VitrelButton& button) { return *button.d; }
  static Color& ColorButtonHover(VitrelButton& button) { return button.d->mColorButtonHover; }
  static Color& ColorButtonUp(VitrelButton& button) { return button.d->mColorButtonUp; }
  static Color& ColorButtonDown(VitrelButton& button) { return button.d->mColorButtonDown; }
  static Color& ColorBright(VitrelButton& button) { return button.d->mColorBright; }
};

namespace {

using B = VitrelButton;
using P = PropertyValue;

// A bag's value as the type T, or a failure that names the key.
template <typename T>
Result<T> Convert(const P& value, std::string_view key) {
  if constexpr (std::is_same_v<T, std::string>) return ToBagString(value, key);
  if constexpr (std::is_same_v<T, PictureRef>) return ToBagPicture(value, key);
  if constexpr (std::is_same_v<T, std::int32_t>) return ToBagInt32(value, key);
  if constexpr (std::is_same_v<T, Bool16>) return ToBagBool(value, key);
}

// `apply(converted)` for a value that converts to T.
template <typename T, typename Apply>
Status As(const P& value, std::string_view key, Apply&& apply) {
  VITREL_TRY_ASSIGN(T converted, Convert<T>(value, key));
  return apply(std::move(converted));
}

// Stores without a setter.
template <typename Field, typename T>
Status Store(Field& field, T value) {
  field = static_cast<Field>(value);
  return Status::Ok();
}

auto& State(B& button) { return PropertyAccess::Of(button); }
P ColorValue(Color value) { return static_cast<std::int32_t>(value.Value()); }
Color ToColor(std::int32_t value) { return Color(static_cast<std::uint32_t>(value)); }

namespace p = property;
using T = PropertyType;

// A colour's row: it reads and writes the stored 32-bit value, and reads
// kDefault for a missing key.
template <const std::string_view& kName, Color (B::*kGet)() const, Status (B::*kSet)(Color), Color& (*kField)(B&),
          std::uint32_t kDefault>
PropertyRow ColorRow(std::string_view cliOption) {
  return {kName, T::kColor, cliOption, false, false, false,
          [](const B&, const std::string&) -> P { return ColorValue(Color(kDefault)); },
          [](const B& b) -> P { return ColorValue((b.*kGet)()); },
          [](B& b, const P& v) { return As<std::int32_t>(v, kName, [&](std::int32_t x) { return (b.*kSet)(ToColor(x)); }); },
          [](B& b, const P& v) { return As<std::int32_t>(v, kName, [&](std::int32_t x) { return Store(kField(b), ToColor(x)); }); }};
}

// name, type, command-line option, notifies, size hint, bag may omit the default,
// read default, get, set, load
const std::array<PropertyRow, 10> kProperties = {{
    {p::kCaption, T::kString, "--caption", true, true, true,
     [](const B&, const std::string& hostName) -> P { return hostName; },
     [](const B& b) -> P { return b.Caption(); },
     [](B& b, const P& v) { return As<std::string>(v, p::kCaption, [&](std::string x) { return b.SetCaption(std::move(x)); }); },
     [](B& b, const P& v) { return As<std::string>(v, p::kCaption, [&](std::string x) { return Store(State(b).mCaption, std::move(x)); }); }},
    {p::kPicture, T::kPicture, "--picture", true, true, true,
     [](const B&, const std::string&) -> P { return BagPicture{}; },
     [](const B& b) -> P { return BagPicture{b.Picture()}; },
     [](B& b, const P& v) { return As<PictureRef>(v, p::kPicture, [&](PictureRef x) { return b.SetPicture(std::move(x)); }); },
     [](B& b, const P& v) { return As<PictureRef>(v, p::kPicture, [&](PictureRef x) { return Store(State(b).mPicture, std::move(x)); }); }},
    {p::kPictureAlignment, T::kInteger, "--align", true, true, true,
     [](const B&, const std::string&) -> P { return std::int16_t{0}; },
     [](const B& b) -> P { return static_cast<std::int32_t>(b.PictureAlignment()); },
     [](B& b, const P& v) { return As<std::int32_t>(v, p::kPictureAlignment, [&](std::int32_t x) { return b.SetPictureAlignment(static_cast<eAlignment>(x)); }); },
     [](B& b, const P& v) { return As<std::int32_t>(v, p::kPictureAlignment, [&](std::int32_t x) { return Store(State(b).mPictureAlignment, x); }); }},
    {p::kStyle, T::kInteger, "--style", true, true, true,
     [](const B&, const std::string&) -> P { return std::int16_t{0}; },
     [](const B& b) -> P { return static_cast<std::int32_t>(b.Style()); },
     [](B& b, const P& v) { return As<std::int32_t>(v, p::kStyle, [&](std::int32_t x) { return b.SetStyle(static_cast<eStyle>(x)); }); },
     [](B& b, const P& v) { return As<std::int32_t>(v, p::kStyle, [&](std::int32_t x) { return Store(State(b).mStyle, x); }); }},
    // A bag without the key keeps the current value.
    {p::kChecked, T::kBoolean, "--checked", true, false, false,
     [](const B& b, const std::string&) -> P { return BagBool{b.Checked()}; },
     [](const B& b) -> P { return BagBool{b.Checked()}; },
     [](B& b, const P& v) { return As<Bool16>(v, p::kChecked, [&](Bool16 x) { return b.SetChecked(x); }); },
     [](B& b, const P& v) { return As<Bool16>(v, p::kChecked, [&](Bool16 x) { return Store(State(b).mChecked, x); }); }},
    // The colours' setters notify nothing: they go through a resize.
    ColorRow<p::kColorButtonHover, &B::ColorButtonHover, &B::SetColorButtonHover, PropertyAccess::ColorButtonHover,
             B::kDefaultColorButtonHover.Value()>("--color-hover"),
    ColorRow<p::kColorButtonUp, &B::ColorButtonUp, &B::SetColorButtonUp, PropertyAccess::ColorButtonUp,
             B::kDefaultColorButtonUp.Value()>("--color-up"),
    ColorRow<p::kColorButtonDown, &B::ColorButtonDown, &B::SetColorButtonDown, PropertyAccess::ColorButtonDown,
             B::kDefaultColorButtonDown.Value()>("--color-down"),
    ColorRow<p::kColorBright, &B::ColorBright, &B::SetColorBright, PropertyAccess::ColorBright,
             B::kDefaultColorBright.Value()>("--color-bright"),
    // Reaches the pointer only when properties are read.
    {p::kDisplayHand, T::kBoolean, "", false, false, false,
     [](const B&, const std::string&) -> P { return BagBool{kFalse16}; },
     [](const B& b) -> P { return BagBool{b.DisplayHand()}; },
     [](B& b, const P& v) { return As<Bool16>(v, p::kDisplayHand, [&](Bool16 x) { return b.SetDisplayHand(x); }); },
     [](B& b, const P& v) { return As<Bool16>(v, p::kDisplayHand, [&](Bool16 x) { return Store(State(b).mDisplayHand, x); }); }},
}};

}  // namespace

std::span<const PropertyRow> AllProperties() { return kProperties; }

const PropertyRow* FindProperty(std::string_view name) {
  for (const PropertyRow& row : kProperties) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace vitrel
