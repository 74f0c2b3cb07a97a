// The property table against the control: every row's setter, getter and
// load reach the property it names, its change notice is what the setter
// tells the host, and a bag written through the table reads back whole.

#include <gtest/gtest.h>

#include <vitrel/control/properties.h>
#include <vitrel/control/vitrel_button.h>
#include "tests/support.h"

namespace vitrel {
namespace {

// A value of the row's type that differs from every default.
PropertyValue Sample(const PropertyRow& row, const PictureRef& picture) {
  switch (row.type) {
    case PropertyType::kString: return std::string("Table");
    case PropertyType::kPicture: return BagPicture{picture};
    case PropertyType::kInteger: return std::int32_t{2};
    case PropertyType::kBoolean: return BagBool{kTrue16};
    case PropertyType::kColor: return std::int32_t{0x123456};
  }
  return std::string();
}

class PropertyTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.OpenNew().IsOk()); }
  headless::HeadlessHost host{test::Options(60, 24)};
  PictureRef picture = test::RingPicture();
};

TEST_F(PropertyTableTest, EveryRowSetsGetsAndNotifiesItsOwnProperty) {
  for (const PropertyRow& row : AllProperties()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(FindProperty(row.name), &row);
    const PropertyValue sample = Sample(row, picture), before = row.get(host.Button());
    EXPECT_FALSE(SameValue(before, sample));
    host.ClearTrace();
    ASSERT_TRUE(row.set(host.Button(), sample).IsOk());
    EXPECT_TRUE(SameValue(row.get(host.Button()), sample));
    EXPECT_EQ(host.Changes() == std::vector<std::string>{std::string(row.name)}, row.notifiesChange);
    // no other row's value moved to it
    for (const PropertyRow& other : AllProperties()) {
      if (&other != &row && other.type == row.type) {
        EXPECT_FALSE(SameValue(other.get(host.Button()), sample)) << other.name;
      }
    }
    // and back, through a load, which neither notifies nor redraws
    host.ClearTrace();
    ASSERT_TRUE(row.load(host.Button(), before).IsOk());
    EXPECT_TRUE(host.Trace().empty());
    EXPECT_TRUE(SameValue(row.get(host.Button()), before));
  }
  EXPECT_EQ(FindProperty("caption"), nullptr);
}

TEST_F(PropertyTableTest, AValueOfAnotherTypeFailsNamingTheProperty) {
  for (const PropertyRow& row : AllProperties()) {
    const PropertyValue wrong =
        row.type == PropertyType::kPicture ? PropertyValue(std::int32_t{5}) : PropertyValue(BagPicture{picture});
    const Status set = row.set(host.Button(), wrong), load = row.load(host.Button(), wrong);
    EXPECT_EQ(set.Code(), StatusCode::kConversion) << row.name;
    EXPECT_NE(set.Message().find(row.name), std::string::npos) << set.Message();
    EXPECT_EQ(load.Code(), StatusCode::kConversion) << row.name;
  }
}

TEST_F(PropertyTableTest, ABagWrittenAfterTheTableReadsBackEveryValue) {
  for (const PropertyRow& row : AllProperties()) ASSERT_TRUE(row.load(host.Button(), Sample(row, picture)).IsOk());
  MemoryPropertyBag bag;
  ASSERT_TRUE(host.Button().UserControl_WriteProperties(bag).IsOk());
  headless::HeadlessHost other(test::Options(60, 24));
  ASSERT_TRUE(other.Open(bag).IsOk());
  for (const PropertyRow& row : AllProperties()) {
    EXPECT_TRUE(SameValue(row.get(other.Button()), Sample(row, picture))) << row.name;
    EXPECT_EQ(bag.Contains(row.name), true) << row.name;
  }
}

}  // namespace
}  // namespace vitrel
