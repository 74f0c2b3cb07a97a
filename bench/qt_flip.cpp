// A hover as a user makes it, through VitrelWidget on Qt's offscreen
// platform: the pointer moves onto the button, then Qt reports it gone, and
// each of the two redraws reaches the window through repaint().

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <string>

#include "bench/bench_support.h"
#include "bench/qt_support.h"
#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>

namespace vitrel::bench {
namespace {

void QtFlip(benchmark::State& state, eStyle style, int width, int height) {
  QWidget window;
  window.resize(width + 20, height + 20);
  auto* button = new qt::VitrelWidget(&window);
  button->setButtonStyle(static_cast<qt::VitrelWidget::Style>(style));
  button->setGeometry(10, 10, width, height);
  QCursor::setPos(-1000, -1000);  // nowhere near, so each leave check finds the pointer gone
  window.show();
  SettleShown(window);
  // The leave check that the tick after creation would make, so that no
  // tick falls inside the loop.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  const QPointF at(width / 2.0, height / 2.0);
  QMouseEvent move(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  int redraws = 0;
  QObject::connect(button, &qt::VitrelWidget::redrawn, [&redraws] { ++redraws; });
  FloorSeconds(width, height);
  const LoopClock clock;
  for (auto _ : state) {
    QApplication::sendEvent(button, &move);  // eHover and MouseEnter; the poll starts
    button->repaint();
    QApplication::sendEvent(button, &leave);  // eNormal and MouseLeave; the poll stops
    button->repaint();
  }
  ReportAgainstFloor(state, width, height, clock);
  if (redraws != 2 * static_cast<int>(state.iterations())) state.SkipWithError("a flip did not redraw twice");
  if (!button->lastStatus().IsOk()) state.SkipWithError(button->lastStatus().Message().c_str());
}

}  // namespace

void RegisterQtFlips() {
  constexpr eStyle styles[] = {eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock};
  for (const eStyle style : styles) {
    for (const auto& [w, h] : kRedrawSizes) {
      const std::string name =
          "QtFlip/" + std::string(*NameOf(style)) + "/" + std::to_string(w) + "x" + std::to_string(h);
      benchmark::RegisterBenchmark(name.c_str(), QtFlip, style, w, h);
    }
  }
}

}  // namespace vitrel::bench
