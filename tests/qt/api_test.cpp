// VitrelWidget's public face: QWidget's own members plus the button's
// properties and signals.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QKeySequence>
#include <QIcon>
#include <type_traits>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/qtgui/colour_mapping.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/control/vitrel_button.h>

namespace vitrel::qt {
namespace {

// The control's host interface is the widget's own business.
static_assert(!std::is_convertible_v<VitrelWidget*, ControlHost*>);
static_assert(std::is_same_v<decltype(std::declval<VitrelWidget&>().style()), QStyle*>);

TEST(WidgetApiTest, StyleIsQWidgetsAndButtonStyleIsTheButtons) {
  VitrelWidget widget;
  ASSERT_NE(widget.style(), nullptr);
  EXPECT_EQ(widget.style(), QApplication::style());
  EXPECT_GE(widget.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &widget), 0);
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  ASSERT_NE(fusion, nullptr);
  widget.setStyle(fusion.get());
  EXPECT_EQ(widget.style(), fusion.get());
  widget.setStyle(nullptr);

  QSignalSpy changed(&widget, &VitrelWidget::StyleChanged);
  widget.setButtonStyle(VitrelWidget::Crystal);
  EXPECT_EQ(widget.buttonStyle(), VitrelWidget::Crystal);
  EXPECT_EQ(widget.property("Style").value<VitrelWidget::Style>(), VitrelWidget::Crystal);
  EXPECT_EQ(changed.count(), 1);
  // What code generated from a form calls.
  widget.setStyle(VitrelWidget::IceBlock);
  EXPECT_EQ(widget.buttonStyle(), VitrelWidget::Style::IceBlock);
  EXPECT_EQ(widget.style(), QApplication::style());
}

TEST(WidgetApiTest, TextAliasesCaptionAndToggledFollowsChecked) {
  VitrelWidget widget;
  QSignalSpy caption(&widget, &VitrelWidget::CaptionChanged);
  EXPECT_TRUE(widget.setProperty("text", QString("Open")));
  EXPECT_EQ(widget.caption(), "Open");
  EXPECT_EQ(widget.property("text").toString(), "Open");
  EXPECT_EQ(caption.count(), 1);

  QSignalSpy toggled(&widget, &VitrelWidget::toggled);
  QSignalSpy checkedChanged(&widget, &VitrelWidget::CheckedChanged);
  widget.setChecked(true);
  widget.setChecked(true);  // no change: CheckedChanged only
  widget.setChecked(false);
  EXPECT_EQ(checkedChanged.count(), 3);
  ASSERT_EQ(toggled.count(), 2);
  EXPECT_TRUE(toggled.at(0).at(0).toBool());
  EXPECT_FALSE(toggled.at(1).at(0).toBool());

  // Designer shows and stores the button's ten names only.
  const QMetaObject* meta = widget.metaObject();
  const QMetaProperty text = meta->property(meta->indexOfProperty("text"));
  EXPECT_FALSE(text.isDesignable());
  EXPECT_FALSE(text.isStored());
}

// Every property the widget declares tells of its changes.
TEST(WidgetApiTest, EveryPropertyHasANotifySignal) {
  const QMetaObject& meta = VitrelWidget::staticMetaObject;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    EXPECT_TRUE(meta.property(i).hasNotifySignal()) << meta.property(i).name();
  }
}

struct NotifyCase {
  const char* property;
  QVariant value;
};

class WidgetNotifyTest : public ::testing::TestWithParam<NotifyCase> {};

