// VitrelWidget among Qt's widgets: size hints for layouts, and the
// application's palette and font followed as they change.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <utility>

#include "app/render_button.h"
#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/qtgui/colour_mapping.h>
#include <vitrel/host/qtgui/frame_image.h>
#include <vitrel/control/vitrel_button.h>

namespace vitrel::qt {
namespace {

QPixmap Square(int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::darkGreen);
  return pixmap;
}

TEST(WidgetLayoutTest, GridGivesEachButtonWhatItsCaptionNeeds) {
  QWidget window;
  auto* grid = new QGridLayout(&window);
  const QString captions[] = {"OK", "A much longer caption", ""};
  VitrelWidget* buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new VitrelWidget;
    buttons[i]->setCaption(captions[i]);
    grid->addWidget(buttons[i], 0, i);
  }
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_NE(buttons[0]->sizeHint(), QSize(VitrelButton::kDesignWidth, VitrelButton::kDesignHeight));
  EXPECT_LT(buttons[0]->sizeHint().width(), buttons[1]->sizeHint().width());
  EXPECT_GT(buttons[1]->sizeHint().width(), buttons[1]->fontMetrics().horizontalAdvance(captions[1]) / 2);
  // one line of text: every button the same height, empty caption or not
  EXPECT_EQ(buttons[0]->sizeHint().height(), buttons[2]->sizeHint().height());
  for (VitrelWidget* button : buttons) {
    EXPECT_GT(button->minimumSizeHint().width(), 0);
    EXPECT_LE(button->minimumSizeHint().width(), button->sizeHint().width());
    EXPECT_LE(button->minimumSizeHint().height(), button->sizeHint().height());
    EXPECT_EQ(button->height(), button->sizeHint().height());
    EXPECT_GE(button->width(), button->sizeHint().width());
  }

  // At the window's smallest, no button goes below its minimum.
  window.resize(1, 1);
  QApplication::processEvents();
  for (VitrelWidget* button : buttons) {
    EXPECT_GE(button->width(), button->minimumSizeHint().width()) << button->caption().toStdString();
  }

  // A longer caption asks the layout again.
  const int before = buttons[0]->width();
  buttons[0]->setCaption("OK, and then some more words");
  QApplication::processEvents();
  EXPECT_GT(buttons[0]->width(), before);
}

struct PictureCase {
  const char* name;
  VitrelWidget::Alignment alignment;
  bool wider, taller;
};

class WidgetPictureHintTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(WidgetPictureHintTest, PictureMakesRoomWhereItGoes) {
  VitrelWidget button;
  button.setCaption("Save all the files");
  button.setPictureAlignment(GetParam().alignment);
  const QSize without = button.sizeHint();
  button.setPicture(Square(32));
  const QSize with = button.sizeHint();
  EXPECT_EQ(with.width() > without.width(), GetParam().wider);
  EXPECT_EQ(with.height() > without.height(), GetParam().taller);
  EXPECT_GE(with.height(), 32);
  EXPECT_GE(with.width(), 32);
}

