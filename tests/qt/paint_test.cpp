// How VitrelWidget turns published frames into what the window shows: the
// conversion, the shape key behind the mask, and the window's pixels after
// hovers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <functional>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/qtgui/colour_mapping.h>
#include <vitrel/host/qtgui/frame_image.h>
#include <vitrel/control/vitrel_button.h>
#include "tests/qt/qt_support.h"

namespace vitrel::qt {
namespace {

constexpr Color kRed = Color::FromRgb(200, 0, 0);
constexpr Color kBlue = Color::FromRgb(0, 0, 200);

// A small frame from rows of characters: '.' transparent, 'r' red, 'b' blue.
Image FrameOf(std::initializer_list<std::string_view> rows) {
  Image image;
  image.height = static_cast<int>(rows.size());
  image.width = static_cast<int>(rows.begin()->size());
  for (const std::string_view row : rows) {
    for (const char c : row) image.pixels.push_back(c == '.' ? kMaskColor : c == 'r' ? kRed : kBlue);
  }
  return image;
}

struct ShapePair {
  const char* name;
  Image a, b;
  bool same;
};

void PrintTo(const ShapePair& pair, std::ostream* out) { *out << pair.name; }

class FrameShapeTest : public ::testing::TestWithParam<ShapePair> {};

TEST_P(FrameShapeTest, KeyFollowsTheTransparentPixelsOnly) {
  const ShapePair& pair = GetParam();
  EXPECT_EQ(ShapeOf(pair.a) == ShapeOf(pair.b), pair.same);
  // Converting gives the same shape as looking at the control's pixels.
  QImage converted;
  EXPECT_EQ(ConvertFrame(pair.a, converted), ShapeOf(pair.a));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, FrameShapeTest,
    ::testing::Values(ShapePair{"other_colours", FrameOf({".rr.", "rrrr"}), FrameOf({".bb.", "rbbr"}), true},
                      ShapePair{"hole_moved", FrameOf({".rr.", "rrrr"}), FrameOf({"r.r.", "rrrr"}), false},
                      ShapePair{"hole_one_row_down", FrameOf({"r.rr", "rrrr"}), FrameOf({"rrrr", "r.rr"}), false},
                      ShapePair{"run_longer", FrameOf({"..rr"}), FrameOf({"...r"}), false},
                      ShapePair{"hole_at_the_end", FrameOf({"rrr."}), FrameOf({"rrrr"}), false},
                      ShapePair{"same_holes_other_size", FrameOf({"r.", "rr"}), FrameOf({"r.r", "rrr"}), false},
                      ShapePair{"opaque_other_size", FrameOf({"rr"}), FrameOf({"r", "r"}), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameConversionTest, PremultipliedWithTheMaskColourTransparent) {
  const Image frame = FrameOf({".r", "b."});
  QImage image;
  const FrameShape shape = ConvertFrame(frame, image);
  EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(image.pixel(0, 0), 0u);
  EXPECT_EQ(image.pixel(1, 0), qRgb(200, 0, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 200));
  EXPECT_EQ(shape.transparent, 2);
  EXPECT_FALSE(shape.IsOpaque());
  EXPECT_FALSE(shape.IsInvisible());
  EXPECT_TRUE(ShapeOf(FrameOf({"rb"})).IsOpaque());
  EXPECT_TRUE(ShapeOf(FrameOf({"..", ".."})).IsInvisible());
}

// The widget's mask is the region of the frame's opaque pixels, in the form
// Qt gives a region made from the frame's alpha mask, so that equal masks
// compare equal whichever way they were made.
TEST(FrameMaskTest, IsTheRegionOfTheOpaquePixels) {
  const Image frames[] = {
      FrameOf({"rrrr"}),
      FrameOf({"....", "...."}),
      FrameOf({".rr.", "rrrr", "rrrr", ".rr."}),
      FrameOf({"r.r.r", "r.r.r", ".....", "r.r.r", "rrrrr"}),
      FrameOf({"..r", ".rr", "rrr", ".rr", "..r"}),
  };
  for (const Image& frame : frames) {
    const QImage image = ToQImage(frame);
    const QRegion expected(QBitmap::fromImage(image.createAlphaMask()));
    const QRegion mask = LogicalMask(image, image.size());
    EXPECT_EQ(mask, expected) << frame.width << "x" << frame.height;
    EXPECT_EQ(mask.rectCount(), expected.rectCount());
  }
  VitrelWidget button;
  button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
  for (const auto style : {VitrelWidget::XP_Button, VitrelWidget::Crystal, VitrelWidget::IceBlock}) {
    button.setButtonStyle(style);
    const QImage& image = button.frame();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(LogicalMask(image, image.size()), QRegion(QBitmap::fromImage(image.createAlphaMask()))) << style;
  }
}

// A widget larger than its frame (a frame for the size before, or one the
// control refused to draw larger) is transparent past the frame: its mask is
// the frame's, made within the frame's extent whatever the widget's size,
// so a widget of Qt's largest size allocates nothing of that size.
TEST(FrameMaskTest, StopsAtTheFrameOfAWidgetLargerThanIt) {
  const QImage image = ToQImage(FrameOf({".rr.", "rrrr", ".rr."}));
  const QRegion own = LogicalMask(image, image.size());
  for (const QSize logical : {QSize(5, 3), QSize(4, 1000), QSize(100000, 100000),
                              QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)}) {
    EXPECT_EQ(LogicalMask(image, logical), own) << logical.width() << "x" << logical.height();
  }
  // At two device pixels to a pixel, and at a fractional ratio shifted.
  QImage twice = ToQImage(FrameOf({"..rrrr..", "..rrrr..", "rrrrrrrr", "rrrrrrrr"}));
  twice.setDevicePixelRatio(2.0);
  EXPECT_EQ(LogicalMask(twice, QSize(100000, 100000)), LogicalMask(twice, QSize(4, 2)));
  QImage fractional = twice;
  fractional.setDevicePixelRatio(1.5);
  EXPECT_EQ(LogicalMask(fractional, QSize(QWIDGETSIZE_MAX, 9), QPointF(0.25, -0.25)),
            LogicalMask(fractional, QSize(6, 3), QPointF(0.25, -0.25)));
  EXPECT_TRUE(LogicalMask(QImage(), QSize(100000, 100000)).isEmpty());
}

// A window of one colour with a button on it.
class Background : public QWidget {
 public:
  QColor colour{12, 34, 56};
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

class WindowPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(260, 180);
    button = new VitrelWidget(&window);
    button->setGeometry(20, 30, 160, 60);
    ASSERT_TRUE(test::ShowPastTheFirstTick(window, *button, QPoint(250, 170)));
  }

  // One hover: a move, then Qt reporting the pointer gone.
  void Flip() {
    QCursor::setPos(window.mapToGlobal(QPoint(250, 170)));
    test::SendMove(*button, QPointF(30, 30));
    button->repaint();
    test::SendLeave(*button);
    button->repaint();
  }

  // What the window shows, from its backing store: the button's frame
  // where it is opaque, the window elsewhere. The widget's mask lets
  // exactly the frame's opaque pixels through.
  void ExpectWindowShowsTheFrame(const char* when) { ExpectWindowShows(when, button->frame()); }
  void ExpectWindowShows(const char* when, const QImage& frame) {
    SCOPED_TRACE(when);
    ASSERT_EQ(frame.size(), button->size());
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    const QRegion mask = button->mask();
    int wrong = 0, wrongMask = 0;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        const QRgb pixel = frame.pixel(x, y);
        const bool opaque = qAlpha(pixel) != 0;
        const QRgb expected = opaque ? pixel : window.colour.rgb();
        wrong += shown.pixel(button->x() + x, button->y() + y) != expected ? 1 : 0;
        wrongMask += (mask.isEmpty() || mask.contains(QPoint(x, y))) != opaque ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wrongMask, 0);
  }

