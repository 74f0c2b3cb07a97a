// VitrelWidget on a screen of two device pixels to a pixel (the test sets
// QT_SCALE_FACTOR to 2): the control draws at device pixels, so the widget
// shows exactly what `vitrel render` draws at twice the size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <cstdlib>

#include "app/render_button.h"
#include <vitrel/host/qt/vitrel_widget.h>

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

INSTANTIATE_TEST_SUITE_P(Styles, HiDpiTest,
                         ::testing::Values(eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock),
                         [](const auto& info) { return std::string(*NameOf(info.param)); });

}  // namespace
}  // namespace vitrel::qt

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_SCALE_FACTOR", "2", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
