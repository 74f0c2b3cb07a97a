// VitrelWidget on a screen of two device pixels to a pixel (the test sets
// QT_SCALE_FACTOR to 2): the control draws at device pixels, so the widget
// shows exactly what `vitrel render` draws at twice the size, and a picture
// at twice its pixels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <variant>

#include "app/render_button.h"
#include <vitrel/control/property_bag.h>
#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/qtgui/frame_image.h>
#include <vitrel/control/vitrel_button.h>

namespace vitrel::qt {
namespace {

// A window of one colour, which the toolbar style takes for its container.
class Background : public QWidget {
 public:
  Background() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(40, 60, 80));
    setPalette(colours);
  }
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(40, 60, 80)); }
};

class HiDpiTest : public ::testing::TestWithParam<eStyle> {
 protected:
  void SetUp() override {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    window.resize(200, 100);
    button = new VitrelWidget(&window);
    button->setButtonStyle(static_cast<VitrelWidget::Style>(GetParam()));
    button->setGeometry(20, 20, 121, 41);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // `vitrel render` of the same button at twice the size.
  Image Rendered(const std::string& caption, std::shared_ptr<Font> font = nullptr) const {
    app::ButtonSetup setup;
    setup.size = {2 * 121, 2 * 41};
    setup.style = GetParam();
    setup.caption = caption;
    setup.parentColor = Color::FromRgb(40, 60, 80);
    setup.font = std::move(font);
    auto rendered = app::RenderButton(setup);
    EXPECT_TRUE(rendered.IsOk()) << rendered.GetStatus().Message();
    return rendered.IsOk() ? rendered.Value() : Image{};
  }

  Background window;
  VitrelWidget* button = nullptr;
};

TEST_P(HiDpiTest, TheGrabsFaceIsTheRenderAtTwiceTheSize) {
  button->setCaption("");
  const Image expected = Rendered("");
  const QImage grab = button->grab().toImage();
  ASSERT_EQ(grab.size(), QSize(242, 82));
  int face = 0, wrong = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const Color pixel = expected.At(x, y);
      if (pixel == kMaskColor) continue;
      ++face;
      wrong += grab.pixel(x, y) != qRgb(pixel.Red(), pixel.Green(), pixel.Blue()) ? 1 : 0;
    }
  }
  EXPECT_GT(face, 242 * 82 / 2);
  EXPECT_EQ(wrong, 0);
  // The mask, in the widget's pixels, lets every device pixel of the face
  // through.
  const QRegion mask = button->mask();
  int clipped = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      if (expected.At(x, y) != kMaskColor && !mask.isEmpty() && !mask.contains(QPoint(x / 2, y / 2))) ++clipped;
    }
  }
  EXPECT_EQ(clipped, 0);
}

TEST_P(HiDpiTest, TheCaptionPrintsAtTheDevicesPixelSize) {
  button->setCaption("Sharp");
  FontChoice device;
  device.dpi = 2 * device.dpi;
  auto font = Font::Load(device);
  ASSERT_TRUE(font.IsOk()) << font.GetStatus().Message();
  QImage expected;
  (void)ConvertFrame(Rendered("Sharp", font.Value()), expected);
  QImage frame = button->frame();
  EXPECT_EQ(frame.devicePixelRatio(), 2.0);
  frame.setDevicePixelRatio(1.0);
  EXPECT_EQ(frame, expected);
  // The size hints stay in the widget's pixels.
  EXPECT_LT(button->sizeHint().height(), 41);
}

// A picture of one colour, `side` pixels square, at `ratio` pixels to a
// pixel of its own.
QPixmap Square(int side, QColor colour, double ratio = 1.0) {
  QPixmap pixmap(side, side);
  pixmap.fill(colour);
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

// The frame's pixels of one colour.
int CountOf(const QImage& frame, QRgb colour) {
  int count = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) count += frame.pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

TEST_P(HiDpiTest, APictureKeepsItsSizeInTheWidgetsPixels) {
  const QColor colour(200, 30, 170);
  button->setCaption("");
  const QSize bare = button->sizeHint();
  button->setPicture(Square(16, colour));
  // 16 x 16 pixels cover 32 x 32 device pixels, and the hints grow by 16.
  EXPECT_EQ(CountOf(button->frame(), colour.rgb()), 32 * 32);
  EXPECT_EQ(button->sizeHint().height(), bare.height() + 16);
  // Drawn again, from the picture scaled before.
  QTest::mouseMove(button, QPoint(60, 20));
  button->setButtonStyle(static_cast<VitrelWidget::Style>(GetParam()));
  EXPECT_EQ(CountOf(button->frame(), colour.rgb()), 32 * 32);
  // Saved, it is the picture itself.
  MemoryPropertyBag bag;
  ASSERT_TRUE(button->writeProperties(bag).IsOk());
  const PropertyValue* saved = bag.Find("Picture");
  ASSERT_NE(saved, nullptr);
  const auto* picture = std::get_if<BagPicture>(saved);
  ASSERT_TRUE(picture != nullptr && picture->picture != nullptr);
  EXPECT_EQ(picture->picture->PixelWidth(), 16);
  EXPECT_EQ(picture->picture->PixelHeight(), 16);
}

TEST_P(HiDpiTest, APixmapOfTheScreensRatioIsDrawnAsItIs) {
  // A checkerboard of single pixels shows any scaling.
  const QColor light(230, 20, 40), dark(20, 40, 230);
  QImage board(32, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) board.setPixel(x, y, ((x + y) % 2 == 0 ? light : dark).rgb());
  }
  QPixmap pixmap = QPixmap::fromImage(board);
  pixmap.setDevicePixelRatio(2.0);
  button->setCaption("");
  button->setPicture(Square(16, light));
  const QSize logical = button->sizeHint();
  button->setPicture(pixmap);
  EXPECT_EQ(button->sizeHint(), logical);
  const QImage frame = button->frame();
  ASSERT_EQ(CountOf(frame, light.rgb()), 32 * 16);
  int left = frame.width(), top = frame.height();
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (frame.pixel(x, y) == light.rgb() || frame.pixel(x, y) == dark.rgb()) {
        left = std::min(left, x);
        top = std::min(top, y);
      }
    }
  }
  ASSERT_LE(left + 32, frame.width());
  ASSERT_LE(top + 32, frame.height());
  EXPECT_EQ(frame.copy(left, top, 32, 32).convertToFormat(QImage::Format_RGB32), board);
}

INSTANTIATE_TEST_SUITE_P(Styles, HiDpiTest,
                         ::testing::Values(eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock),
                         [](const auto& info) { return std::string(*NameOf(info.param)); });

}  // namespace
}  // namespace vitrel::qt

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // no application needed
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_SCALE_FACTOR", "2", 1);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
