#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "bench/bench_support.h"

class QEvent;
class QWidget;

namespace vitrel::bench {

// Processes events until a shown window is exposed, so that repaint() paints.
void SettleShown(QWidget& window);

// Counts the paint events of the widgets it watches.
class PaintCounter final : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Makes the button a row measures, a child of `parent` with `caption`;
// with `clicks`, counts its clicked signals there.
using MakeButton = std::function<QWidget*(QWidget* parent, const QString& caption, int* clicks)>;

// The rows that treat the widget and its peer alike:
// construct, show, first paint and destroy one button in a shown window;
// Whether a created button is painted before it is deleted: kRepaint times
// the whole first appearance, kShownOnly what making, showing and deleting
// a child of a shown window costs before the event loop paints it.
enum class CreatePaint { kRepaint, kShownOnly };
void CreateOne(benchmark::State& state, const MakeButton& make, CreatePaint paint = CreatePaint::kRepaint);
// build and show a window of 300 buttons in a grid, up to their first paint;
void BuildForm(benchmark::State& state, const MakeButton& make);
// a click, the pointer over the button: press and release, each followed by
// its paint; with `switchFocus`, the focus moves to another widget and back
// before each click, untimed;
void Click(benchmark::State& state, const MakeButton& make, int width, int height, bool switchFocus = false);
// the heap bytes a button holds at rest in a shown window after a hover and
// a click, counter `bytes` (the first such button of the process is made
// and destroyed before, as it sets up what every other shares);
void Memory(benchmark::State& state, const MakeButton& make);
// the same per button of a form of 300 buttons of 120 x 40 with one caption,
// each hovered once and then resting, counter `bytes`;
void FormMemory(benchmark::State& state, const MakeButton& make);
// the process's wakeups while the pointer rests on the button for a second,
// less the one that ends the second;
// `stillResting`, where given, says afterwards whether the button still
// shows the pointer over it.
void Rest(benchmark::State& state, const MakeButton& make, const std::function<bool()>& stillResting = {});

// The widget's own rows and the peers'.
void RegisterWidgetRows();
void RegisterPeerRows();

}  // namespace vitrel::bench
