// VitrelQuickButton as assistive technology and the keyboard's mnemonics
// see it. To assistive technology: through Qt Quick's own
// Accessible attached properties, so that the item takes its place in the
// scene's accessibility tree as a Controls button does. A push button
// (a check box while checkable) named by what it prints, with its
// checkable, checked and pressed states; Press is one click.

#include <QAccessible>
#include <QKeySequence>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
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

void VitrelQuickButtonPrivate::UpdateMnemonicShortcut() {
  // Alt and the mnemonic's letter click the button, as a Controls button's
  // mnemonic does: through Qt Quick's own Shortcut, made in the item's
  // engine, so that it takes part in the window's shortcut map.
  const QKeySequence sequence = mMnemonic.index >= 0 ? QKeySequence::mnemonic(mText) : QKeySequence();
  if (mShortcut == nullptr) {
    if (sequence.isEmpty()) return;
    QQmlEngine* engine = qmlEngine(&q);
    if (engine == nullptr) return;
    QQmlComponent component(engine);
    component.setData("import QtQuick\nShortcut { context: Qt.WindowShortcut }", QUrl());
    mShortcut = component.create(qmlContext(&q));
    if (mShortcut == nullptr) return;
    mShortcut->setParent(&q);
    const QMetaObject& shortcut = *mShortcut->metaObject();
    const QMetaMethod click = q.metaObject()->method(q.metaObject()->indexOfMethod("click()"));
    if (const int activated = shortcut.indexOfSignal("activated()"); activated >= 0) {
      QObject::connect(mShortcut, shortcut.method(activated), &q, click);
    }
  }
  mShortcut->setProperty("sequence", QVariant::fromValue(sequence));
  mShortcut->setProperty("enabled", !sequence.isEmpty());
}

}  // namespace vitrel::quick
