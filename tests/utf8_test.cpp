#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <vitrel/render/utf8.h>

namespace vitrel {
namespace {

std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < text.size();) out.push_back(DecodeUtf8(text, pos));
  return out;
}

struct Utf8Case {
  const char* name;
  std::string input;
  std::vector<char32_t> expected;
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesOrReplaces) { EXPECT_EQ(Decode(GetParam().input), GetParam().expected); }

constexpr char32_t R = kReplacementCharacter;

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Test,
    ::testing::Values(Utf8Case{"Ascii", "Ok", {'O', 'k'}},
                      Utf8Case{"TwoThreeFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
                      Utf8Case{"StrayContinuation", "\x80" "a", {R, 'a'}},
                      Utf8Case{"TruncatedAtEnd", "a\xE2\x82", {'a', R, R}},
                      Utf8Case{"Overlong", "\xC0\xAF", {R, R}},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", {R, R, R, R}},
                      Utf8Case{"InvalidLead", "\xFF", {R}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
  const char* name;
  std::string input;
  std::optional<std::size_t> first;  // the first byte that begins no well-formed sequence
  friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }
};

class FirstMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(FirstMalformedTest, FindsTheFirstBadByte) { EXPECT_EQ(FirstMalformedUtf8(GetParam().input), GetParam().first); }

INSTANTIATE_TEST_SUITE_P(
    Texts, FirstMalformedTest,
    ::testing::Values(MalformedCase{"Empty", "", std::nullopt},
                      MalformedCase{"WellFormed", "Ok \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", std::nullopt},
                      MalformedCase{"ReplacementCharacterItself", "a\xEF\xBF\xBD", std::nullopt},
                      MalformedCase{"InvalidByte", "ab\xFF" "cd\xC0\xAF", 2},
                      MalformedCase{"Overlong", "\xC0\xAF", 0},
                      MalformedCase{"StrayContinuation", "ab\x80", 2},
                      MalformedCase{"TruncatedAtEnd", "a\xE2\x82", 1},
                      MalformedCase{"Surrogate", "a\xED\xA0\x80", 1},
                      MalformedCase{"BeyondUnicode", "\xF4\x90\x80\x80", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel
