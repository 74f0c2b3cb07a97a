// The widget's two rule sets beside each other: what each shows where Qt
// alone knows the state (an Enter without a move, a pointer in a cut
// corner), the looks QPushButton's rules add where a style draws focus or
// checked as it draws rest, and a change of rules in the middle of a press.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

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
