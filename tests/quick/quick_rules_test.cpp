// The Qt Quick item's rules where a program chooses them: one
// application-wide default with the widget's (both host libraries loaded in
// one process, the default set before the application object exists), the
// buttons a program set kept across a change of rules, and a change in the
// middle of a press.

#include <gtest/gtest.h>

#include <QApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/quick/vitrel_quick_button.h>
#include "tests/qt/qt_support.h"

namespace vitrel::quick {
namespace {

// What the widget's library read of a default the item's library set
// before the QApplication was made (main, below).
bool gWidgetSawEarlyDefault = false;

class DefaultRules : public ::testing::Test {
 protected:
  void TearDown() override { VitrelQuickButton::setDefaultRules(VitrelQuickButton::ControlRules); }
};

TEST_F(DefaultRules, SetBeforeTheApplicationReachesTheWidgets) { EXPECT_TRUE(gWidgetSawEarlyDefault); }

TEST_F(DefaultRules, AreOneValueForWidgetsAndItems) {
  qt::VitrelWidget::setDefaultRules(qt::VitrelWidget::PushButtonRules);
  EXPECT_EQ(VitrelQuickButton::defaultRules(), VitrelQuickButton::PushButtonRules);
  VitrelQuickButton item;
  EXPECT_EQ(item.rules(), VitrelQuickButton::PushButtonRules);
  EXPECT_EQ(item.acceptedButtons(), Qt::LeftButton);
  EXPECT_EQ(item.acceptedMouseButtons(), Qt::LeftButton);

  VitrelQuickButton::setDefaultRules(VitrelQuickButton::ControlRules);
  EXPECT_EQ(qt::VitrelWidget::defaultRules(), qt::VitrelWidget::ControlRules);
  qt::VitrelWidget widget;
  EXPECT_EQ(widget.rules(), qt::VitrelWidget::ControlRules);
  VitrelQuickButton later;
  EXPECT_EQ(later.rules(), VitrelQuickButton::ControlRules);
  EXPECT_EQ(later.acceptedButtons(), Qt::AllButtons);
  // Buttons already made keep theirs.
  EXPECT_EQ(item.rules(), VitrelQuickButton::PushButtonRules);
}

TEST(QuickRules, TheButtonsAProgramSetStayAcrossAChangeOfRules) {
  struct Row {
    bool set;
    Qt::MouseButtons push;     // under PushButtonRules
    Qt::MouseButtons control;  // back under ControlRules
  };
  for (const Row& row : {Row{false, Qt::LeftButton, Qt::AllButtons},
                         Row{true, Qt::LeftButton | Qt::RightButton, Qt::LeftButton | Qt::RightButton}}) {
    VitrelQuickButton item;
    if (row.set) item.setAcceptedButtons(Qt::LeftButton | Qt::RightButton);
    QSignalSpy rules(&item, &VitrelQuickButton::rulesChanged);
    item.setRules(VitrelQuickButton::PushButtonRules);
    item.setRules(VitrelQuickButton::PushButtonRules);
    EXPECT_EQ(rules.count(), 1);
    EXPECT_EQ(item.acceptedButtons(), row.push);
    EXPECT_EQ(item.acceptedMouseButtons(), row.push);
    item.setRules(VitrelQuickButton::ControlRules);
    EXPECT_EQ(item.acceptedButtons(), row.control);
    EXPECT_EQ(rules.count(), 2);
  }
}

TEST(QuickRules, AChangeDuringAPressEndsItWithoutAClick) {
  for (const auto from : {VitrelQuickButton::PushButtonRules, VitrelQuickButton::ControlRules}) {
    QQuickWindow window;
    window.resize(200, 100);
    auto* item = new VitrelQuickButton(window.contentItem());
    item->setRules(from);
    item->setPosition({20, 20});
    item->setSize({120, 40});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(item, &VitrelQuickButton::clicked);
    QSignalSpy canceled(item, &VitrelQuickButton::canceled);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(80, 40));
    ASSERT_TRUE(item->isPressed()) << from;
    item->setRules(from == VitrelQuickButton::PushButtonRules ? VitrelQuickButton::ControlRules
                                                               : VitrelQuickButton::PushButtonRules);
    EXPECT_FALSE(item->isPressed());
    EXPECT_EQ(canceled.count(), 1);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(80, 40));
    EXPECT_EQ(clicked.count(), 0) << from;
    // The next click is the new rules' own.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(80, 40));
    EXPECT_EQ(clicked.count(), 1) << from;
  }
}

TEST(QuickRules, AutoRepeatIsThePushButtonRulesAlone) {
  QQuickWindow window;
  window.resize(200, 100);
  auto* item = new VitrelQuickButton(window.contentItem());
  item->setPosition({20, 20});
  item->setSize({120, 40});
  item->setAutoRepeat(true);
  item->setAutoRepeatDelay(10);
  item->setAutoRepeatInterval(10);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QSignalSpy clicked(item, &VitrelQuickButton::clicked);
  QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(80, 40));
  QTest::qWait(100);
  EXPECT_EQ(clicked.count(), 0);  // the control's rules: one click, on the release
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(80, 40));
  EXPECT_EQ(clicked.count(), 1);

  item->setRules(VitrelQuickButton::PushButtonRules);
  clicked.clear();
  QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(80, 40));
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() >= 2; }));
  // Turned off during the press, the repeat stops; the release still clicks.
  item->setAutoRepeat(false);
  const int repeated = clicked.count();
  QTest::qWait(50);
  EXPECT_EQ(clicked.count(), repeated);
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(80, 40));
  EXPECT_EQ(clicked.count(), repeated + 1);
}

