// What the widget's rows and its peers' share: the application, a shown
// window, and the rows that treat both buttons alike.

#include "bench/qt_support.h"

#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QtGlobal>
#include <QGridLayout>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vitrel::bench {

void SettleShown(QWidget& window) {
  for (int i = 0; i < 1000 && !(window.windowHandle() != nullptr && window.windowHandle()->isExposed()); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QApplication::processEvents();
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) ++paints;
  return QObject::eventFilter(watched, event);
}

namespace {

constexpr int kWidth = 195, kHeight = 119;

// The event loop for `milliseconds`, as an idle application runs it.
void RunEventLoop(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// The process's wakeups so far, over all its threads: each ends a
// voluntary sleep.
long Wakeups() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw;
}

// The wakeups of RunEventLoop itself with nothing to do (the one that ends
// its time), which a row does not count against the button: the fewest of a
// few short runs, so that another thread's wakeup is not taken for its own.
long LoopWakeups() {
  static const long wakeups = [] {
    long fewest = 1'000'000;
    for (int run = 0; run < 3; ++run) {
      const long before = Wakeups();
      RunEventLoop(20);
      fewest = std::min(fewest, Wakeups() - before);
    }
    return fewest;
  }();
  return wakeups;
}

}  // namespace

void CreateOne(benchmark::State& state, const MakeButton& make, CreatePaint paint) {
  QWidget window;
  window.resize(kWidth + 20, kHeight + 20);
  window.show();
  SettleShown(window);
  const auto createShowPaint = [&] {
    QWidget* button = make(&window, QStringLiteral("VitrelButton"), nullptr);
    button->setGeometry(10, 10, kWidth, kHeight);
    button->show();
    if (paint == CreatePaint::kRepaint) button->repaint();
    return button;
  };
  {  // Once watched, to be sure that repaint() paints.
    PaintCounter counter;
    QWidget* button = createShowPaint();
    button->installEventFilter(&counter);
    button->repaint();
    delete button;
    if (counter.paints != 1) state.SkipWithError("a new button did not paint");
  }
  PartClock clock;
  for (auto _ : state) {
    clock.Start();
    delete createShowPaint();
    clock.Stop(state);
    QApplication::processEvents();  // the window's own repaint where the button was
  }
  state.counters["allocs"] = static_cast<double>(clock.Allocations()) / static_cast<double>(state.iterations());
}

void BuildForm(benchmark::State& state, const MakeButton& make) {
  constexpr int kButtons = 300, kColumns = 15;
  PartClock clock;
  for (auto _ : state) {
    PaintCounter counter;
    clock.Start();
    {
      QWidget window;
      auto* grid = new QGridLayout(&window);
      for (int i = 0; i < kButtons; ++i) {
        QWidget* button = make(&window, QStringLiteral("Button %1").arg(i), nullptr);
        button->installEventFilter(&counter);
        grid->addWidget(button, i / kColumns, i % kColumns);
      }
      window.show();
      SettleShown(window);
      clock.Stop(state);
    }
    QApplication::processEvents();
    if (counter.paints < kButtons) {
      state.SkipWithError("not every button of the form painted");
      break;
    }
  }
  state.counters["buttons"] = kButtons;
}

void Click(benchmark::State& state, const MakeButton& make, int width, int height, bool switchFocus) {
  QWidget window;
  window.resize(width + 20, height + 40);
  int clicks = 0;
  QWidget* button = make(&window, QStringLiteral("VitrelButton"), &clicks);
  button->setGeometry(10, 10, width, height);
  // Where the focus goes between clicks: below the button, away from the pointer.
  QWidget other(&window);
  other.setFocusPolicy(Qt::StrongFocus);
  other.setGeometry(10, height + 20, 10, 10);
  QCursor::setPos(-1000, -1000);
  window.show();
  SettleShown(window);
  // The pointer comes to rest over the button as the platform reports it.
  const QPointF at(width / 2.0, height / 2.0);
  QCursor::setPos(button->mapToGlobal(at.toPoint()));
  QApplication::processEvents();
  if (!button->underMouse()) state.SkipWithError("the pointer is not over the button");
  QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  PaintCounter counter;
  button->installEventFilter(&counter);
  // Each event is followed by one paint: the button's own, where it paints
  // at once, or else the repaint of its update.
  const auto deliver = [&](QMouseEvent& event) {
    const int before = counter.paints;
    QApplication::sendEvent(button, &event);
    if (counter.paints == before) button->repaint();
  };
  deliver(press);  // the first press also takes the focus
  deliver(release);
  clicks = 0;
  // The focus away and back, each change painted, as a user's switch to
  // another control leaves the button.
  const auto switchAway = [&] {
    other.setFocus(Qt::TabFocusReason);
    button->repaint();
    button->setFocus(Qt::TabFocusReason);
    button->repaint();
  };
  if (switchFocus) {
    switchAway();
    if (!button->hasFocus()) state.SkipWithError("the focus did not come back to the button");
  }
  PartClock clock;
  for (auto _ : state) {
    if (switchFocus) switchAway();
    clock.Start();
    deliver(press);
    deliver(release);
    clock.Stop(state);
  }
  ReportAgainstFloor(state, width, height, clock.Seconds(), clock.Allocations());
  if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("a press and release did not click");
}