// Once for a change, not for the same value again.
TEST_P(WidgetNotifyTest, ChangesAreSignalledOnce) {
  VitrelWidget widget;
  const QMetaProperty property = widget.metaObject()->property(widget.metaObject()->indexOfProperty(GetParam().property));
  ASSERT_TRUE(property.isValid());
  QSignalSpy changed(&widget, property.notifySignal());
  ASSERT_TRUE(widget.setProperty(GetParam().property, GetParam().value));
  EXPECT_EQ(changed.count(), 1);
  ASSERT_TRUE(widget.setProperty(GetParam().property, GetParam().value));
  EXPECT_EQ(changed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, WidgetNotifyTest,
    ::testing::Values(NotifyCase{"DisplayHand", true}, NotifyCase{"ColorBright", QColor(1, 2, 3)},
                      NotifyCase{"ColorButtonDown", QColor(4, 5, 6)}, NotifyCase{"ColorButtonUp", QColor(7, 8, 9)},
                      NotifyCase{"ColorButtonHover", QColor(10, 11, 12)}, NotifyCase{"Style", 2},
                      NotifyCase{"PictureAlignment", 3}, NotifyCase{"text", QString("&Open")},
                      NotifyCase{"iconSize", QSize(24, 24)}, NotifyCase{"checkable", true},
                      NotifyCase{"acceptedButtons", QVariant::fromValue(Qt::MouseButtons(Qt::LeftButton))}),
    [](const auto& info) { return std::string(info.param.property); });

// Caption is exactly what the control prints; text the same with Qt's
// mnemonic rule, through either class's setter.
TEST(WidgetApiTest, TextAndCaptionAreOneValue) {
  VitrelWidget widget;
  QSignalSpy caption(&widget, &VitrelWidget::CaptionChanged);
  QSignalSpy text(&widget, &VitrelWidget::textChanged);
  widget.setText("&Save && close");
  EXPECT_EQ(widget.caption(), "Save & close");
  EXPECT_EQ(widget.shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
  EXPECT_EQ(caption.count(), 1);
  EXPECT_EQ(text.count(), 1);
  widget.setCaption("A&B");
  EXPECT_EQ(widget.text(), "A&&B");
  EXPECT_TRUE(widget.shortcut().isEmpty());
  // The mnemonic moves; what is printed stays.
  widget.setText("&A&&B");
  EXPECT_EQ(widget.caption(), "A&B");
  EXPECT_EQ(caption.count(), 2);
  EXPECT_EQ(text.count(), 3);
  // Through QAbstractButton, whose setText is not virtual: by the next event.
  static_cast<QAbstractButton&>(widget).setText("&Open");
  QEvent poke(QEvent::User);
  QApplication::sendEvent(&widget, &poke);
  EXPECT_EQ(widget.caption(), "Open");
  EXPECT_EQ(widget.property("Caption").toString(), "Open");
}

TEST(WidgetApiTest, CheckedIsIsCheckedWhileCheckable) {
  VitrelWidget widget;
  widget.setChecked(true);  // the look only
  EXPECT_TRUE(widget.checked());
  EXPECT_FALSE(widget.isChecked());
  widget.setCheckable(true);  // keeps the look, now as QAbstractButton's state
  EXPECT_TRUE(widget.isChecked());
  static_cast<QAbstractButton&>(widget).setChecked(false);
  EXPECT_FALSE(widget.checked());
  widget.click();
  EXPECT_TRUE(widget.checked());
  EXPECT_TRUE(widget.isChecked());
  widget.setCheckable(false);
  EXPECT_FALSE(widget.checked());
  widget.click();
  EXPECT_FALSE(widget.checked());
}

TEST(WidgetApiTest, IconAndPictureAreOnePicture) {
  VitrelWidget widget;
  QPixmap red(32, 32);
  red.fill(Qt::red);
  widget.setIconSize(QSize(20, 20));
  widget.setIcon(QIcon(red));
  // Taken at the icon size, in device pixels.
  EXPECT_EQ(widget.picture().size(), QSize(20, 20) * widget.devicePixelRatio());
  QPixmap blue(8, 8);
  blue.fill(Qt::blue);
  widget.setPicture(blue);
  EXPECT_EQ(widget.icon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::blue));
  widget.setIcon(QIcon());
  EXPECT_TRUE(widget.picture().isNull());
}

struct ColourCase {
  const char* property;
  Color stored;
};

class WidgetColourTest : public ::testing::TestWithParam<ColourCase> {};

// What a colour property reads writes back as the same stored value.
TEST_P(WidgetColourTest, StoredValueRoundTrips) {
  VitrelWidget widget;
  MemoryPropertyBag bag;
  bag.Set(GetParam().property, static_cast<std::int32_t>(GetParam().stored.Value()));
  ASSERT_TRUE(widget.readProperties(bag).IsOk());
  const QVariant read = widget.property(GetParam().property);
  ASSERT_TRUE(read.canConvert<QColor>());
  if (GetParam().stored.IsSystem()) {
    // as it looks in the application's palette
    const QColor looks = read.value<QColor>();
    EXPECT_EQ(ToQColor(PaletteColors().TranslateSystemColor(GetParam().stored).Value()).rgb(), looks.rgb());
  }
  VitrelWidget other;
  ASSERT_TRUE(other.setProperty(GetParam().property, read));
  MemoryPropertyBag written;
  ASSERT_TRUE(other.writeProperties(written).IsOk());
  const PropertyValue* value = written.Find(GetParam().property);
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(SameValue(*value, PropertyValue(static_cast<std::int32_t>(GetParam().stored.Value()))));
}

INSTANTIATE_TEST_SUITE_P(
    Colours, WidgetColourTest,
    ::testing::Values(ColourCase{"ColorBright", Color::System(SystemColorTable::kButtonFace)},
                      ColourCase{"ColorButtonUp", Color::System(0)}, ColourCase{"ColorButtonDown", Color::System(30)},
                      ColourCase{"ColorButtonHover", Color::System(5)}, ColourCase{"ColorButtonUp", Color::FromRgb(1, 2, 3)},
                      ColourCase{"ColorBright", Color::FromHex(0xEFEFEF)}),
    [](const auto& info) {
      return std::string(info.param.property) + "_" + std::to_string(info.param.stored.Value());
    });

}  // namespace
}  // namespace vitrel::qt