  Background window;
  VitrelWidget* button = nullptr;
};

TEST_F(WindowPixelsTest, DisabledDimsTheFrameTowardTheFace) {
  button->setCaption("Disabled");
  button->setColorButtonUp(QColor(200, 180, 160));
  // The rounded faces are ColorButtonUp; the XP faces fade toward the
  // container's colour.
  const QColor container = window.palette().color(window.backgroundRole());
  const std::pair<VitrelWidget::Style, QColor> cases[] = {{VitrelWidget::XP_Button, container},
                                                          {VitrelWidget::Crystal, QColor(200, 180, 160)}};
  for (const auto& [style, face] : cases) {
    SCOPED_TRACE(static_cast<int>(style));
    button->setButtonStyle(style);
    const QImage enabled = button->frame();
    int black = 0;
    for (int y = 0; y < enabled.height(); ++y) {
      for (int x = 0; x < enabled.width(); ++x) black += enabled.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
    }
    ASSERT_GT(black, 5);  // the caption

    button->setEnabled(false);
    QApplication::processEvents();
    button->repaint();
    // The control's own frame stays as it was; the window shows it halfway
    // toward the face colour, so the black caption turns grey.
    EXPECT_EQ(button->frame(), enabled);
    QImage dimmed = enabled;
    for (int y = 0; y < dimmed.height(); ++y) {
      for (int x = 0; x < dimmed.width(); ++x) {
        const QRgb c = enabled.pixel(x, y);
        if (qAlpha(c) == 0) continue;
        dimmed.setPixel(x, y, qRgb((qRed(c) + face.red()) / 2, (qGreen(c) + face.green()) / 2,
                                   (qBlue(c) + face.blue()) / 2));
      }
    }
    ExpectWindowShows("disabled", dimmed);
    Flip();  // no hover reaches a disabled widget; the look stays
    ExpectWindowShows("disabled after a hover", dimmed);

    button->setEnabled(true);
    QApplication::processEvents();
    button->repaint();
    ExpectWindowShows("enabled again", enabled);
  }
}

TEST_F(WindowPixelsTest, AfterEachChangeOfShapeAndHovers) {
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"created", [] {}},
      {"crystal", [&] { button->setStyle(VitrelWidget::Style::Crystal); }},
      {"resized", [&] { button->resize(101, 47); }},
      {"face in the mask colour", [&] { button->setColorButtonUp(ToQColor(kMaskColor)); }},
      {"face plain again", [&] { button->setColorButtonUp(QColor(90, 140, 200)); }},
      {"toolbar", [&] { button->setStyle(VitrelWidget::Style::XP_ToolBarButton); }},
      {"window repainted", [&] {
         window.colour = QColor(200, 180, 20);
         window.repaint();
       }},
  };
  for (const auto& [name, change] : steps) {
    change();
    button->repaint();
    ExpectWindowShowsTheFrame(name);
    for (int i = 0; i < 3; ++i) Flip();
    ExpectWindowShowsTheFrame(name);
  }
  EXPECT_TRUE(button->lastStatus().IsOk()) << button->lastStatus().Message();
}

