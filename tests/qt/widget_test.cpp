// VitrelWidget in a Qt window: the same sequences as on the headless host
// give the same drawn states and signals.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

#include "app/render_button.h"
#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/qtgui/colour_mapping.h>
#include <vitrel/host/qtgui/frame_image.h>
#include <vitrel/host/qtgui/resting_poll.h>
#include <vitrel/control/vitrel_button.h>
#include "tests/qt/qt_support.h"

namespace vitrel::qt {
namespace {

using Words = std::vector<std::string>;

// Records the widget's drawn states and signals as words, in order.
class Recorder : public QObject {
 public:
  explicit Recorder(VitrelWidget& widget) {
    connect(&widget, &VitrelWidget::redrawn, this,
            [this](int, int painted) { words.emplace_back(*NameOf(static_cast<eState>(painted))); });
    connect(&widget, &VitrelWidget::clicked, this, [this] { words.emplace_back("Click"); });
    connect(&widget, &VitrelWidget::mouseEntered, this, [this] { words.emplace_back("MouseEnter"); });
    connect(&widget, &VitrelWidget::mouseLeft, this, [this] { words.emplace_back("MouseLeave"); });
  }
  Words words;
};

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    button = focus.AddButton({40, 40, 120, 40});
    // The timer runs from creation; its first tick with the pointer away
    // raises MouseLeave. Each test starts after it, however late a loaded
    // machine lets it come.
    recorder = std::make_unique<Recorder>(*button);
    QCursor::setPos(window.mapToGlobal(QPoint(280, 180)));  // away from the button
    ASSERT_TRUE(focus.ShowActive());
    for (int i = 0; i < 1000 && !Has("MouseLeave"); ++i) QTest::qWait(5);
    ASSERT_TRUE(Has("MouseLeave"));
    recorder->words.clear();
  }

  void MoveTo(QPoint local) {
    QCursor::setPos(button->mapToGlobal(local));
    QTest::mouseMove(button, local);
  }
  void Leave() {
    QCursor::setPos(window.mapToGlobal(QPoint(280, 180)));
    QTest::mouseMove(&window, QPoint(280, 180));
  }
  [[nodiscard]] bool Has(const std::string& word) const {
    return std::find(recorder->words.begin(), recorder->words.end(), word) != recorder->words.end();
  }
  // Waits for the poll to find the pointer elsewhere.
  void WaitForLeave() {
    for (int i = 0; i < 1000 && !Has("MouseLeave"); ++i) QTest::qWait(5);
  }

  test::FocusWindow focus;
  QWidget& window = focus.window;
  VitrelWidget* button = nullptr;
  std::unique_ptr<Recorder> recorder;
};

TEST_F(WidgetTest, HoverPressReleaseLeave) {
  MoveTo({20, 20});
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
  Leave();
  WaitForLeave();
  EXPECT_EQ(recorder->words, (Words{"eHover", "MouseEnter", "ePressed", "eHover", "Click", "eFocus", "MouseLeave"}));
}

TEST_F(WidgetTest, QtsLeaveEventChecksAtOnce) {
  MoveTo({20, 20});
  QCursor::setPos(window.mapToGlobal(QPoint(280, 180)));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  // No tick has run since the pointer went.
  EXPECT_EQ(recorder->words, (Words{"eHover", "MouseEnter", "eNormal", "MouseLeave"}));
  // Once the poll has stopped, a leave means nothing.
  QApplication::sendEvent(button, &leave);
  EXPECT_EQ(recorder->words.size(), 4u);
}

