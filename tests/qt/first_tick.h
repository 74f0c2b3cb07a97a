#pragma once

// Shows a window holding a button with the pointer away from it, and waits
// for the button's first tick: the timer runs from creation, and that tick
// raises MouseLeave. A test that starts after it is not interrupted by it,
// however late a loaded machine lets it come.

#include <gtest/gtest.h>

#include <QCursor>
#include <QPoint>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>

namespace vitrel::qt::test {

inline ::testing::AssertionResult ShowPastTheFirstTick(QWidget& window, VitrelWidget& button, QPoint away) {
  QSignalSpy created(&button, &VitrelWidget::mouseLeft);
  QCursor::setPos(window.mapToGlobal(away));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return ::testing::AssertionFailure() << "the window was never exposed";
  if (created.count() == 0 && !created.wait(5000)) return ::testing::AssertionFailure() << "no tick after creation";
  return ::testing::AssertionSuccess();
}

}  // namespace vitrel::qt::test