// XP's pressed frame has another shape than its released one: the window
// shows each frame exactly, the parent where a frame is transparent, and
// the mask follows, press after press and hover after hover.
TEST_F(WindowPixelsTest, PressAndReleaseChangeTheShapeExactly) {
  button->setButtonStyle(VitrelWidget::XP_Button);
  button->repaint();
  const QRegion released = button->mask();
  const QPointF at(80, 30);
  for (int i = 0; i < 3; ++i) {
    test::SendPress(*button, at);
    button->repaint();
    ExpectWindowShowsTheFrame("pressed");
    EXPECT_NE(button->mask(), released);
    test::SendRelease(*button, at);
    button->repaint();
    ExpectWindowShowsTheFrame("released");
    EXPECT_EQ(button->mask(), released);
    // More frames than the widget keeps converted take turns: the ones
    // shown again are converted again.
    Flip();
    ExpectWindowShowsTheFrame("hovered and left");
  }
  EXPECT_TRUE(button->lastStatus().IsOk()) << button->lastStatus().Message();
}

// Each change repaints only the rows in which the new frame differs from
// the one on show, through the event loop as Qt delivers updates: the
// window shows each frame exactly all the same.
TEST_F(WindowPixelsTest, UpdatesOfTheChangedRowsShowEachFrame) {
  const QPointF at(80, 30);
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  for (const auto style : {VitrelWidget::XP_Button, VitrelWidget::XP_ToolBarButton, VitrelWidget::Crystal,
                           VitrelWidget::IceBlock}) {
    SCOPED_TRACE(static_cast<int>(style));
    button->setButtonStyle(style);
    settle();
    ExpectWindowShowsTheFrame("style");
    QCursor::setPos(window.mapToGlobal(QPoint(250, 170)));
    test::SendMove(*button, at);
    settle();
    ExpectWindowShowsTheFrame("hovered");
    test::SendPress(*button, at);
    settle();
    ExpectWindowShowsTheFrame("pressed");
    test::SendRelease(*button, at);
    settle();
    ExpectWindowShowsTheFrame("released");
    button->setCaption("Another caption");
    settle();
    ExpectWindowShowsTheFrame("captioned");
    test::SendLeave(*button);
    settle();
    ExpectWindowShowsTheFrame("left");
  }
  EXPECT_TRUE(button->lastStatus().IsOk()) << button->lastStatus().Message();
}

