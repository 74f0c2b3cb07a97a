// Storing and reloading the ten properties through the host's property bag.
// Keys are read and written in one fixed order; a key that fails ends the
// notification there, keeping what the keys before it did.

#include <vitrel/control/vitrel_button.h>
#include <vitrel/control/vitrel_button_p.h>

namespace vitrel {

namespace {

PropertyValue Int16(std::int16_t value) { return value; }
PropertyValue Int32(std::int32_t value) { return value; }
PropertyValue Bool(Bool16 value) { return BagBool{value}; }
PropertyValue ColorValue(Color value) { return static_cast<std::int32_t>(value.Value()); }

Color ToColor(std::int32_t value) { return Color(static_cast<std::uint32_t>(value)); }

}  // namespace

Status VitrelButton::UserControl_InitProperties() {
  VITREL_TRY_ASSIGN(const bool userMode, d->mHost.AmbientUserMode());
  // An instance created while the application runs keeps its zero values:
  // black colours and an empty caption.
  if (userMode) return Status::Ok();
  d->mColorButtonUp = kDefaultColorButtonUp;
  d->mColorButtonDown = kDefaultColorButtonDown;
  d->mColorButtonHover = kDefaultColorButtonHover;
  d->mColorBright = kDefaultColorBright;
  VITREL_TRY_ASSIGN(d->mCaption, d->mHost.Name());
  return d->ClearBuffer();
}

Status VitrelButton::UserControl_ReadProperties(PropertyBag& bag) {
  VITREL_TRY_ASSIGN(const std::string name, d->mHost.Name());
  const auto read = [&bag](std::string_view key, const PropertyValue& defaultValue) {
    return bag.ReadProperty(key, defaultValue);
  };

  VITREL_TRY_ASSIGN(const PropertyValue caption, read("Caption", name));
  VITREL_TRY_ASSIGN(d->mCaption, ToBagString(caption, "Caption"));

  VITREL_TRY_ASSIGN(const PropertyValue picture, read("Picture", BagPicture{}));
  VITREL_TRY_ASSIGN(d->mPicture, ToBagPicture(picture, "Picture"));

  // Out-of-range alignments and styles are stored as they are.
  VITREL_TRY_ASSIGN(const PropertyValue alignment, read("PictureAlignment", Int16(0)));
  VITREL_TRY_ASSIGN(const std::int32_t alignmentValue, ToBagInt32(alignment, "PictureAlignment"));
  d->mPictureAlignment = static_cast<eAlignment>(alignmentValue);

  VITREL_TRY_ASSIGN(const PropertyValue style, read("Style", Int16(0)));
  VITREL_TRY_ASSIGN(const std::int32_t styleValue, ToBagInt32(style, "Style"));
  d->mStyle = static_cast<eStyle>(styleValue);

  VITREL_TRY_ASSIGN(const PropertyValue checked, read("Checked", Bool(d->mChecked)));
  VITREL_TRY_ASSIGN(d->mChecked, ToBagBool(checked, "Checked"));

  struct ColorKey {
    std::string_view key;
    Color defaultValue;
    Color& field;
  };
  const ColorKey colors[] = {
      {"ColorButtonHover", kDefaultColorButtonHover, d->mColorButtonHover},
      {"ColorButtonUp", kDefaultColorButtonUp, d->mColorButtonUp},
      {"ColorButtonDown", kDefaultColorButtonDown, d->mColorButtonDown},
      {"ColorBright", kDefaultColorBright, d->mColorBright},
  };
  for (const ColorKey& color : colors) {
    VITREL_TRY_ASSIGN(const PropertyValue value, read(color.key, ColorValue(color.defaultValue)));
    VITREL_TRY_ASSIGN(const std::int32_t converted, ToBagInt32(value, color.key));
    color.field = ToColor(converted);
  }

  VITREL_TRY_ASSIGN(const PropertyValue displayHand, read("DisplayHand", Bool(kFalse16)));
  VITREL_TRY_ASSIGN(d->mDisplayHand, ToBagBool(displayHand, "DisplayHand"));

  // The only place DisplayHand reaches the pointer.
  d->mMousePointer = IsTrue(d->mDisplayHand) ? kPointerCustom : kPointerArrow;
  return d->mHost.SetMousePointer(d->mMousePointer);
}

Status VitrelButton::UserControl_WriteProperties(PropertyBag& bag) {
  VITREL_TRY_ASSIGN(const std::string name, d->mHost.Name());
  // The first four keys pass their read default, so a bag may leave them out
  // when they hold it; the last six are always written.
  VITREL_TRY(bag.WriteProperty("Caption", d->mCaption, PropertyValue(name)));
  VITREL_TRY(bag.WriteProperty("Picture", BagPicture{d->mPicture}, PropertyValue(BagPicture{})));
  VITREL_TRY(bag.WriteProperty("PictureAlignment", Int32(static_cast<std::int32_t>(d->mPictureAlignment)), Int16(0)));
  VITREL_TRY(bag.WriteProperty("Style", Int32(static_cast<std::int32_t>(d->mStyle)), Int16(0)));
  VITREL_TRY(bag.WriteProperty("Checked", Bool(d->mChecked), std::nullopt));
  VITREL_TRY(bag.WriteProperty("ColorButtonHover", ColorValue(d->mColorButtonHover), std::nullopt));
  VITREL_TRY(bag.WriteProperty("ColorButtonUp", ColorValue(d->mColorButtonUp), std::nullopt));
  VITREL_TRY(bag.WriteProperty("ColorButtonDown", ColorValue(d->mColorButtonDown), std::nullopt));
  VITREL_TRY(bag.WriteProperty("ColorBright", ColorValue(d->mColorBright), std::nullopt));
  return bag.WriteProperty("DisplayHand", Bool(d->mDisplayHand), std::nullopt);
}

}  // namespace vitrel
