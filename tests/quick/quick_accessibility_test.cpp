// VitrelQuickButton through QAccessible, as an assistive client sees it: a
// push button (a check box while checkable) in the window's tree, named by
// what it prints, with its states, and Press giving exactly one click.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include <vitrel/host/quick/vitrel_quick_button.h>

namespace vitrel::quick {
namespace {

struct Scene {
  Scene() {
    engine.addImportPath(VITREL_QML_DIR);
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Vitrel
      Window {
        width: 300; height: 100; visible: true
        VitrelButton { objectName: "button"; x: 10; y: 10; width: 120; height: 40; text: "&Save" }
      })",
                      QUrl());
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (window == nullptr) ADD_FAILURE() << component.errorString().toStdString();
    if (window != nullptr) button = window->findChild<VitrelQuickButton*>("button");
  }
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  VitrelQuickButton* button = nullptr;
};

// The interface of the button as a client finds it: in the window's tree.
QAccessibleInterface* FindIn(QAccessibleInterface* node, QObject* object) {
  if (node == nullptr) return nullptr;
  if (node->object() == object) return node;
  for (int i = 0; i < node->childCount(); ++i) {
    if (QAccessibleInterface* found = FindIn(node->child(i), object); found != nullptr) return found;
  }
  return nullptr;
}

TEST(QuickAccessibilityTest, AButtonNamedByWhatItPrintsWhosePressClicksOnce) {
  QAccessible::setActive(true);
  Scene scene;
  ASSERT_NE(scene.button, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.window.get()));
  QAccessibleInterface* button = FindIn(QAccessible::queryAccessibleInterface(scene.window.get()), scene.button);
  ASSERT_NE(button, nullptr) << "the button is not in the window's tree";
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name), "Save");
  EXPECT_FALSE(button->state().checkable);
  EXPECT_TRUE(button->state().focusable);

  QAccessibleActionInterface* actions = button->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  QSignalSpy clicked(scene.button, &VitrelQuickButton::clicked);
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicked.count(), 1);

  // Checkable: a check box, its check state following the button's.
  scene.button->setCheckable(true);
  EXPECT_EQ(button->role(), QAccessible::CheckBox);
  EXPECT_TRUE(button->state().checkable);
  EXPECT_FALSE(button->state().checked);
  scene.button->setChecked(true);
  EXPECT_TRUE(button->state().checked);

  // The name follows the caption, unless the program names the button.
  scene.button->setCaption("Open");
  EXPECT_EQ(button->text(QAccessible::Name), "Open");
}

}  // namespace
}  // namespace vitrel::quick
