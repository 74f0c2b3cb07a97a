// VitrelWidget on a screen of a fractional device pixel ratio (the test runs
// with QT_SCALE_FACTOR at 1.25, 1.5 and 1.75): for every size and position
// the frame covers every device pixel that Qt paints for the widget, and
// the window shows every opaque pixel of it, the outline whole on each edge.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <cstdlib>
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

class FractionalTest : public ::testing::TestWithParam<VitrelWidget::Style> {};

TEST_P(FractionalTest, TheFrameCoversTheWidgetsDevicePixels) {
  const double ratio = qApp->devicePixelRatio();
  ASSERT_NE(ratio, std::floor(ratio));
  Window window;
  window.resize(160, 110);
  auto* button = new VitrelWidget(&window);
  button->setButtonStyle(GetParam());
  button->setCaption("");
  auto* solid = new Solid(&window);
  solid->hide();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int wrong = 0;
  for (int x = 10; x < 14; ++x) {
    for (int width = 60; width < 66; ++width) {
      const QRect geometry(x, x + 3, width, 31 + (width - 60) % 3);
      button->setGeometry(geometry);
      solid->setGeometry(geometry);
      solid->show();
      button->hide();
      const QRect device = PaintedRect(window.grab().toImage(), qRgb(255, 0, 0));
      solid->hide();
      button->show();
      const QImage shown = window.grab().toImage();
      const QImage& frame = button->frame();
      SCOPED_TRACE("at " + std::to_string(x) + ", " + std::to_string(width) + " x " + std::to_string(geometry.height()));
      ASSERT_EQ(frame.size(), device.size());
      for (int y = 0; y < frame.height(); ++y) {
        for (int column = 0; column < frame.width(); ++column) {
          const QRgb pixel = frame.pixel(column, y);
          if (qAlpha(pixel) == 0) continue;
          wrong += shown.pixel(device.x() + column, device.y() + y) != pixel ? 1 : 0;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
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
