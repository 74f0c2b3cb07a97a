#pragma once

// A Qt Quick window of one colour holding one VitrelQuickButton, shown with
// the pointer away and past the button's first tick (which raises
// MouseLeave), so that a test is not interrupted by it.

#include <gtest/gtest.h>

#include <QCursor>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/host/quick/vitrel_quick_button.h>

namespace vitrel::quick::test {

inline const QColor kWindowColour(40, 60, 80);

struct QuickWindow {
  QuickWindow(QRectF place, QSize size = {200, 100}) {
    window.setColor(kWindowColour);
    window.resize(size);
    button = new VitrelQuickButton(window.contentItem());
    button->setPosition(place.topLeft());
    button->setSize(place.size());
  }

  ::testing::AssertionResult Show(QPoint away = {-1000, -1000}) {
    QSignalSpy created(button, &VitrelQuickButton::mouseLeft);
    QCursor::setPos(away);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return ::testing::AssertionFailure() << "the window was never exposed";
    if (created.count() == 0 && !created.wait(5000)) return ::testing::AssertionFailure() << "no tick after creation";
    return ::testing::AssertionSuccess();
  }

  QQuickWindow window;
  VitrelQuickButton* button = nullptr;  // the window's
};

}  // namespace vitrel::quick::test
