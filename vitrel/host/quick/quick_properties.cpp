// The control's ten properties as VitrelQuickButton shows them, made from
// property_list.h: one row each, naming the property table's row and the
// item's change signal, and the accessors of the rows whose Qt column is
// Value. The accessors go through the table's rows (SetProperty), and a
// test compares these rows with the table and the item's meta-object.

#include <algorithm>

#include <vitrel/control/properties.h>
#include <vitrel/host/quick/vitrel_quick_button_p.h>

namespace vitrel::quick {

namespace {

// A row's value as the item gives it, and as the property table takes it.
QColor ToQml(Color value, const qt::PaletteColors& colours) { return qt::ToPropertyColor(value, colours); }
VitrelQuickButton::Style ToQml(eStyle value, const qt::PaletteColors&) {
  return static_cast<VitrelQuickButton::Style>(value);
}
VitrelQuickButton::Alignment ToQml(eAlignment value, const qt::PaletteColors&) {
  return static_cast<VitrelQuickButton::Alignment>(value);
}
bool ToQml(Bool16 value, const qt::PaletteColors&) { return IsTrue(value); }

PropertyValue ToTable(const QColor& value) { return static_cast<std::int32_t>(qt::FromPropertyColor(value).Value()); }
PropertyValue ToTable(VitrelQuickButton::Style value) { return static_cast<std::int32_t>(value); }
PropertyValue ToTable(VitrelQuickButton::Alignment value) { return static_cast<std::int32_t>(value); }
PropertyValue ToTable(bool value) { return BagBool{ToBool16(value)}; }

}  // namespace

// The accessors of the rows whose Qt column is Value, each through its row
// of the property table.
#define VITREL_QML_ACCESSORS_Own(Name, QtType, camel, qtSetter)
#define VITREL_QML_ACCESSORS_Value(Name, QtType, camel, qtSetter)                                                   \
  auto VitrelQuickButton::camel() const->QtType { return ToQml(mPrivate->mButton->Name(), mPrivate->mColors); }     \
  void VitrelQuickButton::qtSetter(QmlArg<QtType> value) { mPrivate->SetProperty(property::k##Name, ToTable(value)); }
#define VITREL_QML_ACCESSORS(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, qtSetter, \
                             QtType, Qt, ...)                                                                     \
  VITREL_QML_ACCESSORS_##Qt(Name, QtType, camel, qtSetter)
VITREL_PROPERTIES(VITREL_QML_ACCESSORS)
#undef VITREL_QML_ACCESSORS
#undef VITREL_QML_ACCESSORS_Value
#undef VITREL_QML_ACCESSORS_Own

#define VITREL_QML_TEXT(name) VITREL_QML_TEXT_(name)
#define VITREL_QML_TEXT_(name) #name

const std::vector<QuickProperty>& QuickProperties() {
  using B = VitrelQuickButton;
  static const std::vector<QuickProperty> rows = {
#define VITREL_QML_ROW(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, ...) \
  {property::k##Name, VITREL_QML_TEXT(VITREL_QML_NAME(Name, camel)), &B::VITREL_QML_CHANGED(Name, camel)},
      VITREL_PROPERTIES(VITREL_QML_ROW)
#undef VITREL_QML_ROW
  };
  return rows;
}

const QuickProperty* FindQuickProperty(std::string_view name) {
  const auto& rows = QuickProperties();
  const auto it = std::find_if(rows.begin(), rows.end(), [name](const QuickProperty& row) { return row.name == name; });
  return it != rows.end() ? &*it : nullptr;
}

bool VitrelQuickButtonPrivate::SetProperty(std::string_view name, PropertyValue value) {
  const PropertyRow* row = FindProperty(name);
  if (row == nullptr) return true;
  const PropertyValue before = row->get(*mButton);
  Outcome outcome = CallWith([&](VitrelButton& button) { return row->set(button, value); });
  if (!outcome.alive) return false;
  Keep(std::move(outcome.status));
  if (mCalls == 0 && !FinishInput()) return false;
  // The control announces only some of its properties; the others signal
  // when the stored value changed.
  if (!row->notifiesChange && !SameValue(before, row->get(*mButton))) {
    if (const QuickProperty* shown = FindQuickProperty(name); shown != nullptr) {
      const QPointer<VitrelQuickButton> alive(&q);
      emit(q.*shown->changed)();
      if (alive.isNull()) return false;
    }
  }
  return true;
}

}  // namespace vitrel::quick
