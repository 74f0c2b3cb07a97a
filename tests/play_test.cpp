// Play scripts run as they are read: memory stays the same however long a
// script is, and a storm of random actions runs through to its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <streambuf>


#include "app/play_script.h"
#include "tests/heap.h"
#include "tests/storm.h"
#include "tests/support.h"

namespace vitrel {
namespace {

// Counts the trace lines and keeps the most heap in use seen while they
// were written, sampled every 64 lines.
class PeakHeap final : public std::streambuf {
 public:
  [[nodiscard]] std::size_t Peak() const { return mPeak; }
  [[nodiscard]] long Lines() const { return mLines; }
  [[nodiscard]] const std::string& Head() const { return mHead; }

 protected:
  int overflow(int c) override {
    if (c == '\n' && ++mLines % 64 == 0) mPeak = std::max(mPeak, test::HeapInUse());
    if (mHead.size() < 4096 && c != traits_type::eof()) mHead += static_cast<char>(c);
    return c;
  }

 private:
  std::size_t mPeak = 0;
  long mLines = 0;
  std::string mHead;
};

struct PlayRun {
  Status status;
  std::size_t peak = 0;
  long lines = 0;
};

PlayRun PlayFile(const std::string& path) {
  PeakHeap heap;
  std::ostream out(&heap);
  PlayRun run;
  run.status = app::RunPlayFile(path, {}, out);
  run.peak = heap.Peak();
  run.lines = heap.Lines();
  return run;
}

std::string WriteScript(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = dir + "/" + name;
  std::ofstream(path) << text;
  return path;
}

// Scripts of ten times the length: the most heap in use while each runs may
// differ by noise, not by anything that grows with the lines.
struct LongScript {
  const char* name;
  std::string (*make)(int units);  // about `units` lines
  friend void PrintTo(const LongScript& c, std::ostream* os) { *os << c.name; }
};

std::string Repeated(int units) {
  std::string text = "resize 4 4\n";
  for (int i = 0; i < units / 5; ++i) text += "set Checked true\nset Checked false\nkey down 65\nfocus in\nfocus out\n";
  return text;
}

std::string Storm(int units) { return test::StormScript(12, units); }

class PlayMemoryTest : public ::testing::TestWithParam<LongScript> {};

TEST_P(PlayMemoryTest, StaysFlatHoweverLongTheScript) {
  const std::string dir = test::TempDir();
  const std::string shortScript = WriteScript(dir, "short.play", GetParam().make(10000));
  const std::string longScript = WriteScript(dir, "long.play", GetParam().make(100000));
  // The faces and frames the process shares between its buttons fill up to
  // their bounds over a first long run and stay there, as in a program that
  // has run for a while.
  ASSERT_TRUE(PlayFile(longScript).status.IsOk());
  const PlayRun shortRun = PlayFile(shortScript);
  ASSERT_TRUE(shortRun.status.IsOk()) << shortRun.status.Message();
  const PlayRun longRun = PlayFile(longScript);
  ASSERT_TRUE(longRun.status.IsOk()) << longRun.status.Message();
  EXPECT_GT(longRun.lines, 5 * shortRun.lines);
  // A script held in memory, or a trace kept whole, costs far more than
  // this over 90,000 more lines.
  EXPECT_LT(static_cast<double>(longRun.peak), static_cast<double>(shortRun.peak) + 256.0 * 1024)
      << shortRun.peak << " bytes, then " << longRun.peak;
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayMemoryTest,
                         ::testing::Values(LongScript{"Repeated", Repeated}, LongScript{"Storm", Storm}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayStormTest, TheSameSeedGivesTheSameTrace) {
  const std::string script = test::StormScript(7, 20000);
  std::ostringstream first, second;
  ASSERT_TRUE(app::RunPlayText(script, "storm", {}, first).IsOk());
  ASSERT_TRUE(app::RunPlayText(script, "storm", {}, second).IsOk());
  EXPECT_EQ(first.str(), second.str());
  for (const char* line : {"event Click\n", "event MouseEnter\n", "event MouseLeave\n", "draw ePressed ePressed\n",
                           "changed Style\n"}) {
    EXPECT_NE(first.str().find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vitrel
