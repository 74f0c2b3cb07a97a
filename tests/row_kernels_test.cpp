// Every row kernel variant this build has and this processor runs gives
// exactly the portable reference's pixels, over counts around each vector
// width, every percentage and runs of every length.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <vitrel/render/row_kernels.h>

namespace vitrel::detail {
namespace {

std::vector<Color> RandomColours(std::mt19937& random, std::size_t count) {
  std::vector<Color> colours(count);
  for (Color& c : colours) c = Color(random() & 0xFFFFFFu);
  return colours;
}

class RowKernelsTest : public ::testing::TestWithParam<const RowKernels*> {
 protected:
  const RowKernels& variant = *GetParam();
  const RowKernels& reference = ReferenceKernels();
  std::mt19937 random{7};
};

TEST_P(RowKernelsTest, CopyReversedMirrorsAsTheReference) {
  for (std::int32_t count = 0; count <= 40; ++count) {
    const std::vector<Color> source = RandomColours(random, 48);
    std::vector<Color> expected(48), actual(48);
    // `from` points at the last column of the half; `to` just past it.
    reference.copyReversed(expected.data(), source.data() + count - 1 + 4, count);
    variant.copyReversed(actual.data(), source.data() + count - 1 + 4, count);
    ASSERT_EQ(actual, expected) << count;
  }
  // in place: the mirror starts at the middle column, its own mirror
  std::vector<Color> row = RandomColours(random, 33), expected = row;
  reference.copyReversed(expected.data() + 16, expected.data() + 16, 17);
  variant.copyReversed(row.data() + 16, row.data() + 16, 17);
  EXPECT_EQ(row, expected);
}

TEST_P(RowKernelsTest, BlendsAsTheReference) {
  for (std::int32_t count = 0; count <= 25; ++count) {
    for (std::int32_t percent = 0; percent <= 100; percent += 7) {
      const std::vector<Color> from = RandomColours(random, 25);
      const Color to(random() & 0xFFFFFFu), a(random() & 0xFFFFFFu);
      std::vector<Color> expected(25), actual(25);
      reference.blendAll(expected.data(), from.data(), count, to, percent);
      variant.blendAll(actual.data(), from.data(), count, to, percent);
      ASSERT_EQ(actual, expected) << count << " at " << percent << " %";
      // in place
      std::vector<Color> inPlace = from;
      variant.blendAll(inPlace.data(), inPlace.data(), count, to, percent);
      ASSERT_TRUE(std::equal(inPlace.begin(), inPlace.begin() + count, expected.begin()));
      std::vector<std::int32_t> percents(25);
      for (auto& p : percents) p = static_cast<std::int32_t>(random() % 101);
      reference.blendPercents(expected.data(), a, to, percents.data(), count);
      variant.blendPercents(actual.data(), a, to, percents.data(), count);
      ASSERT_EQ(actual, expected) << count << " by percentages";
      const std::int32_t step = percent / 4;  // steps 0 ... 25 as the glow takes them
      if (step + count > 25) continue;
      reference.blendSteps(expected.data(), a, to, step, count);
      variant.blendSteps(actual.data(), a, to, step, count);
      ASSERT_EQ(actual, expected) << count << " from step " << step;
    }
  }
}

TEST_P(RowKernelsTest, PaintsAHalfRowAsTheReference) {
  std::vector<Color> palette = RandomColours(random, kPaletteSize);
  for (int round = 0; round < 400; ++round) {
    // Runs of 1 to 20 pixels covering a half of up to 100 columns, in a
    // buffer that may be narrower than the half.
    std::vector<RoundedRun> runs;
    std::int32_t column = 0;
    const std::int32_t half = 1 + static_cast<std::int32_t>(random() % 100);
    while (column < half) {
      const std::int32_t length = std::min<std::int32_t>(1 + static_cast<std::int32_t>(random() % 20), half - column);
      runs.push_back({column, column + length, RunKind::kBase, static_cast<std::uint8_t>(random() % kPaletteSize), 0});
      column += length;
    }
    const std::int32_t width = round % 3 == 0 ? 1 + static_cast<std::int32_t>(random() % half) : 2 * half;
    const std::int32_t halfEnd = std::min(half, width);
    std::vector<Color> expected(static_cast<std::size_t>(2 * half), Color(0x010203)), actual = expected;
    reference.paintHalfRow(expected.data(), runs.data(), runs.data() + runs.size(), palette.data(), halfEnd, width);
    variant.paintHalfRow(actual.data(), runs.data(), runs.data() + runs.size(), palette.data(), halfEnd, width);
    ASSERT_EQ(actual, expected) << "half " << half << ", width " << width;
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, RowKernelsTest, ::testing::ValuesIn(RunnableKernels().begin(), RunnableKernels().end()),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(ChosenKernelsTest, IsTheWidestTheProcessorRuns) {
  EXPECT_EQ(&ChosenKernels(), RunnableKernels().back());
  EXPECT_EQ(RunnableKernels().front(), &ReferenceKernels());
}

}  // namespace
}  // namespace vitrel::detail
