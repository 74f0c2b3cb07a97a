// The item's poll at rest: asleep while Qt Quick has reported the hover's
// enter (it then reports the leave, and a resting pointer costs nothing),
// at the safety pace while no enter came or the hover is off, at a frame's
// pace while a button is held.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "tests/quick/quick_window.h"
#include "tests/quick/test_pointer.h"
#include <vitrel/host/qtgui/resting_poll.h>
#include <vitrel/host/quick/vitrel_quick_button_p.h>

namespace vitrel::quick {
namespace {

enum class Pace { kStopped, kAsleep, kSafety, kFrame };

Pace PaceOf(VitrelQuickButton& button) {
  const qt::RestingPoll& poll = VitrelQuickButtonPrivate::Of(button).mPoll;
  if (!poll.IsRunning()) return Pace::kStopped;
  if (poll.IsAsleep()) return Pace::kAsleep;
  return VitrelQuickButtonPrivate::Of(button).mPoll.IsPaced() && QGuiApplication::mouseButtons() == Qt::NoButton
             ? Pace::kSafety
             : Pace::kFrame;
}

const char* NameOf(Pace pace) {
  switch (pace) {
    case Pace::kStopped: return "stopped";
    case Pace::kAsleep: return "asleep";
    case Pace::kSafety: return "safety";
    case Pace::kFrame: return "frame";
  }
  return "?";
}

TEST(QuickPollTest, RestsAsleepOnlyWhileQtQuickWillReportTheLeave) {
  if (!vitrel::test::TestPointer::Supported()) GTEST_SKIP() << "the test's pointer needs offscreen or xcb";
  const QPoint on(60, 30), away(180, 90);  // in the window: the button at (20, 10), 120 by 40
  const struct {
    const char* name;
    bool hover;                                        // hoverEnabled
    std::function<void(test::QuickWindow&)> act;       // with the pointer on the button
    Pace pace;                                         // the poll's pace after it and a tick
  } cases[] = {
      {"resting", true, [](test::QuickWindow&) {}, Pace::kAsleep},
      {"held", true,
       [on](test::QuickWindow& w) { QTest::mousePress(&w.window, Qt::LeftButton, Qt::NoModifier, on); },
       Pace::kFrame},
      {"released", true,
       [on](test::QuickWindow& w) {
         QTest::mousePress(&w.window, Qt::LeftButton, Qt::NoModifier, on);
         QTest::mouseRelease(&w.window, Qt::LeftButton, Qt::NoModifier, on);
       },
       Pace::kAsleep},
      {"hover turned off", true, [](test::QuickWindow& w) { w.button->setHoverEnabled(false); }, Pace::kSafety},
      // No enter: the control hovers from the moves of a held press alone.
      {"dragged with the hover off", false,
       [on](test::QuickWindow& w) {
         QTest::mousePress(&w.window, Qt::LeftButton, Qt::NoModifier, on);
         QTest::mouseMove(&w.window, on + QPoint(2, 0));
         QTest::mouseRelease(&w.window, Qt::LeftButton, Qt::NoModifier, on + QPoint(2, 0));
       },
       Pace::kSafety},
      {"disabled", true, [](test::QuickWindow& w) { w.button->setEnabled(false); }, Pace::kSafety},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::QuickWindow w(QRectF(20, 10, 120, 40));
    w.button->setHoverEnabled(c.hover);
    vitrel::test::TestPointer pointer;
    ASSERT_TRUE(w.Show());
    QSignalSpy entered(w.button, &VitrelQuickButton::mouseEntered);
    pointer.MoveTo(w.window.mapToGlobal(on), Qt::NoButton, 1);
    if (c.hover) {
      ASSERT_TRUE(entered.count() > 0 || entered.wait(2000));
    }
    c.act(w);
    QTest::qWait(50);  // past the poll's first tick, which paces it
    EXPECT_STREQ(NameOf(PaceOf(*w.button)), NameOf(c.pace));
    if (c.pace == Pace::kAsleep) {
      // Qt Quick's leave ends the hover at once, with no tick to wait for.
      QSignalSpy left(w.button, &VitrelQuickButton::mouseLeft);
      pointer.MoveTo(w.window.mapToGlobal(away), Qt::NoButton, 2);
      QCoreApplication::processEvents();
      EXPECT_EQ(left.count(), 1);
      EXPECT_STREQ(NameOf(PaceOf(*w.button)), NameOf(Pace::kStopped));
    }
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
      QTest::mouseRelease(&w.window, Qt::LeftButton, Qt::NoModifier, on);
    }
  }
}

}  // namespace
}  // namespace vitrel::quick
