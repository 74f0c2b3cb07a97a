// The property table against the control: every row's setter and getter
// reach the property it names, its change notice is what the setter tells
// the host, a read of a bag stores without notifying or redrawing, and a bag
// written through the table reads back whole.

#include <gtest/gtest.h>

#include <vector>

#include <vitrel/control/properties.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/picture.h>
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
    // and back, through a read of a bag, which neither notifies nor redraws
    MemoryPropertyBag bag;
    bag.Set(std::string(row.name), before);
    host.ClearTrace();
    ASSERT_TRUE(host.Button().UserControl_ReadProperties(bag).IsOk());
    EXPECT_TRUE(host.Trace().empty());
    EXPECT_TRUE(SameValue(row.get(host.Button()), before));
  }
  EXPECT_EQ(FindProperty("caption"), nullptr);
}

TEST_F(PropertyTableTest, AValueOfAnotherTypeFailsNamingTheProperty) {
  for (const PropertyRow& row : AllProperties()) {
    const PropertyValue wrong =
        row.type == PropertyType::kPicture ? PropertyValue(std::int32_t{5}) : PropertyValue(BagPicture{picture});
    MemoryPropertyBag bag;
    bag.Set(std::string(row.name), wrong);
    const Status set = row.set(host.Button(), wrong), read = host.Button().UserControl_ReadProperties(bag);
    EXPECT_EQ(set.Code(), StatusCode::kConversion) << row.name;
    EXPECT_NE(set.Message().find(row.name), std::string::npos) << set.Message();
    EXPECT_EQ(read.Code(), StatusCode::kConversion) << row.name;
    EXPECT_NE(read.Message().find(row.name), std::string::npos) << read.Message();
  }
}

TEST_F(PropertyTableTest, ABagWrittenAfterTheTableReadsBackEveryValue) {
  MemoryPropertyBag samples;
  for (const PropertyRow& row : AllProperties()) samples.Set(std::string(row.name), Sample(row, picture));
  ASSERT_TRUE(host.Button().UserControl_ReadProperties(samples).IsOk());
  MemoryPropertyBag bag;
  ASSERT_TRUE(host.Button().UserControl_WriteProperties(bag).IsOk());
  headless::HeadlessHost other(test::Options(60, 24));
  ASSERT_TRUE(other.Open(bag).IsOk());
  for (const PropertyRow& row : AllProperties()) {
    EXPECT_TRUE(SameValue(row.get(other.Button()), Sample(row, picture))) << row.name;
    EXPECT_EQ(bag.Contains(row.name), true) << row.name;
  }
}

// Whether setting the row's property to `sample` changes a frame the control
// publishes afterwards in some style and state, with its frames kept: a
// property that draws must reach what decides a kept frame, or the frame
// drawn before the change shows again.
bool ChangesAFrame(const PropertyRow& row, const PropertyValue& sample, const PictureRef& base) {
  for (const eStyle style : {eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock}) {
    headless::HeadlessHost host(test::Options(60, 24));
    MemoryPropertyBag bag;
    bag.Set(std::string(property::kStyle), static_cast<std::int32_t>(style));
    bag.Set(std::string(property::kCaption), std::string("Ab"));
    bag.Set(std::string(property::kPicture), BagPicture{base});
    EXPECT_TRUE(host.Open(bag).IsOk());
    constexpr eState kStates[] = {eState::eNormal, eState::ePressed, eState::eFocus, eState::eHover, eState::eChecked};
    std::vector<Image> before;
    for (const eState state : kStates) {
      EXPECT_TRUE(host.Button().RefreshButton(state).IsOk());
      before.push_back(host.Visible());
    }
    EXPECT_TRUE(row.set(host.Button(), sample).IsOk());
    for (std::size_t s = 0; s < before.size(); ++s) {
      EXPECT_TRUE(host.Button().RefreshButton(kStates[s]).IsOk());
      if (host.Visible() != before[s]) return true;
    }
  }
  return false;
}

TEST_F(PropertyTableTest, APropertyThatDrawsChangesTheFramesAndNoOtherDoes) {
  auto base = Picture::Decode(test::SolidPng(8, 6, 200, 30, 40), "base picture");
  ASSERT_TRUE(base.IsOk());
  for (const PropertyRow& row : AllProperties()) {
    EXPECT_EQ(ChangesAFrame(row, Sample(row, picture), base.Value()), row.draws) << row.name;
  }
}

}  // namespace
}  // namespace vitrel
