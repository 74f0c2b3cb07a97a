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

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/quick/vitrel_quick_button.h>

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
