// Qt's own push button as the peer a user would otherwise pick: the Fusion
// style's CE_PushButton with a caption into a QImage of the same size (from
// Qt's pixmap cache, as Qt runs it, and with the cache off: a first paint),
// QWidget::render of a QPushButton, and a QPushButton created, in a form,
// hovered, clicked and resting under the pointer in a window on the
// offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <memory>

#include "bench/bench_support.h"
#include "bench/qt_support.h"

namespace vitrel::bench {
namespace {

void DrawControl(benchmark::State& state, int width, int height, bool cached) {
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  QStyleOptionButton option;
  option.rect = QRect(0, 0, width, height);
  option.text = "VitrelButton";
  option.state = QStyle::State_Enabled | QStyle::State_Raised;
  option.palette = fusion->standardPalette();
  option.fontMetrics = QFontMetrics(QApplication::font());
  // With no room in the cache, nothing the style draws is kept.
  const int limit = QPixmapCache::cacheLimit();
  if (!cached) {
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(0);
  }
  const LoopClock clock;
  for (auto _ : state) {
    QPainter painter(&image);
    fusion->drawControl(QStyle::CE_PushButton, &option, &painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  ReportAgainstFloor(state, width, height, clock);
  QPixmapCache::setCacheLimit(limit);
}

void RenderWidget(benchmark::State& state, int width, int height) {
  QPushButton button("VitrelButton");
  button.setStyle(QStyleFactory::create("Fusion"));
  button.resize(width, height);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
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

// Qt's own share of a flip: two repaints of a widget that paints nothing
// over its parent, as both buttons above are painted (the parent's
// background beneath, the repaint machinery, the flush).
void EmptyFlip(benchmark::State& state, int width, int height) {
  class Empty final : public QWidget {
   public:
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override {}
  };
  QWidget window;
  window.resize(width + 20, height + 20);
  auto* widget = new Empty(&window);
  widget->setGeometry(10, 10, width, height);
  window.show();
  SettleShown(window);
  const LoopClock clock;
  for (auto _ : state) {
    widget->repaint();
    widget->repaint();
  }
  ReportAgainstFloor(state, width, height, clock);
}

// A push button in the application's style, as a program makes one.
QWidget* MakePushButton(QWidget* parent, const QString& caption, int* clicks) {
  auto* button = new QPushButton(caption, parent);
  if (clicks != nullptr) QObject::connect(button, &QPushButton::clicked, [clicks] { ++*clicks; });
  return button;
}

// The rows that make their buttons in the application's style name it.
template <typename Row, typename... Arguments>
auto InAppStyle(Row row) {
  return [row](benchmark::State& state, Arguments... arguments) {
    row(state, MakePushButton, arguments...);
    state.SetLabel(QApplication::style()->name().toStdString());
  };
}

}  // namespace

void RegisterPeerRows() {
  for (const auto& [w, h] : kRedrawSizes) {
    const std::string size = SizeName(w, h);
    Register("Peer/QPushButton/" + size, DrawControl, w, h, true);
    Register("Peer/QPushButtonUncached/" + size, DrawControl, w, h, false);
    Register("Peer/QPushButtonRender/" + size, RenderWidget, w, h);
    Register("Peer/QPushButtonFlip/" + size, Flip, w, h)->UseRealTime()->MeasureProcessCPUTime();
    Register("Peer/EmptyWidgetFlip/" + size, EmptyFlip, w, h)->UseRealTime()->MeasureProcessCPUTime();
    const auto click = [](benchmark::State& state, const MakeButton& make, int width, int height) {
      Click(state, make, width, height);
    };
    Register("Peer/QPushButtonClick/" + size, InAppStyle<decltype(click), int, int>(click), w, h)->UseManualTime();
  }
  const auto create = [](benchmark::State& state, const MakeButton& make) { CreateOne(state, make); };
  Register("Peer/QPushButtonCreate", InAppStyle<decltype(create)>(create))->UseManualTime();
  const auto createShown = [](benchmark::State& state, const MakeButton& make) {
    CreateOne(state, make, CreatePaint::kShownOnly);
  };
  Register("Peer/QPushButtonCreateShown", InAppStyle<decltype(createShown)>(createShown))->UseManualTime();
  Register("Form300/QPushButton", InAppStyle<decltype(&BuildForm)>(BuildForm))
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  Register("Peer/QPushButtonMemory", InAppStyle<decltype(&Memory)>(Memory))->Iterations(1);
  Register("Peer/QPushButtonMemory/Form300", InAppStyle<decltype(&FormMemory)>(FormMemory))->Iterations(1);
  Register("Peer/QPushButtonRest", [](benchmark::State& state) {
    Rest(state, MakePushButton);
    state.SetLabel(QApplication::style()->name().toStdString());
  })->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace vitrel::bench
