// VitrelWidget as assistive technology sees it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>
#include "tests/qt/qt_support.h"

namespace vitrel::qt {
namespace {

// Checks the widget through Qt's accessibility interface: its role and texts, its actions, and the
// states it reports. Each test gets a captioned button in a shown, active window and one interface
// queried for it. The tests then change the widget and read the interface, or act through the
// interface and watch the widget.
class AccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    button = focus.AddButton({40, 40, 120, 40});
    button->setCaption("Save");
    button->setToolTip("Writes the form to disk");
    ASSERT_TRUE(focus.ShowActive());
    // Qt keeps this interface in its own cache and owns it, so the fixture never deletes it.
    accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
  }

  // Must stay declared before window, which binds to a member of it; members are initialised in
  // declaration order.
  test::FocusWindow focus;
  QWidget& window = focus.window;
  VitrelWidget* button = nullptr;
  QAccessibleInterface* accessible = nullptr;
};

TEST_F(AccessibilityTest, APushButtonNamedByItsCaption) {
  EXPECT_EQ(accessible->role(), QAccessible::Button);
  EXPECT_EQ(accessible->text(QAccessible::Name), "Save");
  EXPECT_EQ(accessible->text(QAccessible::Description), "Writes the form to disk");
  // The interface is not queried again, so the name has to be read from the widget at each call,
  // not copied when the interface was made.
  button->setCaption("Save as");
  EXPECT_EQ(accessible->text(QAccessible::Name), "Save as");
  // A name given for assistive technology wins.
  button->setAccessibleName("Save the form");
  EXPECT_EQ(accessible->text(QAccessible::Name), "Save the form");
}

TEST_F(AccessibilityTest, PressAndSetFocusActions) {
  QAccessibleActionInterface* actions = accessible->actionInterface();
  ASSERT_NE(actions, nullptr);
  const QStringList names = actions->actionNames();
  EXPECT_TRUE(names.contains(QAccessibleActionInterface::pressAction())) << names.join(",").toStdString();
  EXPECT_TRUE(names.contains(QAccessibleActionInterface::setFocusAction())) << names.join(",").toStdString();

  QSignalSpy clicked(button, &VitrelWidget::clicked);
  // The count is read straight after the call with no event loop run between, so the click has to
  // be emitted before doAction returns.
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicked.count(), 1);

  // Still unfocused after the press action, so the focus seen below comes from the focus action
  // alone.
  EXPECT_FALSE(accessible->state().focused);
  actions->doAction(QAccessibleActionInterface::setFocusAction());
  EXPECT_TRUE(button->hasFocus());
  EXPECT_TRUE(accessible->state().focused);
}

TEST_F(AccessibilityTest, PressedWhileHeldCheckedWhileChecked) {
  EXPECT_FALSE(accessible->state().pressed);
  // The point is in the widget's own coordinates and falls inside its 120 by 40 area.
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(accessible->state().pressed);
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_FALSE(accessible->state().pressed);

  EXPECT_FALSE(accessible->state().checked);
  button->setChecked(true);
  EXPECT_TRUE(accessible->state().checked);
  button->setChecked(false);
  EXPECT_FALSE(accessible->state().checked);
}

// Hiding the press action from the list is not enough, since a client can call doAction without
// reading the names; the call itself must also do nothing while the widget is disabled.
TEST_F(AccessibilityTest, DisabledCannotBePressed) {
  button->setEnabled(false);
  EXPECT_FALSE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  QSignalSpy clicked(button, &VitrelWidget::clicked);
  accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_TRUE(accessible->state().disabled);
}

}  // namespace
}  // namespace vitrel::qt
