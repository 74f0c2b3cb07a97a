#pragma once

/// @file
/// ControlHost: what the control needs from the container it lives in.

#include <vitrel/base/export.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <vitrel/base/enums.h>
#include <vitrel/base/status.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/font.h>
#include <vitrel/render/image.h>
#include <vitrel/render/picture.h>
#include <vitrel/render/surface_probe.h>

namespace vitrel {

/// A platform window, as the host's system names it; 0 is no window.
using WindowHandle = std::uintptr_t;

/// A point on the screen, in pixels.
struct VITREL_EXPORT ScreenPoint {
  std::int32_t x = 0;  ///< pixels from the screen's left edge
  std::int32_t y = 0;  ///< pixels from the screen's top edge
  /// Whether both coordinates match.
  friend bool operator==(ScreenPoint a, ScreenPoint b) { return a.x == b.x && a.y == b.y; }
  /// Whether either coordinate differs.
  friend bool operator!=(ScreenPoint a, ScreenPoint b) { return !(a == b); }
};

// Mouse pointer shapes the control asks for.
/// The platform's ordinary arrow pointer.
inline constexpr std::int16_t kPointerArrow = 1;
/// The control's own hand, VitrelButton::MouseIcon.
inline constexpr std::int16_t kPointerCustom = 99;  // the control's hand icon

/// Everything the control needs from the container it lives in. Notifications
/// flow the other way: the host calls the control's UserControl_* and
/// Timer1_Timer members, one at a time, on its user-interface thread.
///
/// The host also provides the control's timer with the design-time settings
/// of VitrelButton (interval 1 ms, running from creation).
class VITREL_EXPORT ControlHost {
 public:
  /// Hosts are used through this interface and may be deleted through it.
  virtual ~ControlHost() = default;

  /// Tells the host that a stored property changed.
  [[nodiscard]] virtual Status PropertyChanged(std::string_view name) = 0;
  /// Raises one of the control's events to the host's handlers. The host may
  /// call back into the control from here.
  [[nodiscard]] virtual Status RaiseEvent(ButtonEvent event) = 0;

  /// Ambient UserMode: true while the host application runs, false while it
  /// is being designed.
  [[nodiscard]] virtual Result<bool> AmbientUserMode() = 0;
  /// The control object's own name; for this control its class name.
  [[nodiscard]] virtual Result<std::string> Name() = 0;
  /// The control's own window (hWnd).
  [[nodiscard]] virtual Result<WindowHandle> HWnd() = 0;
  /// The control's inner width in pixels.
  [[nodiscard]] virtual Result<float> ScaleWidth() = 0;
  /// The control's inner height in pixels.
  [[nodiscard]] virtual Result<float> ScaleHeight() = 0;
  /// The container's background colour; the lookup may fail.
  [[nodiscard]] virtual Result<Color> ParentBackColor() = 0;
  /// Shows `pointer` (kPointerArrow or kPointerCustom) over the control.
  [[nodiscard]] virtual Status SetMousePointer(std::int16_t pointer) = 0;

  /// Whether the control's timer is running.
  [[nodiscard]] virtual Result<bool> TimerEnabled() = 0;
  /// Starts or stops the control's timer, which calls Timer1_Timer.
  [[nodiscard]] virtual Status SetTimerEnabled(bool enabled) = 0;

  // System calls whose results the control does not check.
  /// Where the pointer is on the screen.
  [[nodiscard]] virtual ScreenPoint GetCursorPos() = 0;
  /// The window under `point`, 0 for none.
  [[nodiscard]] virtual WindowHandle WindowFromPoint(ScreenPoint point) = 0;

  /// Translation of system colours (and any other non-plain colour).
  [[nodiscard]] virtual const ColorTranslator& ColorTranslation() const = 0;

  // Publishing: the mask picture is set first, then the picture, both the
  // same frame, never null. Pixels in the mask colour are transparent. The
  // frame never changes, so a host may keep it instead of a copy.
  /// Sets the frame whose mask-colour pixels are transparent; called first.
  [[nodiscard]] virtual Status SetMaskPicture(const Frame& frame) = 0;
  /// Shows `frame`, the same one just given to SetMaskPicture.
  [[nodiscard]] virtual Status SetPicture(const Frame& frame) = 0;

  // The platform's side of the drawing buffer: the font it prints with, and
  // an optional probe that sees (and may refuse) every drawing operation.
  /// The font the buffer prints the caption with.
  [[nodiscard]] virtual std::shared_ptr<Font> BufferFont() = 0;
  /// A probe that sees (and may refuse) every drawing operation; none by
  /// default.
  [[nodiscard]] virtual SurfaceProbe* BufferProbe() { return nullptr; }
  /// The picture as the buffer draws it. A buffer with more pixels to the
  /// host's pixel than one (a screen of two device pixels to a pixel) draws
  /// a copy scaled to match, which the host keeps while it is asked for the
  /// same picture; the Picture property, its size and what is saved stay
  /// the picture itself.
  [[nodiscard]] virtual PictureRef BufferPicture(const PictureRef& picture) { return picture; }
  /// Whether the buffer draws caption and picture edges over transparent
  /// pixels sharp rather than mixed with the mask colour (Surface::
  /// SetSharpEdgesOverTransparent): true for a host that shows frames on a
  /// screen; a host that records them keeps the mixed pixels.
  [[nodiscard]] virtual bool SharpEdgesOverTransparent() { return false; }

  /// Whether the control publishes again a finished frame when it is asked to
  /// draw a state that it, or any control of the same look, drew before: 0
  /// draws every frame afresh, any other number reuses the frames the
  /// process keeps (shared by every control, bounded in bytes).
  [[nodiscard]] virtual std::size_t ReusedFrameLimit() { return kDefaultReusedFrames; }
  /// The ReusedFrameLimit of a host that does not choose one.
  static constexpr std::size_t kDefaultReusedFrames = 3;
  /// Whether the control may keep the faces it painted (each state's face
  /// before the caption and the picture, for its current size) and copy one
  /// where it would paint it again. Off, every redraw paints its face.
  [[nodiscard]] virtual bool KeepsFaces() { return true; }

  /// The look a checked button is drawn with when `asked` is asked for: the
  /// checked look, whatever was asked, unless the host's rules say another.
  [[nodiscard]] virtual eState CheckedLook(eState /*asked*/) { return eState::eChecked; }

  /// The colour the caption is printed in when `painted` is drawn: the
  /// control's black unless the host's rules ask for another (a host that
  /// keeps the caption readable on a dark container).
  [[nodiscard]] virtual Color CaptionInk(eState /*painted*/) { return Color(); }
  /// Where the picture stands against the caption: as PictureAlignment says
  /// unless the host's rules place it as their own buttons do.
  [[nodiscard]] virtual PicturePlacement CaptionPicturePlacement() { return PicturePlacement::kByAlignment; }

  /// Called on every redraw request with the state asked for and the state
  /// handed to the renderer, also when the style paints nothing. For traces.
  virtual void OnRefresh(eState /*asked*/, eState /*painted*/) {}
};

}  // namespace vitrel
