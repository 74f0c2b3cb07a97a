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

#include <QCursor>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <sstream>


#include "app/play_script.h"
#include "tests/heap.h"
#include "tests/storm.h"
#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>

// Delivers the window system events queued so far (the move a new cursor
// position makes), and nothing else: no timers, no posted events.
class QWindowSystemInterface {
 public:
  static bool flushWindowSystemEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
};

namespace vitrel::qt {
namespace {

constexpr int kActions = 100000;

// The trace lines both hosts report: redraws, clicks, enters and leaves, and
// the changes the widget signals.
bool Shared(const std::string& line) {
  return line.starts_with("draw ") || line == "event Click" || line == "event MouseEnter" ||
         line == "event MouseLeave" || line == "changed Picture" || line == "changed Checked" ||
         line == "changed Style" || line == "changed PictureAlignment" || line == "changed Caption";
}

std::vector<std::string> SharedLines(const std::string& trace) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (Shared(line)) lines.push_back(line);
  }
  return lines;
}

// The headless trace of the storm, without what opening the control wrote;
// `actionOf` gets the storm's line that wrote each.
std::vector<std::string> HeadlessTrace(const std::string& prefix, const std::string& storm, std::vector<int>& actionOf) {
  const int prefixLines = static_cast<int>(std::count(prefix.begin(), prefix.end(), '\n'));
  std::ostringstream out;
  std::vector<std::string> lines;
  app::PlayOptions options;
  options.afterLine = [&](int line) {
    for (const std::string& shared : SharedLines(out.str())) {
      lines.push_back(shared);
      actionOf.push_back(line - prefixLines - 1);
    }
    out.str("");
  };
  const Status status = app::RunPlayText(prefix + storm, "storm", options, out);
  EXPECT_TRUE(status.IsOk()) << status.Message();
  // What the prefix wrote is not the storm's.
  std::size_t skip = 0;
  while (skip < actionOf.size() && actionOf[skip] < 0) ++skip;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(skip));
  actionOf.erase(actionOf.begin(), actionOf.begin() + static_cast<std::ptrdiff_t>(skip));
  return lines;
}

// Lets through only the leave reports that stand for ticks.
class LeaveFilter final : public QObject {
 public:
  QEvent* tick = nullptr;

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Leave && event != tick; }
};

