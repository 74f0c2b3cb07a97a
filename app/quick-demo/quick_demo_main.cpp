// vitrel-quick-demo: VitrelButtons in a Qt Quick window: a table of each
// style in each state, live buttons (hover and press them), a checkable
// group, a popup over a button, a Flickable of buttons and a log of the
// signals received.
//
//   vitrel-quick-demo                     the window
//   vitrel-quick-demo --screenshot FILE   show it, wait until drawn, write a PNG
//   vitrel-quick-demo --version           prints the version

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/host/quick/vitrel_quick_button.h>


namespace {

// What the table's samples need from C++: a button drawn in one state.
class DemoSupport : public QObject {
  Q_OBJECT

 public:
  // Draws `state` (an eState value) on a sample, once its first tick has
  // found the pointer away.
  Q_INVOKABLE void draw(QObject* sample, int state) {
    auto* button = qobject_cast<vitrel::quick::VitrelQuickButton*>(sample);
    if (button == nullptr) return;
    (void)button->button().RefreshButton(static_cast<vitrel::eState>(state));
    ++mDrawn;
  }
  Q_INVOKABLE void log(const QString& line) { std::printf("%s\n", qPrintable(line)); }
  [[nodiscard]] int drawn() const { return mDrawn; }

 private:
  int mDrawn = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("vitrel-quick-demo");
  QGuiApplication::setApplicationVersion(VITREL_VERSION);
  QCommandLineParser parser;
  parser.setApplicationDescription("Vitrel buttons in a Qt Quick window");
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption screenshot("screenshot", "Show the window, wait until it is drawn, write it as a PNG.", "FILE");
  parser.addOption(screenshot);
  parser.process(app);

  DemoSupport support;
  QQmlApplicationEngine engine;
  engine.rootContext()->setContextProperty("demo", &support);
  engine.load(QUrl("qrc:/Demo.qml"));
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (window == nullptr) return 1;
  if (!parser.isSet(screenshot)) return QGuiApplication::exec();

  // Every sample drawn (its first tick came), then one more frame.
  constexpr int kSamples = 4 * 6;
  for (int i = 0; i < 400 && support.drawn() < kSamples; ++i) QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
  if (support.drawn() < kSamples) {
    std::fprintf(stderr, "vitrel-quick-demo: only %d of %d samples were drawn\n", support.drawn(), kSamples);
    return 1;
  }
  QTimer::singleShot(50, &app, &QGuiApplication::quit);
  QGuiApplication::exec();
  const QImage shot = window->grabWindow();
  const QString file = parser.value(screenshot);
  if (shot.isNull() || !shot.save(file, "PNG")) {
    std::fprintf(stderr, "vitrel-quick-demo: cannot write %s\n", qPrintable(file));
    return 1;
  }
  return 0;
}

#include "quick_demo_main.moc"
