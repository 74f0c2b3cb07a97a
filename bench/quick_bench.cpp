// VitrelButton in a Qt Quick scene beside Qt Quick Controls' Button, in the
// same kind of window on the offscreen platform with Qt Quick's software
// renderer: a hover that comes and goes through Qt Quick's own delivery
// (the platform's cursor moved in and out), a click, one button made and
// shown, a form of 300; every iteration renders the window's frames.
//
//   QuickFlip/<Style>/<W>x<H>, Peer/QuickButtonFlip/<W>x<H>
//   QuickClick/<W>x<H>,        Peer/QuickButtonClick/<W>x<H>
//   QuickCreate,               Peer/QuickButtonCreate
//   QuickForm300,              Peer/QuickButtonForm300
//
// The flip also counts the textures the item made per iteration
// (`uploads`): its kept frames are swapped, not uploaded again.

#include <benchmark/benchmark.h>

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "bench/bench_support.h"
#include <vitrel/host/quick/vitrel_quick_button_p.h>

class QWindowSystemInterface {
 public:
  static bool flushWindowSystemEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
};

namespace vitrel::bench {
namespace {

// The QML of one button of either kind.
std::string ButtonQml(bool peer, int style, int width, int height) {
  const std::string size = "width: " + std::to_string(width) + "; height: " + std::to_string(height);
  if (peer) return "Button { x: 10; y: 10; " + size + "; hoverEnabled: true; text: \"VitrelButton\" }";
  static const char* const kStyles[] = {"XP_Button", "XP_ToolBarButton", "Crystal", "IceBlock"};
  return "VitrelButton { x: 10; y: 10; " + size + "; style: VitrelButton." + kStyles[style] + "; text: \"VitrelButton\" }";
}

// A window of `body`, shown, the pointer away, past the buttons' first tick.
struct Scene {
  explicit Scene(const std::string& body, int width, int height) {
    engine.addImportPath(VITREL_QML_DIR);
    // Controls in its Fusion style, whose button shows the hover and the
    // press as the widget rows' QPushButton does.
    const std::string qml = "import QtQuick\nimport QtQuick.Controls.Fusion\nimport Vitrel\nWindow { width: " +
                            std::to_string(width) + "; height: " + std::to_string(height) + "; " + body + " }";
    QQmlComponent component(&engine);
    component.setData(QByteArray::fromStdString(qml), QUrl());
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (window == nullptr) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      return;
    }
    QCursor::setPos(window->mapToGlobal(QPoint(width + 100, height + 100)));
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    QTest::qWait(20);
    (void)window->grabWindow();
  }
  QQuickItem* First() const { return window->contentItem()->childItems().value(0); }
  void MoveTo(QPoint at) {
    QCursor::setPos(window->mapToGlobal(at));
    QWindowSystemInterface::flushWindowSystemEvents();
  }

  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
};

void Flip(benchmark::State& state, bool peer, int style, int width, int height) {
  Scene scene(ButtonQml(peer, style, width, height), width + 20, height + 20);
  if (scene.window == nullptr) {
    state.SkipWithError("the scene did not load");
    return;
  }
  auto* item = qobject_cast<quick::VitrelQuickButton*>(scene.First());
  const int texturesBefore = item != nullptr ? quick::VitrelQuickButtonPrivate::Of(*item).mTexturesMade : 0;
  std::int64_t flips = 0;
  // Each flip is a hover that came and went, for the item and the peer.
  int hovers = 0;
  for (auto _ : state) {
    scene.MoveTo(QPoint(10 + width / 2, 10 + height / 2));
    hovers += scene.First()->property("hovered").toBool() ? 1 : 0;
    benchmark::DoNotOptimize(scene.window->grabWindow());
    scene.MoveTo(QPoint(width + 15, height + 15));
    benchmark::DoNotOptimize(scene.window->grabWindow());
    ++flips;
  }
  if (hovers != flips) state.SkipWithError("a flip brought no hover");
  if (item != nullptr) {
    // The two kept frames' textures, made in the first flip; none after.
    const int made = quick::VitrelQuickButtonPrivate::Of(*item).mTexturesMade - texturesBefore;
    state.counters["uploads"] = benchmark::Counter(static_cast<double>(std::max(0, made - 1)) / static_cast<double>(flips));
  }
}

void Click(benchmark::State& state, bool peer, int width, int height) {
  Scene scene(ButtonQml(peer, 2, width, height), width + 20, height + 20);
  if (scene.window == nullptr) {
    state.SkipWithError("the scene did not load");
    return;
  }
  const QPoint at(10 + width / 2, 10 + height / 2);
  scene.MoveTo(at);
  int clicks = 0;
  for (auto _ : state) {
    QTest::mousePress(scene.window.get(), Qt::LeftButton, Qt::NoModifier, at);
    benchmark::DoNotOptimize(scene.window->grabWindow());
    QTest::mouseRelease(scene.window.get(), Qt::LeftButton, Qt::NoModifier, at, 500);
    benchmark::DoNotOptimize(scene.window->grabWindow());
    ++clicks;
  }
  benchmark::DoNotOptimize(clicks);
}

// One button made, shown in its first frame, and destroyed, in a shown
// window.
void Create(benchmark::State& state, bool peer) {
  Scene scene("", 200, 80);
  if (scene.window == nullptr) {
    state.SkipWithError("the scene did not load");
    return;
  }
  QQmlComponent component(&scene.engine);
  component.setData(QByteArray::fromStdString("import QtQuick\nimport QtQuick.Controls.Fusion\nimport Vitrel\n" +
                                              ButtonQml(peer, 2, 120, 40)),
                    QUrl());
  for (auto _ : state) {
    auto* item = qobject_cast<QQuickItem*>(component.create());
    item->setParentItem(scene.window->contentItem());
    benchmark::DoNotOptimize(scene.window->grabWindow());
    delete item;
  }
}

// A window of 300 buttons in a grid, made and shown up to its first frame.
void Form(benchmark::State& state, bool peer) {
  const std::string button = peer ? "Button { width: 60; height: 24; hoverEnabled: true; text: \"B\" + index }"
                                  : "VitrelButton { width: 60; height: 24; style: index % 4; text: \"B\" + index }";
  for (auto _ : state) {
    Scene scene("Grid { columns: 20; Repeater { model: 300; " + button + " } }", 1240, 400);
    benchmark::DoNotOptimize(scene.window.get());
  }
}

// The pointer resting on the button for a second, the event loop running:
// the process's wakeups and CPU time in that second, less those of the
// same second with the pointer away from every button.
void Rest(benchmark::State& state, bool peer) {
  Scene scene(ButtonQml(peer, 2, 120, 40), 140, 60);
  if (scene.window == nullptr) {
    state.SkipWithError("the scene did not load");
    return;
  }
  // Seconds of the event loop alone: QTest::qWait wakes every few
  // milliseconds of its own, which would hide a slow tick among its wakeups.
  const auto wait = [](int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
  };
  RestingSeconds(
      state, wait, [&scene] { scene.MoveTo(QPoint(70, 30)); },
      [&scene] { return scene.First()->property("hovered").toBool(); });
}

}  // namespace

void RegisterQuickRows() {
  static const char* const kStyles[] = {"XP_Button", "XP_ToolBarButton", "Crystal", "IceBlock"};
  const int w = 120, h = 40;
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  for (int style = 0; style < 4; ++style) {
    Register("QuickFlip/" + std::string(kStyles[style]) + "/" + size, Flip, false, style, w, h)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
  }
  Register("Peer/QuickButtonFlip/" + size, Flip, true, 0, w, h)->UseRealTime()->MeasureProcessCPUTime();
  Register("QuickClick/" + size, Click, false, w, h)->UseRealTime()->MeasureProcessCPUTime();
  Register("Peer/QuickButtonClick/" + size, Click, true, w, h)->UseRealTime()->MeasureProcessCPUTime();
  Register("QuickCreate", Create, false)->UseRealTime()->MeasureProcessCPUTime();
  Register("Peer/QuickButtonCreate", Create, true)->UseRealTime()->MeasureProcessCPUTime();
  Register("QuickRest", Rest, false)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
  Register("Peer/QuickButtonRest", Rest, true)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
  Register("QuickForm300", Form, false)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
  Register("Peer/QuickButtonForm300", Form, true)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

}  // namespace vitrel::bench
