// VitrelQuickButton as assistive technology sees it: through Qt Quick's own
// Accessible attached properties, so that the item takes its place in the
// scene's accessibility tree as a Controls button does. A push button
// (a check box while checkable) named by what it prints, with its
// checkable, checked and pressed states; Press is one click.

#include <QAccessible>
#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlProperty>

#include <vitrel/host/quick/vitrel_quick_button_p.h>

namespace vitrel::quick {

void VitrelQuickButtonPrivate::OpenAccessibility() {
  // The attached object exists once a property of it is named through the
  // item's QML context; without a context (an item made from C++ alone)
  // the item has Qt Quick's plain accessibility.
  QQmlContext* context = qmlContext(&q);
  if (context == nullptr || mAccessible != nullptr) return;
  QQmlProperty role(&q, QStringLiteral("Accessible.role"), context);
  if (!role.isValid() || role.object() == nullptr) return;
  mAccessible = role.object();
  // Press, as assistive technology asks for it: exactly one click.
  const QMetaObject& attached = *mAccessible->metaObject();
  const QMetaMethod click = q.metaObject()->method(q.metaObject()->indexOfMethod("click()"));
  for (const char* action : {"pressAction()", "toggleAction()"}) {
    if (const int index = attached.indexOfSignal(action); index >= 0) {
      QObject::connect(mAccessible, attached.method(index), &q, click);
    }
  }
  UpdateAccessibility();
}

void VitrelQuickButtonPrivate::UpdateAccessibility() {
  if (mAccessible == nullptr) return;
  mAccessible->setProperty("role", static_cast<int>(mCheckable ? QAccessible::CheckBox : QAccessible::Button));
  // The name a program gave stays; otherwise what the button prints.
  const QString shown = QString::fromStdString(mButton->Caption());
  const QString name = mAccessible->property("name").toString();
  if (name.isEmpty() || name == mAccessibleName) {
    mAccessibleName = shown;
    mAccessible->setProperty("name", shown);
  }
  mAccessible->setProperty("checkable", mCheckable);
  mAccessible->setProperty("checked", IsTrue(mButton->Checked()));
  mAccessible->setProperty("pressed", mLastPainted == eState::ePressed);
  mAccessible->setProperty("focusable", true);
}

}  // namespace vitrel::quick
