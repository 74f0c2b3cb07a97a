// VitrelWidget on a screen of a fractional device pixel ratio (the test runs
// with QT_SCALE_FACTOR at 1.25, 1.5 and 1.75): for every size and position
// the frame covers every device pixel that Qt paints for the widget, and
// the window shows every opaque pixel of it, the outline whole on each edge.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <cmath>
#include <string>

#include <vitrel/host/qt/vitrel_widget.h>

namespace vitrel::qt {
namespace {

constexpr QRgb kWindow = qRgb(40, 60, 80);

class Window : public QWidget {
 public:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kWindow); }
};

// Qt's own idea of the widget's device pixels: a widget of one colour at
// the same place.
class Solid : public QWidget {
 public:
  using QWidget::QWidget;
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

QRect PaintedRect(const QImage& image, QRgb colour) {
  QRect painted;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == colour) painted |= QRect(x, y, 1, 1);
    }
  }
  return painted;
}

// The opaque pixels of the button's frame that the window does not show as
// they are, with the frame's size checked against the device pixels Qt
// paints for a widget of one colour in the button's place.
::testing::AssertionResult ShownWhole(QWidget& window, VitrelWidget& button, Solid& solid) {
  solid.setParent(button.parentWidget());
  solid.setGeometry(button.geometry());
  solid.show();
  button.hide();
  const QRect device = PaintedRect(window.grab().toImage(), qRgb(255, 0, 0));
  solid.hide();
  button.show();
  QCoreApplication::processEvents();
  const QImage shown = window.grab().toImage();
  const QImage& frame = button.frame();
  if (frame.size() != device.size()) {
    return ::testing::AssertionFailure() << "frame " << frame.width() << " x " << frame.height() << ", device pixels "
                                         << device.width() << " x " << device.height();
  }
  int wrong = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const QRgb pixel = frame.pixel(x, y);
      if (qAlpha(pixel) != 0 && shown.pixel(device.x() + x, device.y() + y) != pixel) ++wrong;
    }
  }
  if (wrong != 0) return ::testing::AssertionFailure() << wrong << " pixels of the frame not shown";
  return ::testing::AssertionSuccess();
}

class FractionalTest : public ::testing::TestWithParam<VitrelWidget::Style> {
 protected:
  void SetUp() override {
    ASSERT_NE(qApp->devicePixelRatio(), std::floor(qApp->devicePixelRatio()));
    window.resize(160, 110);
    button = new VitrelWidget(&window);
    button->setButtonStyle(GetParam());
    button->setCaption("");
    solid = new Solid(&window);
    solid->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  Window window;
  VitrelWidget* button = nullptr;
  Solid* solid = nullptr;
};

TEST_P(FractionalTest, TheFrameCoversTheWidgetsDevicePixels) {
  for (int x = 10; x < 14; ++x) {
    for (int width = 60; width < 66; ++width) {
      button->setGeometry(x, x + 3, width, 31 + (width - 60) % 3);
      EXPECT_TRUE(ShownWhole(window, *button, *solid)) << "at " << x << ", " << width;
    }
  }
}

TEST_P(FractionalTest, TheFrameFollowsAParentThatMoves) {
  auto* panel = new QWidget(&window);
  panel->setGeometry(5, 5, 120, 80);
  button->setParent(panel);
  button->setGeometry(3, 3, 61, 31);
  panel->show();
  button->show();
  for (int x = 5; x < 9; ++x) {
    panel->move(x, x);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ShownWhole(window, *button, *solid)) << "panel at " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, FractionalTest,
                         ::testing::Values(VitrelWidget::XP_Button, VitrelWidget::XP_ToolBarButton,
                                           VitrelWidget::Crystal, VitrelWidget::IceBlock),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

}  // namespace
}  // namespace vitrel::qt

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
