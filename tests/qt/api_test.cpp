// VitrelWidget's public face: QWidget's own members plus the button's
// properties and signals.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QKeySequence>
#include <QMetaEnum>
#include <QIcon>
#include <QMetaProperty>
#include <QPixmap>
#include <type_traits>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/qtgui/colour_mapping.h>
#include <vitrel/control/properties.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/styles.h>

namespace vitrel::qt {
namespace {

// The control's host interface is the widget's own business.
static_assert(!std::is_convertible_v<VitrelWidget*, ControlHost*>);
// The widget's style() must stay QWidget's QStyle getter, since Qt code calls it on any widget.
// The button's own style is therefore read through buttonStyle(), and a style() returning the enum
// would stop the build here.
static_assert(std::is_same_v<decltype(std::declval<VitrelWidget&>().style()), QStyle*>);

TEST(WidgetApiTest, StyleIsQWidgetsAndButtonStyleIsTheButtons) {
  VitrelWidget widget;
  ASSERT_NE(widget.style(), nullptr);
  EXPECT_EQ(widget.style(), QApplication::style());
  EXPECT_GE(widget.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &widget), 0);
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  ASSERT_NE(fusion, nullptr);
  // QWidget::setStyle takes no ownership, so `fusion` has to outlive its use. The
  // setStyle(nullptr) below picks the QStyle* overload and hands the widget back to the
  // application's style before `fusion` is destroyed.
  widget.setStyle(fusion.get());
  EXPECT_EQ(widget.style(), fusion.get());
  widget.setStyle(nullptr);

  // Created after the QStyle calls, so the count of 1 belongs to setButtonStyle alone.
  QSignalSpy changed(&widget, &VitrelWidget::StyleChanged);
  widget.setButtonStyle(VitrelWidget::Crystal);
  EXPECT_EQ(widget.buttonStyle(), VitrelWidget::Crystal);
  EXPECT_EQ(widget.property("Style").value<VitrelWidget::Style>(), VitrelWidget::Crystal);
  EXPECT_EQ(changed.count(), 1);
  // What code generated from a form calls.
  widget.setStyle(VitrelWidget::IceBlock);
  // The enum overload of setStyle changes the button's style and leaves the QStyle as it was,
  // which the next line checks.
  EXPECT_EQ(widget.buttonStyle(), VitrelWidget::Style::IceBlock);
  EXPECT_EQ(widget.style(), QApplication::style());
}

// The Style enumeration Qt sees (properties, Designer, forms) names every
// style of the table by its published name and value, and nothing else.
TEST(WidgetApiTest, TheStyleEnumerationIsTheStyleTable) {
  const QMetaEnum styles = QMetaEnum::fromType<VitrelWidget::Style>();
  ASSERT_EQ(static_cast<std::size_t>(styles.keyCount()), AllStyles().size());
  for (const StyleRow& row : AllStyles()) {
    const std::string name(DisplayName(row));
    EXPECT_EQ(styles.keyToValue(name.c_str()), static_cast<int>(row.style)) << name;
  }
}

// The rules are a property a form or Designer sets by name; the default
// rules reach the widgets made after they were set, and only those.
TEST(WidgetApiTest, RulesAreAPropertyAndTheDefaultReachesNewWidgets) {
  ASSERT_EQ(VitrelWidget::defaultRules(), VitrelWidget::ControlRules);
  VitrelWidget before;
  EXPECT_EQ(before.rules(), VitrelWidget::ControlRules);
  QSignalSpy changed(&before, &VitrelWidget::rulesChanged);
  EXPECT_TRUE(before.setProperty("rules", "PushButtonRules"));
  EXPECT_EQ(before.rules(), VitrelWidget::PushButtonRules);
  before.setRules(VitrelWidget::PushButtonRules);
  EXPECT_EQ(changed.count(), 1);
  const QMetaProperty rules = before.metaObject()->property(before.metaObject()->indexOfProperty("rules"));
  EXPECT_TRUE(rules.isDesignable() && rules.isStored() && rules.hasNotifySignal() && rules.isEnumType());

  VitrelWidget::setDefaultRules(VitrelWidget::PushButtonRules);
  VitrelWidget after;
  VitrelWidget::setDefaultRules(VitrelWidget::ControlRules);
  VitrelWidget control;
  EXPECT_EQ(after.rules(), VitrelWidget::PushButtonRules);
  EXPECT_EQ(control.rules(), VitrelWidget::ControlRules);
  before.setRules(VitrelWidget::ControlRules);
  EXPECT_EQ(changed.count(), 2);
}

// QPushButton's constructors: the text as setText takes it, the icon as
// setIcon does.
TEST(WidgetApiTest, ConstructorsOfAQPushButton) {
  QWidget parent;
  VitrelWidget save("&Save", &parent);
  EXPECT_EQ(save.parentWidget(), &parent);
  EXPECT_EQ(save.text(), "&Save");
  EXPECT_EQ(save.caption(), "Save");
  QPixmap red(16, 16);
  red.fill(Qt::red);
  VitrelWidget open(QIcon(red), "Open", &parent);
  EXPECT_EQ(open.caption(), "Open");
  EXPECT_FALSE(open.icon().isNull());
  EXPECT_FALSE(open.picture().isNull());
  EXPECT_EQ(open.parentWidget(), &parent);
}

TEST(WidgetApiTest, TextAliasesCaptionAndToggledFollowsChecked) {
  VitrelWidget widget;
  QSignalSpy caption(&widget, &VitrelWidget::CaptionChanged);
  // setProperty returns true only for a property declared in the meta-object; a name it doesn't
  // know becomes a dynamic property and returns false. "Open" holds no ampersand, so text and
  // caption read the same.
  EXPECT_TRUE(widget.setProperty("text", QString("Open")));
  EXPECT_EQ(widget.caption(), "Open");
  EXPECT_EQ(widget.property("text").toString(), "Open");
  EXPECT_EQ(caption.count(), 1);

  QSignalSpy toggled(&widget, &VitrelWidget::toggled);
  QSignalSpy checkedChanged(&widget, &VitrelWidget::CheckedChanged);
  widget.setChecked(true);
  widget.setChecked(true);  // no change: CheckedChanged only
  widget.setChecked(false);
  // CheckedChanged follows each assignment, toggled only a change of value. The calls true, true,
  // false on an unchecked button give three of the first and two of the second, carrying true and
  // then false.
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
  // Starting at propertyOffset() skips what the base classes declare, because QWidget has
  // properties without a notify signal.
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    EXPECT_TRUE(meta.property(i).hasNotifySignal()) << meta.property(i).name();
  }
}

