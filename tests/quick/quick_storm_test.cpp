// A storm of random user actions through VitrelQuickButton, offscreen and
// on an X server, gives the same trace as the same script on the headless
// host. Pointer moves and buttons go through Qt Quick's own delivery (its
// grab and hover above all), from the test's pointer (test_pointer.h);
// keys and focus changes go to the item itself, as the headless host gives
// them to the control; a tick is the poll's, made only while the control's
// timer runs. The event loop does not run during the storm, so the real
// timer adds nothing.
//
// As for the widget, what the item does beyond the headless host is left
// out: it checks for a leave as soon as Qt Quick reports one (held back
// here), and its shape follows the frame's mask (the toolbar style's frames
// are opaque).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cmath>
#include <string>
#include <vector>

#include "tests/qt_storm_driver.h"
#include "tests/quick/test_pointer.h"
#include "tests/storm.h"
#include "tests/storm_trace.h"
#include <vitrel/host/quick/vitrel_quick_button_p.h>

namespace vitrel::quick {
namespace {

constexpr int kActions = 100000;

// Holds back the hover leaves Qt Quick reports; the storm's ticks stand
// for them.
class LeaveFilter final : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::HoverLeave; }
};

class QuickStorm final : public vitrel::test::QtStormDriver<VitrelQuickButton> {
 public:
  QuickStorm() {
    window.setColor(Qt::white);
    window.resize(400, 300);
    button = new VitrelQuickButton(window.contentItem());
    button->setActiveFocusOnTab(false);
    button->setPosition(QPointF(40, 40));  // the headless host's margin
    button->setSize(QSizeF(40, 20));
    // Checked is announced on every write, as the control notifies it.
    Trace({.checked = &VitrelQuickButton::checkedChanged, .style = &VitrelQuickButton::styleChanged,
           .caption = &VitrelQuickButton::captionChanged,
           .pictureAlignment = &VitrelQuickButton::pictureAlignmentChanged,
           .picture = &VitrelQuickButton::pictureChanged});
    Open(window, mLeaves);
  }

  // The item goes first: it signals into the trace while it goes.
  ~QuickStorm() override {
    delete button;
    ReleaseHeld();
  }

  QQuickWindow window;

 private:
  QPoint Global(int x, int y) const override { return window.mapToGlobal(QPoint(40 + x, 40 + y)); }
  QWindow* Window() override { return &window; }

  void Tick() override {
    VitrelQuickButtonPrivate& d = VitrelQuickButtonPrivate::Of(*button);
    if (d.mPoll.IsRunning()) d.Tick();
  }

  void Resize(int width, int height) override { button->setSize(QSizeF(width, height)); }
  void MovePointer(QPoint global, Qt::MouseButtons held, ulong time) override { mPointer.MoveTo(global, held, time); }

  vitrel::test::TestPointer mPointer;
  LeaveFilter mLeaves;
};

TEST(QuickStormTest, TheItemAndTheHeadlessHostTraceTheSame) {
  // At a fractional ratio a pointer on the item's edge rounds to a device
  // pixel on one side or the other, which the headless host's whole pixels
  // cannot say.
  const double ratio = qGuiApp->devicePixelRatio();
  if (ratio != std::floor(ratio)) GTEST_SKIP() << "the storm's places are whole pixels";
  if (!vitrel::test::TestPointer::Supported()) GTEST_SKIP() << "the test's pointer needs offscreen or xcb";
  const std::string prefix = "resize 40 20\ntick\n";
  const std::string storm = "set Style 1\n" + vitrel::test::StormScript(2024, kActions, /*styles=*/false);
  std::vector<int> headlessActionOf;
  const std::vector<std::string> headless = vitrel::test::HeadlessStormTrace(prefix, storm, headlessActionOf);

  QuickStorm quick;
  quick.Run(storm, headless);
  ASSERT_TRUE(quick.button->lastStatus().IsOk()) << quick.button->lastStatus().Message();
  quick.Check(storm, headless, headlessActionOf, "Qt Quick");
  // Under Xvfb the window is the OpenGL renderer's, as the environment asks.
  if (qEnvironmentVariable("QSG_RHI_BACKEND") == QLatin1String("opengl")) {
    EXPECT_EQ(quick.window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
  }
}

}  // namespace
}  // namespace vitrel::quick
