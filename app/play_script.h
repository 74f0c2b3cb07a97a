#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vitrel/base/status.h>
#include <vitrel/control/properties.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/font.h>
#include <vitrel/render/picture.h>

namespace vitrel::app {

// The most ticks one "tick N" line may ask for, and the longest line.
inline constexpr std::int32_t kMaxTicksPerLine = 100000;
inline constexpr std::size_t kMaxPlayLineBytes = 65536;
// The most windows that may cover the control at once.
inline constexpr std::int64_t kMaxCovers = 10000;

// One line of a play script, checked and ready to run.
struct PlayAction {
  enum class Kind : std::uint8_t {
    kPointer, kPress, kRelease, kDoubleClick, kKeyDown, kKeyUp, kFocusIn, kFocusOut, kTick,
    kCover, kUncover, kDesign, kResize, kSet, kSave, kLoad,
  };
  Kind kind;
  std::int64_t line = 0;
  std::int32_t numbers[4] = {0, 0, 0, 0};  // coordinates, sizes, counts, key codes
  std::int16_t button = 1;
  bool flag = false;                       // design on
  const PropertyRow* property = nullptr;   // set
  PropertyValue value;                     // set: the value, as the property's type holds it
  std::string text;                        // save, load: the file
  std::string name;                        // load: the button
};

// Reads a whole script. The first bad line fails the parse with its number
// and what was expected; nothing runs before every line is known good.
[[nodiscard]] Result<std::vector<PlayAction>> ParsePlayScript(std::string_view script, std::string_view source);

struct PlayOptions {
  std::string framesDir;  // empty: no frames written
  // False for a session that must not touch files: save, load, set Picture
  // FILE and frames are then refused as bad lines.
  bool allowFiles = true;
  // Limits a caller may make tighter than the tool's (a fuzzer does, to
  // keep every input quick): ticks a line, and pixels a resize may ask for.
  std::int32_t maxTicksPerLine = kMaxTicksPerLine;
  std::optional<std::int64_t> maxPixels;
  std::shared_ptr<Font> font;  // loaded when null
  // Files being read during the session (the script itself): save and
  // frames refuse to write onto them.
  std::vector<std::string> inputs;
  // Called after each line has run and its trace is written, with the
  // line's number.
  std::function<void(std::int64_t line)> afterLine;
};

// Runs the script on a new control of the design size on a running headless
// host, writing the trace to `out`: "draw ASKED PAINTED", "event NAME" and
// "changed NAME", one per line as they happen.
Status RunPlayScript(const std::vector<PlayAction>& actions, const PlayOptions& options, std::ostream& out);

// A script read as it runs, a line at a time ("-" is standard input), so that memory stays the same
// however long it is. A file is checked whole before anything runs, then
// run; a stream that cannot be read twice (a pipe, a device) runs line by
// line as it arrives and stops at its first bad line. Messages start with
// the source: "SOURCE:LINE: expected ..." or "SOURCE: line N: ...".
Status RunPlayFile(const std::string& path, const PlayOptions& options, std::ostream& out);
// The same for a script in memory (checked whole first).
Status RunPlayText(std::string_view script, std::string_view source, const PlayOptions& options, std::ostream& out);

}  // namespace vitrel::app