// With the pointer resting, the poll ticks seldom; what Qt reports that may
// take the widget from under the pointer makes it tick at the next turn of
// the event loop, with no wait for the slow tick.
TEST_F(WidgetTest, ReportsThatMayEndAHoverTickAtOnce) {
  const struct {
    const char* name;
    std::function<void(VitrelWidget&, std::unique_ptr<QWidget>&)> act;
  } cases[] = {
      {"hidden", [](VitrelWidget& button, std::unique_ptr<QWidget>&) { button.hide(); }},
      {"moved away", [](VitrelWidget& button, std::unique_ptr<QWidget>&) { button.move(150, 120); }},
      {"a window shown over it",
       [](VitrelWidget& button, std::unique_ptr<QWidget>& other) {
         other = std::make_unique<QWidget>();
         other->setGeometry(QRect(button.mapToGlobal(QPoint(0, 0)), QSize(120, 40)));
         other->show();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    button->show();
    button->move(40, 40);
    window.activateWindow();
    MoveTo({20, 20});
    QTest::qWait(30);  // the hover's first tick, after which the poll is slow
    ASSERT_TRUE(Has("MouseEnter"));
    ASSERT_FALSE(Has("MouseLeave"));
    std::unique_ptr<QWidget> other;
    c.act(*button, other);
    for (int i = 0; i < 5 && !Has("MouseLeave"); ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(Has("MouseLeave"));
    other.reset();
    Leave();
    WaitForLeave();
    recorder->words.clear();
  }
}

// However many buttons poll, the application has one watch for the windows
// that may cover them, and it serves each button whose poll runs: one poll
// stopping leaves it watching for the next.
TEST_F(WidgetTest, OneApplicationWatchServesEveryPoll) {
  auto* second = new VitrelWidget(&window);
  second->setGeometry(40, 100, 120, 40);
  second->show();
  Recorder secondWords(*second);
  for (int i = 0; i < 1000 && secondWords.words.empty(); ++i) QTest::qWait(5);  // its first tick
  MoveTo({20, 20});
  QTest::qWait(30);  // the first button's poll is paced and slow
  ASSERT_TRUE(Has("MouseEnter"));
  const QPoint onSecond = second->mapToGlobal(QPoint(20, 20));
  QCursor::setPos(onSecond);
  QTest::mouseMove(second, QPoint(20, 20));
  WaitForLeave();  // the first button's poll finds the pointer gone and stops
  QTest::qWait(30);  // the second button's poll is paced and slow
  const auto watches = QCoreApplication::instance()->findChildren<QObject*>(
      QString::fromLatin1(RestingPoll::kWatchName), Qt::FindDirectChildrenOnly);
  EXPECT_EQ(watches.size(), 1);
  secondWords.words.clear();
  QWidget cover;
  cover.setGeometry(QRect(onSecond - QPoint(20, 20), QSize(120, 40)));
  cover.show();
  for (int i = 0; i < 5 && secondWords.words.empty(); ++i) QCoreApplication::processEvents();
  EXPECT_EQ(secondWords.words, (Words{"eNormal", "MouseLeave"}));
}

TEST_F(WidgetTest, ReleaseOutsideStillClicks) {
  MoveTo({20, 20});
  QTest::mousePress(button, Qt::RightButton, {}, QPoint(20, 20));
  QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(200, 100));
  EXPECT_EQ(recorder->words, (Words{"eHover", "MouseEnter", "ePressed", "eHover", "Click"}));
}

TEST_F(WidgetTest, DoubleClickClicksTwice) {
  MoveTo({20, 20});
  // Through the window, as a real double click arrives: Qt turns the second
  // press into a double-click event.
  QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(60, 60));
  const auto clicks = std::count(recorder->words.begin(), recorder->words.end(), "Click");
  EXPECT_EQ(clicks, 2) << ::testing::PrintToString(recorder->words);
  EXPECT_EQ(std::count(recorder->words.begin(), recorder->words.end(), "ePressed"), 2);
}

TEST_F(WidgetTest, KeyboardFocusThenEnter) {
  button->setFocus();
  WaitForLeave();  // the next tick with the pointer away: eFocus
  QTest::keyPress(button, Qt::Key_Return);
  QTest::keyRelease(button, Qt::Key_Return);
  QTest::keyClick(button, Qt::Key_Space);  // no other key presses the button
  EXPECT_EQ(recorder->words, (Words{"eFocus", "MouseLeave", "ePressed", "eHover", "Click"}));
}

TEST_F(WidgetTest, HeldEnterRepeatsKeyDownsAndClicksOnce) {
  button->setFocus();
  WaitForLeave();
  recorder->words.clear();
  const auto send = [&](QEvent::Type type, bool repeated) {
    QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QString("\r"), repeated);
    QApplication::sendEvent(button, &key);
  };
  send(QEvent::KeyPress, false);
  for (int i = 0; i < 3; ++i) {  // as Qt delivers a held key
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
  }
  send(QEvent::KeyRelease, false);
  EXPECT_EQ(recorder->words, (Words{"ePressed", "ePressed", "ePressed", "ePressed", "eHover", "Click"}));
}

TEST_F(WidgetTest, QtsEnterStartsAHoverWithoutAMove) {
  // As a closing popup uncovers a pointer at rest: Qt's Enter alone.
  QCursor::setPos(button->mapToGlobal(QPoint(20, 20)));
  QEnterEvent enter(QPointF(20, 20), QPointF(60, 60), QPointF(button->mapToGlobal(QPoint(20, 20))));
  QApplication::sendEvent(button, &enter);
  QCoreApplication::processEvents();
  EXPECT_EQ(recorder->words, (Words{"eHover", "MouseEnter"}));
}

