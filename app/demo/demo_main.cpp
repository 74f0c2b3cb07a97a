// vitrel-demo: VitrelWidgets in a Qt window laid out with Qt's layouts: a
// table of each style in each state, a row of live buttons (hover and press
// them), a checked toggle, a disabled button, a toolbar, a dark palette
// switch and a log of the signals received.
//
//   vitrel-demo                     the window
//   vitrel-demo --screenshot FILE   show it, wait until painted, write a PNG;
//                                   prints where each state sample lies
//   vitrel-demo --version           prints the version

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaEnum>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <vector>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>

namespace {

using vitrel::eState;
using vitrel::qt::VitrelWidget;

// The state samples have one size, so that a screenshot can be checked
// against `vitrel render` of the same buttons.
constexpr int kSampleWidth = 120, kSampleHeight = 40;
const QColor kWindowColor(0xC9, 0xD6, 0xE3);

// The styles, as the widget publishes them, in the order of their values.
QMetaEnum Styles() { return QMetaEnum::fromType<VitrelWidget::Style>(); }
int StyleCount() { return Styles().keyCount(); }
VitrelWidget::Style StyleAt(int s) { return static_cast<VitrelWidget::Style>(Styles().value(s)); }
const char* StyleName(int s) { return Styles().key(s); }

// The columns of the table: a drawn state, or Checked, or disabled.
struct Column {
  const char* title;
  eState state;
  bool checked = false;
  bool disabled = false;
};
const Column kColumns[] = {{"Normal", eState::eNormal},   {"Hover", eState::eHover},
                           {"Pressed", eState::ePressed}, {"Focus", eState::eFocus},
                           {"Checked", eState::eNormal, true}, {"Disabled", eState::eNormal, false, true}};

QPixmap MakeIcon(QColor color) {
  QPixmap icon(16, 16);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(color);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(1, 1, 14, 14);
  return icon;
}

// The platform's palette with the demo's window colour.
QPalette LightPalette(QPalette platform) {
  platform.setColor(QPalette::Window, kWindowColor);
  return platform;
}

QPalette DarkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0x2B, 0x2F, 0x36));
  palette.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
  palette.setColor(QPalette::Base, QColor(0x1E, 0x21, 0x26));
  palette.setColor(QPalette::AlternateBase, QColor(0x33, 0x37, 0x3F));
  palette.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
  palette.setColor(QPalette::Button, QColor(0x3A, 0x3F, 0x47));
  palette.setColor(QPalette::ButtonText, QColor(0xE6, 0xE6, 0xE6));
  palette.setColor(QPalette::Highlight, QColor(0x3D, 0x7E, 0xD6));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, QColor(0x3A, 0x3F, 0x47));
  palette.setColor(QPalette::ToolTipText, QColor(0xE6, 0xE6, 0xE6));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  return palette;
}

// One cell of the table: a button that draws one state and takes no input.
struct Sample {
  VitrelWidget* widget;
  int style;
  int column;
  bool drawn = false;
};

