// The control's ten properties as VitrelQuickButton shows them: one row
// each, naming the property table's row and the item's change signal. The
// item's accessors go through the table's rows (SetProperty), and a test
// compares these rows with the table and the item's meta-object.

#include <algorithm>

#include <vitrel/control/properties.h>
#include <vitrel/host/quick/vitrel_quick_button_p.h>

namespace vitrel::quick {

const std::vector<QuickProperty>& QuickProperties() {
  namespace p = property;
  using B = VitrelQuickButton;
  static const std::vector<QuickProperty> rows = {
      {p::kCaption, "caption", &B::captionChanged},
      {p::kPicture, "picture", &B::pictureChanged},
      {p::kPictureAlignment, "pictureAlignment", &B::pictureAlignmentChanged},
      {p::kStyle, "style", &B::styleChanged},
      {p::kChecked, "checked", &B::checkedChanged},
      {p::kColorButtonHover, "colorButtonHover", &B::colorButtonHoverChanged},
      {p::kColorButtonUp, "colorButtonUp", &B::colorButtonUpChanged},
      {p::kColorButtonDown, "colorButtonDown", &B::colorButtonDownChanged},
      {p::kColorBright, "colorBright", &B::colorBrightChanged},
      {p::kDisplayHand, "displayHand", &B::displayHandChanged},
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