// A button in a shown window.
class ShownButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(200, 100);
    button = new VitrelWidget(&window);
    button->setGeometry(10, 10, 120, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QWidget window;
  VitrelWidget* button = nullptr;
};

// grab() and render() see the cut corners as the window does: transparent.
TEST_F(ShownButtonTest, GrabIsTransparentWhereTheFrameIs) {
  for (const auto style : {VitrelWidget::XP_Button, VitrelWidget::Crystal, VitrelWidget::IceBlock}) {
    button->setButtonStyle(style);
    const QImage grabbed = button->grab().toImage();
    QImage rendered(button->size(), QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    // As grab() renders: a masked widget's render() otherwise puts the
    // mask's corner at the target's, for QPushButton as for this widget.
    button->render(&rendered, {}, {}, QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    const QImage& frame = button->frame();
    for (const QImage* image : {&grabbed, static_cast<const QImage*>(&rendered)}) {
      int wrong = 0;
      for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) wrong += qAlpha(image->pixel(x, y)) != qAlpha(frame.pixel(x, y));
      }
      EXPECT_EQ(wrong, 0) << "style " << style << (image == &grabbed ? " grab" : " render");
    }
    EXPECT_EQ(qAlpha(grabbed.pixel(0, 0)), 0);
  }
}

// The mnemonic's letter is underlined over the frame where the platform
// underlines shortcuts; a caption set as it is prints its "&".
TEST_F(ShownButtonTest, MnemonicUnderlinedWhereThePlatformUnderlines) {
  if (button->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, button) == 0) GTEST_SKIP();
  button->setText("Save");
  const QImage plain = button->grab().toImage();
  const QImage plainFrame = button->frame();
  button->setText("&Save");
  const QImage underlined = button->grab().toImage();
  EXPECT_EQ(button->frame(), plainFrame);  // the control prints the same
  // Only pixels below the caption's middle change, all to black, in one row.
  int changed = 0, top = underlined.height(), bottom = -1;
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      if (plain.pixel(x, y) == underlined.pixel(x, y)) continue;
      ++changed;
      EXPECT_EQ(underlined.pixel(x, y), qRgb(0, 0, 0));
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_GT(changed, 2);
  EXPECT_EQ(top, bottom);
  EXPECT_GT(top, plain.height() / 2);
  button->setCaption("&Save");
  EXPECT_NE(button->frame(), plainFrame);
  EXPECT_EQ(button->text(), "&&Save");
}

// A toolbar button whose container colour cannot be read (a top-level
// widget has no parent) paints no face: its caption and picture lie over
// transparent pixels, and their anti-aliased edges must not mix in the mask
// colour, which would show as a green fringe.
TEST(FringeTest, EdgesOverTransparentPixelsTakeNoMaskColour) {
  VitrelWidget button;
  button.setButtonStyle(VitrelWidget::XP_ToolBarButton);
  button.setCaption("Fringe");
  QImage picture(12, 12, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 255));
    painter.drawEllipse(QRectF(1, 1, 10, 10));  // soft edges of partial alpha
  }
  button.setPicture(QPixmap::fromImage(picture));
  button.resize(120, 60);
  button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
  ASSERT_EQ(button.frame().size(), QSize(120, 60));
  const QImage frame = button.frame();
  int black = 0, blue = 0, other = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const QRgb pixel = frame.pixel(x, y);
      if (qAlpha(pixel) == 0) continue;
      if (pixel == qRgb(0, 0, 0)) {
        ++black;
      } else if (pixel == qRgb(0, 0, 255)) {
        ++blue;
      } else {
        ++other;
      }
    }
  }
  EXPECT_GT(black, 20);
  EXPECT_GT(blue, 20);
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace vitrel::qt
