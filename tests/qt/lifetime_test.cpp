// A slot that deletes the widget, connected to any of the widget's own
// signals: the widget goes, nothing touches it afterwards, and the window
// and the other buttons in it go on working. Run under AddressSanitizer,
// a use after free fails the suite.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/control/vitrel_button.h>
#include "tests/qt/qt_support.h"

namespace vitrel::qt {
namespace {

// How the slot gets rid of the widget.
enum class Deletion { kDelete, kDeleteLater, kDeleteInNestedLoop };

struct Case {
  const char* name;
  // Connects `slot` to one signal of the widget.
  std::function<void(VitrelWidget&, std::function<void()>)> connect;
  // Makes the widget raise that signal.
  std::function<void(VitrelWidget&, QWidget& window)> act;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

template <typename Signal>
std::function<void(VitrelWidget&, std::function<void()>)> On(Signal signal) {
  return [signal](VitrelWidget& widget, std::function<void()> slot) { QObject::connect(&widget, signal, slot); };
}

// The first redraw after the slot is connected.
std::function<void(VitrelWidget&, std::function<void()>)> OnRedraw() {
  return [](VitrelWidget& widget, std::function<void()> slot) {
    QObject::connect(&widget, &VitrelWidget::redrawn, slot);
  };
}

void Hover(VitrelWidget& widget) { test::SendMove(widget, QPointF(20, 20)); }

void Click(VitrelWidget& widget, QWidget& window) {
  const QPoint at = widget.mapTo(&window, QPoint(30, 20));
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
}

void Leave(VitrelWidget& widget, QWidget& window) {
  Hover(widget);
  QCursor::setPos(window.mapToGlobal(QPoint(290, 190)));
  test::SendLeave(widget);
}

const Case kCases[] = {
    {"clicked_by_the_mouse", On(&VitrelWidget::clicked), Click},
    {"pressed_by_the_mouse", On(&VitrelWidget::pressed), Click},
    {"released_by_the_mouse", On(&VitrelWidget::released), Click},
    {"clicked_by_the_click_slot", On(&VitrelWidget::clicked), [](VitrelWidget& widget, QWidget&) { widget.click(); }},
    {"pressed_by_the_click_slot", On(&VitrelWidget::pressed), [](VitrelWidget& widget, QWidget&) { widget.click(); }},

    {"clicked_by_enter",
     On(&VitrelWidget::clicked),
     [](VitrelWidget& widget, QWidget&) {
       widget.setFocus();
       QTest::keyPress(&widget, Qt::Key_Return);
       QTest::keyRelease(&widget, Qt::Key_Return);
     }},
    {"pressed_redraw", OnRedraw(), Click},
    {"mouse_entered", On(&VitrelWidget::mouseEntered), [](VitrelWidget& widget, QWidget&) { Hover(widget); }},
    {"mouse_left", On(&VitrelWidget::mouseLeft), Leave},
    {"mouse_left_on_a_tick",
     On(&VitrelWidget::mouseLeft),
     [](VitrelWidget& widget, QWidget& window) {
       Hover(widget);
       QCursor::setPos(window.mapToGlobal(QPoint(290, 190)));
       QPointer<VitrelWidget> alive(&widget);
       for (int i = 0; i < 200 && alive; ++i) QTest::qWait(5);
     }},
    {"caption_changed",
     On(&VitrelWidget::CaptionChanged),
     [](VitrelWidget& widget, QWidget&) { widget.setCaption("gone"); }},
    {"caption_through_the_property_system",
     On(&VitrelWidget::CaptionChanged),
     [](VitrelWidget& widget, QWidget&) { widget.setProperty("text", QString("gone")); }},
    {"checked_changed", On(&VitrelWidget::CheckedChanged), [](VitrelWidget& widget, QWidget&) { widget.setChecked(true); }},
    {"toggled", On(&VitrelWidget::toggled), [](VitrelWidget& widget, QWidget&) { widget.setChecked(true); }},
    {"style_changed",
     On(&VitrelWidget::StyleChanged),
     [](VitrelWidget& widget, QWidget&) { widget.setButtonStyle(VitrelWidget::Crystal); }},
    {"picture_changed",
     On(&VitrelWidget::PictureChanged),
     [](VitrelWidget& widget, QWidget&) {
       QPixmap red(8, 8);
       red.fill(Qt::red);
       widget.setPicture(red);
     }},
    {"picture_alignment_changed",
     On(&VitrelWidget::PictureAlignmentChanged),
     [](VitrelWidget& widget, QWidget&) { widget.setPictureAlignment(VitrelWidget::PIC_LEFT); }},
    {"redraw_after_a_colour_change",
     OnRedraw(),
     [](VitrelWidget& widget, QWidget&) { widget.setColorButtonUp(QColor(1, 2, 3)); }},
    {"redraw_when_the_focus_goes",
     OnRedraw(),
     [](VitrelWidget&, QWidget& window) { window.findChild<QWidget*>("other")->setFocus(); }},
    {"redraw_while_reading_properties",
     OnRedraw(),
     [](VitrelWidget& widget, QWidget&) {
       MemoryPropertyBag bag;
       bag.Set("Caption", std::string("stored"));
       (void)widget.readProperties(bag);
     }},
};

// Redraws that Qt's own handling of a change asks for, which goes on using
// the widget after the change: a slot deletes it there with deleteLater.
const Case kInsideQt[] = {
    {"redraw_after_a_resize", OnRedraw(), [](VitrelWidget& widget, QWidget&) { widget.resize(99, 33); }},
    {"redraw_after_a_palette_change",
     OnRedraw(),
     [](VitrelWidget& widget, QWidget&) {
       QPalette palette = widget.palette();
       palette.setColor(QPalette::Button, QColor(10, 20, 30));
       widget.setPalette(palette);
     }},
    {"redraw_after_a_font_change",
     OnRedraw(),
     [](VitrelWidget& widget, QWidget&) {
       QFont font = widget.font();
       font.setPointSizeF(font.pointSizeF() + 3);
       widget.setFont(font);
     }},
};

class DeletedFromItsSignal : public ::testing::TestWithParam<std::tuple<Case, Deletion>> {
 protected:
  void SetUp() override {
    doomed = focus.AddButton({10, 10, 120, 40});
    neighbour = focus.AddButton({10, 100, 120, 40});
    QSignalSpy neighbourLeft(neighbour.data(), &VitrelWidget::mouseLeft);
    QCursor::setPos(window.mapToGlobal(QPoint(290, 190)));
    ASSERT_TRUE(focus.ShowActive());
    QSignalSpy doomedLeft(doomed.data(), &VitrelWidget::mouseLeft);
    doomed->setFocus();
    // The next tick, after the focus (or the first after creation, if a
    // loaded machine has not let it come yet), finds the pointer away and
    // stops the poll; the neighbour's first does the same.
    ASSERT_TRUE(doomedLeft.count() > 0 || doomedLeft.wait(5000));
    ASSERT_TRUE(neighbourLeft.count() > 0 || neighbourLeft.wait(5000));
  }

