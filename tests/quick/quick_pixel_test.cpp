// What a Qt Quick window shows of a VitrelQuickButton: exactly what `vitrel
// render` draws at the window's device pixels (the test runs at ratios 1,
// 1.25, 1.5, 1.75 and 2), one texture per kept frame, and the frame's
// transparent pixels as the item's shape.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <string>

#include "app/render_button.h"
#include "tests/quick/quick_window.h"
#include <vitrel/host/quick/vitrel_quick_button_p.h>

namespace vitrel::quick {
namespace {

struct PixelCase {
  eStyle style;
  eState state;
  bool checked;
  const char* caption;
  QRectF place = QRectF(21, 17, 121, 41);  // in the window, or in the parent
  // A parent item's x before the window shows and after, which moves the
  // button as much; the button lies in the window's content when both are 0.
  double parentFrom = 0, parentTo = 0;
  friend void PrintTo(const PixelCase& c, std::ostream* out) {
    *out << *vitrel::NameOf(c.style) << " " << *vitrel::NameOf(c.state) << (c.checked ? " checked" : "") << " at "
         << c.place.x() << "," << c.place.y();
    if (c.parentFrom != c.parentTo) *out << " in a parent moved from " << c.parentFrom << " to " << c.parentTo;
  }
};

std::string NameOf(const ::testing::TestParamInfo<PixelCase>& info) {
  return std::string(*vitrel::NameOf(info.param.style)) + "_" + std::string(*vitrel::NameOf(info.param.state)) +
         (info.param.checked ? "_Checked" : "") + (info.param.caption[0] != '\0' ? "_Caption" : "") +
         (info.param.place.x() != std::floor(info.param.place.x()) ? "_BetweenPixels" : "") +
         (info.param.parentFrom != info.param.parentTo ? "_ParentMoved" : "");
}

class QuickPixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(QuickPixelTest, TheWindowShowsTheRenderAtItsDevicePixels) {
  const PixelCase& c = GetParam();
  test::QuickWindow shown(c.place);
  VitrelQuickButton& button = *shown.button;
  button.setButtonStyle(static_cast<VitrelQuickButton::Style>(c.style));
  button.setCaption(c.caption);
  button.setChecked(c.checked);
  QQuickItem parent(shown.window.contentItem());
  if (c.parentFrom != c.parentTo) {
    parent.setPosition(QPointF(c.parentFrom, 0));
    parent.setSize(shown.window.size());
    button.setParentItem(&parent);
  }
  ASSERT_TRUE(shown.Show());
  ASSERT_TRUE(button.button().RefreshButton(c.state).IsOk());
  if (c.parentFrom != c.parentTo) {
    (void)shown.window.grabWindow();  // shown once where the parent was
    parent.setX(c.parentTo);
  }
  const QImage grab = shown.window.grabWindow();
  const double ratio = shown.window.effectiveDevicePixelRatio();
  ASSERT_EQ(ratio, qGuiApp->devicePixelRatio());

  // The item's corner and far edges each round to a device pixel.
  const auto edge = [ratio](double logical) { return static_cast<int>(std::lround(logical * ratio)); };
  const QRectF at = c.place.translated(c.parentTo, 0);
  const QRect device(QPoint(edge(at.x()), edge(at.y())), QPoint(edge(at.right()) - 1, edge(at.bottom()) - 1));
  ASSERT_EQ(button.frame().size(), device.size());

  app::ButtonSetup setup;
  setup.size = {device.width(), device.height()};
  setup.buttonStyle = c.style;
  setup.state = c.state;
  setup.checked = c.checked;
  setup.caption.emplace(c.caption);
  setup.parentColor = Color::FromRgb(test::kWindowColour.red(), test::kWindowColour.green(), test::kWindowColour.blue());
  FontChoice font;
  font.dpi = static_cast<int>(std::lround(font.dpi * ratio));
  auto loaded = Font::Load(font);
  ASSERT_TRUE(loaded.IsOk()) << loaded.GetStatus().Message();
  setup.font = loaded.Value();
  auto rendered = app::RenderButton(setup);
  ASSERT_TRUE(rendered.IsOk()) << rendered.GetStatus().Message();
  const Image& expected = rendered.Value();

