// Real pointer input on a real X server (Xvfb, xcb, the XTest extension):
// a click held past the poll's ticks, and a press dragged off the button
// and back, on a QPushButton and on a VitrelWidget under each rule set.
// Under PushButtonRules the widget must give the QPushButton's signals;
// under ControlRules too, but for the click the control's rules give on a
// release outside.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <sstream>
#include <string>

#include <vitrel/host/qt/vitrel_widget.h>
#include "tests/qt/xvfb_application.h"

// Last: Xlib's macros (Status, None, Bool) would rename what follows them.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vitrel::qt {
namespace {

// The X server's own pointer, moved and pressed through XTest.
class Pointer {
 public:
  explicit Pointer(const std::string& display) : mDisplay(XOpenDisplay(display.c_str())) {}
  ~Pointer() {
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
  }
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;
  [[nodiscard]] bool Usable() const {
    int event = 0, error = 0, major = 0, minor = 0;
    return mDisplay != nullptr && XTestQueryExtension(mDisplay, &event, &error, &major, &minor) != 0;
  }
  void MoveTo(QPoint global) { Send([&] { XTestFakeMotionEvent(mDisplay, -1, global.x(), global.y(), 0); }); }
  void Press() { Send([&] { XTestFakeButtonEvent(mDisplay, 1, True, 0); }); }
  void Release() { Send([&] { XTestFakeButtonEvent(mDisplay, 1, False, 0); }); }

 private:
  template <typename Action>
  void Send(Action action) {
    action();
    XSync(mDisplay, False);
    QTest::qWait(60);  // Qt reads the events and delivers them
  }
  Display* mDisplay;
};

// The signals a button gave, in order.
std::string Record(QAbstractButton& button, const std::function<void()>& act) {
  // Apart from the last press, so that no press makes a double click.
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  std::ostringstream out;
  const QMetaObject::Connection connections[] = {
      QObject::connect(&button, &QAbstractButton::pressed, [&out] { out << "pressed "; }),
      QObject::connect(&button, &QAbstractButton::released, [&out] { out << "released "; }),
      QObject::connect(&button, &QAbstractButton::clicked, [&out] { out << "clicked "; })};
  act();
  for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
  return out.str();
}

TEST(RealInputTest, ClicksAndDragsAsAQPushButton) {
  if (!test::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  const test::XvfbApplication app("real_input_test");
  ASSERT_TRUE(app.Started()) << "Xvfb did not start";
  Pointer pointer(app.Display());
  if (!pointer.Usable()) GTEST_SKIP() << "the X server has no XTest";

  QWidget window;
  window.setGeometry(100, 100, 500, 300);
  auto* push = new QPushButton("Push", &window);
  push->setGeometry(20, 40, 120, 40);
  auto* control = new VitrelWidget(&window);
  control->setGeometry(180, 40, 120, 40);
  auto* qtRules = new VitrelWidget(&window);
  qtRules->setRules(VitrelWidget::PushButtonRules);
  qtRules->setGeometry(340, 40, 120, 40);
  pointer.MoveTo(window.geometry().topLeft() + QPoint(250, 250));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::qWait(300);  // past the first tick

  const auto heldClick = [&](QAbstractButton& button) {
    return Record(button, [&] {
      pointer.MoveTo(button.mapToGlobal(button.rect().center()));
      pointer.Press();
      QTest::qWait(300);
      pointer.Release();
    });
  };
  // Pressed, dragged 120 pixels down, then back or not, and released.
  const auto drag = [&](QAbstractButton& button, bool back) {
    return Record(button, [&] {
      const QPoint centre = button.mapToGlobal(button.rect().center());
      pointer.MoveTo(centre);
      pointer.Press();
      pointer.MoveTo(centre + QPoint(0, 120));
      QTest::qWait(300);  // the control's poll finds it gone
      if (back) {
        pointer.MoveTo(centre);
        QTest::qWait(100);
      }
      pointer.Release();
    });
  };
  const auto dragOffAndBack = [&](QAbstractButton& button) { return drag(button, true); };
  const auto dragOffAndRelease = [&](QAbstractButton& button) { return drag(button, false); };

  const std::string pushClick = heldClick(*push);
  EXPECT_EQ(pushClick, "pressed released clicked ");
  EXPECT_EQ(heldClick(*control), pushClick);
  EXPECT_EQ(heldClick(*qtRules), pushClick);

  const std::string pushBack = dragOffAndBack(*push);
  EXPECT_EQ(pushBack, "pressed released pressed released clicked ");
  EXPECT_EQ(dragOffAndBack(*control), pushBack);
  EXPECT_EQ(dragOffAndBack(*qtRules), pushBack);

  const std::string pushOff = dragOffAndRelease(*push);
  EXPECT_EQ(pushOff, "pressed released ");
  // The control's rules click on a release anywhere.
  EXPECT_EQ(dragOffAndRelease(*control), "pressed released pressed released clicked ");
  EXPECT_EQ(dragOffAndRelease(*qtRules), pushOff);
}

}  // namespace
}  // namespace vitrel::qt