// The bytes the process's heap has in use.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Makes one button in a shown window, hovers and clicks it, takes the
// pointer away and lets it settle; the heap bytes it holds then, against
// the window without it.
long long ButtonBytes(const MakeButton& make, int width, int height) {
  QWidget window;
  window.resize(width + 20, height + 20);
  QCursor::setPos(-1000, -1000);
  window.show();
  SettleShown(window);
  const std::size_t before = HeapInUse();
  {
    QWidget* button = make(&window, QStringLiteral("VitrelButton"), nullptr);
    button->setGeometry(10, 10, width, height);
    button->show();
    RunEventLoop(20);
    button->repaint();
    const QPointF at(width / 2.0, height / 2.0);
    QCursor::setPos(button->mapToGlobal(at.toPoint()));
    RunEventLoop(20);  // the hover
    button->repaint();
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    button->repaint();
    QApplication::sendEvent(button, &release);
    button->repaint();
    QCursor::setPos(-1000, -1000);
    RunEventLoop(50);  // the hover ends and the button rests
    button->repaint();
  }
  return static_cast<long long>(HeapInUse()) - static_cast<long long>(before);
}

void Memory(benchmark::State& state, const MakeButton& make) {
  (void)ButtonBytes(make, kWidth, kHeight);  // what the first button of a process sets up for every other
  long long bytes = 0;
  for (auto _ : state) bytes = ButtonBytes(make, kWidth, kHeight);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void FormMemory(benchmark::State& state, const MakeButton& make) {
  constexpr int kButtons = 300, kColumns = 15, kButtonWidth = 120, kButtonHeight = 40;
  (void)ButtonBytes(make, kButtonWidth, kButtonHeight);  // what the first button sets up for every other
  long long bytes = 0;
  int hovered = 0;
  for (auto _ : state) {
    QWidget window;
    window.resize(kColumns * (kButtonWidth + 10), (kButtons / kColumns) * (kButtonHeight + 10));
    QCursor::setPos(-1000, -1000);
    window.show();
    SettleShown(window);
    const std::size_t before = HeapInUse();
    std::vector<QWidget*> buttons;
    for (int i = 0; i < kButtons; ++i) {
      QWidget* button = make(&window, QStringLiteral("VitrelButton"), nullptr);
      button->setGeometry((i % kColumns) * (kButtonWidth + 10), (i / kColumns) * (kButtonHeight + 10), kButtonWidth,
                          kButtonHeight);
      button->show();
      buttons.push_back(button);
    }
    RunEventLoop(50);
    hovered = 0;
    for (QWidget* button : buttons) {
      QCursor::setPos(button->mapToGlobal(QPoint(kButtonWidth / 2, kButtonHeight / 2)));
      RunEventLoop(2);
      if (button->underMouse()) ++hovered;
      button->repaint();
    }
    QCursor::setPos(-1000, -1000);
    RunEventLoop(50);  // the last hover ends and every button rests
    bytes = static_cast<long long>(HeapInUse()) - static_cast<long long>(before);
    buttons.clear();
  }
  if (hovered != kButtons) state.SkipWithError("not every button of the form was hovered");
  state.counters["bytes"] = static_cast<double>(bytes) / kButtons;
}

void Rest(benchmark::State& state, const MakeButton& make, const std::function<bool()>& stillResting) {
  QWidget window;
  window.resize(kWidth + 20, kHeight + 20);
  QWidget* button = make(&window, QStringLiteral("VitrelButton"), nullptr);
  button->setGeometry(10, 10, kWidth, kHeight);
  QCursor::setPos(-1000, -1000);
  window.show();
  SettleShown(window);
  RunEventLoop(50);  // activation and focus come first
  QCursor::setPos(button->mapToGlobal(QPoint(kWidth / 2, kHeight / 2)));
  RunEventLoop(100);  // the hover begins and settles
  if (!button->underMouse()) state.SkipWithError("the pointer is not over the button");
  const long idle = LoopWakeups();
  double wakeups = 0.0, cpuSeconds = 0.0, seconds = 0.0;
  for (auto _ : state) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    RunEventLoop(1000);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    wakeups += static_cast<double>(after.ru_nvcsw - before.ru_nvcsw - idle);
    const auto cpu = [](const rusage& usage) {
      return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    };
    cpuSeconds += cpu(after) - cpu(before);
  }
  if (!button->underMouse() || (stillResting && !stillResting())) state.SkipWithError("the button stopped resting");
  state.counters["wakeups_per_s"] = wakeups / seconds;
  state.counters["cpu_ms_per_s"] = cpuSeconds * 1e3 / seconds;
}

void RegisterQtRows() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "vitrel_bench";
  static char* argv[] = {name, nullptr};
  // Lives as long as the process: destroyed among the exit handlers, it
  // would outlive Qt's own registry of input devices, which the rows'
  // pointer events fill.
  new QApplication(argc, argv);
  // The offscreen platform says on every shown form that it cannot pass a
  // layout's size limits on; nothing here needs them.
  static const QtMessageHandler next = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints"))) next(type, context, message);
  });
  RegisterPeerRows();
  RegisterWidgetRows();
}

}  // namespace vitrel::bench
