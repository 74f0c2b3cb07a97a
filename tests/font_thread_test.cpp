// Fonts from several threads at once: each thread lays out and draws
// captions in every script, on controls of its own and on buffers that
// share one font, while others load, use and drop fonts of other sizes, so
// that faces open, are evicted and close meanwhile. Every image equals the
// one a single thread draws. Run under ThreadSanitizer by
// `scripts/test.sh --thread`.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <vitrel/host/headless/headless_host.h>
#include <vitrel/render/font_library.h>
#include <vitrel/render/surface.h>

namespace vitrel {
namespace {

using detail::FontBudgets;
using detail::FontLibrary;

const std::vector<std::string>& Captions() {
  static const std::vector<std::string> captions = {
      "Save As",
      "\u05E9\u05DE\u05D5\u05E8 \u05D1\u05E9\u05DD",  // Hebrew
      "\u062D\u0641\u0638 \u0628\u0627\u0633\u0645",  // Arabic, joined
      "\u0928\u092E\u0938\u094D\u0924\u0947",          // Devanagari, a conjunct
      "\u53E6\u5B58\u4E3A",                            // CJK, from a fallback face
      "OK \u05E9\u05DC\u05D5\u05DD\nCafe\u0301",       // mixed, two lines, a mark
      "\U0001F468\u200D\U0001F469 a\u0301\u0301\u0301",
      "\U0001F355 Pizza\u2028\U0001F680",             // colour glyphs, scaled; a line separator
  };
  return captions;
}

// What one caption draws: on a control of its own, and printed into a
// buffer with `font`.
struct Drawn {
  Image control;
  Image printed;
  int width = 0;

  bool operator==(const Drawn& other) const {
    return control == other.control && printed == other.printed && width == other.width;
  }
};

Drawn Draw(const std::shared_ptr<Font>& font, const std::string& caption) {
  Drawn drawn;
  headless::HeadlessOptions options;
  options.width = 120;
  options.height = 40;
  options.font = font;
  options.recordTrace = false;
  headless::HeadlessHost host(options);
  MemoryPropertyBag bag;
  if (host.Open(bag).IsOk() && host.Button().SetCaption(caption).IsOk()) drawn.control = host.Visible();
  Surface surface(nullptr, font);
  if (surface.SetWidth(120).IsOk() && surface.SetHeight(30).IsOk() && surface.Print(caption).IsOk()) {
    drawn.printed = surface.Pixels();
  }
  drawn.width = font->Layout(caption)->Width();
  return drawn;
}

TEST(FontThreadTest, ThreadsDrawWhatOneThreadDraws) {
  // A library of its own with small budgets, so that faces and shaped
  // texts are let go while other threads use them.
  FontBudgets budgets;
  budgets.faces = 256 << 10;
  budgets.shapedTexts = 4 << 10;
  const auto library = FontLibrary::Make(budgets);
  auto loaded = library->Load(FontChoice{});
  ASSERT_TRUE(loaded.IsOk()) << loaded.GetStatus().Message();
  const std::shared_ptr<Font> font = loaded.Value();

  std::vector<Drawn> expected;
  for (const std::string& caption : Captions()) expected.push_back(Draw(font, caption));

  constexpr int kDrawers = 4, kLoaders = 2, kRounds = 6;
  std::vector<std::vector<Drawn>> drawn(kDrawers);
  std::vector<int> loadFailures(kLoaders, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kDrawers; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (std::size_t k = 0; k < Captions().size(); ++k) {
          // Each thread starts at another caption, so that different
          // scripts are shaped at the same moment.
          const std::size_t at = (k + static_cast<std::size_t>(t)) % Captions().size();
          if (round == kRounds - 1) {
            drawn[static_cast<std::size_t>(t)].push_back(Draw(font, Captions()[k]));
          } else {
            (void)Draw(font, Captions()[at]);
          }
        }
      }
    });
  }
  for (int t = 0; t < kLoaders; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds * 4; ++round) {
        // Every other font in a style of its own: spaced, lined, right to left.
        TextStyle style;
        if (round % 2 == 1) {
          style.letterSpacing = 1 + t;
          style.underline = style.strikeOut = true;
          style.kerning = false;
          style.neutralDirection = ParagraphDirection::kRightToLeft;
          style.hinting = Hinting::kNone;
        }
        auto other = library->Load(FontChoice{.pointSize = 7.0 + (round + t) % 9}, style);
        if (!other.IsOk()) {
          ++loadFailures[static_cast<std::size_t>(t)];
          continue;
        }
        for (const std::string& caption : Captions()) (void)other.Value()->Layout(caption + std::to_string(round));
        (void)other.Value()->FaceFile(1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kLoaders; ++t) EXPECT_EQ(loadFailures[static_cast<std::size_t>(t)], 0);
  for (int t = 0; t < kDrawers; ++t) {
    ASSERT_EQ(drawn[static_cast<std::size_t>(t)].size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_TRUE(drawn[static_cast<std::size_t>(t)][k] == expected[k]) << "thread " << t << ": " << Captions()[k];
    }
  }
}

// The process's shared library from several threads: fonts loaded by
// choice, laid out and dropped at once.
TEST(FontThreadTest, TheSharedLibraryServesThreads) {
  std::vector<std::vector<int>> widths(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < widths.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        auto font = Font::Load(FontChoice{.pointSize = 8.0 + round % 3});
        if (!font.IsOk()) continue;
        widths[t].push_back(font.Value()->Layout(Captions()[static_cast<std::size_t>(round) % Captions().size()])->Width());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 1; t < widths.size(); ++t) EXPECT_EQ(widths[t], widths[0]);
  EXPECT_EQ(widths[0].size(), 20u);
}

}  // namespace
}  // namespace vitrel