class QtStorm {
 public:
  QtStorm() {
    window.resize(400, 300);
    widget = new VitrelWidget(&window);
    widget->setFocusPolicy(Qt::NoFocus);  // focus comes from the script alone
    widget->setGeometry(40, 40, 40, 20);  // the headless host's margin
    QObject::connect(widget, &VitrelWidget::redrawn, widget, [this](int asked, int painted) {
      Add("draw " + std::string(*NameOf(static_cast<eState>(asked))) + " " +
          std::string(*NameOf(static_cast<eState>(painted))));
    });
    QObject::connect(widget, &VitrelWidget::clicked, widget, [this] { Add("event Click"); });
    QObject::connect(widget, &VitrelWidget::mouseEntered, widget, [this] { Add("event MouseEnter"); });
    QObject::connect(widget, &VitrelWidget::mouseLeft, widget, [this] { Add("event MouseLeave"); });
    QObject::connect(widget, &VitrelWidget::CheckedChanged, widget, [this] { Add("changed Checked"); });
    QObject::connect(widget, &VitrelWidget::StyleChanged, widget, [this] { Add("changed Style"); });
    QObject::connect(widget, &VitrelWidget::CaptionChanged, widget, [this] { Add("changed Caption"); });
    QObject::connect(widget, &VitrelWidget::PictureAlignmentChanged, widget,
                     [this] { Add("changed PictureAlignment"); });
    QObject::connect(widget, &VitrelWidget::PictureChanged, widget, [this] { Add("changed Picture"); });
    // Recording from the start: the poll's first tick, which finds the
    // pointer away, may come as soon as the window shows. The storm starts
    // after it.
    MoveTo(-1000, -1000);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 1000 && std::find(lines.begin(), lines.end(), "event MouseLeave") == lines.end(); ++i) {
      QTest::qWait(5);
    }
    EXPECT_FALSE(lines.empty());
    widget->installEventFilter(&mLeaves);
    lines.clear();
    actionOf.clear();
  }

  // Runs the script, comparing each trace line with `expected` as it comes
  // rather than keeping them, and samples the heap in use as it goes.
  void Run(const std::string& script, const std::vector<std::string>& expected) {
    mExpected = &expected;
    lines.clear();
    actionOf.clear();
    mRecording = false;
    std::istringstream in(script);
    std::size_t scriptLines = static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n'));
    for (std::string line; std::getline(in, line);) {
      Do(line);
      ++mAction;
      if (mAction % 1000 == 0) {
        std::size_t& peak = static_cast<std::size_t>(mAction) < scriptLines / 2 ? firstHalfPeak : secondHalfPeak;
        peak = std::max(peak, test::HeapInUse());
      }
    }
  }

  QWidget window;
  VitrelWidget* widget = nullptr;
  // Before the storm: every line. During it: the lines around the first
  // that differs from the expected trace.
  std::vector<std::string> lines;
  std::vector<int> actionOf;
  std::size_t compared = 0;                   // trace lines seen in the storm
  std::size_t firstDifference = SIZE_MAX;     // its index, if any
  std::size_t firstHalfPeak = 0, secondHalfPeak = 0;
  int mAction = 0;

 private:
  void Add(std::string line) {
    if (mExpected == nullptr) {
      lines.push_back(std::move(line));
      return;
    }
    const bool same = compared < mExpected->size() && (*mExpected)[compared] == line;
    if (!same && firstDifference == SIZE_MAX) {
      firstDifference = compared;
      mRecording = true;
    }
    if (mRecording && lines.size() < 8) {
      lines.push_back(std::move(line));
      actionOf.push_back(mAction);
    }
    ++compared;
  }

  const std::vector<std::string>* mExpected = nullptr;
  bool mRecording = false;

  QPoint Global(int x, int y) const { return widget->mapToGlobal(QPoint(x, y)); }

  void MoveTo(int x, int y) {
    mX = x;
    mY = y;
    QCursor::setPos(Global(x, y));
    QWindowSystemInterface::flushWindowSystemEvents();
  }

  static Qt::MouseButton ButtonOf(const std::string& word) {
    if (word == "right") return Qt::RightButton;
    if (word == "middle") return Qt::MiddleButton;
    return Qt::LeftButton;
  }

  void Mouse(QEvent::Type type, Qt::MouseButton button) {
    if (type == QEvent::MouseButtonPress) mHeld |= button;
    if (type == QEvent::MouseButtonRelease) mHeld &= ~Qt::MouseButtons(button);
    QWindow* handle = window.windowHandle();
    const QPoint global = Global(mX, mY);
    qt_handleMouseEvent(handle, handle->mapFromGlobal(global), global, mHeld, button, type, Qt::NoModifier,
                        mTime);
    QWindowSystemInterface::flushWindowSystemEvents();
    mTime += 1;
  }

  void Key(QEvent::Type type, int code) {
    const int key = code == 13 ? Qt::Key_Return : code == 32 ? Qt::Key_Space : code == 27 ? Qt::Key_Escape : code;
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  }

  void Do(const std::string& line) {
    std::istringstream words(line);
    std::string verb, a, b;
    words >> verb >> a >> b;
    if (verb == "pointer") {
      MoveTo(std::stoi(a), std::stoi(b));
    } else if (verb == "press" || verb == "release") {
      mTime += 10000;  // far from the last click: no double click
      Mouse(verb == "press" ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, ButtonOf(a));
    } else if (verb == "doubleclick") {
      mTime += 10000;
      for (int i = 0; i < 2; ++i) {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
      }
    } else if (verb == "key") {
      Key(a == "down" ? QEvent::KeyPress : QEvent::KeyRelease, std::stoi(b));
    } else if (verb == "focus") {
      QFocusEvent event(a == "in" ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
      QCoreApplication::sendEvent(widget, &event);
    } else if (verb == "tick") {
      // The poll ticks only while the control's timer runs, as a leave
      // report makes it tick: that is the widget's way in.
      for (int i = 0, n = a.empty() ? 1 : std::stoi(a); i < n; ++i) {
        QEvent leave(QEvent::Leave);
        mLeaves.tick = &leave;
        QCoreApplication::sendEvent(widget, &leave);
        mLeaves.tick = nullptr;
      }
    } else if (verb == "resize") {
      widget->resize(std::stoi(a), std::stoi(b));
    } else if (verb == "set") {
      Set(a, line.size() > 4 + a.size() + 1 ? line.substr(4 + a.size() + 1) : std::string());
    }
  }

  void Set(const std::string& name, const std::string& value) {
    if (name == "Checked") widget->setChecked(value == "true");
    if (name == "Style") widget->setButtonStyle(static_cast<VitrelWidget::Style>(std::stoi(value)));
    if (name == "Caption") widget->setCaption(QString::fromStdString(value));
    if (name == "DisplayHand") widget->setDisplayHand(value == "true");
    if (name == "PictureAlignment") widget->setPictureAlignment(static_cast<VitrelWidget::Alignment>(std::stoi(value)));
    if (name == "ColorButtonUp") widget->setColorButtonUp(QColor(QString::fromStdString(value)));
    if (name == "ColorBright") widget->setColorBright(QColor(QString::fromStdString(value)));
  }

  LeaveFilter mLeaves;
  int mX = 0, mY = 0;
  Qt::MouseButtons mHeld;
  ulong mTime = 1000000;
};

