#include <vitrel/control/properties.h>

#include <array>
#include <utility>

#include <vitrel/control/vitrel_button.h>

namespace vitrel {

namespace {

using B = VitrelButton;
using P = PropertyValue;

using namespace property_words;

// A bag's zero of each kind: integers are 16-bit there, as a bag stores a
// small number.
P ZeroOf(PropertyType type) {
  switch (type) {
    case PropertyType::kString: return std::string();
    case PropertyType::kPicture: return BagPicture{};
    case PropertyType::kInteger: return std::int16_t{0};
    case PropertyType::kBoolean: return BagBool{kFalse16};
    case PropertyType::kColor: return std::int32_t{0};
  }
  return std::int16_t{0};
}

template <PropertyType kType, auto kGet>
P ReadDefault(ZeroDefault, const B&, const std::string&) {
  return ZeroOf(kType);
}
template <PropertyType kType, auto kGet>
P ReadDefault(HostNameDefault, const B&, const std::string& hostName) {
  return hostName;
}
template <PropertyType kType, auto kGet>
P ReadDefault(CurrentDefault, const B& button, const std::string&) {
  return ToBagValue((button.*kGet)());
}
template <PropertyType kType, auto kGet, typename T>
P ReadDefault(GivenDefault<T> given, const B&, const std::string&) {
  return ToBagValue(given.value);
}

// The setter, for a value that converts to the property's type.
template <typename T, auto kSet>
Status SetFromBag(B& button, const P& value, std::string_view key) {
  VITREL_TRY_ASSIGN(T converted, FromBagValue<T>(value, key));
  return (button.*kSet)(std::move(converted));
}

#define VITREL_PROPERTY_ROW(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, ...)     \
  PropertyRow{                                                                                                     \
      property::k##Name,                                                                                           \
      PropertyType::k##Bag,                                                                                        \
      Option,                                                                                                      \
      Help,                                                                                                        \
      #camel,                                                                                                      \
      dashed,                                                                                                      \
      PropertyNotice::k##Notice == PropertyNotice::kAnnounced,                                                     \
      ((Flags) & Draws) != 0,                                                                                      \
      ((Flags) & SizeHint) != 0,                                                                                   \
      ((Flags) & Omit) != 0,                                                                                       \
      [](const B& b, const std::string& hostName) -> P {                                                           \
        return ReadDefault<PropertyType::k##Bag, &B::Name>(Default, b, hostName);                                  \
      },                                                                                                           \
      [](const B& b) -> P { return ToBagValue(b.Name()); },                                                        \
      [](B& b, const P& v) { return SetFromBag<Type, &B::Set##Name>(b, v, property::k##Name); },                   \
  },

const std::array<PropertyRow, kPropertyCount> kProperties = {{VITREL_PROPERTIES(VITREL_PROPERTY_ROW)}};

#undef VITREL_PROPERTY_ROW

}  // namespace

std::span<const PropertyRow> AllProperties() { return kProperties; }

const PropertyRow* FindProperty(std::string_view name) {
  for (const PropertyRow& row : kProperties) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace vitrel
