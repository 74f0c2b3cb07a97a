#pragma once

// The pointer as a test moves it, alike on the offscreen platform and on an
// X server. Offscreen, placing the platform's cursor is the whole move: the
// platform delivers it at once. On an X server the server keeps where the
// pointer is (QCursor::pos() asks it, as the control does), but its own
// pointer events (the motion and crossings a warp makes, a press the
// server never saw) come late, beside the test's, and carry no button the
// test holds. So while a TestPointer lives on xcb a connection of its own
// holds the pointer's grab (the server then sends the application no
// pointer events, and keeps none queued for it), what comes all the same
// is dropped as it arrives, and each move is delivered by the test through
// the window, as the offscreen platform delivers it: crossings between
// windows, then the move to the window under the pointer.

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QPointer>
#include <QWindow>
#include <cstdint>

namespace vitrel::test {

class TestPointer final : public QAbstractNativeEventFilter {
 public:
  // Needs the application; filters only on xcb.
  TestPointer();
  ~TestPointer() override;
  TestPointer(const TestPointer&) = delete;
  TestPointer& operator=(const TestPointer&) = delete;

  // The pointer at `global` (the application's pixels) with `held` down,
  // its move delivered when this returns. `timestamp` is the move's, in
  // the sequence of the test's presses.
  void MoveTo(QPoint global, Qt::MouseButtons held, ulong timestamp);

  // Whether the platform is one a test's pointer works on: offscreen or an
  // X server.
  [[nodiscard]] static bool Supported();

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  bool mFiltering = false;
  std::uint8_t mInputOpcode = 0;  // the X input extension's major opcode; 0 for none
  void* mGrab = nullptr;          // the grabbing connection (xcb_connection_t)
  QPointer<QWindow> mUnder;       // the window the last move was in
};

}  // namespace vitrel::test
