// Qt's own push button as the peer a user would otherwise pick: the Fusion
// style's CE_PushButton with a caption into a QImage of the same size,
// QWidget::render of a QPushButton, and a QPushButton's hover with its
// repaints in a window on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QWindow>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <cstdlib>
#include <memory>

#include "bench/bench_support.h"
#include "bench/qt_support.h"

namespace vitrel::bench {
namespace {

void DrawControl(benchmark::State& state, int width, int height) {
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  QStyleOptionButton option;
  option.rect = QRect(0, 0, width, height);
  option.text = "VitrelButton";
  option.state = QStyle::State_Enabled | QStyle::State_Raised;
  option.palette = fusion->standardPalette();
  option.fontMetrics = QFontMetrics(QApplication::font());
  FloorSeconds(width, height);
  const LoopClock clock;
  for (auto _ : state) {
    QPainter painter(&image);
    fusion->drawControl(QStyle::CE_PushButton, &option, &painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  ReportAgainstFloor(state, width, height, clock);
}

void RenderWidget(benchmark::State& state, int width, int height) {
  QPushButton button("VitrelButton");
  button.setStyle(QStyleFactory::create("Fusion"));
  button.resize(width, height);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  FloorSeconds(width, height);
  const LoopClock clock;
  for (auto _ : state) {
    button.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  ReportAgainstFloor(state, width, height, clock);
}

// A hover as Qt delivers it to a push button under the pointer (enter and
// hover enter, then leave and hover leave), each followed by its repaint.
void Flip(benchmark::State& state, int width, int height) {
  QWidget window;
  window.resize(width + 20, height + 20);
  auto* button = new QPushButton("VitrelButton", &window);
  button->setStyle(QStyleFactory::create("Fusion"));
  button->setGeometry(10, 10, width, height);
  window.show();
  SettleShown(window);
  const QPointF at(width / 2.0, height / 2.0);
  QEnterEvent enter(at, at, button->mapToGlobal(at));
  QHoverEvent hoverEnter(QEvent::HoverEnter, at, button->mapToGlobal(at), QPointF(-1, -1));
  QEvent leave(QEvent::Leave);
  QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), at);
  FloorSeconds(width, height);
  const LoopClock clock;
  for (auto _ : state) {
    button->setAttribute(Qt::WA_UnderMouse, true);
    QApplication::sendEvent(button, &enter);
    QApplication::sendEvent(button, &hoverEnter);
    button->repaint();
    button->setAttribute(Qt::WA_UnderMouse, false);
    QApplication::sendEvent(button, &leave);
    QApplication::sendEvent(button, &hoverLeave);
    button->repaint();
  }
  ReportAgainstFloor(state, width, height, clock);
}

}  // namespace

void SettleShown(QWidget& window) {
  for (int i = 0; i < 1000 && !(window.windowHandle() != nullptr && window.windowHandle()->isExposed()); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QApplication::processEvents();
}

void RegisterQtPeers() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "vitrel_bench";
  static char* argv[] = {name, nullptr};
  // Lives as long as the process: destroyed among the exit handlers, it
  // would outlive Qt's own registry of input devices, which the widget rows'
  // pointer events fill.
  new QApplication(argc, argv);
  for (const auto& [w, h] : kRedrawSizes) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("Peer/QPushButton/" + size).c_str(), DrawControl, w, h);
    benchmark::RegisterBenchmark(("Peer/QPushButtonRender/" + size).c_str(), RenderWidget, w, h);
    benchmark::RegisterBenchmark(("Peer/QPushButtonFlip/" + size).c_str(), Flip, w, h);
  }
  RegisterQtFlips();
}

}  // namespace vitrel::bench
