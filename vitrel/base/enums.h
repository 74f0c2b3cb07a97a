#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vitrel {

// The published enumerations. Their values are stored in property bags and
// documents, so they are fixed. Any 32-bit value may be stored in a field of
// one of these types; code that consumes them decides what an unknown value
// means.

enum class eStyle : std::int32_t {
  XP_Button = 0,
  XP_ToolBarButton = 1,
  Crystal = 2,
  IceBlock = 3,
};

// The styles' published names, in the order of their values (NameOf).
inline constexpr std::string_view kStyleNames[] = {"XP_Button", "XP_ToolBarButton", "Crystal", "IceBlock"};

enum class eAlignment : std::int32_t {
  PIC_TOP = 0,
  PIC_BOTTOM = 1,
  PIC_LEFT = 2,
  PIC_RIGHT = 3,
};

enum class eState : std::int32_t {
  eNormal = 0,
  ePressed = 1,
  eFocus = 2,
  eHover = 3,
  eChecked = 4,
};

// Boolean of the control's interface: 16 bits, true is -1, any non-zero
// value counts as true. Values are stored exactly as given.
using Bool16 = std::int16_t;
inline constexpr Bool16 kTrue16 = -1;
inline constexpr Bool16 kFalse16 = 0;
[[nodiscard]] constexpr bool IsTrue(Bool16 value) { return value != 0; }
[[nodiscard]] constexpr Bool16 ToBool16(bool value) { return value ? kTrue16 : kFalse16; }

// Names as published ("eHover", "Crystal", "PIC_LEFT"); nullopt for a value
// that has no name.
[[nodiscard]] std::optional<std::string_view> NameOf(eState state);
[[nodiscard]] std::optional<std::string_view> NameOf(eStyle style);
[[nodiscard]] std::optional<std::string_view> NameOf(eAlignment alignment);

}  // namespace vitrel

namespace vitrel {

// The control's event interface. Only Click, MouseEnter and MouseLeave are
// ever raised; DblClick and MouseMove are declared for hosts that list them.
enum class ButtonEvent : std::uint8_t {
  Click = 0,
  DblClick = 1,
  MouseEnter = 2,
  MouseLeave = 3,
  MouseMove = 4,
};

[[nodiscard]] std::optional<std::string_view> NameOf(ButtonEvent event);

}  // namespace vitrel

namespace vitrel {

// A state by its published name ("eHover") or its short name ("hover"),
// either case; nullopt for anything else.
[[nodiscard]] std::optional<eState> StateFromName(std::string_view name);

}  // namespace vitrel
