// The font library's caches: each keeps what was used last within its budget
// of bytes, lets go of the rest, and never of what a font still uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <vitrel/render/font_library.h>
#include <vitrel/render/lru_cache.h>
#include <vitrel/render/surface.h>

namespace vitrel::detail {
namespace {

// A cache of budget 10 after each step: what it holds, most recent first.
struct LruStep {
  char op;  // 'p' put, 'f' find, 'r' recharge, 'd' drop keys starting with the key
  std::string key;
  std::size_t bytes;
  std::vector<std::string> held;
  std::vector<int> dropped;  // the values let go by the step
};

struct LruCase {
  const char* name;
  std::vector<LruStep> steps;
};

void PrintTo(const LruCase& c, std::ostream* os) { *os << c.name; }

class LruCacheTest : public ::testing::TestWithParam<LruCase> {};

TEST_P(LruCacheTest, KeepsTheMostRecentWithinItsBudget) {
  LruCache<std::string, int, StringHash> cache(10);
  std::vector<std::string> order;  // the keys, most recent first
  int next = 0;
  for (const LruStep& step : GetParam().steps) {
    std::vector<int> dropped;
    switch (step.op) {
      case 'p':
        cache.Put(step.key, next++, step.bytes, dropped);
        break;
      case 'f':
        EXPECT_NE(cache.Find(std::string_view(step.key)), nullptr) << step.key;
        break;
      case 'r':
        cache.Recharge(std::string_view(step.key), step.bytes, dropped);
        break;
      case 'd':
        cache.DropIf([&](const std::string& key) { return key.rfind(step.key, 0) == 0; }, dropped);
        break;
    }
    EXPECT_EQ(dropped, step.dropped) << step.op << " " << step.key;
    std::vector<std::string> held;
    for (const char* key : {"a", "b", "c", "d", "ab"}) {
      if (cache.Find(std::string_view(key)) != nullptr) held.push_back(key);
    }
    // Finding reorders; what is held does not depend on the order asked.
    std::sort(held.begin(), held.end());
    std::vector<std::string> expected = step.held;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(held, expected) << step.op << " " << step.key;
    EXPECT_LE(cache.Bytes(), cache.Budget());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LruCacheTest,
    ::testing::Values(
        LruCase{"AllFit", {{'p', "a", 3, {"a"}, {}}, {'p', "b", 3, {"a", "b"}, {}}, {'p', "c", 4, {"a", "b", "c"}, {}}}},
        // The checks of what is held find every key, so the oldest is the
        // one put first among those not found since.
        LruCase{"TheLeastRecentGoes", {{'p', "a", 4, {"a"}, {}}, {'p', "b", 4, {"a", "b"}, {}},
                                       {'p', "c", 4, {"b", "c"}, {0}}}},
        LruCase{"TooLargeIsNotKept", {{'p', "a", 4, {"a"}, {}}, {'p', "b", 11, {"a"}, {1}}}},
        LruCase{"PutAgainReplaces", {{'p', "a", 4, {"a"}, {}}, {'p', "a", 5, {"a"}, {0}}}},
        LruCase{"GrowingPastTheBudgetDropsOthers",
                {{'p', "a", 3, {"a"}, {}}, {'p', "b", 3, {"a", "b"}, {}}, {'f', "b", 0, {"a", "b"}, {}},
                 {'r', "b", 9, {"b"}, {0}}}},
        LruCase{"GrowingPastTheWholeBudgetDropsItself", {{'p', "a", 3, {"a"}, {}}, {'r', "a", 11, {}, {0}}}},
        LruCase{"DropsByKey", {{'p', "a", 2, {"a"}, {}}, {'p', "ab", 2, {"a", "ab"}, {}}, {'p', "b", 2, {"a", "ab", "b"}, {}},
                               {'d', "a", 0, {"b"}, {1, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A library with small budgets: many fonts and captions come and go, the
// caches stay within their budgets, a font in use keeps its face and stays
// the font its choice loads, and what it lays out draws as before.
TEST(FontLibraryTest, StaysWithinItsBudgets) {
  FontBudgets budgets;
  budgets.faces = 200 << 10;  // about two faces
  budgets.fonts = 256;
  budgets.shapedTexts = 8 << 10;
  const auto library = FontLibrary::Make(budgets);
  auto kept = library->Load(FontChoice{});
  ASSERT_TRUE(kept.IsOk()) << kept.GetStatus().Message();
  const std::shared_ptr<Font> font = kept.Value();
  const auto before = font->Layout("Save As \u05E9\u05DC\u05D5\u05DD \u4FDD\u5B58");

  for (int size = 6; size < 30; ++size) {
    auto other = library->Load(FontChoice{.pointSize = static_cast<double>(size) + 0.5});
    ASSERT_TRUE(other.IsOk());
    for (int k = 0; k < 50; ++k) (void)other.Value()->Layout("Caption " + std::to_string(k) + " \u4FDD\u5B58");
    const FontLibrary::Usage held = library->Held();
    EXPECT_LE(held.faceBytes, budgets.faces);
    EXPECT_LE(held.fontBytes, budgets.fonts);
    EXPECT_LE(held.shapedBytes, budgets.shapedTexts);
  }
  auto again = library->Load(FontChoice{});
  ASSERT_TRUE(again.IsOk());
  EXPECT_EQ(again.Value(), font);

  const auto after = font->Layout("Save As \u05E9\u05DC\u05D5\u05DD \u4FDD\u5B58");
  Surface first(nullptr, font), second(nullptr, font);
  for (Surface* surface : {&first, &second}) {
    ASSERT_TRUE(surface->SetWidth(120).IsOk());
    ASSERT_TRUE(surface->SetHeight(20).IsOk());
  }
  ASSERT_EQ(before->Lines().size(), after->Lines().size());
  EXPECT_EQ(before->Width(), after->Width());
  ASSERT_TRUE(first.Print(before->Text()).IsOk());
  ASSERT_TRUE(second.Print(after->Text()).IsOk());
  EXPECT_EQ(first.Pixels(), second.Pixels());
}

// A font nobody uses any more is let go with its shaped texts; loading its
// choice again makes a new one that draws alike.
TEST(FontLibraryTest, LetsGoOfFontsNobodyUses) {
  const auto library = FontLibrary::Make();
  std::shared_ptr<Font> font;
  {
    auto loaded = library->Load(FontChoice{.pointSize = 9});
    ASSERT_TRUE(loaded.IsOk());
    font = loaded.Value();
  }
  const int width = font->Layout("Vitrel")->Width();
  EXPECT_EQ(library->Held().shapedTexts, 1u);
  const std::weak_ptr<Font> gone = font;
  font.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(library->Held().shapedTexts, 0u);
  EXPECT_EQ(library->Held().faces, 1u);  // kept for the next font of that file and size
  auto again = library->Load(FontChoice{.pointSize = 9});
  ASSERT_TRUE(again.IsOk());
  EXPECT_EQ(again.Value()->Layout("Vitrel")->Width(), width);
}

}  // namespace
}  // namespace vitrel::detail