TEST_F(WidgetTest, AnimateClickPressesAtOnceAndClicksOnce) {
  button->animateClick();
  EXPECT_EQ(recorder->words, (Words{"ePressed"}));
  EXPECT_TRUE(button->isDown());
  for (int i = 0; i < 100 && !Has("Click"); ++i) QTest::qWait(5);
  QTest::qWait(30);
  EXPECT_EQ(recorder->words, (Words{"ePressed", "eHover", "Click"}));
  EXPECT_FALSE(button->isDown());
}

TEST_F(WidgetTest, CheckedDrawsOnlyChecked) {
  QSignalSpy changed(button, &VitrelWidget::CheckedChanged);
  button->setChecked(true);
  MoveTo({20, 20});
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(button->checked());
  EXPECT_EQ(recorder->words, (Words{"eChecked", "MouseEnter", "eChecked", "eChecked", "Click"}));
}

TEST_F(WidgetTest, SiblingAboveCountsAsOutside) {
  QWidget cover(&window);
  cover.setGeometry(40, 40, 50, 40);  // the button's left part
  cover.show();
  cover.raise();
  MoveTo({100, 20});
  QCursor::setPos(button->mapToGlobal(QPoint(10, 20)));  // under the cover now
  WaitForLeave();
  EXPECT_EQ(recorder->words, (Words{"eHover", "MouseEnter", "eNormal", "MouseLeave"}));
}

TEST_F(WidgetTest, ClickInACutCornerReachesTheWidgetBeneath) {
  button->setButtonStyle(VitrelWidget::Style::Crystal);
  int beneath = 0;
  class Beneath : public QWidget {
   public:
    Beneath(QWidget* parent, int& presses) : QWidget(parent), mPresses(presses) {}
    void mousePressEvent(QMouseEvent*) override { ++mPresses; }
    int& mPresses;
  };
  Beneath under(&window, beneath);
  under.setGeometry(button->geometry());
  under.show();
  under.stackUnder(button);
  QSignalSpy clicked(button, &VitrelWidget::clicked);
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(41, 41));  // the corner
  EXPECT_EQ(beneath, 1);
  EXPECT_EQ(clicked.count(), 0);
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 60));  // the face
  EXPECT_EQ(beneath, 1);
  EXPECT_EQ(clicked.count(), 1);
}

TEST_F(WidgetTest, PropertiesRoundTripThroughQtsPropertySystem) {
  QSignalSpy caption(button, &VitrelWidget::CaptionChanged);
  EXPECT_TRUE(button->setProperty("Caption", QString("Grüße")));
  EXPECT_EQ(button->property("Caption").toString(), QString("Grüße"));
  EXPECT_EQ(caption.count(), 1);
  EXPECT_TRUE(button->setProperty("Style", "IceBlock"));
  EXPECT_EQ(button->buttonStyle(), VitrelWidget::Style::IceBlock);
  EXPECT_TRUE(button->setProperty("PictureAlignment", QVariant::fromValue(VitrelWidget::Alignment::PIC_RIGHT)));
  EXPECT_EQ(button->pictureAlignment(), VitrelWidget::Alignment::PIC_RIGHT);
  EXPECT_TRUE(button->setProperty("ColorButtonUp", QColor(1, 2, 3)));
  EXPECT_EQ(button->property("ColorButtonUp").value<QColor>(), QColor(1, 2, 3));
  EXPECT_TRUE(button->setProperty("Checked", true));
  EXPECT_TRUE(button->property("Checked").toBool());
  EXPECT_TRUE(button->setProperty("DisplayHand", true));
  EXPECT_TRUE(button->property("DisplayHand").toBool());
  QPixmap red(8, 8);
  red.fill(Qt::red);
  EXPECT_TRUE(button->setProperty("Picture", red));
  EXPECT_FALSE(button->property("Picture").value<QPixmap>().isNull());
  EXPECT_TRUE(button->lastStatus().IsOk()) << button->lastStatus().Message();
}

TEST_F(WidgetTest, FrameMatchesTheHeadlessRendering) {
  button->setButtonStyle(VitrelWidget::Style::XP_ToolBarButton);
  MoveTo({20, 20});
  app::ButtonSetup setup;
  setup.size = {120, 40};
  setup.style = eStyle::XP_ToolBarButton;
  setup.state = eState::eHover;
  setup.parentColor = FromQColor(window.palette().color(window.backgroundRole()));
  auto expected = app::RenderButton(setup);
  ASSERT_TRUE(expected.IsOk()) << expected.GetStatus().Message();
  EXPECT_EQ(button->frame(), ToQImage(expected.Value()));
}

}  // namespace
}  // namespace vitrel::qt