// One property and a value to write to it. The value must differ from what a new widget holds, or
// the first write would signal nothing and the expected count of 1 would fail. The name also
// becomes the test's suffix, so it may appear only once in the list.
struct NotifyCase {
  const char* property;
  QVariant value;
};

class WidgetNotifyTest : public ::testing::TestWithParam<NotifyCase> {};

// Once for a change, not for the same value again.
TEST_P(WidgetNotifyTest, ChangesAreSignalledOnce) {
  VitrelWidget widget;
  // indexOfProperty gives -1 for an unknown name, and property(-1) is an invalid QMetaProperty, so
  // a misspelt case stops at the assertion below.
  const QMetaProperty property = widget.metaObject()->property(widget.metaObject()->indexOfProperty(GetParam().property));
  ASSERT_TRUE(property.isValid());
  // The signal differs from case to case, so the spy takes it from the property as a QMetaMethod
  // instead of a member pointer.
  QSignalSpy changed(&widget, property.notifySignal());
  ASSERT_TRUE(widget.setProperty(GetParam().property, GetParam().value));
  EXPECT_EQ(changed.count(), 1);
  // Writing an equal value still succeeds; only the unchanged count shows that it was not
  // signalled.
  ASSERT_TRUE(widget.setProperty(GetParam().property, GetParam().value));
  EXPECT_EQ(changed.count(), 1);
}

// Enum properties are given as plain integers, which the meta-object system converts on writing.
// The button flags go through QVariant::fromValue to keep their own type.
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
  // A single ampersand marks the mnemonic and a double one prints as one: "&Save && close" prints
  // "Save & close" and gives Alt+S.
  widget.setText("&Save && close");
  EXPECT_EQ(widget.caption(), "Save & close");
  EXPECT_EQ(widget.shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
  EXPECT_EQ(caption.count(), 1);
  EXPECT_EQ(text.count(), 1);
  // A caption has no mnemonics, so its ampersand is doubled on the way to text. Left single, it
  // would turn B into a shortcut.
  widget.setCaption("A&B");
  EXPECT_EQ(widget.text(), "A&&B");
  EXPECT_TRUE(widget.shortcut().isEmpty());
  // The mnemonic moves; what is printed stays.
  widget.setText("&A&&B");
  EXPECT_EQ(widget.caption(), "A&B");
  // "A&B" was already the caption, so its count stays at 2 (setText, setCaption), while text has
  // changed a third time.
  EXPECT_EQ(caption.count(), 2);
  EXPECT_EQ(text.count(), 3);
  // Through QAbstractButton, whose setText is not virtual: by the next event.
  static_cast<QAbstractButton&>(widget).setText("&Open");
  // The event carries no meaning of its own; its delivery is what lets the widget catch up with
  // the base class's text. sendEvent delivers it before returning, so no event loop has to run.
  QEvent poke(QEvent::User);
  QApplication::sendEvent(&widget, &poke);
  EXPECT_EQ(widget.caption(), "Open");
  EXPECT_EQ(widget.property("Caption").toString(), "Open");
}

