#pragma once

// Drives a storm of user actions into a Qt button (a widget or a Qt Quick
// item) and compares what it reports with the headless host's trace as the
// lines come. Pointer moves and buttons go through Qt's own delivery; keys
// and focus changes go to the button itself, as the headless host gives
// them to the control. What differs between the hosts (where the button
// sits on the screen, its window, how a tick reaches it, how it is resized)
// is the host's to say.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/storm_trace.h"
#include <vitrel/base/enums.h>

// Delivers the window system events queued so far (the move a new cursor
// position makes), and nothing else: no timers, no posted events.
class QWindowSystemInterface {
 public:
  static bool flushWindowSystemEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
};

namespace vitrel::test {

template <typename Button>
class QtStormDriver : public StormComparison {
 public:
  void Run(const std::string& script, const std::vector<std::string>& expected) {
    StormComparison::Run(script, expected, 1000);
  }

  void Check(const std::string& storm, const std::vector<std::string>& headless,
             const std::vector<int>& headlessActionOf, const char* host) const {
    StormComparison::Check(storm, headless, headlessActionOf, host, 100);
  }

  // Releases the buttons the storm left held, so that the application's
  // idea of them is clean for what runs after it in the process.
  void ReleaseHeld() {
    for (const Qt::MouseButton which : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
      if (mHeld & which) Mouse(QEvent::MouseButtonRelease, which);
    }
  }

  Button* button = nullptr;

 protected:
  // The button's place on the screen, its window, a tick of the poll (only
  // while the control's timer runs) and a new size.
  [[nodiscard]] virtual QPoint Global(int x, int y) const = 0;
  [[nodiscard]] virtual QWindow* Window() = 0;
  virtual void Tick() = 0;
  virtual void Resize(int width, int height) = 0;
  // Puts the pointer at `global` with `held` down; the caller then delivers
  // what the platform queued. The platform's cursor, by default.
  virtual void MovePointer(QPoint global, Qt::MouseButtons held, ulong time) {
    (void)held;
    (void)time;
    QCursor::setPos(global);
  }

  // The button's signals for the changes both hosts report.
  struct ChangeSignals {
    using Signal = void (Button::*)();
    Signal checked, style, caption, pictureAlignment, picture;
  };

  // Writes into the trace what the button reports as the headless host
  // writes it: redraws, clicks, enters and leaves, and the changes.
  void Trace(const ChangeSignals& changes) {
    QObject::connect(button, &Button::redrawn, button, [this](int asked, int painted) {
      Add("draw " + std::string(*NameOf(static_cast<eState>(asked))) + " " +
          std::string(*NameOf(static_cast<eState>(painted))));
    });
    QObject::connect(button, &Button::clicked, button, [this] { Add("event Click"); });
    QObject::connect(button, &Button::mouseEntered, button, [this] { Add("event MouseEnter"); });
    QObject::connect(button, &Button::mouseLeft, button, [this] { Add("event MouseLeave"); });
    const std::pair<typename ChangeSignals::Signal, const char*> lines[] = {
        {changes.checked, "changed Checked"},
        {changes.style, "changed Style"},
        {changes.caption, "changed Caption"},
        {changes.pictureAlignment, "changed PictureAlignment"},
        {changes.picture, "changed Picture"}};
    for (const auto& [signal, line] : lines) {
      QObject::connect(button, signal, button, [this, line = line] { Add(line); });
    }
  }

  // Shows `window` with the pointer away and waits for the poll's first
  // tick, which finds it away and may come as soon as the window shows;
  // the storm starts after it, with `leaves` holding back Qt's own leave
  // reports.
  template <typename TopLevel>
  void Open(TopLevel& window, QObject& leaves) {
    MoveTo(-1000, -1000);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 1000 && std::find(lines.begin(), lines.end(), "event MouseLeave") == lines.end(); ++i) {
      QTest::qWait(5);
    }
    EXPECT_FALSE(lines.empty());
    button->installEventFilter(&leaves);
    lines.clear();
    actionOf.clear();
  }

 private:
  void MoveTo(int x, int y) {
    mX = x;
    mY = y;
    MovePointer(Global(x, y), mHeld, mTime);
    QWindowSystemInterface::flushWindowSystemEvents();
  }

  static Qt::MouseButton ButtonOf(const std::string& word) {
    if (word == "right") return Qt::RightButton;
    if (word == "middle") return Qt::MiddleButton;
    return Qt::LeftButton;
  }

  void Mouse(QEvent::Type type, Qt::MouseButton which) {
    if (type == QEvent::MouseButtonPress) mHeld |= which;
    if (type == QEvent::MouseButtonRelease) mHeld &= ~Qt::MouseButtons(which);
    QWindow* window = Window();
    const QPoint global = Global(mX, mY);
    qt_handleMouseEvent(window, window->mapFromGlobal(global), global, mHeld, which, type, Qt::NoModifier, mTime);
    QWindowSystemInterface::flushWindowSystemEvents();
    mTime += 1;
  }

  void Key(QEvent::Type type, int code) {
    const int key = code == 13 ? Qt::Key_Return : code == 32 ? Qt::Key_Space : code == 27 ? Qt::Key_Escape : code;
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &event);
  }

  void Do(const std::string& line) override {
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
      QCoreApplication::sendEvent(button, &event);
    } else if (verb == "tick") {
      for (int i = 0, n = a.empty() ? 1 : std::stoi(a); i < n; ++i) Tick();
    } else if (verb == "resize") {
      Resize(std::stoi(a), std::stoi(b));
    } else if (verb == "set") {
      Set(a, line.size() > 4 + a.size() + 1 ? line.substr(4 + a.size() + 1) : std::string());
    }
  }

  void Set(const std::string& name, const std::string& value) {
    if (name == "Checked") button->setChecked(value == "true");
    if (name == "Style") button->setButtonStyle(static_cast<typename Button::Style>(std::stoi(value)));
    if (name == "Caption") button->setCaption(QString::fromStdString(value));
    if (name == "DisplayHand") button->setDisplayHand(value == "true");
    if (name == "PictureAlignment") {
      button->setPictureAlignment(static_cast<typename Button::Alignment>(std::stoi(value)));
    }
    if (name == "ColorButtonUp") button->setColorButtonUp(QColor(QString::fromStdString(value)));
    if (name == "ColorBright") button->setColorBright(QColor(QString::fromStdString(value)));
  }

  int mX = 0, mY = 0;
  Qt::MouseButtons mHeld;
  ulong mTime = 1000000;
};

}  // namespace vitrel::test