// The looks drawn over the frame under PushButtonRules are the widget's:
// the same focus rectangle and the same checked shade, pixel for pixel, on
// a face the two hosts draw alike.
class SameLooksTest : public ::testing::TestWithParam<VitrelQuickButton::Style> {};

TEST_P(SameLooksTest, AsTheWidgetDrawsThem) {
  if (qApp->devicePixelRatio() != 1.0) GTEST_SKIP() << "compared at one device pixel to a pixel";
  const QColor container(40, 60, 80);
  for (const char* look : {"focus", "checked"}) {
    SCOPED_TRACE(look);
    const bool focus = std::string(look) == "focus";
    QQuickWindow window;
    window.setColor(container);
    window.resize(200, 100);
    auto* item = new VitrelQuickButton(window.contentItem());
    item->setRules(VitrelQuickButton::PushButtonRules);
    item->setButtonStyle(GetParam());
    item->setColorButtonDown(item->colorButtonUp());
    item->setCaption("OK");
    item->setSize({120, 40});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    qt::test::FocusWindow widgets;
    QPalette palette = widgets.window.palette();
    palette.setColor(QPalette::Window, container);
    widgets.window.setPalette(palette);
    qt::VitrelWidget* widget = widgets.AddButton({0, 0, 120, 40});
    widget->setRules(qt::VitrelWidget::PushButtonRules);
    widget->setButtonStyle(static_cast<qt::VitrelWidget::Style>(GetParam()));
    widget->setColorButtonDown(widget->colorButtonUp());
    widget->setCaption("OK");
    ASSERT_TRUE(widgets.ShowActive());

    // Each in turn in the active window, where the focus is a window's.
    if (focus) {
      widget->setFocus(Qt::TabFocusReason);
    } else {
      widget->setCheckable(true);
      widget->setChecked(true);
    }
    const QImage drawn = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (focus) {
      item->forceActiveFocus(Qt::TabFocusReason);
    } else {
      item->setCheckable(true);
      item->setChecked(true);
    }
    const QImage shown = window.grabWindow().copy(0, 0, 120, 40).convertToFormat(QImage::Format_ARGB32);
    // The widget's grab leaves out what lies under its cut corners.
    int differ = 0;
    int compared = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        if (qAlpha(drawn.pixel(x, y)) != 255) continue;
        ++compared;
        differ += drawn.pixel(x, y) != (shown.pixel(x, y) | 0xFF000000u) ? 1 : 0;
      }
    }
    EXPECT_GT(compared, 120 * 40 / 2);
    EXPECT_EQ(differ, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, SameLooksTest,
                         ::testing::Values(VitrelQuickButton::XP_Button, VitrelQuickButton::XP_ToolBarButton,
                                           VitrelQuickButton::Crystal, VitrelQuickButton::IceBlock));

// On a container too dark for the control's black, a push button's rules
// print the caption of the style that rests on its container in the
// palette's ButtonText, as a Controls Button's label reads; the control's
// rules keep their black.
TEST(QuickRules, TheCaptionReadsOnADarkContainerUnderPushButtonRules) {
  if (qApp->devicePixelRatio() != 1.0) GTEST_SKIP() << "counted at one device pixel to a pixel";
  const QPalette before = QGuiApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
  QGuiApplication::setPalette(dark);
  struct Row {
    VitrelQuickButton::Rules rules;
    bool light;  // caption pixels in ButtonText
  };
  for (const Row& row : {Row{VitrelQuickButton::ControlRules, false}, Row{VitrelQuickButton::PushButtonRules, true}}) {
    SCOPED_TRACE(row.rules);
    QQuickWindow window;
    window.setColor(QColor(53, 53, 53));
    window.resize(240, 120);
    auto* item = new VitrelQuickButton(window.contentItem());
    item->setRules(row.rules);
    item->setButtonStyle(VitrelQuickButton::XP_ToolBarButton);
    item->setText("&Open");
    // Away from the platform's cursor, which rests at the window's corner.
    item->setPosition({60, 40});
    item->setSize({120, 40});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    ASSERT_FALSE(item->isHovered());
    const QImage shown = window.grabWindow().copy(60, 40, 120, 40).convertToFormat(QImage::Format_RGB32);
    int light = 0, dark = 0;
    for (int y = 8; y < 32; ++y) {
      for (int x = 20; x < 100; ++x) {
        const int grey = qGray(shown.pixel(x, y));
        light += grey > 200 ? 1 : 0;
        dark += grey < 20 ? 1 : 0;
      }
    }
    EXPECT_EQ(light > 0, row.light) << light << " light pixels";
    EXPECT_EQ(dark > 0, !row.light) << dark << " dark pixels";
  }
  QGuiApplication::setPalette(before);
}

}  // namespace
}  // namespace vitrel::quick

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (std::getenv("QT_QUICK_BACKEND") == nullptr) setenv("QT_QUICK_BACKEND", "software", 1);
  vitrel::quick::VitrelQuickButton::setDefaultRules(vitrel::quick::VitrelQuickButton::PushButtonRules);
  vitrel::quick::gWidgetSawEarlyDefault =
      vitrel::qt::VitrelWidget::defaultRules() == vitrel::qt::VitrelWidget::PushButtonRules;
  vitrel::quick::VitrelQuickButton::setDefaultRules(vitrel::quick::VitrelQuickButton::ControlRules);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
