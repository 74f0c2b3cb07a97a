#pragma once

/// @file
/// VitrelButton, the self-painting push button.

#include <vitrel/base/export.h>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/control/host.h>
#include <vitrel/control/property_list.h>
#include <vitrel/control/property_bag.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/image.h>
#include <vitrel/render/picture.h>

namespace vitrel {

/// A push button that paints itself completely: a rounded, shaded face in one
/// of four styles, an optional picture and a caption. It lives in a host
/// container (ControlHost), which delivers its notifications and shows the
/// frames it publishes; pixels in the mask colour are transparent.
///
/// Every change of look goes through RefreshButton. Property setters return
/// the status of the redraw they cause; a failing platform call ends the
/// operation there, keeping what was done before it.
class VITREL_EXPORT VitrelButton final {
 public:
  // Design-time settings of the class.
  /// The class name a form document stores for the control.
  static constexpr std::string_view kClassName = "VitrelButton";
  /// The colour whose pixels the host shows as transparent.
  static constexpr Color kMaskColor = ::vitrel::kMaskColor;
  /// The period of the hover timer, in milliseconds.
  static constexpr int kTimerInterval = 1;  // milliseconds
  /// Whether the hover timer runs from the moment the control is made.
  static constexpr bool kTimerEnabledAtCreation = true;
  /// The width of a new instance placed at design time, in pixels.
  static constexpr int kDesignWidth = 195;   // pixels, a new instance's size
  /// The height of a new instance placed at design time, in pixels.
  static constexpr int kDesignHeight = 119;

  // Defaults of a new instance placed at design time, and of an empty bag.
  /// The default face colour while the pointer is over the button.
  static constexpr Color kDefaultColorButtonHover = Color(0xFFC090);
  /// The default face colour at rest.
  static constexpr Color kDefaultColorButtonUp = Color(0xE99950);
  /// The default face colour while the button is pressed.
  static constexpr Color kDefaultColorButtonDown = Color(0xE99950);
  /// The default highlight colour blended into the face.
  static constexpr Color kDefaultColorBright = Color(0xFFEDB0);

  /// A control living in `host`, which must outlive it; nothing is drawn
  /// until the host delivers its first notification.
  explicit VitrelButton(ControlHost& host);
  VitrelButton(const VitrelButton&) = delete;
  VitrelButton& operator=(const VitrelButton&) = delete;
  ~VitrelButton();

  /// Properties: a getter and a setter for each row of property_list.h,
  /// `std::string Caption() const` and `Status SetCaption(std::string)` and
  /// so on. Each setter stores, tells the host where the property is
  /// announced, then redraws as its row says.
#define VITREL_BUTTON_ACCESSORS(Name, Type, ...) \
  [[nodiscard]] Type Name() const;               \
  Status Set##Name(Type value);
  VITREL_PROPERTIES(VITREL_BUTTON_ACCESSORS)
#undef VITREL_BUTTON_ACCESSORS

  // Methods.

  /// Prints the caption and draws the picture over whatever the buffer holds,
  /// then publishes the buffer.
  Status DrawIconWCaption();
  /// Mixes color1 towards color2 by percentage (0 ... 100); system colours
  /// are translated first. The result is a plain colour.
  [[nodiscard]] std::int32_t BlendColors(std::int32_t Color1, std::int32_t Color2, std::int32_t Percentage) const;
  /// Splits a colour into its components; one that cannot be translated is
  /// black.
  void GetRGB(std::int16_t& R, std::int16_t& G, std::int16_t& B, std::int32_t Color) const;

  /// The single redraw entry: draws `state` (eChecked while Checked is true)
  /// in the current style. A style outside 0 ... 3 draws nothing.
  Status RefreshButton(eState state);
  /// Whether the window under the pointer is the control's own window.
  [[nodiscard]] Result<bool> IsMouseOver();

  // Notifications from the container.
  /// A new instance was placed at design time: takes the default properties.
  Status UserControl_InitProperties();
  /// Loads the saved properties from `bag`, defaults for those it lacks.
  Status UserControl_ReadProperties(PropertyBag& bag);
  /// Saves the properties into `bag`, so that a form can be stored.
  Status UserControl_WriteProperties(PropertyBag& bag);
  /// The control became visible: draws it in its current state.
  Status UserControl_Show();
  /// The host changed the control's size: redraws it at the new size.
  Status UserControl_Resize();
  /// A key went down while the control had the focus; `Shift` holds the
  /// modifier keys.
  Status UserControl_KeyDown(std::int16_t KeyCode, std::int16_t Shift);
  /// A key went up while the control had the focus; `Shift` holds the
  /// modifier keys.
  Status UserControl_KeyUp(std::int16_t KeyCode, std::int16_t Shift);
  /// A mouse button went down at (X, Y), in the control's coordinates.
  Status UserControl_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
  /// The pointer moved to (X, Y) over the control, `Button` held.
  Status UserControl_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
  /// A mouse button went up at (X, Y), in the control's coordinates.
  Status UserControl_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
  /// The control was double-clicked.
  Status UserControl_DblClick();
  /// The control received the focus.
  Status UserControl_EnterFocus();
  /// The control lost the focus.
  Status UserControl_ExitFocus();
  /// A tick of the hover timer: once the pointer has left the control,
  /// draws it at rest, raises MouseLeave and stops the timer.
  Status Timer1_Timer();

  /// Takes the host's BufferFont again, for a host whose font changed; the
  /// next redraw prints the caption with it.
  void ReloadBufferFont();

  // What a host needs to show the control.
  /// The pointer shape the host shows over the control; 99 asks for
  /// MouseIcon.
  [[nodiscard]] std::int16_t MousePointer() const;
  /// The 32 x 32 hand shown while MousePointer is 99; transparent pixels are
  /// in the mask colour. Its active point is left to the host.
  [[nodiscard]] static Image MouseIcon();

  // Read-only views for hosts, tools and tests: the off-screen buffer's
  // pixels as last drawn or shown (valid until the next change of the
  // control), whether the control has the focus, and the corner radius the
  // last paint used.
  /// The off-screen buffer's pixels as last drawn or shown, valid until the
  /// next change of the control.
  [[nodiscard]] const Image& BufferImage() const;
  /// Whether the control has the focus.
  [[nodiscard]] bool HasFocus() const;
  /// The corner radius the last paint used, in pixels.
  [[nodiscard]] std::int32_t CornerRadius() const;

 private:
  // The control's state and its helpers (vitrel_button_p.h), so that a
  // change of them leaves this header as it is.
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace vitrel
