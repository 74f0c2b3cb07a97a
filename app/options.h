#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/render/colour.h>

namespace vitrel::app {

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

}  // namespace vitrel::app
