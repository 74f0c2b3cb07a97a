// The pointer as a test moves it (test_pointer.h).

#include "tests/quick/test_pointer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTest>  // qt_handleMouseEvent, Qt's entry for synthetic input
#include <cstdlib>
#include <cstring>

#if VITREL_TEST_POINTER_XCB
#include <xcb/xcb.h>

#include <qguiapplication_platform.h>
#endif

class QWindowSystemInterface {
 public:
  static bool flushWindowSystemEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
};

namespace vitrel::test {

namespace {

bool OnXcb() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

}  // namespace

bool TestPointer::Supported() { return OnXcb() || QGuiApplication::platformName() == QLatin1String("offscreen"); }

TestPointer::TestPointer() {
#if VITREL_TEST_POINTER_XCB
  if (!OnXcb()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  static const char kInput[] = "XInputExtension";
  xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
      connection, xcb_query_extension(connection, sizeof kInput - 1, kInput), nullptr);
  if (reply != nullptr && reply->present != 0) mInputOpcode = reply->major_opcode;
  std::free(reply);
  QCoreApplication::instance()->installNativeEventFilter(this);
  mFiltering = true;
  // The grab: on the root window, reporting nothing to its own connection.
  xcb_connection_t* grab = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(grab) != 0) {
    xcb_disconnect(grab);
    return;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(grab)).data->root;
  xcb_grab_pointer_reply_t* grabbed = xcb_grab_pointer_reply(
      grab,
      xcb_grab_pointer(grab, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                       XCB_CURRENT_TIME),
      nullptr);
  const bool held = grabbed != nullptr && grabbed->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(grabbed);
  if (!held) {
    xcb_disconnect(grab);
    return;
  }
  mGrab = grab;
#endif
}

TestPointer::~TestPointer() {
#if VITREL_TEST_POINTER_XCB
  if (auto* grab = static_cast<xcb_connection_t*>(mGrab); grab != nullptr) {
    xcb_ungrab_pointer(grab, XCB_CURRENT_TIME);
    xcb_disconnect(grab);
  }
#endif
  if (mFiltering && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

bool TestPointer::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
#if VITREL_TEST_POINTER_XCB
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: return true;
    case XCB_GE_GENERIC: {
      const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
      if (mInputOpcode == 0 || generic->extension != mInputOpcode) return false;
      // The input extension's pointer events: buttons, motion, crossings,
      // their raw forms and touches. Keys and device changes stay.
      switch (generic->event_type) {
        case 4:   // ButtonPress
        case 5:   // ButtonRelease
        case 6:   // Motion
        case 7:   // Enter
        case 8:   // Leave
        case 15:  // RawButtonPress
        case 16:  // RawButtonRelease
        case 17:  // RawMotion
        case 18:  // TouchBegin
        case 19:  // TouchUpdate
        case 20:  // TouchEnd
        case 22:  // RawTouchBegin
        case 23:  // RawTouchUpdate
        case 24:  // RawTouchEnd
          return true;
        default: return false;
      }
    }
    default: return false;
  }
#else
  (void)type;
  (void)message;
  return false;
#endif
}

void TestPointer::MoveTo(QPoint global, Qt::MouseButtons held, ulong timestamp) {
  QCursor::setPos(global);
  if (mFiltering) {
    // As the offscreen platform delivers its cursor's move: to the exposed
    // top-level window that holds the point, after the crossings.
    QWindow* under = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->type() != Qt::Desktop && window->isExposed() && window->geometry().contains(global)) {
        under = window;
        break;
      }
    }
    if (under != mUnder) {
      if (QWindow* left = mUnder.data(); left != nullptr) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(left, &leave);
      }
      if (under != nullptr) {
        const QPointF local = under->mapFromGlobal(QPointF(global));
        QEnterEvent enter(local, local, QPointF(global));
        QCoreApplication::sendEvent(under, &enter);
      }
      mUnder = under;
    }
    if (under != nullptr) {
      qt_handleMouseEvent(under, under->mapFromGlobal(QPointF(global)), QPointF(global), held, Qt::NoButton,
                          QEvent::MouseMove, QGuiApplication::keyboardModifiers(), static_cast<int>(timestamp));
    }
  }
  QWindowSystemInterface::flushWindowSystemEvents();
}

}  // namespace vitrel::test
