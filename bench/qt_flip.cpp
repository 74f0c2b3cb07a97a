// VitrelWidget on Qt's offscreen platform, row for row beside its peer:
// a hover as a user makes it (the pointer moves onto the button, then Qt
// reports it gone, each redraw reaching the window through repaint()), a
// click, creating one widget, a form of 300, and the pointer resting.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <string>

#include "bench/bench_support.h"
#include "bench/qt_support.h"
#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/styles.h>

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

MakeButton MakeWidget(eStyle style) {
  return [style](QWidget* parent, const QString& caption, int* clicks) -> QWidget* {
    auto* button = new qt::VitrelWidget(parent);
    button->setButtonStyle(static_cast<qt::VitrelWidget::Style>(style));
    button->setCaption(caption);
    if (clicks != nullptr) QObject::connect(button, &qt::VitrelWidget::clicked, [clicks] { ++*clicks; });
    return button;
  };
}

// Resting is only resting while the button stays hovered: its last redraw
// must be the hover's.
void QtRest(benchmark::State& state, eStyle style) {
  int painted = -1;
  const MakeButton make = MakeWidget(style);
  Rest(state, [&](QWidget* parent, const QString& caption, int* clicks) {
    QWidget* button = make(parent, caption, clicks);
    QObject::connect(static_cast<qt::VitrelWidget*>(button), &qt::VitrelWidget::redrawn,
                     [&painted](int, int drawn) { painted = drawn; });
    return button;
  }, [&painted] { return painted == static_cast<int>(eState::eHover); });
}

}  // namespace

void RegisterWidgetRows() {
  for (const StyleRow& row : AllStyles()) {
    const eStyle style = row.style;
    const std::string name(*NameOf(style));
    for (const auto& [w, h] : kRedrawSizes) {
      const std::string size = SizeName(w, h);
      Register("QtFlip/" + name + "/" + size, QtFlip, style, w, h)->UseRealTime()->MeasureProcessCPUTime();
      Register(
          "QtClick/" + name + "/" + size,
          [](benchmark::State& state, eStyle drawn, int width, int height) {
            Click(state, MakeWidget(drawn), width, height);
          },
          style, w, h)
          ->UseManualTime();
      Register(
          "QtClickAfterSwitch/" + name + "/" + size,
          [](benchmark::State& state, eStyle drawn, int width, int height) {
            Click(state, MakeWidget(drawn), width, height, true);
          },
          style, w, h)
          ->UseManualTime();
    }
    Register("Create/" + name, [](benchmark::State& state, eStyle made) { CreateOne(state, MakeWidget(made)); }, style)
        ->UseManualTime();
    Register(
        "CreateShown/" + name,
        [](benchmark::State& state, eStyle made) { CreateOne(state, MakeWidget(made), CreatePaint::kShownOnly); },
        style)
        ->UseManualTime();
    Register("Rest/" + name, QtRest, style)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    Register("Memory/" + name, [](benchmark::State& state, eStyle made) { Memory(state, MakeWidget(made)); }, style)
        ->Iterations(1);
    Register(
        "Memory/Form300/" + name,
        [](benchmark::State& state, eStyle made) { FormMemory(state, MakeWidget(made)); }, style)
        ->Iterations(1);
  }
  Register("Form300/Vitrel",
           [](benchmark::State& state) { BuildForm(state, MakeWidget(eStyle::XP_Button)); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace vitrel::bench
