// Two overlapping top-level windows on a real X server (Xvfb, xcb): the
// part of the button under the other window counts as outside.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>
#include "tests/qt/xvfb_application.h"

namespace vitrel::qt {
namespace {

TEST(TopLevelTest, AnotherWindowAboveCountsAsOutside) {
  if (!test::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  const test::XvfbApplication app("toplevel_test");
  ASSERT_TRUE(app.Started()) << "Xvfb did not start";

  QWidget window;
  window.setGeometry(100, 100, 300, 200);
  auto* button = new VitrelWidget(&window);
  button->setGeometry(40, 40, 120, 40);
  int entered = 0, left = 0;
  QObject::connect(button, &VitrelWidget::mouseEntered, [&] { ++entered; });
  QObject::connect(button, &VitrelWidget::mouseLeft, [&] { ++left; });
  QCursor::setPos(10, 10);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTRY_COMPARE(left, 1);  // the poll that runs from creation

  // A second top-level window over the button's left half.
  QWidget above;
  above.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  above.setGeometry(100 + 40, 100 + 40, 60, 40);
  above.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&above));
  above.raise();

  // Over the uncovered half: a hover starts.
  QCursor::setPos(window.mapToGlobal(QPoint(140, 60)));
  QTRY_COMPARE(entered, 1);
  // Over the covered half: the next tick finds the other window.
  QCursor::setPos(window.mapToGlobal(QPoint(60, 60)));
  QTRY_COMPARE(left, 2);
  EXPECT_EQ(QApplication::widgetAt(window.mapToGlobal(QPoint(60, 60))), &above);
}

}  // namespace
}  // namespace vitrel::qt
