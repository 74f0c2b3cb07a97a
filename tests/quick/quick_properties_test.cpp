// The item's ten properties are the property table's: one row each, every
// one a QML property with a change signal, and a write through each gives
// the control the value and the signal exactly once.

#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSignalSpy>
#include <cctype>
#include <string>

#include <vitrel/control/properties.h>
#include <vitrel/host/quick/vitrel_quick_button_p.h>

namespace vitrel::quick {
namespace {

TEST(QuickPropertiesTest, EveryRowOfThePropertyTableIsAPropertyWithANotice) {
  const auto table = AllProperties();
  const auto& rows = QuickProperties();
  ASSERT_EQ(rows.size(), table.size());
  const QMetaObject& meta = VitrelQuickButton::staticMetaObject;
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(std::string(table[i].name));
    EXPECT_EQ(rows[i].name, table[i].name);
    // QML's spelling of the table's name: its first letter lower case.
    std::string qml(table[i].name);
    qml[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(qml[0])));
    EXPECT_EQ(rows[i].qmlName, qml);
    const int index = meta.indexOfProperty(rows[i].qmlName);
    ASSERT_GE(index, 0);
    const QMetaProperty property = meta.property(index);
    EXPECT_TRUE(property.isWritable());
    ASSERT_TRUE(property.hasNotifySignal());
    EXPECT_EQ(property.notifySignal(), QMetaMethod::fromSignal(rows[i].changed));
  }
}

struct Write {
  const char* name;
  QVariant value;
  friend void PrintTo(const Write& write, std::ostream* out) { *out << write.name; }
};

class QuickPropertyWriteTest : public ::testing::TestWithParam<Write> {};

TEST_P(QuickPropertyWriteTest, AWriteReachesTheControlAndSignalsOnce) {
  VitrelQuickButton button;
  button.setSize(QSizeF(80, 30));
  const QMetaProperty property =
      VitrelQuickButton::staticMetaObject.property(VitrelQuickButton::staticMetaObject.indexOfProperty(GetParam().name));
  QSignalSpy changed(&button, property.notifySignal());
  ASSERT_TRUE(property.write(&button, GetParam().value));
  const QVariant read = property.read(&button);
  if (GetParam().value.typeId() == QMetaType::Int) {
    EXPECT_EQ(read.toInt(), GetParam().value.toInt());  // an enumeration
  } else {
    EXPECT_EQ(read, GetParam().value);
  }
  EXPECT_EQ(changed.count(), 1);
  // The same value again: the control announces Caption and Checked on
  // every write, and the item passes its notice on; the others stay silent.
  ASSERT_TRUE(property.write(&button, GetParam().value));
  const std::string name = GetParam().name;
  EXPECT_EQ(changed.count(), name == "checked" || name == "caption" ? 2 : 1);
  EXPECT_TRUE(button.lastStatus().IsOk());
}

INSTANTIATE_TEST_SUITE_P(
    TheTen, QuickPropertyWriteTest,
    ::testing::Values(Write{"caption", QString("Go")}, Write{"style", int(VitrelQuickButton::IceBlock)},
                      Write{"pictureAlignment", int(VitrelQuickButton::PIC_LEFT)},
                      Write{"colorButtonUp", QColor(0x33, 0x66, 0x99)}, Write{"colorButtonDown", QColor(0x11, 0x22, 0x33)},
                      Write{"colorButtonHover", QColor(0xAA, 0xBB, 0xCC)}, Write{"colorBright", QColor(0xFF, 0xEE, 0xDD)},
                      Write{"checked", true}, Write{"displayHand", true}),
    [](const ::testing::TestParamInfo<Write>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel::quick