class DemoWindow : public QWidget {
 public:
  explicit DemoWindow(const QPalette& light) {
    setWindowTitle("Vitrel");
    QApplication::setPalette(light);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar(light));
    AddStateTable(*layout);
    layout->addWidget(LiveButtons());
    layout->addWidget(Playground());
    layout->addWidget(Log());
    mLog->setFocus();  // so that every button starts unfocused
  }

  void SetDark(bool on) { mDark->setChecked(on); }

  [[nodiscard]] bool AllSamplesDrawn() const {
    for (const Sample& sample : mSamples) {
      if (!sample.drawn) return false;
    }
    return true;
  }

  // Where each sample lies in the window, for checks of a screenshot.
  void PrintSamples() const {
    for (const Sample& sample : mSamples) {
      const QPoint at = sample.widget->mapTo(this, QPoint(0, 0));
      std::printf("sample %s %s %d %d %d %d\n", StyleName(sample.style), kColumns[sample.column].title, at.x(),
                  at.y(), sample.widget->width(), sample.widget->height());
    }
  }

 private:
  // Toolbar buttons with pictures, and the dark palette switch.
  QToolBar* Toolbar(const QPalette& light) {
    auto* toolbar = new QToolBar("Tools", this);
    const char* tools[] = {"New", "Open", "Save"};
    const QColor toolColors[] = {QColor(60, 160, 80), QColor(220, 160, 40), QColor(60, 110, 200)};
    for (int i = 0; i < 3; ++i) {
      auto* tool = new VitrelWidget;
      tool->setButtonStyle(VitrelWidget::XP_ToolBarButton);
      tool->setCaption(tools[i]);
      tool->setPicture(MakeIcon(toolColors[i]));
      tool->setPictureAlignment(VitrelWidget::PIC_LEFT);
      tool->setToolTip(QString("%1 (a toolbar button)").arg(tools[i]));
      toolbar->addWidget(tool);
      Watch(tool, tools[i]);
    }
    toolbar->addSeparator();
    auto* dark = new QCheckBox("Dark palette");
    toolbar->addWidget(dark);
    connect(dark, &QCheckBox::toggled, this,
            [light](bool on) { QApplication::setPalette(on ? DarkPalette() : light); });
    mDark = dark;
    return toolbar;
  }

  // Each style in each state, side by side, straight on the window's
  // colour (a group box would tint what shows through the corners).
  void AddStateTable(QVBoxLayout& layout) {
    auto* heading = new QLabel("Each style in each state");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout.addWidget(heading);
    auto* states = new QWidget;
    auto* grid = new QGridLayout(states);
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
      grid->addWidget(new QLabel(kColumns[c].title), 0, c + 1, Qt::AlignHCenter);
    }
    for (int s = 0; s < StyleCount(); ++s) {
      grid->addWidget(new QLabel(StyleName(s)), s + 1, 0);
      for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
        auto* sample = new VitrelWidget;
        sample->setFixedSize(kSampleWidth, kSampleHeight);
        sample->setButtonStyle(StyleAt(s));
        sample->setCaption(kColumns[c].title);
        sample->setChecked(kColumns[c].checked);
        sample->setEnabled(!kColumns[c].disabled);
        sample->setFocusPolicy(Qt::NoFocus);
        // The pointer never counts as over it, so the first tick of its
        // poll ends in a leave; it then draws its state and keeps it.
        sample->setAttribute(Qt::WA_TransparentForMouseEvents);
        grid->addWidget(sample, s + 1, c + 1);
        const std::size_t index = mSamples.size();
        mSamples.push_back({sample, s, c});
        connect(sample, &VitrelWidget::mouseLeft, this, [this, index] { DrawSample(index); });
      }
    }
    layout.addWidget(states);
  }

  // Live buttons: hover, press and click them.
  QGroupBox* LiveButtons() {
    auto* live = new QGroupBox("Try them");
    auto* row = new QHBoxLayout(live);
    for (int s = 0; s < StyleCount(); ++s) {
      auto* button = new VitrelWidget;
      button->setButtonStyle(StyleAt(s));
      button->setCaption(StyleName(s));
      row->addWidget(button);
      Watch(button, StyleName(s));
    }
    auto* toggle = new VitrelWidget;
    toggle->setButtonStyle(VitrelWidget::Crystal);
    toggle->setCaption("Toggle");
    toggle->setChecked(true);
    toggle->setToolTip("Click to check and uncheck it");
    connect(toggle, &VitrelWidget::clicked, toggle, [toggle] { toggle->setChecked(!toggle->checked()); });
    connect(toggle, &VitrelWidget::toggled, this,
            [this](bool on) { mLog->appendPlainText(QString("Toggle: toggled(%1)").arg(on ? "true" : "false")); });
    row->addWidget(toggle);
    Watch(toggle, "Toggle");
    auto* disabled = new VitrelWidget;
    disabled->setButtonStyle(VitrelWidget::IceBlock);
    disabled->setCaption("Disabled");
    disabled->setEnabled(false);
    row->addWidget(disabled);
    return live;
  }

  // A picture and alignment chooser.
  QGroupBox* Playground() {
    auto* playground = new QGroupBox("Picture and style");
    auto* controls = new QHBoxLayout(playground);
    mPlayground = new VitrelWidget;
    mPlayground->setCaption("Playground");
    mPlayground->setPicture(MakeIcon(QColor(60, 160, 80)));
    mPlayground->setPictureAlignment(VitrelWidget::PIC_LEFT);
    Watch(mPlayground, "Playground");
    controls->addWidget(mPlayground, 1);
    auto* style = new QComboBox;
    for (int s = 0; s < StyleCount(); ++s) style->addItem(StyleName(s));
    connect(style, &QComboBox::currentIndexChanged, this,
            [this](int index) { mPlayground->setButtonStyle(StyleAt(index)); });
    controls->addWidget(style);
    auto* alignment = new QComboBox;
    alignment->addItems({"PIC_TOP", "PIC_BOTTOM", "PIC_LEFT", "PIC_RIGHT"});
    alignment->setCurrentIndex(2);
    connect(alignment, &QComboBox::currentIndexChanged, this,
            [this](int index) { mPlayground->setPictureAlignment(static_cast<VitrelWidget::Alignment>(index)); });
    controls->addWidget(alignment);
    return playground;
  }

  // Where the signals are written.
  QPlainTextEdit* Log() {
    mLog = new QPlainTextEdit;
    mLog->setReadOnly(true);
    mLog->setPlaceholderText("Signals appear here");
    mLog->setMaximumHeight(90);
    return mLog;
  }

  void DrawSample(std::size_t index) {
    Sample& sample = mSamples[index];
    if (sample.drawn) return;
    sample.drawn = true;
    (void)sample.widget->button().RefreshButton(kColumns[sample.column].state);
  }

  void Watch(VitrelWidget* button, const QString& name) {
    connect(button, &VitrelWidget::clicked, this, [this, name] { mLog->appendPlainText(name + ": clicked"); });
    connect(button, &VitrelWidget::mouseEntered, this, [this, name] { mLog->appendPlainText(name + ": mouseEntered"); });
    connect(button, &VitrelWidget::mouseLeft, this, [this, name] { mLog->appendPlainText(name + ": mouseLeft"); });
  }

  std::vector<Sample> mSamples;
  QCheckBox* mDark = nullptr;
  VitrelWidget* mPlayground = nullptr;
  QPlainTextEdit* mLog = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  // Before the application is made: it needs a display, the version does not.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vitrel %s\n", VITREL_VERSION);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("vitrel-demo");
  QCommandLineParser parser;
  parser.setApplicationDescription("VitrelWidgets in a Qt window: each style in each state, live buttons, a toolbar.");
  parser.addHelpOption();
  parser.addOption(QCommandLineOption("version", "Print the version and quit."));
  QCommandLineOption screenshot("screenshot",
                                "Show the window, wait until it is painted, write it to FILE (PNG), print where each "
                                "state sample lies and quit.",
                                "FILE");
  parser.addOption(screenshot);
  QCommandLineOption darkOption("dark", "Start with the dark palette.");
  parser.addOption(darkOption);
  parser.process(app);

  DemoWindow window(LightPalette(QApplication::palette()));
  if (parser.isSet(darkOption)) window.SetDark(true);
  window.show();
  if (!parser.isSet(screenshot)) return app.exec();

  const QString file = parser.value(screenshot);
  int status = 1;
  QTimer::singleShot(0, &window, [&] {
    // Let the window reach the screen and every button publish its frame.
    for (int i = 0; i < 200 && !window.AllSamplesDrawn(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    QPixmap shot;
    if (QScreen* screen = window.screen(); screen != nullptr && QGuiApplication::platformName() == "xcb") {
      shot = screen->grabWindow(window.winId());  // what the X server shows
    }
    if (shot.isNull()) shot = window.grab();
    if (!window.AllSamplesDrawn()) {
      std::fprintf(stderr, "vitrel-demo: the state samples did not all draw\n");
    } else if (shot.save(file, "PNG")) {
      window.PrintSamples();
      status = 0;
    } else {
      std::fprintf(stderr, "vitrel-demo: cannot write '%s'\n", qPrintable(file));
    }
    app.quit();
  });
  app.exec();
  return status;
}
