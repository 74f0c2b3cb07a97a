// A storm of random user actions through VitrelQuickButton on Qt's
// offscreen platform gives the same trace as the same script on the
// headless host. Pointer moves and buttons go through Qt Quick's own
// delivery (its grab and hover above all); keys and focus changes go to the
// item itself, as the headless host gives them to the control; a tick is
// the poll's, made only while the control's timer runs. The event loop does
// not run during the storm, so the real timer adds nothing.
//
// As for the widget, what the item does beyond the headless host is left
// out: it checks for a leave as soon as Qt Quick reports one (held back
// here), and its shape follows the frame's mask (the toolbar style's frames
// are opaque).

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <sstream>

#include "tests/heap.h"
#include "tests/storm.h"
#include "tests/storm_trace.h"
#include <vitrel/host/quick/vitrel_quick_button_p.h>

class QWindowSystemInterface {
 public:
  static bool flushWindowSystemEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
};

namespace vitrel::quick {
namespace {

constexpr int kActions = 100000;

// Holds back the hover leaves Qt Quick reports; the storm's ticks stand
// for them.
class LeaveFilter final : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::HoverLeave; }
};

class QuickStorm {
 public:
  QuickStorm() {
    window.setColor(Qt::white);
    window.resize(400, 300);
    item = new VitrelQuickButton(window.contentItem());
    item->setActiveFocusOnTab(false);
    item->setPosition(QPointF(40, 40));  // the headless host's margin
    item->setSize(QSizeF(40, 20));
    QObject::connect(item, &VitrelQuickButton::redrawn, item, [this](int asked, int painted) {
      Add("draw " + std::string(*NameOf(static_cast<eState>(asked))) + " " +
          std::string(*NameOf(static_cast<eState>(painted))));
    });
    QObject::connect(item, &VitrelQuickButton::clicked, item, [this] { Add("event Click"); });
    QObject::connect(item, &VitrelQuickButton::mouseEntered, item, [this] { Add("event MouseEnter"); });
    QObject::connect(item, &VitrelQuickButton::mouseLeft, item, [this] { Add("event MouseLeave"); });
    // Checked is announced on every write, as the control notifies it.
    QObject::connect(item, &VitrelQuickButton::checkedChanged, item, [this] { Add("changed Checked"); });
    QObject::connect(item, &VitrelQuickButton::styleChanged, item, [this] { Add("changed Style"); });
    QObject::connect(item, &VitrelQuickButton::captionChanged, item, [this] { Add("changed Caption"); });
    QObject::connect(item, &VitrelQuickButton::pictureAlignmentChanged, item, [this] { Add("changed PictureAlignment"); });
    QObject::connect(item, &VitrelQuickButton::pictureChanged, item, [this] { Add("changed Picture"); });
    MoveTo(-1000, -1000);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 1000 && std::find(lines.begin(), lines.end(), "event MouseLeave") == lines.end(); ++i) {
      QTest::qWait(5);
    }
    EXPECT_FALSE(lines.empty());
    item->installEventFilter(&mLeaves);
    lines.clear();
    actionOf.clear();
  }

  // The item goes first: it signals into the trace while it goes.
  ~QuickStorm() { delete item; }

  void Run(const std::string& script, const std::vector<std::string>& expected) {
    mExpected = &expected;
    lines.clear();
    actionOf.clear();
    std::istringstream in(script);
    const std::size_t scriptLines = static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n'));
    for (std::string line; std::getline(in, line);) {
      Do(line);
      ++mAction;
      if (mAction % 1000 == 0) {
        std::size_t& peak = static_cast<std::size_t>(mAction) < scriptLines / 2 ? firstHalfPeak : secondHalfPeak;
        peak = std::max(peak, vitrel::test::HeapInUse());
      }
    }
  }

  QQuickWindow window;
  VitrelQuickButton* item = nullptr;
  std::vector<std::string> lines;
  std::vector<int> actionOf;
  std::size_t compared = 0;
  std::size_t firstDifference = SIZE_MAX;
  std::size_t firstHalfPeak = 0, secondHalfPeak = 0;
  int mAction = 0;

 private:
  void Add(std::string line) {
    if (mExpected == nullptr) {
      lines.push_back(std::move(line));
      return;
    }
    const bool same = compared < mExpected->size() && (*mExpected)[compared] == line;
    if (!same && firstDifference == SIZE_MAX) firstDifference = compared;
    if (firstDifference != SIZE_MAX && lines.size() < 8) {
      lines.push_back(std::move(line));
      actionOf.push_back(mAction);
    }
    ++compared;
  }

  QPoint Global(int x, int y) const { return window.mapToGlobal(QPoint(40 + x, 40 + y)); }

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
    const QPoint global = Global(mX, mY);
    qt_handleMouseEvent(&window, window.mapFromGlobal(global), global, mHeld, button, type, Qt::NoModifier, mTime);
    QWindowSystemInterface::flushWindowSystemEvents();
    mTime += 1;
  }

  void Key(QEvent::Type type, int code) {
    const int key = code == 13 ? Qt::Key_Return : code == 32 ? Qt::Key_Space : code == 27 ? Qt::Key_Escape : code;
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(item, &event);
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
      QCoreApplication::sendEvent(item, &event);
    } else if (verb == "tick") {
      VitrelQuickButtonPrivate& d = VitrelQuickButtonPrivate::Of(*item);
      for (int i = 0, n = a.empty() ? 1 : std::stoi(a); i < n; ++i) {
        if (d.mPoll.IsRunning()) d.Tick();
      }
    } else if (verb == "resize") {
      item->setSize(QSizeF(std::stoi(a), std::stoi(b)));
    } else if (verb == "set") {
      Set(a, line.size() > 4 + a.size() + 1 ? line.substr(4 + a.size() + 1) : std::string());
    }
  }

  void Set(const std::string& name, const std::string& value) {
    if (name == "Checked") item->setChecked(value == "true");
    if (name == "Style") item->setButtonStyle(static_cast<VitrelQuickButton::Style>(std::stoi(value)));
    if (name == "Caption") item->setCaption(QString::fromStdString(value));
    if (name == "DisplayHand") item->setDisplayHand(value == "true");
    if (name == "PictureAlignment") item->setPictureAlignment(static_cast<VitrelQuickButton::Alignment>(std::stoi(value)));
    if (name == "ColorButtonUp") item->setColorButtonUp(QColor(QString::fromStdString(value)));
    if (name == "ColorBright") item->setColorBright(QColor(QString::fromStdString(value)));
  }

  const std::vector<std::string>* mExpected = nullptr;
  LeaveFilter mLeaves;
  int mX = 0, mY = 0;
  Qt::MouseButtons mHeld;
  ulong mTime = 1000000;
};

