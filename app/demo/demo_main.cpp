// vitrel-demo: a button of each style in a Qt window, with a check box that
// checks them all, a style and alignment chooser for a fifth button, and a
// log of the signals received.
//
//   vitrel-demo                     the window
//   vitrel-demo --screenshot FILE   show it, wait until painted, write a PNG

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include <vitrel/host/qt/vitrel_widget.h>

namespace {

using vitrel::qt::VitrelWidget;

// Fixed places, so that a screenshot can be checked against `vitrel render`
// of the same buttons.
constexpr int kLeft = 20, kTop = 20, kWidth = 120, kHeight = 40, kGap = 12;
const QColor kWindowColor(0xC9, 0xD6, 0xE3);

QPixmap MakeIcon() {
  QPixmap icon(16, 16);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(60, 160, 80));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(1, 1, 14, 14);
  return icon;
}

class DemoWindow : public QWidget {
 public:
  DemoWindow() {
    setWindowTitle("Vitrel");
    setFixedSize(kLeft * 2 + 4 * kWidth + 3 * kGap, 300);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowColor);
    setPalette(palette);
    setAutoFillBackground(true);

    const VitrelWidget::Style styles[] = {VitrelWidget::Style::XP_Button, VitrelWidget::Style::XP_ToolBarButton,
                                          VitrelWidget::Style::Crystal, VitrelWidget::Style::IceBlock};
    const char* names[] = {"XP_Button", "XP_ToolBarButton", "Crystal", "IceBlock"};
    for (int i = 0; i < 4; ++i) {
      auto* button = new VitrelWidget(this);
      button->setGeometry(kLeft + i * (kWidth + kGap), kTop, kWidth, kHeight);
      button->setButtonStyle(styles[i]);
      button->setCaption(names[i]);
      Watch(button, names[i]);
      mButtons.push_back(button);
    }

    mPlayground = new VitrelWidget(this);
    mPlayground->setGeometry(kLeft, kTop + kHeight + 2 * kGap, 2 * kWidth + kGap, 56);
    mPlayground->setCaption("Playground");
    mPlayground->setPicture(MakeIcon());
    mPlayground->setPictureAlignment(VitrelWidget::Alignment::PIC_LEFT);
    Watch(mPlayground, "Playground");
    mButtons.push_back(mPlayground);

    auto* checked = new QCheckBox("Checked", this);
    checked->move(kLeft + 2 * (kWidth + kGap), kTop + kHeight + 2 * kGap);
    connect(checked, &QCheckBox::toggled, this, [this](bool on) {
      for (VitrelWidget* button : mButtons) button->setChecked(on);
    });

    auto* style = new QComboBox(this);
    style->addItems({"XP_Button", "XP_ToolBarButton", "Crystal", "IceBlock"});
    style->move(kLeft + 2 * (kWidth + kGap), kTop + kHeight + 2 * kGap + 26);
    connect(style, &QComboBox::currentIndexChanged, this,
            [this](int index) { mPlayground->setButtonStyle(static_cast<VitrelWidget::Style>(index)); });

    auto* alignment = new QComboBox(this);
    alignment->addItems({"PIC_TOP", "PIC_BOTTOM", "PIC_LEFT", "PIC_RIGHT"});
    alignment->setCurrentIndex(2);
    alignment->move(kLeft + 3 * (kWidth + kGap), kTop + kHeight + 2 * kGap + 26);
    connect(alignment, &QComboBox::currentIndexChanged, this,
            [this](int index) { mPlayground->setPictureAlignment(static_cast<VitrelWidget::Alignment>(index)); });

    mLog = new QPlainTextEdit(this);
    mLog->setReadOnly(true);
    mLog->setGeometry(kLeft, 160, width() - 2 * kLeft, 120);
    mLog->setPlaceholderText("Signals appear here");
    mLog->setFocus();  // so that every button starts unfocused
  }

 private:
  void Watch(VitrelWidget* button, const QString& name) {
    connect(button, &VitrelWidget::clicked, this, [this, name] { mLog->appendPlainText(name + ": clicked"); });
    connect(button, &VitrelWidget::mouseEntered, this, [this, name] { mLog->appendPlainText(name + ": mouseEntered"); });
    connect(button, &VitrelWidget::mouseLeft, this, [this, name] { mLog->appendPlainText(name + ": mouseLeft"); });
  }

  std::vector<VitrelWidget*> mButtons;
  VitrelWidget* mPlayground = nullptr;
  QPlainTextEdit* mLog = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("vitrel-demo");
  QCommandLineParser parser;
  parser.setApplicationDescription("A VitrelButton of each style in a Qt window.");
  parser.addHelpOption();
  QCommandLineOption screenshot("screenshot", "Show the window, wait until it is painted, write it to FILE (PNG) and quit.",
                                "FILE");
  parser.addOption(screenshot);
  parser.process(app);

  DemoWindow window;
  window.show();
  if (!parser.isSet(screenshot)) return app.exec();

  const QString file = parser.value(screenshot);
  int status = 1;
  QTimer::singleShot(0, &window, [&] {
    // Let the window reach the screen and every button publish its frame.
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    QPixmap shot;
    if (QScreen* screen = window.screen(); screen != nullptr && QGuiApplication::platformName() == "xcb") {
      shot = screen->grabWindow(window.winId());  // what the X server shows
    }
    if (shot.isNull()) shot = window.grab();
    if (shot.save(file, "PNG")) {
      status = 0;
    } else {
      std::fprintf(stderr, "vitrel-demo: cannot write '%s'\n", qPrintable(file));
    }
    app.quit();
  });
  app.exec();
  return status;
}