TEST(StormTest, QtAndTheHeadlessHostTraceTheSame) {
  const std::string prefix = "resize 40 20\ntick\n";
  const std::string storm = "set Style 1\n" + test::StormScript(2024, kActions, /*styles=*/false);
  std::vector<int> headlessActionOf;
  const std::vector<std::string> headless = HeadlessTrace(prefix, storm, headlessActionOf);

  QtStorm qt;
  qt.Run(storm, headless);
  ASSERT_TRUE(qt.widget->lastStatus().IsOk()) << qt.widget->lastStatus().Message();
  EXPECT_EQ(qt.compared, headless.size());
  if (qt.firstDifference != SIZE_MAX) {
    const std::size_t at = qt.firstDifference;
    std::ostringstream context;
    std::istringstream in(storm);
    std::vector<std::string> actions;
    for (std::string line; std::getline(in, line);) actions.push_back(line);
    const int action = qt.actionOf.empty() ? 0 : qt.actionOf.front();
    for (int i = std::max(0, action - 20); i <= action && i < static_cast<int>(actions.size()); ++i) {
      context << "action " << i << ": " << actions[i] << "\n";
    }
    for (std::size_t i = 0; i < qt.lines.size() && at + i < headless.size(); ++i) {
      context << "trace " << at + i << ": Qt '" << qt.lines[i] << "' (action " << qt.actionOf[i] << "), headless '"
              << headless[at + i] << "' (action " << headlessActionOf[at + i] << ")\n";
    }
    ADD_FAILURE() << "the traces part at line " << at << "\n" << context.str();
  }
  // The storm reached the control through Qt: clicks, enters and leaves.
  for (const char* line : {"event Click", "event MouseEnter", "event MouseLeave", "draw ePressed ePressed"}) {
    EXPECT_GT(std::count(headless.begin(), headless.end(), line), 100) << line;
  }
  // The widget's memory stays flat: the second half of the storm needs no
  // more heap than the first.
  EXPECT_LT(static_cast<double>(qt.secondHalfPeak), static_cast<double>(qt.firstHalfPeak) + 512.0 * 1024)
      << qt.firstHalfPeak << " bytes, then " << qt.secondHalfPeak;
}

}  // namespace
}  // namespace vitrel::qt
