// The widget's two rule sets beside each other: what each shows where Qt
// alone knows the state (an Enter without a move, a pointer in a cut
// corner), the looks QPushButton's rules add where a style draws focus or
// checked as it draws rest, and a change of rules in the middle of a press.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QPalette>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <tuple>

#include <vitrel/host/qtgui/colour_mapping.h>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>
#include "tests/qt/qt_support.h"

namespace vitrel::qt {
namespace {

class RulesTest : public ::testing::TestWithParam<VitrelWidget::Rules> {
 protected:
  void SetUp() override {
    button = focus.AddButton({40, 40, 120, 40});
    button->setRules(GetParam());
    // Under the control's rules the poll's first tick raises MouseLeave:
    // the test starts after it. Under QPushButton's there is no poll.
    if (GetParam() == VitrelWidget::ControlRules) {
      ASSERT_TRUE(test::ShowPastTheFirstTick(focus.window, *button, QPoint(280, 180)));
    }
    ASSERT_TRUE(focus.ShowActive());
  }
  // Whether the last redraw asked for `state`, waiting for it a while.
  bool Drew(eState state) {
    for (int i = 0; i < 100 && lastAsked != static_cast<int>(state); ++i) QTest::qWait(5);
    return lastAsked == static_cast<int>(state);
  }
  test::FocusWindow focus;
  VitrelWidget* button = nullptr;
  int lastAsked = -1;
};

// A window that opens under a resting pointer gets an Enter and no move.
TEST_P(RulesTest, AnEnterWithoutAMoveShowsTheHover) {
  QSignalSpy entered(button, &VitrelWidget::mouseEntered);
  QObject::connect(button, &VitrelWidget::redrawn, [this](int asked, int) { lastAsked = asked; });
  const QPointF at(60, 20);
  QEnterEvent enter(at, at, button->mapToGlobal(at));
  QApplication::sendEvent(button, &enter);
  EXPECT_TRUE(Drew(eState::eHover));
  EXPECT_EQ(entered.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothRules, RulesTest,
                         ::testing::Values(VitrelWidget::ControlRules, VitrelWidget::PushButtonRules),
                         [](const auto& info) {
                           return std::string(info.param == VitrelWidget::ControlRules ? "Control" : "PushButton");
                         });

// Under QPushButton's rules the button is where its frame is opaque: a
// press in a rounded style's cut corner is not the button's.
TEST(PushButtonRulesTest, HitsOnlyTheFramesOpaquePixels) {
  test::FocusWindow focus;
  VitrelWidget* button = focus.AddButton({40, 40, 120, 40});
  button->setRules(VitrelWidget::PushButtonRules);
  button->setButtonStyle(VitrelWidget::Crystal);
  ASSERT_TRUE(focus.ShowActive());
  QSignalSpy pressed(button, &QAbstractButton::pressed);
  ASSERT_EQ(qAlpha(button->frame().pixel(0, 0)), 0);
  test::SendPress(*button, QPointF(0.5, 0.5));
  test::SendRelease(*button, QPointF(0.5, 0.5));
  EXPECT_EQ(pressed.count(), 0);
  test::SendPress(*button, QPointF(60, 20));
  test::SendRelease(*button, QPointF(60, 20));
  EXPECT_EQ(pressed.count(), 1);
}

// Each style's focused and checked buttons, as a user sees them: under
// QPushButton's rules each look differs from rest; under the control's the
// pixels are the control's own.
class StyleLookTest : public ::testing::TestWithParam<VitrelWidget::Style> {};

TEST_P(StyleLookTest, FocusAndCheckedShowUnderPushButtonRules) {
  for (const VitrelWidget::Rules rules : {VitrelWidget::ControlRules, VitrelWidget::PushButtonRules}) {
    test::FocusWindow focus;
    VitrelWidget* button = focus.AddButton({40, 40, 120, 40});
    button->setRules(rules);
    button->setButtonStyle(GetParam());
    button->setCaption("OK");
    ASSERT_TRUE(focus.ShowActive());
    const QImage rest = button->grab().toImage();
    ASSERT_FALSE(rest.isNull());
    button->setFocus();
    // Under the control's rules the focus look waits for the poll's tick.
    QTest::qWait(250);
    const QImage focused = button->grab().toImage();
    focus.other->setFocus();
    QTest::qWait(250);
    button->setCheckable(true);
    button->setChecked(true);
    const QImage checked = button->grab().toImage();
    if (rules == VitrelWidget::PushButtonRules) {
      EXPECT_NE(focused, rest) << "focus under PushButtonRules";
      EXPECT_NE(checked, rest) << "checked under PushButtonRules";
    } else {
      // The control's own looks: XP_Button's focus glow, the toolbar's
      // checked face (the rounded styles' is their rest face at the
      // default colours); the rest as rest.
      EXPECT_EQ(focused != rest, GetParam() == VitrelWidget::XP_Button) << "focus under ControlRules";
      EXPECT_EQ(checked != rest, GetParam() == VitrelWidget::XP_ToolBarButton) << "checked under ControlRules";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, StyleLookTest,
                         ::testing::Values(VitrelWidget::XP_Button, VitrelWidget::XP_ToolBarButton,
                                           VitrelWidget::Crystal, VitrelWidget::IceBlock));

// Fusion with a dark palette, as a dark desktop theme gives it, for the
// length of a test.
class DarkFusion {
 public:
  DarkFusion() : mPalette(QApplication::palette()), mStyle(QApplication::style()->name()) {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    QApplication::setPalette(dark);
  }
  ~DarkFusion() {
    QApplication::setStyle(QStyleFactory::create(mStyle));
    QApplication::setPalette(mPalette);
  }

 private:
  QPalette mPalette;
  QString mStyle;
};

// Whether the caption's most distinct pixel is `ink`: a small font's
// strokes may cover no pixel wholly.
bool NearlyIs(const QColor& pixel, const QColor& ink) {
  return std::abs(pixel.red() - ink.red()) <= 12 && std::abs(pixel.green() - ink.green()) <= 12 &&
         std::abs(pixel.blue() - ink.blue()) <= 12;
}

// In a dark palette, each style's caption at rest and hovered: under
// QPushButton's rules it reads (4.5 : 1 or more) wherever it is printed,
// taking the palette's ButtonText where the toolbar rests on the dark
// window; under the control's rules it is the control's black in every
// style, whatever the contrast.
class DarkPaletteTest
    : public ::testing::TestWithParam<std::tuple<VitrelWidget::Style, VitrelWidget::Rules, bool /*hovered*/>> {};

TEST_P(DarkPaletteTest, TheCaptionReadsUnderPushButtonRules) {
  const auto [style, rules, hovered] = GetParam();
  const DarkFusion dark;
  test::FocusWindow focus;
  VitrelWidget* captioned = focus.AddButton({10, 10, 120, 40});
  VitrelWidget* bare = focus.AddButton({10, 80, 120, 40});
  for (VitrelWidget* button : {captioned, bare}) {
    button->setRules(rules);
    button->setButtonStyle(style);
    button->setFocusPolicy(Qt::NoFocus);
  }
  captioned->setCaption("Apply");
  bare->setCaption("");
  // The pointer starts away from both buttons.
  if (rules == VitrelWidget::ControlRules) {
    ASSERT_TRUE(test::ShowPastTheFirstTick(focus.window, *captioned, QPoint(280, 180)));
  } else {
    QCursor::setPos(focus.window.mapToGlobal(QPoint(280, 180)));
  }
  ASSERT_TRUE(focus.ShowActive());
  // Each button as it looks hovered, when asked: under QPushButton's rules
  // from Qt's Enter; under the control's, the control's hover look drawn
  // directly, which no poll then undoes (the pointer stays away).
  const auto look = [hovered = hovered, rules = rules](VitrelWidget& button) {
    if (hovered && rules == VitrelWidget::ControlRules) {
      EXPECT_TRUE(button.button().RefreshButton(eState::eHover).IsOk());
    } else if (hovered) {
      int asked = -1;
      const auto connection =
          QObject::connect(&button, &VitrelWidget::redrawn, [&asked](int state, int) { asked = state; });
      const QPointF at(60, 20);
      QEnterEvent enter(at, at, button.mapToGlobal(at));
      QApplication::sendEvent(&button, &enter);
      QObject::disconnect(connection);
      EXPECT_EQ(asked, static_cast<int>(eState::eHover));
    }
    return button.grab().toImage();
  };
  const QImage with = look(*captioned);
  const QImage without = look(*bare);
  QColor ink;
  const double contrast = test::CaptionContrast(with, without, ink);
  ASSERT_GT(contrast, 1.0) << "no caption drawn";
  const bool onTheWindow = style == VitrelWidget::XP_ToolBarButton && !hovered;
  if (rules == VitrelWidget::PushButtonRules) {
    EXPECT_GE(contrast, kReadableContrast);
    EXPECT_TRUE(NearlyIs(ink, onTheWindow ? QColor(240, 240, 240) : QColor(Qt::black))) << ink.name().toStdString();
  } else {
    EXPECT_TRUE(NearlyIs(ink, Qt::black)) << ink.name().toStdString();
    // The control's own look: black on the dark window does not read.
    if (onTheWindow) {
      EXPECT_LT(contrast, kReadableContrast);
    }
  }
}

std::string DarkPaletteCaseName(const ::testing::TestParamInfo<DarkPaletteTest::ParamType>& info) {
  static const char* const kStyles[] = {"XP", "ToolBar", "Crystal", "IceBlock"};
  return std::string(kStyles[static_cast<int>(std::get<0>(info.param))]) +
         (std::get<1>(info.param) == VitrelWidget::ControlRules ? "_Control" : "_PushButton") +
         (std::get<2>(info.param) ? "_Hovered" : "_AtRest");
}

INSTANTIATE_TEST_SUITE_P(
    StylesAndRules, DarkPaletteTest,
    ::testing::Combine(::testing::Values(VitrelWidget::XP_Button, VitrelWidget::XP_ToolBarButton,
                                         VitrelWidget::Crystal, VitrelWidget::IceBlock),
                       ::testing::Values(VitrelWidget::ControlRules, VitrelWidget::PushButtonRules),
                       ::testing::Bool()),
    DarkPaletteCaseName);

// A change of rules ends a press under way without a click, and the new
// rules take the next press.
TEST(RulesChangeTest, EndsAPressWithoutAClick) {
  test::FocusWindow focus;
  VitrelWidget* button = focus.AddButton({40, 40, 120, 40});
  ASSERT_TRUE(focus.ShowActive());
  QSignalSpy released(button, &QAbstractButton::released);
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  test::SendPress(*button, QPointF(60, 20));
  ASSERT_TRUE(button->isDown());
  button->setRules(VitrelWidget::PushButtonRules);
  EXPECT_FALSE(button->isDown());
  EXPECT_EQ(released.count(), 1);
  test::SendRelease(*button, QPointF(60, 20));
  EXPECT_EQ(clicked.count(), 0);
  // Under QPushButton's rules only the left button presses.
  QTest::mouseClick(button, Qt::RightButton, {}, QPoint(60, 20));
  EXPECT_EQ(clicked.count(), 0);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 20));
  EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace vitrel::qt
