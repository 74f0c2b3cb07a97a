// Storing and reloading the ten properties through the host's property bag,
// by the property table. Keys are read and written in the table's order; a
// key that fails ends the notification there, keeping what the keys before
// it did.

#include <vitrel/control/properties.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/control/vitrel_button_p.h>

namespace vitrel {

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
  // Out-of-range alignments and styles are stored as they are.
  for (const PropertyRow& row : AllProperties()) {
    VITREL_TRY_ASSIGN(const PropertyValue value, bag.ReadProperty(row.name, row.readDefault(*this, name)));
    VITREL_TRY(row.load(*this, value));
  }
  // The only place DisplayHand reaches the pointer.
  d->mMousePointer = IsTrue(d->mDisplayHand) ? kPointerCustom : kPointerArrow;
  return d->mHost.SetMousePointer(d->mMousePointer);
}

Status VitrelButton::UserControl_WriteProperties(PropertyBag& bag) {
  VITREL_TRY_ASSIGN(const std::string name, d->mHost.Name());
  for (const PropertyRow& row : AllProperties()) {
    const std::optional<PropertyValue> omittable =
        row.bagMayOmitDefault ? std::optional(row.readDefault(*this, name)) : std::nullopt;
    VITREL_TRY(bag.WriteProperty(row.name, row.get(*this), omittable));
  }
  return Status::Ok();
}

}  // namespace vitrel