  int wrong = 0, face = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const Color pixel = expected.At(x, y);
      const QRgb want = pixel == kMaskColor ? test::kWindowColour.rgb() : qRgb(pixel.Red(), pixel.Green(), pixel.Blue());
      face += pixel == kMaskColor ? 0 : 1;
      wrong += (grab.pixel(device.x() + x, device.y() + y) | 0xFF000000u) != want ? 1 : 0;
    }
  }
  EXPECT_GT(face, device.width() * device.height() / 2);
  EXPECT_EQ(wrong, 0) << "of " << device.width() * device.height() << " pixels";
  // Nothing drawn outside the item's device pixels.
  for (const QPoint outside : {device.topLeft() - QPoint(1, 1), device.bottomRight() + QPoint(1, 1)}) {
    EXPECT_EQ(grab.pixel(outside) | 0xFF000000u, test::kWindowColour.rgb());
  }
}

constexpr eStyle kStyles[] = {eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock};

std::vector<PixelCase> PixelCases() {
  std::vector<PixelCase> cases;
  for (const eStyle style : kStyles) {
    for (const eState state : {eState::eNormal, eState::ePressed, eState::eFocus, eState::eHover}) {
      cases.push_back({style, state, false, ""});
    }
    cases.push_back({style, eState::eNormal, true, ""});
    cases.push_back({style, eState::eHover, false, "Save"});
    // An item whose place and size fall between pixels still covers whole
    // device pixels.
    cases.push_back({style, eState::eNormal, false, "Save", QRectF(20.4, 16.7, 120.3, 40.6)});
    // A parent's move by a fraction of a pixel places the button again on
    // whole device pixels.
    cases.push_back({style, eState::eNormal, false, "Save", QRectF(11, 17, 121, 41), 10.4, 10.7});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStyleAndState, QuickPixelTest, ::testing::ValuesIn(PixelCases()), NameOf);

// A hover that comes and goes shows two kept frames: each made into a
// texture once, then swapped.
TEST(QuickTextureTest, AHoverLoopMakesTwoTextures) {
  test::QuickWindow shown(QRect(20, 20, 120, 40));
  ASSERT_TRUE(shown.Show());
  VitrelQuickButtonPrivate& d = VitrelQuickButtonPrivate::Of(*shown.button);
  (void)shown.window.grabWindow();
  const int before = d.mTexturesMade;
  QSignalSpy entered(shown.button, &VitrelQuickButton::mouseEntered);
  QSignalSpy left(shown.button, &VitrelQuickButton::mouseLeft);
  // On an X server the pointer's moves come back as events of their own:
  // each is waited for.
  for (int i = 0; i < 20; ++i) {
    QCursor::setPos(shown.window.mapToGlobal(QPoint(80, 40)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.count() > i; }, 5000));
    (void)shown.window.grabWindow();
    QCursor::setPos(shown.window.mapToGlobal(QPoint(180, 90)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return left.count() > i; }, 5000));
    (void)shown.window.grabWindow();
  }
  EXPECT_LE(d.mTexturesMade - before, 1);  // the hover's; the normal frame's was made before
  EXPECT_LE(d.mTexturesMade, 2);
}

// The item is transparent where the frame is: the cut corners of a rounded
// style let the pointer through, after the program's own containmentMask.
TEST(QuickShapeTest, TheCornersAreNotTheItem) {
  test::QuickWindow shown(QRect(20, 20, 120, 40));
  shown.button->setButtonStyle(VitrelQuickButton::Crystal);
  ASSERT_TRUE(shown.Show());
  VitrelQuickButton& button = *shown.button;
  EXPECT_FALSE(button.contains(QPointF(0.5, 0.5)));
  EXPECT_FALSE(button.contains(QPointF(119.5, 39.5)));
  EXPECT_TRUE(button.contains(QPointF(60, 20)));
  EXPECT_FALSE(button.contains(QPointF(-1, 20)));
  QQuickItem left(shown.window.contentItem());
  left.setSize(QSizeF(60, 40));
  button.setContainmentMask(&left);
  EXPECT_TRUE(button.contains(QPointF(30, 20)));
  EXPECT_FALSE(button.contains(QPointF(90, 20)));
}

}  // namespace
}  // namespace vitrel::quick