INSTANTIATE_TEST_SUITE_P(Alignments, WidgetPictureHintTest,
                         ::testing::Values(PictureCase{"Top", VitrelWidget::PIC_TOP, false, true},
                                           PictureCase{"Bottom", VitrelWidget::PIC_BOTTOM, false, true},
                                           PictureCase{"Left", VitrelWidget::PIC_LEFT, true, true},
                                           PictureCase{"Right", VitrelWidget::PIC_RIGHT, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under QPushButton's rules the hints are a QPushButton's of the same text,
// icon and menu, so that a dialog's buttons are as large as their
// QPushButton neighbours; under the control's rules they stay its own.
struct DialogButton {
  const char* name;
  const char* text;
  bool icon;
  bool menu;
};

void PrintTo(const DialogButton& c, std::ostream* os) { *os << c.name; }

class DialogButtonBoxTest : public ::testing::TestWithParam<DialogButton> {};

TEST_P(DialogButtonBoxTest, PushButtonRulesSizeAsAQPushButton) {
  const DialogButton& c = GetParam();
  QMenu menu;
  menu.addAction("Item");
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* box = new QDialogButtonBox;
  layout->addWidget(box);
  auto* push = new QPushButton(QString::fromUtf8(c.text));
  auto* qtRules = new VitrelWidget(QString::fromUtf8(c.text));
  qtRules->setRules(VitrelWidget::PushButtonRules);
  auto* own = new VitrelWidget(QString::fromUtf8(c.text));
  for (QPushButton* button : {push, static_cast<QPushButton*>(qtRules), static_cast<QPushButton*>(own)}) {
    if (c.icon) button->setIcon(QIcon(Square(16)));
    if (c.menu) button->setMenu(&menu);
    box->addButton(button, QDialogButtonBox::ActionRole);
  }
  const QSize ownHint = own->sizeHint();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(qtRules->sizeHint(), push->sizeHint());
  EXPECT_EQ(qtRules->minimumSizeHint(), push->minimumSizeHint());
  EXPECT_EQ(qtRules->size(), push->size());
  // The control's rules keep the control's hints, and switching rules
  // there and back leaves them as they were.
  EXPECT_EQ(own->sizeHint(), ownHint);
  own->setRules(VitrelWidget::PushButtonRules);
  EXPECT_EQ(own->sizeHint(), push->sizeHint());
  own->setRules(VitrelWidget::ControlRules);
  EXPECT_EQ(own->sizeHint(), ownHint);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DialogButtonBoxTest,
    ::testing::Values(DialogButton{"Short", "OK", false, false}, DialogButton{"Cancel", "Cancel", false, false},
                      DialogButton{"Mnemonic", "&Save", false, false},
                      DialogButton{"Long", "Apply these settings to every window", false, false},
                      DialogButton{"Empty", "", false, false}, DialogButton{"IconAndText", "Save", true, false},
                      DialogButton{"IconOnly", "", true, false}, DialogButton{"Menu", "Options", false, true},
                      DialogButton{"IconAndMenu", "Options", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The columns an image's interior holds of the pixels `is` picks: the
// first and one past the last, {0, 0} for none.
template <typename Pick>
std::pair<int, int> ColumnsOf(const QImage& image, Pick is) {
  int first = image.width(), end = 0;
  for (int y = 6; y < image.height() - 6; ++y) {
    for (int x = 6; x < image.width() - 6; ++x) {
      if (!is(image.pixelColor(x, y))) continue;
      first = std::min(first, x);
      end = std::max(end, x + 1);
    }
  }
  return first < end ? std::pair{first, end} : std::pair{0, 0};
}

// Under QPushButton's rules the icon stands where a QPushButton's does:
// before the text (after it, right to left), the pair centred, as far from
// the text; under the control's rules the control's own layout places it.
TEST(IconPlacementTest, TheIconStandsBesideTheTextAsOnAQPushButton) {
  const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
  const auto ink = [&red](const QColor& c) { return c.lightness() < 110 && !red(c); };
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    QWidget window;
    window.resize(400, 100);
    auto* push = new QPushButton(QIcon(icon), "Save", &window);
    auto* qtRules = new VitrelWidget(QIcon(icon), "Save", &window);
    qtRules->setRules(VitrelWidget::PushButtonRules);
    auto* own = new VitrelWidget(QIcon(icon), "Save", &window);
    own->setPictureAlignment(VitrelWidget::PIC_LEFT);
    int x = 10;
    for (QPushButton* button : {push, static_cast<QPushButton*>(qtRules), static_cast<QPushButton*>(own)}) {
      button->setLayoutDirection(direction);
      button->setFocusPolicy(Qt::NoFocus);
      button->setGeometry(x, 10, 120, 40);
      x += 130;
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto place = [&](QPushButton& button) {
      const QImage image = button.grab().toImage();
      return std::pair{ColumnsOf(image, red), ColumnsOf(image, ink)};
    };
    const auto [pushIcon, pushText] = place(*push);
    const auto [qtIcon, qtText] = place(*qtRules);
    ASSERT_LT(pushIcon.first, pushIcon.second);
    ASSERT_LT(qtIcon.first, qtIcon.second);
    ASSERT_LT(qtText.first, qtText.second);
    EXPECT_EQ(qtIcon.second - qtIcon.first, 16);
    // The same place, within the difference of two text renderers.
    EXPECT_NEAR(qtIcon.first, pushIcon.first, 2);
    if (direction == Qt::LeftToRight) {
      EXPECT_NEAR(qtText.first - qtIcon.second, pushText.first - pushIcon.second, 2);
    } else {
      EXPECT_NEAR(qtIcon.first - qtText.second, pushIcon.first - pushText.second, 2);
    }
    // The control's own: the picture inset 8 from the left, the caption
    // centred alone.
    const auto [ownIcon, ownText] = place(*own);
    EXPECT_EQ(ownIcon.first, 8);
    EXPECT_NEAR((ownText.first + ownText.second) / 2, 60, 3);
  }
}

TEST(WidgetLayoutTest, RoundedStylesLeaveRoomForTheirEnds) {
  VitrelWidget button;
  button.setCaption("Crystal");
  const int flat = button.sizeHint().width();
  button.setButtonStyle(VitrelWidget::Crystal);
  EXPECT_GT(button.sizeHint().width(), flat);
}

TEST(WidgetLayoutTest, DesignSizeStaysOnCreation) {
  VitrelWidget button;
  EXPECT_EQ(button.size(), QSize(VitrelButton::kDesignWidth, VitrelButton::kDesignHeight));
}

class WidgetFollowsTheApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    palette = QApplication::palette();
    font = QApplication::font();
    window.resize(300, 200);
    button = new VitrelWidget(&window);
    button->setGeometry(40, 40, 120, 40);
    button->setFocusPolicy(Qt::NoFocus);  // drawn in its normal state throughout
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override {
    QApplication::setPalette(palette);
    QApplication::setFont(font);
  }
  [[nodiscard]] QImage Expected(app::ButtonSetup setup) const {
    setup.size = {120, 40};
    auto expected = app::RenderButton(setup);
    EXPECT_TRUE(expected.IsOk()) << expected.GetStatus().Message();
    return expected.IsOk() ? ToQImage(expected.Value()) : QImage();
  }

  QPalette palette;
  QFont font;
  QWidget window;
  VitrelWidget* button = nullptr;
};

TEST_F(WidgetFollowsTheApplicationTest, ContainerColourRedrawsAtOnce) {
  button->setButtonStyle(VitrelWidget::XP_ToolBarButton);
  QPalette dark = window.palette();
  dark.setColor(QPalette::Window, QColor(0x30, 0x34, 0x3A));
  window.setPalette(dark);
  QApplication::processEvents();
  app::ButtonSetup setup;
  setup.buttonStyle = eStyle::XP_ToolBarButton;
  setup.parentColor = Color::FromRgb(0x30, 0x34, 0x3A);
  EXPECT_EQ(button->frame(), Expected(setup));
}

TEST_F(WidgetFollowsTheApplicationTest, SystemColoursRedrawAtOnce) {
  button->setButtonStyle(VitrelWidget::Crystal);
  EXPECT_TRUE(button->setProperty("ColorButtonUp", QColor(1, 2, 3)));
  ASSERT_TRUE(button->button().SetColorButtonUp(Color::System(SystemColorTable::kButtonFace)).IsOk());
  QPalette changed = QApplication::palette();
  changed.setColor(QPalette::Button, QColor(0xA0, 0x40, 0x20));
  QApplication::setPalette(changed);
  QApplication::processEvents();  // Qt posts the change to each widget
  app::ButtonSetup setup;
  setup.buttonStyle = eStyle::Crystal;
  setup.colorButtonUp = Color::FromRgb(0xA0, 0x40, 0x20);
  setup.parentColor = FromQColor(window.palette().color(window.backgroundRole()));
  EXPECT_EQ(button->frame(), Expected(setup));
}

TEST_F(WidgetFollowsTheApplicationTest, CaptionPrintsInTheWidgetsFont) {
  button->setCaption("Font");
  const QSize small = button->sizeHint();
  QFont serif("DejaVu Serif");
  serif.setPointSizeF(14);
  QApplication::setFont(serif);
  QApplication::processEvents();
  EXPECT_GT(button->sizeHint().width(), small.width());
  EXPECT_GT(button->sizeHint().height(), small.height());
  app::ButtonSetup setup;
  setup.caption = "Font";
  setup.parentColor = FromQColor(window.palette().color(window.backgroundRole()));
  auto loaded = Font::Load({"DejaVu Serif", 14.0, button->logicalDpiY()});
  ASSERT_TRUE(loaded.IsOk()) << loaded.GetStatus().Message();
  setup.font = loaded.Value();
  EXPECT_EQ(button->frame(), Expected(setup));
  // Until a font is chosen, the control's own.
  QApplication::setFont(font);
  QApplication::processEvents();
  setup.font = nullptr;
  EXPECT_EQ(button->frame(), Expected(setup));
  EXPECT_EQ(button->sizeHint(), small);
}

}  // namespace
}  // namespace vitrel::qt
