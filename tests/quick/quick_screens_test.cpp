// A VitrelQuickButton whose window moves to a screen of another device
// pixel ratio (two offscreen screens, of one and two device pixels to a
// pixel): the control draws again at the new screen's device pixels, its
// caption at the new resolution, and the window shows what `vitrel render`
// draws at that size.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "app/render_button.h"
#include "tests/quick/quick_window.h"

namespace vitrel::quick {
namespace {

// The window's face pixels against `vitrel render` of the button at
// `ratio` device pixels to a pixel.
int WrongPixels(QQuickWindow& window, VitrelQuickButton& button, double ratio) {
  const QImage grab = window.grabWindow();
  const QSize device = button.frame().size();
  app::ButtonSetup setup;
  setup.size = {device.width(), device.height()};
  setup.buttonStyle = static_cast<eStyle>(button.buttonStyle());
  setup.caption = button.caption().toStdString();
  setup.parentColor = Color::FromRgb(test::kWindowColour.red(), test::kWindowColour.green(), test::kWindowColour.blue());
  FontChoice font;
  font.dpi = static_cast<int>(std::lround(font.dpi * ratio));
  setup.font = Font::Load(font).Value();
  const Image expected = app::RenderButton(setup).Value();
  const QPoint at(static_cast<int>(std::lround(20 * ratio)), static_cast<int>(std::lround(20 * ratio)));
  int wrong = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const Color pixel = expected.At(x, y);
      const QRgb want = pixel == kMaskColor ? test::kWindowColour.rgb() : qRgb(pixel.Red(), pixel.Green(), pixel.Blue());
      wrong += (grab.pixel(at + QPoint(x, y)) | 0xFF000000u) != want ? 1 : 0;
    }
  }
  return wrong;
}

TEST(QuickScreensTest, AMoveToAScreenOfTwiceTheRatioDrawsAtItsDevicePixels) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  ASSERT_EQ(screens[0]->devicePixelRatio(), 1.0);
  ASSERT_EQ(screens[1]->devicePixelRatio(), 2.0);
  test::QuickWindow shown(QRect(20, 20, 121, 41));
  shown.button->setButtonStyle(VitrelQuickButton::Crystal);
  shown.button->setCaption("Sharp");
  shown.window.setScreen(screens[0]);
  ASSERT_TRUE(shown.Show());
  EXPECT_EQ(shown.button->frame().size(), QSize(121, 41));
  EXPECT_EQ(WrongPixels(shown.window, *shown.button, 1.0), 0);

  shown.window.setPosition(screens[1]->geometry().topLeft() + QPoint(50, 50));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.button->frame().size() == QSize(242, 82); }, 5000))
      << "the frame is " << shown.button->frame().width() << "x" << shown.button->frame().height();
  // The window's own pixels follow with its next expose.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.window.grabWindow().width() == 400; }, 5000));
  EXPECT_EQ(WrongPixels(shown.window, *shown.button, 2.0), 0);

  shown.window.setPosition(QPoint(50, 50));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.button->frame().size() == QSize(121, 41); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.window.grabWindow().width() == 200; }, 5000));
  EXPECT_EQ(WrongPixels(shown.window, *shown.button, 1.0), 0);
}

}  // namespace
}  // namespace vitrel::quick

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" VITREL_SCREENS, 1);
  setenv("QT_QUICK_BACKEND", "software", 1);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
