// Qt's own push button as the peer a user would otherwise pick: the Fusion
// style's CE_PushButton with a caption into a QImage of the same size, and
// QWidget::render of a QPushButton.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <cstdlib>
#include <memory>

#include "bench/bench_support.h"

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

}  // namespace

void RegisterQtPeers() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "vitrel_bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);  // lives as long as the benchmarks
  for (const auto& [w, h] : kRedrawSizes) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("Peer/QPushButton/" + size).c_str(), DrawControl, w, h);
    benchmark::RegisterBenchmark(("Peer/QPushButtonRender/" + size).c_str(), RenderWidget, w, h);
  }
}

}  // namespace vitrel::bench