TEST(QuickStormTest, TheItemAndTheHeadlessHostTraceTheSame) {
  // At a fractional ratio a pointer on the item's edge rounds to a device
  // pixel on one side or the other, which the headless host's whole pixels
  // cannot say.
  const double ratio = qGuiApp->devicePixelRatio();
  if (ratio != std::floor(ratio)) GTEST_SKIP() << "the storm's places are whole pixels";
  // The storm moves the pointer and takes its events at once, which only a
  // platform without a window server gives.
  if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "the storm runs offscreen";
  const std::string prefix = "resize 40 20\ntick\n";
  const std::string storm = "set Style 1\n" + vitrel::test::StormScript(2024, kActions, /*styles=*/false);
  std::vector<int> headlessActionOf;
  const std::vector<std::string> headless = vitrel::test::HeadlessStormTrace(prefix, storm, headlessActionOf);

  QuickStorm quick;
  quick.Run(storm, headless);
  ASSERT_TRUE(quick.item->lastStatus().IsOk()) << quick.item->lastStatus().Message();
  EXPECT_EQ(quick.compared, headless.size());
  if (quick.firstDifference != SIZE_MAX) {
    const std::size_t at = quick.firstDifference;
    std::ostringstream context;
    std::istringstream in(storm);
    std::vector<std::string> actions;
    for (std::string line; std::getline(in, line);) actions.push_back(line);
    const int action = quick.actionOf.empty() ? 0 : quick.actionOf.front();
    for (int i = std::max(0, action - 20); i <= action && i < static_cast<int>(actions.size()); ++i) {
      context << "action " << i << ": " << actions[i] << "\n";
    }
    for (std::size_t i = 0; i < quick.lines.size() && at + i < headless.size(); ++i) {
      context << "trace " << at + i << ": Qt Quick '" << quick.lines[i] << "' (action " << quick.actionOf[i]
              << "), headless '" << headless[at + i] << "' (action " << headlessActionOf[at + i] << ")\n";
    }
    ADD_FAILURE() << "the traces part at line " << at << "\n" << context.str();
  }
  for (const char* line : {"event Click", "event MouseEnter", "event MouseLeave", "draw ePressed ePressed"}) {
    EXPECT_GT(std::count(headless.begin(), headless.end(), line), 100) << line;
  }
  EXPECT_LT(static_cast<double>(quick.secondHalfPeak), static_cast<double>(quick.firstHalfPeak) + 512.0 * 1024)
      << quick.firstHalfPeak << " bytes, then " << quick.secondHalfPeak;
}

}  // namespace
}  // namespace vitrel::quick
