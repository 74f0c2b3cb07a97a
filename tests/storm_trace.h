#pragma once

// The headless host's trace of a play storm, as a GUI host's storm test
// compares it line for line: the lines every host reports (redraws, clicks,
// enters and leaves, and the change notices), each with the storm's line
// that wrote it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/play_script.h"
#include "tests/heap.h"

namespace vitrel::test {

inline bool SharedTraceLine(const std::string& line) {
  return line.starts_with("draw ") || line == "event Click" || line == "event MouseEnter" ||
         line == "event MouseLeave" || line == "changed Picture" || line == "changed Checked" ||
         line == "changed Style" || line == "changed PictureAlignment" || line == "changed Caption";
}

// The headless trace of `storm` run after `prefix`, without what the prefix
// wrote; `actionOf` gets the storm's line that wrote each.
inline std::vector<std::string> HeadlessStormTrace(const std::string& prefix, const std::string& storm,
                                                   std::vector<int>& actionOf) {
  const int prefixLines = static_cast<int>(std::count(prefix.begin(), prefix.end(), '\n'));
  std::ostringstream out;
  std::vector<std::string> lines;
  app::PlayOptions options;
  options.afterLine = [&](int line) {
    std::istringstream in(out.str());
    for (std::string written; std::getline(in, written);) {
      if (!SharedTraceLine(written)) continue;
      lines.push_back(written);
      actionOf.push_back(line - prefixLines - 1);
    }
    out.str("");
  };
  const Status status = app::RunPlayText(prefix + storm, "storm", options, out);
  EXPECT_TRUE(status.IsOk()) << status.Message();
  std::size_t skip = 0;
  while (skip < actionOf.size() && actionOf[skip] < 0) ++skip;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(skip));
  actionOf.erase(actionOf.begin(), actionOf.begin() + static_cast<std::ptrdiff_t>(skip));
  return lines;
}

// A GUI host's side of a storm: its trace compared with the headless one
// as the lines come rather than kept, the heap in use sampled as it goes,
// and what a run found. A host's driver runs each storm line (Do) and adds
// what its button reports (Add).
class StormComparison {
 public:
  virtual ~StormComparison() = default;

  // The heap a leak would show in: all of it, unless a host's driver
  // leaves out what bounded process-wide stores hold.
  [[nodiscard]] virtual std::size_t Heap() const { return HeapInUse(); }

  // Runs the script through Do, sampling the heap every `sampleEvery`
  // actions.
  void Run(const std::string& script, const std::vector<std::string>& expected, int sampleEvery) {
    mExpected = &expected;
    lines.clear();
    actionOf.clear();
    std::istringstream in(script);
    const std::size_t scriptLines = static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n'));
    for (std::string line; std::getline(in, line);) {
      Do(line);
      ++mAction;
      if (mAction % sampleEvery == 0) {
        std::size_t& peak = static_cast<std::size_t>(mAction) < scriptLines / 2 ? firstHalfPeak : secondHalfPeak;
        peak = std::max(peak, Heap());
      }
    }
  }

  // What a run found against the headless trace: every line seen, where the
  // traces part (with the storm's actions before it), that the storm
  // reached the control (each of clicks, enters, leaves and presses more
  // than `reached` times), and that the button's memory stays flat.
  void Check(const std::string& storm, const std::vector<std::string>& headless,
             const std::vector<int>& headlessActionOf, const char* host, std::ptrdiff_t reached) const {
    EXPECT_EQ(compared, headless.size());
    if (firstDifference != SIZE_MAX) {
      const std::size_t at = firstDifference;
      std::ostringstream context;
      std::istringstream in(storm);
      std::vector<std::string> actions;
      for (std::string line; std::getline(in, line);) actions.push_back(line);
      const int action = actionOf.empty() ? 0 : actionOf.front();
      for (int i = std::max(0, action - 20); i <= action && i < static_cast<int>(actions.size()); ++i) {
        context << "action " << i << ": " << actions[i] << "\n";
      }
      for (std::size_t i = 0; i < lines.size() && at + i < headless.size(); ++i) {
        context << "trace " << at + i << ": " << host << " '" << lines[i] << "' (action " << actionOf[i]
                << "), headless '" << headless[at + i] << "' (action " << headlessActionOf[at + i] << ")\n";
      }
      ADD_FAILURE() << "the traces part at line " << at << "\n" << context.str();
    }
    for (const char* line : {"event Click", "event MouseEnter", "event MouseLeave", "draw ePressed ePressed"}) {
      EXPECT_GT(std::count(headless.begin(), headless.end(), line), reached) << line;
    }
    // The second half of the storm needs no more heap than the first.
    EXPECT_LT(static_cast<double>(secondHalfPeak), static_cast<double>(firstHalfPeak) + 512.0 * 1024)
        << firstHalfPeak << " bytes, then " << secondHalfPeak;
  }

  // Before the storm: every line. During it: the lines around the first
  // that differs from the expected trace.
  std::vector<std::string> lines;
  std::vector<int> actionOf;
  std::size_t compared = 0;                // trace lines seen in the storm
  std::size_t firstDifference = SIZE_MAX;  // its index, if any
  std::size_t firstHalfPeak = 0, secondHalfPeak = 0;

 protected:
  virtual void Do(const std::string& line) = 0;

  void Add(std::string line) {
    if (mExpected == nullptr) {
      lines.push_back(std::move(line));
      return;
    }
    const bool same = compared < mExpected->size() && (*mExpected)[compared] == line;
    if (!same && firstDifference == SIZE_MAX) firstDifference = compared;
    if (firstDifference != SIZE_MAX && lines.size() < 8) {
      lines.push_back(std::move(line));
      actionOf.push_back(mAction);
    }
    ++compared;
  }

  // The storm's line being run.
  [[nodiscard]] int Action() const { return mAction; }

 private:
  const std::vector<std::string>* mExpected = nullptr;
  int mAction = 0;
};

}  // namespace vitrel::test
