#pragma once

// What the Qt tests share: pointer events sent straight to a widget, a
// window whose focus goes elsewhere when it opens, and a button shown past
// its first tick.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/host/qtgui/colour_mapping.h>

namespace vitrel::qt::test {

// Pointer events as the window system would deliver them to `widget`, at
// `at` in its pixels, sent at once.
inline void SendMove(QWidget& widget, QPointF at) {
  QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
}
inline void SendPress(QWidget& widget, QPointF at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}
inline void SendRelease(QWidget& widget, QPointF at) {
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}
// Qt reporting the pointer gone.
inline void SendLeave(QWidget& widget) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&widget, &leave);
}

// Shows `window`, active, with the focus on `focus`.
inline ::testing::AssertionResult ShowActive(QWidget& window, QWidget& focus) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return ::testing::AssertionFailure() << "the window was never exposed";
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return ::testing::AssertionFailure() << "the window never became active";
  focus.setFocus();
  return ::testing::AssertionSuccess();
}

// A window of 300 × 200 holding a small widget that takes the focus when
// the window opens, so that each test decides when a button gets it.
struct FocusWindow {
  explicit FocusWindow(QRect otherGeometry = {200, 150, 10, 10}) {
    window.resize(300, 200);
    other = new QWidget(&window);
    other->setObjectName("other");
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(otherGeometry);
  }
  // A button in the window.
  VitrelWidget* AddButton(QRect geometry) {
    auto* button = new VitrelWidget(&window);
    button->setGeometry(geometry);
    return button;
  }
  // Shows the window, active, with the focus on `other`.
  ::testing::AssertionResult ShowActive() { return test::ShowActive(window, *other); }

  QWidget window;
  QWidget* other = nullptr;
};

// Shows a window holding a button with the pointer away from it, and waits
// for the button's first tick: the timer runs from creation, and that tick
// raises MouseLeave. A test that starts after it is not interrupted by it,
// however late a loaded machine lets it come.
inline ::testing::AssertionResult ShowPastTheFirstTick(QWidget& window, VitrelWidget& button, QPoint away) {
  QSignalSpy created(&button, &VitrelWidget::mouseLeft);
  QCursor::setPos(window.mapToGlobal(away));
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return ::testing::AssertionFailure() << "the window was never exposed";
  if (created.count() == 0 && !created.wait(5000)) return ::testing::AssertionFailure() << "no tick after creation";
  return ::testing::AssertionSuccess();
}

// The caption's ink as a reader sees it: the pixels where a button with a
// caption differs from one without, each against the face under it; the
// most distinct of them, which the glyphs' solid strokes give. `ink` gets
// its colour.
inline double CaptionContrast(const QImage& with, const QImage& without, QColor& ink) {
  double best = 0.0;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      const double contrast = ContrastRatio(with.pixelColor(x, y), without.pixelColor(x, y));
      if (contrast > best) {
        best = contrast;
        ink = with.pixelColor(x, y);
      }
    }
  }
  return best;
}

}  // namespace vitrel::qt::test
