// Storing and reloading the properties through the host's property bag, by
// the property table. Keys are read and written in the table's order; a
// key that fails ends the notification there, keeping what the keys before
// it did.

#include <array>

#include <vitrel/control/properties.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/control/vitrel_button_p.h>

namespace vitrel {

namespace {

using namespace property_words;

// The Default column as a new instance placed at design time reads it: a
// given value is stored, the host's name is asked for, and the others keep
// the zero of a new instance.
template <typename Field, typename Default>
void StoreGiven(Field&, const Default&) {}
template <typename Field, typename T>
void StoreGiven(Field& field, const GivenDefault<T>& given) {
  field = given.value;
}

template <typename Field, typename Default>
Status StoreHostName(Field&, const Default&, ControlHost&) {
  return Status::Ok();
}
template <typename Field>
Status StoreHostName(Field& field, const HostNameDefault&, ControlHost& host) {
  VITREL_TRY_ASSIGN(field, host.Name());
  return Status::Ok();
}

}  // namespace

Status VitrelButton::UserControl_InitProperties() {
  VITREL_TRY_ASSIGN(const bool userMode, d->mHost.AmbientUserMode());
  // An instance created while the application runs keeps its zero values:
  // black colours and an empty caption.
  if (userMode) return Status::Ok();
  // The given defaults first, then the host's name, so that a failing
  // Name() leaves the given ones stored.
#define VITREL_INIT_GIVEN(Name, Type, Bag, Setter, Notice, Default, ...) StoreGiven(d->m##Name, Default);
  VITREL_PROPERTIES(VITREL_INIT_GIVEN)
#undef VITREL_INIT_GIVEN
#define VITREL_INIT_HOST_NAME(Name, Type, Bag, Setter, Notice, Default, ...) \
  VITREL_TRY(StoreHostName(d->m##Name, Default, d->mHost));
  VITREL_PROPERTIES(VITREL_INIT_HOST_NAME)
#undef VITREL_INIT_HOST_NAME
  return d->ClearBuffer();
}

Status VitrelButton::UserControl_ReadProperties(PropertyBag& bag) {
  VITREL_TRY_ASSIGN(const std::string name, d->mHost.Name());
  // Each value is stored past the setters, without redrawing or notifying;
  // one that does not convert fails naming the property. Out-of-range
  // alignments and styles are stored as they are.
  using Load = Status (*)(Impl&, const PropertyValue&);
#define VITREL_LOAD(Name, Type, ...)                                     \
  [](Impl& state, const PropertyValue& value) -> Status {                \
    VITREL_TRY_ASSIGN(state.m##Name, FromBagValue<Type>(value, property::k##Name)); \
    return Status::Ok();                                                 \
  },
  static constexpr std::array<Load, kPropertyCount> kLoads = {VITREL_PROPERTIES(VITREL_LOAD)};
#undef VITREL_LOAD
  const auto rows = AllProperties();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    VITREL_TRY_ASSIGN(const PropertyValue value, bag.ReadProperty(rows[i].name, rows[i].readDefault(*this, name)));
    VITREL_TRY(kLoads[i](*d, value));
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
