#pragma once

// Private to the Qt hosts: not installed. The control's timer as a Qt host
// runs it: the poll that finds a pointer gone, quick at first, slow at rest,
// woken by what Qt reports, with one application-wide watch however many
// hosts poll.

#include <QTimer>

class QScreen;
class QWindow;

namespace vitrel::qt {

// What the poll asks of its host.
class PollHost {
 public:
  // A tick of the control's timer.
  virtual void OnPollTick() = 0;
  // The screen the host shows on, for its refresh rate; may be null.
  [[nodiscard]] virtual const QScreen* PollScreen() const = 0;
  // The window the host lies in, whose own reports (leaves, moves) the host
  // hears itself; may be null.
  [[nodiscard]] virtual const QWindow* PollWindow() const = 0;
  // Whether Qt has reported the pointer entering the host, and no leave
  // since: Qt will then report the leave itself.
  [[nodiscard]] virtual bool EnterReported() const = 0;

 protected:
  ~PollHost() = default;
};

// The poll's first tick comes after the control's own interval, so that the
// look the control draws on that tick (the leave after creation, the focus
// look) appears as soon as the platform allows. After it the poll only has
// to find what ends a hover, and Qt reports nearly all of that: the leave
// itself (which the host handles at once), a window opening over the host,
// a press in another window, the window losing activation or blocked by a
// modal one, the host hidden or moved. Each of those makes the poll tick at
// the next turn of the event loop (TickSoon); between them the poll sleeps
// once Qt has reported the pointer's enter, so that a pointer resting on
// the button wakes the process no more than on any other button. Until Qt
// reports an enter (a platform that reports no crossings, events sent
// without one) it ticks slowly, a safety net that wakes the process once a
// second. While a pointer button is held Qt reports no leave (the host has
// the pointer's grab), so the poll then ticks at a display frame's
// interval, as nothing on the screen changes faster.
class RestingPoll {
 public:
  static constexpr int kSafetyInterval = 1000;  // milliseconds
  // The object name of the application's one watch, a child of the
  // application.
  static constexpr const char* kWatchName = "vitrel-resting-poll-watch";

  explicit RestingPoll(PollHost& host);
  ~RestingPoll();
  RestingPoll(const RestingPoll&) = delete;
  RestingPoll& operator=(const RestingPoll&) = delete;

  // Starts the poll at the control's interval; Stop ends it.
  void Start();
  void Stop();
  // Running, as the control sees its timer, even while asleep.
  [[nodiscard]] bool IsRunning() const { return mRunning; }
  // Paced and waiting for a report, with no tick due.
  [[nodiscard]] bool IsAsleep() const { return mRunning && !mTimer.isActive(); }
  // Past the first tick: paced by what Qt reports.
  [[nodiscard]] bool IsPaced() const { return mPaced; }
  // The pace after the first tick: asleep after Qt reported the enter, slow
  // at rest before, a display frame's interval while a pointer button is
  // held. Each tick paces itself; a host calls it
  // when a press begins.
  void Pace();
  // A tick at the next turn of the event loop, for a report that may end a
  // hover.
  void TickSoon();
  // A tick the host could not take now (a notification was under way) comes
  // a display frame after, or later if the host is still busy then.
  void TickAfterAFrame();
  // A display frame's interval on the host's screen, in milliseconds.
  [[nodiscard]] int FrameInterval() const;
  [[nodiscard]] const QWindow* Window() const { return mHost.PollWindow(); }

 private:
  PollHost& mHost;
  // Starts the timer at `interval`, or changes it.
  void Due(int interval);

  QTimer mTimer;
  bool mRunning = false;
  bool mPaced = false;
};

}  // namespace vitrel::qt