// checked() is the button's look and isChecked() is QAbstractButton's state. They may differ while
// the widget is not checkable and must agree once it is, whichever class's setter or click makes
// the change.
TEST(WidgetApiTest, CheckedIsIsCheckedWhileCheckable) {
  VitrelWidget widget;
  widget.setChecked(true);  // the look only
  EXPECT_TRUE(widget.checked());
  EXPECT_FALSE(widget.isChecked());
  widget.setCheckable(true);  // keeps the look, now as QAbstractButton's state
  EXPECT_TRUE(widget.isChecked());
  // Goes past the widget's own setChecked to show that a change made through the base class
  // reaches the look too.
  static_cast<QAbstractButton&>(widget).setChecked(false);
  EXPECT_FALSE(widget.checked());
  widget.click();
  EXPECT_TRUE(widget.checked());
  EXPECT_TRUE(widget.isChecked());
  // Ending checkable clears the look along with the state, and the click after it no longer
  // toggles anything.
  widget.setCheckable(false);
  EXPECT_FALSE(widget.checked());
  widget.click();
  EXPECT_FALSE(widget.checked());
}

TEST(WidgetApiTest, IconAndPictureAreOnePicture) {
  VitrelWidget widget;
  QPixmap red(32, 32);
  red.fill(Qt::red);
  // Set before the icon, and smaller than the 32-pixel pixmap, so a picture taken at the pixmap's
  // own size would be noticed.
  widget.setIconSize(QSize(20, 20));
  widget.setIcon(QIcon(red));
  // Taken at the icon size, in device pixels.
  EXPECT_EQ(widget.picture().size(), QSize(20, 20) * widget.devicePixelRatio());
  // Differs from the icon in size and colour, so an icon left over from before can't pass for it.
  QPixmap blue(8, 8);
  blue.fill(Qt::blue);
  widget.setPicture(blue);
  EXPECT_EQ(widget.icon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::blue));
  // Clearing works across the pair as well: a null icon leaves a null picture.
  widget.setIcon(QIcon());
  EXPECT_TRUE(widget.picture().isNull());
}

// A property and the colour it holds in storage, either a system colour by index or a plain RGB
// value.
struct ColourCase {
  const char* property;
  Color stored;
};

class WidgetColourTest : public ::testing::TestWithParam<ColourCase> {};

// What a colour property reads writes back as the same stored value.
TEST_P(WidgetColourTest, StoredValueRoundTrips) {
  VitrelWidget widget;
  MemoryPropertyBag bag;
  // Stored colours are 32-bit signed integers in the bag. The expected value at the end is cast
  // the same way, so the two compare as the same type.
  bag.Set(GetParam().property, static_cast<std::int32_t>(GetParam().stored.Value()));
  ASSERT_TRUE(widget.readProperties(bag).IsOk());
  // Kept as the QVariant it came in and handed on unchanged. The visible shade alone could not
  // tell Color::System(5) from an RGB colour that happens to look the same.
  const QVariant read = widget.property(GetParam().property);
  ASSERT_TRUE(read.canConvert<QColor>());
  if (GetParam().stored.IsSystem()) {
    // as it looks in the application's palette
    const QColor looks = read.value<QColor>();
    EXPECT_EQ(ToQColor(PaletteColors().TranslateSystemColor(GetParam().stored).Value()).rgb(), looks.rgb());
  }
  // A second, new widget, so what it writes out can only have come from the variant.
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
      // ColorBright and ColorButtonUp each occur twice, and test names must be unique, so the
      // stored value is added to the name.
      return std::string(info.param.property) + "_" + std::to_string(info.param.stored.Value());
    });

// A Qt value of the property's kind that differs from every default.
QVariant SampleFor(PropertyType type) {
  switch (type) {
    case PropertyType::kString: return QString("Table");
    case PropertyType::kPicture: {
      QPixmap pixmap(8, 8);
      pixmap.fill(QColor(30, 60, 90));
      return pixmap;
    }
    case PropertyType::kInteger: return 2;
    case PropertyType::kBoolean: return true;
    case PropertyType::kColor: return QColor(0x12, 0x34, 0x56);
  }
  return {};
}

// The widget's property surface is the property table's: every row is a Qt
// property of its name, written through the property system it reaches the
// control, and its <Name>Changed signal comes once, whether the control
// announces the change or the widget finds it by comparing.
TEST(WidgetApiTest, EveryPropertyOfTheTableIsAQtPropertyThatSignalsItsChange) {
  VitrelWidget widget;
  const QMetaObject* meta = widget.metaObject();
  for (const PropertyRow& row : AllProperties()) {
    SCOPED_TRACE(std::string(row.name));
    const int index = meta->indexOfProperty(std::string(row.name).c_str());
    ASSERT_GE(index, 0);
    const QMetaProperty property = meta->property(index);
    EXPECT_TRUE(property.isWritable());
    ASSERT_TRUE(property.hasNotifySignal());
    EXPECT_EQ(property.notifySignal().name().toStdString(), std::string(row.name) + "Changed");
    EXPECT_EQ(property.name(), std::string(row.name));

    const PropertyValue before = row.get(widget.button());
    QSignalSpy changed(&widget, property.notifySignal());
    ASSERT_TRUE(widget.setProperty(property.name(), SampleFor(row.type)));
    EXPECT_FALSE(SameValue(row.get(widget.button()), before));
    EXPECT_EQ(changed.count(), 1);
  }
}

}  // namespace
}  // namespace vitrel::qt