  test::FocusWindow focus{{250, 150, 10, 10}};
  QWidget& window = focus.window;
  QPointer<VitrelWidget> doomed;
  QPointer<VitrelWidget> neighbour;
};

TEST_P(DeletedFromItsSignal, GoesAndLeavesTheWindowWorking) {
  const auto& [c, deletion] = GetParam();
  VitrelWidget* widget = doomed.data();
  int calls = 0;
  c.connect(*widget, [this, deletion = deletion, &calls] {
    ++calls;
    if (doomed.isNull()) return;
    switch (deletion) {
      case Deletion::kDelete: delete doomed.data(); break;
      case Deletion::kDeleteLater: doomed->deleteLater(); break;
      case Deletion::kDeleteInNestedLoop: {
        // As a modal dialog opened from the slot would: events, ticks and
        // the deletion all arrive inside the slot.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [this] { delete doomed.data(); });
        QTimer::singleShot(30, &loop, &QEventLoop::quit);
        loop.exec();
        break;
      }
    }
  });
  c.act(*widget, window);
  QTest::qWait(10);  // deleteLater's turn
  EXPECT_TRUE(doomed.isNull());
  EXPECT_GE(calls, 1);

  // The rest of the window is unharmed.
  ASSERT_FALSE(neighbour.isNull());
  int clicks = 0;
  QObject::connect(neighbour, &VitrelWidget::clicked, [&clicks] { ++clicks; });
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(60, 120));
  EXPECT_EQ(clicks, 1);
}

std::string Name(const std::tuple<Case, Deletion>& param) {
  const Deletion deletion = std::get<1>(param);
  return std::string(std::get<0>(param).name) + (deletion == Deletion::kDelete        ? "_delete"
                                                 : deletion == Deletion::kDeleteLater ? "_deleteLater"
                                                                                      : "_nested_loop");
}

INSTANTIATE_TEST_SUITE_P(Signals, DeletedFromItsSignal,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Deletion::kDelete, Deletion::kDeleteLater,
                                                              Deletion::kDeleteInNestedLoop)),
                         [](const auto& info) { return Name(info.param); });
