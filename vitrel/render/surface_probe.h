#pragma once

/// @file
/// SurfaceProbe: how a host sees, and may refuse, each drawing operation.

#include <vitrel/base/export.h>
#include <cstdint>

#include <vitrel/base/status.h>

namespace vitrel {

class Surface;

/// The operations of the drawing buffer, named for a probe that may refuse
/// them (hosts use this to report a failing platform call). A redraw asks
/// for each operation it performs, on one path whether or not anything is
/// refused: a face painted, a kept face pasted or a kept frame shown again.
enum class SurfaceOp : std::uint8_t {
  kSetSize = 0,  ///< the buffer's width or height set
  kClear = 1,  ///< the buffer cleared to its back colour
  kSetBackColor = 2,  ///< the back colour set
  kLine = 3,  ///< a line drawn
  kFilledBox = 4,  ///< a filled box drawn
  kPSet = 5,  ///< one point set
  kSetPixelV = 6,  ///< one pixel
  kSetTextState = 7,  ///< ForeColor, CurrentX, CurrentY
  kPrint = 8,  ///< text printed at the current position
  kTextExtent = 9,  ///< a text's width or height measured
  kRender = 10,  ///< a picture drawn
  kImage = 11,  ///< the buffer's pixels read, or published as a frame
  kFaceRow = 12,    ///< one row of a rounded face, written whole
  kPasteFace = 13,  ///< a face kept from an earlier paint, copied in whole
  kShowFrame = 14,  ///< a frame kept from an earlier redraw, shown again
  kCount = 15,      ///< how many there are; not an operation
};

/// What a host puts between the control's buffer and its drawing: asked
/// before every operation, it may refuse one.
class VITREL_EXPORT SurfaceProbe {
 public:
  /// Probes may be deleted through this interface.
  virtual ~SurfaceProbe() = default;
  /// Called before every operation; a failure ends the operation unperformed.
  [[nodiscard]] virtual Status Check(SurfaceOp op) = 0;

 protected:
  /// A probe with nothing to refuse may say so: the buffer then skips the
  /// call, which only saves its cost, as Check would let every operation go.
  void SetQuiet(bool quiet) { mQuiet = quiet; }

 private:
  friend class Surface;
  bool mQuiet = false;
};

}  // namespace vitrel
