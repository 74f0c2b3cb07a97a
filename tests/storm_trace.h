#pragma once

// The headless host's trace of a play storm, as a GUI host's storm test
// compares it line for line: the lines every host reports (redraws, clicks,
// enters and leaves, and the change notices), each with the storm's line
// that wrote it.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/play_script.h"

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

}  // namespace vitrel::test