INSTANTIATE_TEST_SUITE_P(InsideQt, DeletedFromItsSignal,
                         ::testing::Combine(::testing::ValuesIn(kInsideQt), ::testing::Values(Deletion::kDeleteLater)),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace vitrel::qt

namespace vitrel::qt {
namespace {

// A slot that runs an event loop of its own, as a modal dialog opened from
// `clicked` does: the poll's ticks wait until the slot returns, so the
// control never hears a tick in the middle of its click.
TEST(ReentrancyTest, NoTickInterruptsANotification) {
  QWidget window;
  window.resize(300, 200);
  auto* button = new VitrelWidget(&window);
  button->setGeometry(10, 10, 120, 40);
  ASSERT_TRUE(test::ShowPastTheFirstTick(window, *button, QPoint(290, 190)));
  std::vector<std::string> words;
  QObject::connect(button, &VitrelWidget::mouseLeft, [&words] { words.emplace_back("MouseLeave"); });
  QObject::connect(button, &VitrelWidget::clicked, [&words] {
    words.emplace_back("Click");
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();  // ticks are due all along: the pointer is away
    words.emplace_back("Click returns");
  });
  test::SendMove(*button, QPointF(20, 20));  // the poll runs
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
  for (int i = 0; i < 100 && words.size() < 3; ++i) QTest::qWait(5);
  EXPECT_EQ(words, (std::vector<std::string>{"Click", "Click returns", "MouseLeave"}));
}

}  // namespace
}  // namespace vitrel::qt

#include <sys/resource.h>

#include <limits>
#include <fstream>

#include <vitrel/host/headless/headless_host.h>

namespace vitrel::qt {
namespace {

// Sizes past what the control draws: the control refuses them as it does
// on the headless host, the widget keeps the frame it had and stays usable,
// and the masks and images it makes stay within that frame's extent.
struct Oversize {
  const char* name;
  QSize size;
};

void PrintTo(const Oversize& c, std::ostream* out) { *out << c.name; }

const Oversize kOversizes[] = {
    {"a_hundred_thousand_square", {100000, 100000}},
    {"twenty_thousand_square", {20000, 20000}},
    {"one_side_past_the_buffer", {16385, 40}},
    {"past_the_pixel_budget", {4097, 4097}},
    {"as_tall_as_qt_allows", {120, QWIDGETSIZE_MAX}},
};

// The status the headless host gets for the same size.
std::string HeadlessRefusal(QSize size) {
  headless::HeadlessHost host;
  if (!host.OpenNew().IsOk()) return "the headless host did not open";
  const Status status = host.Resize(static_cast<float>(size.width()), static_cast<float>(size.height()));
  return status.IsOk() ? "accepted" : status.Message();
}

// Hovers, presses and releases at the widget's top left, which publish
// frames (and their masks) at the size the widget is now.
void HoverAndPress(VitrelWidget& widget) {
  const QPointF at(20, 20);
  test::SendMove(widget, at);
  test::SendPress(widget, at);
  test::SendRelease(widget, at);
}

// A window with a Crystal button, whose cut corners make a mask.
struct MaskedButton {
  MaskedButton() {
    window.resize(300, 200);
    button = new VitrelWidget(&window);
    button->setGeometry(10, 10, 120, 40);
    button->setButtonStyle(VitrelWidget::Crystal);
  }
  ::testing::AssertionResult Show() { return test::ShowPastTheFirstTick(window, *button, QPoint(290, 190)); }
  QWidget window;
  VitrelWidget* button = nullptr;
};

class OversizedTest : public ::testing::TestWithParam<Oversize> {
 protected:
  void SetUp() override { ASSERT_TRUE(shown.Show()); }

  MaskedButton shown;
  VitrelWidget* button = shown.button;
};

TEST_P(OversizedTest, IsRefusedAsOnTheHeadlessHostAndNothingCrashes) {
  const QSize size = GetParam().size;
  const QSize drawn = button->frame().size();
  button->resize(size);
  ASSERT_EQ(button->size(), size);
  EXPECT_EQ(button->lastStatus().Message(), HeadlessRefusal(size));
  HoverAndPress(*button);
  button->repaint();  // the window's backing store is its own 300 × 200
  // The frame it had, and a mask no larger than that frame.
  EXPECT_EQ(button->frame().size(), drawn);
  EXPECT_TRUE(QRect(QPoint(), drawn).contains(button->mask().boundingRect()));
  // As on the headless host, a press ends at its redraw: no click.
  int clicks = 0;
  QObject::connect(button, &VitrelWidget::clicked, [&clicks] { ++clicks; });
  HoverAndPress(*button);
  EXPECT_EQ(clicks, 0);

  // Back at a size it draws, it draws at that size and clicks again.
  button->resize(100, 30);
  EXPECT_EQ(button->frame().size(), QSize(100, 30));
  HoverAndPress(*button);
  EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OversizedTest, ::testing::ValuesIn(kOversizes),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLimitsAddressSpace = false;  // the sanitizers reserve terabytes of shadow
#else
constexpr bool kLimitsAddressSpace = true;
#endif

// The address space the process uses now, in bytes.
rlim_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmSize:") {
      rlim_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

// With little memory to spare, a size the control refuses leaves nothing
// that the widget could not allocate: it paints on, within the limit. Run in
// a process of its own, which exits 0 when all went well.
enum Outcome { kRefused, kEither };
[[noreturn]] void ResizeUnderALimit(QSize size, Outcome outcome, rlim_t spareMegabytes = 256) {
  MaskedButton shown;
  VitrelWidget* button = shown.button;
  if (!shown.Show()) std::_Exit(2);
  const rlimit limit{AddressSpaceInUse() + (spareMegabytes << 20), RLIM_INFINITY};
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
  button->resize(size);
  HoverAndPress(*button);
  button->repaint();
  button->setEnabled(false);  // the dimmed frame is an image of its own
  button->repaint();
  std::_Exit(outcome == kRefused && button->lastStatus().IsOk() ? 4 : 0);
}

// A size the control refuses, and one it draws whose images Qt then cannot
// allocate: the widget paints what it could make (its container colour
// around the frame it had, or no frame at all), and nothing is written
// through an image that was never made.
TEST(OversizedUnderALimitTest, TwentyThousandSquareInAQuarterGigabyte) {
  if (!kLimitsAddressSpace) GTEST_SKIP() << "an address-space limit and a sanitizer do not mix";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ResizeUnderALimit(QSize(20000, 20000), kRefused), ::testing::ExitedWithCode(0), "");
}

TEST(OversizedUnderALimitTest, FourThousandSquareInAHundredMegabytes) {
  if (!kLimitsAddressSpace) GTEST_SKIP() << "an address-space limit and a sanitizer do not mix";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ResizeUnderALimit(QSize(4000, 4000), kEither, 100), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vitrel::qt

#include <thread>

namespace vitrel::qt {
namespace {

// The widget and its control belong to the GUI thread; a debug build stops
// a call from any other thread where it enters the control.
#ifndef QT_NO_DEBUG
TEST(GuiThreadTest, ACallFromAnotherThreadStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        VitrelWidget widget;
        std::thread([&widget] { widget.setButtonStyle(VitrelWidget::Crystal); }).join();
      },
      "GUI thread");
}
#endif

}  // namespace
}  // namespace vitrel::qt
