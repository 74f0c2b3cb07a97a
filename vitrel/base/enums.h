#pragma once

/// @file
/// The published enumerations, the 16-bit Boolean and their names.

#include <vitrel/base/export.h>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vitrel {

// The published enumerations. Their values are stored in property bags and
// documents, so they are fixed. Any 32-bit value may be stored in a field of
// one of these types; code that consumes them decides what an unknown value
// means.

/// The look of the button's face (the Style property).
enum class eStyle : std::int32_t {
  XP_Button = 0,         ///< the default: a shaded face with softened corners, in fixed colours
  XP_ToolBarButton = 1,  ///< the flat toolbar style
  Crystal = 2,           ///< a glassy, rounded face with shaded edges
  IceBlock = 3,          ///< a flatter rounded block with a glow at its centre
};

/// The styles' published names, in the order of their values (NameOf).
inline constexpr std::string_view kStyleNames[] = {"XP_Button", "XP_ToolBarButton", "Crystal", "IceBlock"};

/// Where the picture sits against the caption (the PictureAlignment property).
enum class eAlignment : std::int32_t {
  PIC_TOP = 0,     ///< above the caption
  PIC_BOTTOM = 1,  ///< below the caption
  PIC_LEFT = 2,    ///< left of the caption
  PIC_RIGHT = 3,   ///< right of the caption
};

/// Where a host asks the picture to stand against the caption; a host's
/// choice for its own rules, never stored.
enum class PicturePlacement : std::uint8_t {
  kByAlignment = 0,    ///< as PictureAlignment says: the control's own layout
  kBeforeCaption = 1,  ///< left of the caption, the pair centred, as a push button's icon
  kAfterCaption = 2,   ///< right of the caption, the pair centred
};

/// A visual state the control draws.
enum class eState : std::int32_t {
  eNormal = 0,   ///< at rest
  ePressed = 1,  ///< held down
  eFocus = 2,    ///< with the keyboard focus
  eHover = 3,    ///< with the pointer over it
  eChecked = 4,  ///< checked (the Checked property)
};

/// Boolean of the control's interface: 16 bits, true is -1, any non-zero
/// value counts as true. Values are stored exactly as given.
using Bool16 = std::int16_t;
/// The Bool16 the control writes for true.
inline constexpr Bool16 kTrue16 = -1;
/// The Bool16 for false.
inline constexpr Bool16 kFalse16 = 0;
/// Whether `value` counts as true: any value but 0.
[[nodiscard]] constexpr bool IsTrue(Bool16 value) { return value != 0; }
/// kTrue16 or kFalse16.
[[nodiscard]] constexpr Bool16 ToBool16(bool value) { return value ? kTrue16 : kFalse16; }

/// The state's name as published ("eHover"); nullopt for a value that has
/// no name.
[[nodiscard]] VITREL_EXPORT std::optional<std::string_view> NameOf(eState state);
/// The style's name as published ("Crystal"); nullopt for a value that has
/// no name.
[[nodiscard]] VITREL_EXPORT std::optional<std::string_view> NameOf(eStyle style);
/// The alignment's name as published ("PIC_LEFT"); nullopt for a value that
/// has no name.
[[nodiscard]] VITREL_EXPORT std::optional<std::string_view> NameOf(eAlignment alignment);

}  // namespace vitrel

namespace vitrel {

/// The control's event interface. Only Click, MouseEnter and MouseLeave are
/// ever raised; DblClick and MouseMove are declared for hosts that list them.
enum class ButtonEvent : std::uint8_t {
  Click = 0,       ///< the button was clicked
  DblClick = 1,    ///< declared only; never raised
  MouseEnter = 2,  ///< the pointer came over the button
  MouseLeave = 3,  ///< the pointer left the button
  MouseMove = 4,   ///< declared only; never raised
};

/// The event's name ("Click"); nullopt for a value that has no name.
[[nodiscard]] VITREL_EXPORT std::optional<std::string_view> NameOf(ButtonEvent event);

}  // namespace vitrel

namespace vitrel {

/// A state by its published name ("eHover") or its short name ("hover"),
/// either case; nullopt for anything else.
[[nodiscard]] VITREL_EXPORT std::optional<eState> StateFromName(std::string_view name);

}  // namespace vitrel
