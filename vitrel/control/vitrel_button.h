#pragma once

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

// A push button that paints itself completely: a rounded, shaded face in one
// of four styles, an optional picture and a caption. It lives in a host
// container (ControlHost), which delivers its notifications and shows the
// frames it publishes; pixels in the mask colour are transparent.
//
// Every change of look goes through RefreshButton. Property setters return
// the status of the redraw they cause; a failing platform call ends the
// operation there, keeping what was done before it.
class VITREL_EXPORT VitrelButton final {
 public:
  // Design-time settings of the class.
  static constexpr std::string_view kClassName = "VitrelButton";
  static constexpr Color kMaskColor = ::vitrel::kMaskColor;
  static constexpr int kTimerInterval = 1;  // milliseconds
  static constexpr bool kTimerEnabledAtCreation = true;
  static constexpr int kDesignWidth = 195;   // pixels, a new instance's size
  static constexpr int kDesignHeight = 119;

  // Defaults of a new instance placed at design time, and of an empty bag.
  static constexpr Color kDefaultColorButtonHover = Color(0xFFC090);
  static constexpr Color kDefaultColorButtonUp = Color(0xE99950);
  static constexpr Color kDefaultColorButtonDown = Color(0xE99950);
  static constexpr Color kDefaultColorBright = Color(0xFFEDB0);

  explicit VitrelButton(ControlHost& host);
  VitrelButton(const VitrelButton&) = delete;
  VitrelButton& operator=(const VitrelButton&) = delete;
  ~VitrelButton();

  // Properties: a getter and a setter for each row of property_list.h,
  // `std::string Caption() const` and `Status SetCaption(std::string)` and
  // so on. Each setter stores, tells the host where the property is
  // announced, then redraws as its row says.
#define VITREL_BUTTON_ACCESSORS(Name, Type, ...) \
  [[nodiscard]] Type Name() const;               \
  Status Set##Name(Type value);
  VITREL_PROPERTIES(VITREL_BUTTON_ACCESSORS)
#undef VITREL_BUTTON_ACCESSORS

  // Methods.

  // Prints the caption and draws the picture over whatever the buffer holds,
  // then publishes the buffer.
  Status DrawIconWCaption();
  // Mixes color1 towards color2 by percentage (0 ... 100); system colours
  // are translated first. The result is a plain colour.
  [[nodiscard]] std::int32_t BlendColors(std::int32_t Color1, std::int32_t Color2, std::int32_t Percentage) const;
  // Splits a colour into its components; one that cannot be translated is
  // black.
  void GetRGB(std::int16_t& R, std::int16_t& G, std::int16_t& B, std::int32_t Color) const;

  // The single redraw entry: draws `state` (eChecked while Checked is true)
  // in the current style. A style outside 0 ... 3 draws nothing.
  Status RefreshButton(eState state);
  // Whether the window under the pointer is the control's own window.
  [[nodiscard]] Result<bool> IsMouseOver();

  // Notifications from the container.
  Status UserControl_InitProperties();
  Status UserControl_ReadProperties(PropertyBag& bag);
  Status UserControl_WriteProperties(PropertyBag& bag);
  Status UserControl_Show();
  Status UserControl_Resize();
  Status UserControl_KeyDown(std::int16_t KeyCode, std::int16_t Shift);
  Status UserControl_KeyUp(std::int16_t KeyCode, std::int16_t Shift);
  Status UserControl_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
  Status UserControl_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
  Status UserControl_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
  Status UserControl_DblClick();
  Status UserControl_EnterFocus();
  Status UserControl_ExitFocus();
  Status Timer1_Timer();

  // Takes the host's BufferFont again, for a host whose font changed; the
  // next redraw prints the caption with it.
  void ReloadBufferFont();

  // What a host needs to show the control.
  [[nodiscard]] std::int16_t MousePointer() const;
  // The 32 x 32 hand shown while MousePointer is 99; transparent pixels are
  // in the mask colour. Its active point is left to the host.
  [[nodiscard]] static Image MouseIcon();

  // Read-only views for hosts, tools and tests: the off-screen buffer's
  // pixels as last drawn or shown (valid until the next change of the
  // control), whether the control has the focus, and the corner radius the
  // last paint used.
  [[nodiscard]] const Image& BufferImage() const;
  [[nodiscard]] bool HasFocus() const;
  [[nodiscard]] std::int32_t CornerRadius() const;

 private:
  // The control's state and its helpers (vitrel_button_p.h), so that a
  // change of them leaves this header as it is.
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace vitrel
