// A storm of random user actions through VitrelWidget on Qt's offscreen
// platform gives the same trace as the same script on the headless host.
// Pointer moves and buttons go through Qt's own delivery (its grab above
// all); keys and focus changes go to the widget itself, as the headless host
// gives them to the control; a tick is the poll's, made only while the
// control's timer runs. The event loop does not run during the storm, so
// the real timer adds nothing.
//
// Two things the widget does that the headless host does not are left out:
// the widget checks for a leave as soon as Qt reports one (the headless
// host finds it on the next tick), and its shape follows the frame's mask,
// so a transparent corner is not the widget. Qt's leave reports are held
// back here, and the button keeps the toolbar style, whose frames are
// opaque.

#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "tests/qt_storm_driver.h"
#include "tests/storm.h"
#include "tests/storm_trace.h"
#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>

namespace vitrel::qt {
namespace {

constexpr int kActions = 100000;

// Lets through only the leave reports that stand for ticks.
class LeaveFilter final : public QObject {
 public:
  QEvent* tick = nullptr;

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Leave && event != tick; }
};

class QtStorm final : public test::QtStormDriver<VitrelWidget> {
 public:
  QtStorm() {
    window.resize(400, 300);
    button = new VitrelWidget(&window);
    button->setFocusPolicy(Qt::NoFocus);  // focus comes from the script alone
    button->setGeometry(40, 40, 40, 20);  // the headless host's margin
    Trace({.checked = &VitrelWidget::CheckedChanged, .style = &VitrelWidget::StyleChanged,
           .caption = &VitrelWidget::CaptionChanged, .pictureAlignment = &VitrelWidget::PictureAlignmentChanged,
           .picture = &VitrelWidget::PictureChanged});
    Open(window, mLeaves);
  }

  QWidget window;

 private:
  QPoint Global(int x, int y) const override { return button->mapToGlobal(QPoint(x, y)); }
  QWindow* Window() override { return window.windowHandle(); }

  // The poll ticks only while the control's timer runs, as a leave report
  // makes it tick: that is the widget's way in.
  void Tick() override {
    QEvent leave(QEvent::Leave);
    mLeaves.tick = &leave;
    QCoreApplication::sendEvent(button, &leave);
    mLeaves.tick = nullptr;
  }

  void Resize(int width, int height) override { button->resize(width, height); }

  LeaveFilter mLeaves;
};

TEST(StormTest, QtAndTheHeadlessHostTraceTheSame) {
  const std::string prefix = "resize 40 20\ntick\n";
  const std::string storm = "set Style 1\n" + test::StormScript(2024, kActions, /*styles=*/false);
  std::vector<int> headlessActionOf;
  const std::vector<std::string> headless = test::HeadlessStormTrace(prefix, storm, headlessActionOf);

  QtStorm qt;
  qt.Run(storm, headless);
  ASSERT_TRUE(qt.button->lastStatus().IsOk()) << qt.button->lastStatus().Message();
  qt.Check(storm, headless, headlessActionOf, "Qt");
}

}  // namespace
}  // namespace vitrel::qt
