// The control's timer as a Qt host runs it.

#include <vitrel/host/qtgui/resting_poll.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <vitrel/control/vitrel_button.h>

namespace vitrel::qt {

namespace {

// Watches the application, while any poll runs paced, for windows shown or
// pressed other than each poll's own: one filter for the application,
// however many hosts poll.
class ApplicationWatch final : public QObject {
 public:
  // The application's watch, made the first time and going with the
  // application.
  static ApplicationWatch& Instance() {
    static QPointer<ApplicationWatch> instance;
    if (instance.isNull()) {
      instance = new ApplicationWatch(QCoreApplication::instance());
      instance->setObjectName(QString::fromLatin1(RestingPoll::kWatchName));
    }
    return *instance;
  }

  void Add(RestingPoll& poll) {
    if (std::find(mPolls.begin(), mPolls.end(), &poll) == mPolls.end()) mPolls.push_back(&poll);
    // Installed again, it moves to the front: last installed, first to see
    // an event, so the tick comes before whatever the event does.
    QCoreApplication::instance()->installEventFilter(this);
  }

  void Remove(RestingPoll& poll) {
    mPolls.erase(std::remove(mPolls.begin(), mPolls.end(), &poll), mPolls.end());
    if (mPolls.empty()) QCoreApplication::instance()->removeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::MouseButtonPress:
      case QEvent::TouchBegin:
      case QEvent::TabletPress: {
        // Another window: shown, perhaps over the host, or pressed, which
        // the pointer resting there cannot have done. The host's own
        // window reports leaves and moves for it itself.
        const auto* window = qobject_cast<const QWindow*>(watched);
        if (window == nullptr) break;
        for (RestingPoll* poll : mPolls) {
          if (window != poll->Window()) poll->TickSoon();
        }
        break;
      }
      default: break;
    }
    return false;
  }

 private:
  using QObject::QObject;
  std::vector<RestingPoll*> mPolls;
};

}  // namespace

RestingPoll::RestingPoll(PollHost& host) : mHost(host) {
  QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this] {
    Pace();
    mHost.OnPollTick();
  });
}

RestingPoll::~RestingPoll() { Stop(); }

void RestingPoll::Start() {
  if (std::exchange(mPaced, false)) ApplicationWatch::Instance().Remove(*this);
  mRunning = true;
  mTimer.setTimerType(Qt::PreciseTimer);
  mTimer.start(VitrelButton::kTimerInterval);
}

void RestingPoll::Stop() {
  mRunning = false;
  mTimer.stop();
  if (std::exchange(mPaced, false) && QCoreApplication::instance() != nullptr) ApplicationWatch::Instance().Remove(*this);
}

int RestingPoll::FrameInterval() const {
  const QScreen* display = mHost.PollScreen();
  const double rate = display != nullptr ? display->refreshRate() : 0.0;
  if (!(rate >= 1.0)) return 1000 / 60;
  return std::clamp(static_cast<int>(std::lround(1000.0 / rate)), 1, 1000 / 10);
}

void RestingPoll::Due(int interval) {
  if (!mTimer.isActive()) {
    mTimer.start(interval);
  } else if (mTimer.interval() != interval) {
    mTimer.setInterval(interval);  // restarts the running timer
  }
}

void RestingPoll::Pace() {
  if (!mRunning) return;
  if (!mPaced) {
    mPaced = true;
    mTimer.setTimerType(Qt::CoarseTimer);
    ApplicationWatch::Instance().Add(*this);
  }
  if (QGuiApplication::mouseButtons() != Qt::NoButton) {
    Due(FrameInterval());
  } else if (mHost.EnterReported()) {
    mTimer.stop();  // asleep until a report
  } else {
    Due(kSafetyInterval);
  }
}

void RestingPoll::TickSoon() {
  // Before its first tick the poll is due at once anyway.
  if (mRunning && mPaced) Due(0);
}

void RestingPoll::TickAfterAFrame() {
  if (const int soon = FrameInterval(); mRunning && mPaced && (!mTimer.isActive() || mTimer.interval() > soon)) {
    Due(soon);
  }
}

}  // namespace vitrel::qt
