// What a screen reader sees of a VitrelWidget: a push button as Qt's own
// are described, named by what it prints, pressed through the control.

#include <vitrel/host/qt/accessibility_p.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <mutex>

#include <vitrel/host/qt/vitrel_widget_p.h>

namespace vitrel::qt {

namespace {

class VitrelAccessible final : public QAccessibleWidget {
 public:
  explicit VitrelAccessible(VitrelWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

  [[nodiscard]] QAccessible::Role role() const override {
    const VitrelWidget* button = Button();
    if (button->isCheckable()) return button->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    return QAccessible::Button;
  }

  [[nodiscard]] QString text(QAccessible::Text t) const override {
    VitrelWidget* button = Button();
    VitrelWidgetPrivate::Of(*button).FollowButton();
    switch (t) {
      case QAccessible::Name:
        return !button->accessibleName().isEmpty() ? button->accessibleName() : button->caption();
      case QAccessible::Description:
        return !button->accessibleDescription().isEmpty() ? button->accessibleDescription() : button->toolTip();
      case QAccessible::Accelerator: return KeyBinding();
      default: return QAccessibleWidget::text(t);
    }
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    VitrelWidget* button = Button();
    VitrelWidgetPrivate::Of(*button).FollowButton();
    state.pressed = VitrelWidgetPrivate::Of(*button).IsDrawnPressed();
    // A button that is not checkable shows its checked look too.
    state.checkable = button->isCheckable() || button->checked();
    state.checked = button->checked();
    state.defaultButton = button->isDefault();
    return state;
  }

  [[nodiscard]] QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled()) names.prepend(Button()->isCheckable() ? toggleAction() : pressAction());
    return names;
  }

  void doAction(const QString& name) override {
    if (!widget()->isEnabled()) return;
    if (name == pressAction()) {
      VitrelWidgetPrivate::Of(*Button()).Press();
      return;
    }
    if (name == toggleAction() && Button()->isCheckable()) {
      Button()->toggle();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

  [[nodiscard]] QStringList keyBindingsForAction(const QString& name) const override {
    // As Qt's buttons give them: for Press only.
    if (name == pressAction()) {
      if (const QString key = KeyBinding(); !key.isEmpty()) return {key};
    }
    return QAccessibleWidget::keyBindingsForAction(name);
  }

 private:
  [[nodiscard]] VitrelWidget* Button() const { return static_cast<VitrelWidget*>(widget()); }
  // Enter for a dialog's default button, else the mnemonic of the text.
  [[nodiscard]] QString KeyBinding() const {
    const QKeySequence key = Button()->isDefault() ? QKeySequence(Qt::Key_Enter) : QKeySequence::mnemonic(Button()->text());
    return key.toString(QKeySequence::NativeText);
  }
};

QAccessibleInterface* AccessibleFactory(const QString& key, QObject* object) {
  if (key == QLatin1String(VitrelWidget::staticMetaObject.className())) {
    if (auto* widget = qobject_cast<VitrelWidget*>(object); widget != nullptr) return new VitrelAccessible(widget);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(AccessibleFactory); });
}

}  // namespace vitrel::qt
