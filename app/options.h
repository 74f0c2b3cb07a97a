#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/render/colour.h>

namespace vitrel::app {

// The candidate nearest `name`, letter case aside, when one is near enough
// to be what was meant: at most two edits away, and fewer than its length,
// so that "x" suggests nothing. The first of equally near ones wins.
[[nodiscard]] std::optional<std::string> Nearest(std::string_view name, const std::vector<std::string>& candidates);
// "; did you mean 'crystal'?" after a message about `name`, or nothing.
[[nodiscard]] std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates);

// Parsers for the values the tool's options take. Each reports what it
// expected, so the message can stand on its own line.

// #RRGGBB, or the stored integer (decimal, 0x... or &H...); a top byte of
// 0x80 names a system colour.
[[nodiscard]] Result<Color> ParseColor(std::string_view text);
// A style's short name or published name (StyleNames), or any 32-bit number.
[[nodiscard]] Result<eStyle> ParseStyle(std::string_view text);
// The styles' short names, each after the other with `separator`, then
// the published names as "first ... last": "xp | toolbar | crystal |
// iceblock, XP_Button ... IceBlock".
[[nodiscard]] std::string StyleNames(std::string_view separator);
// normal | pressed | focus | hover | checked, or eNormal ... eChecked.
[[nodiscard]] Result<eState> ParseState(std::string_view text);
// top | bottom | left | right, PIC_TOP ... PIC_RIGHT, or any 32-bit number.
[[nodiscard]] Result<eAlignment> ParseAlignment(std::string_view text);
// WxH with whole, non-negative sides.
struct Size {
  int width = 0;
  int height = 0;
};
[[nodiscard]] Result<Size> ParseSize(std::string_view text);
// A 32-bit integer: decimal, 0x... or &H....
[[nodiscard]] Result<std::int32_t> ParseInt32(std::string_view text, std::string_view what);
// true | false, or an integer (non-zero is true), as a Boolean of the control.
[[nodiscard]] Result<Bool16> ParseBool(std::string_view text, std::string_view what);

// What keeps `text` from being UTF-8 ("the byte \xFF (byte 3) is not
// UTF-8"), or nullopt when it is: text the tool stores is refused unless it
// is, so that a document saves it exactly.
[[nodiscard]] std::optional<std::string> NotUtf8(std::string_view text);

// The most --max-pixels may say: more than the pixels of the largest form
// and all its pictures, so that it stands for no limit, and short to print.
inline constexpr std::int64_t kMaxPixelsOption = 1'000'000'000'000;

// A check for an option whose value is a whole number from `min` to `max`,
// in decimal digits only: anything else, a sign, a fraction, a number too
// large for any type included, is a mistake on the command line
// ("'-0' is not a whole number from 1 to 1000000000000"). The value is
// handed on in its plain spelling, so that nothing reads it otherwise.
[[nodiscard]] CLI::Validator WholeNumber(std::int64_t min, std::int64_t max);

// A check that an option's value reads with `parse`, so that a bad one is
// a mistake on the command line, with `parse`'s message. An empty value
// passes where the option takes it for "not given".
template <typename T>
[[nodiscard]] CLI::Validator Reads(Result<T> (*parse)(std::string_view), bool emptyIsAbsent = false) {
  return CLI::Validator(
      [parse, emptyIsAbsent](std::string& text) -> std::string {
        if (emptyIsAbsent && text.empty()) return {};
        const auto parsed = parse(text);
        return parsed.IsOk() ? std::string() : parsed.GetStatus().Message();
      },
      "");
}

}  // namespace vitrel::app
