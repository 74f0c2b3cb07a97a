#pragma once

// Private to the library: the drawing buffer the control paints into.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string_view>

#include <vitrel/base/status.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/font.h>
#include <vitrel/render/image.h>
#include <vitrel/render/picture.h>
#include <vitrel/render/pixel_fill.h>
#include <vitrel/render/surface_probe.h>

namespace vitrel {

// The off-screen drawing buffer. It keeps what is drawn on it; every
// operation overwrites the pixels under it (text is blended by its coverage)
// and points outside the buffer are not drawn. Coordinates of the drawing
// methods are single precision and taken to the nearest pixel, ties to even.
class Surface {
 public:
  static constexpr int kMaxSide = 16384;

  Surface() = default;
  Surface(const ColorTranslator* translator, std::shared_ptr<Font> font)
      : mTranslator(translator), mFont(std::move(font)) {}

  void SetProbe(SurfaceProbe* probe) { mProbe = probe; }
  void SetFont(std::shared_ptr<Font> font) { mFont = std::move(font); }
  void SetTranslator(const ColorTranslator* translator) { mTranslator = translator; }
  // Where a caption or picture pixel that covers only part of a pixel lies
  // over a transparent (mask-coloured) one, mixing the two would tint the
  // edge with the mask colour, which a screen shows as a fringe. With sharp
  // edges the pixel counts as covered from half coverage on and stays
  // transparent below it. Off by default: every recorded frame mixes.
  void SetSharpEdgesOverTransparent(bool sharp) { mSharpEdges = sharp; }
  [[nodiscard]] const ColorTranslator* Translator() const { return mTranslator; }
  // Asks the probe whether an operation may go ahead, as every operation
  // here does first: for painters that work out their operations and write
  // the pixels afterwards (AdmittedRow), so that a probe sees each of them.
  [[nodiscard]] Status Admit(SurfaceOp op) {
    return mProbe == nullptr || mProbe->mQuiet ? Status::Ok() : mProbe->Check(op);
  }
  // Admit for `count` operations of one kind in turn, up to the first the
  // probe refuses: how many it admitted, and in `refused` why it stopped.
  // For painters that admit a run of operations before they write them.
  [[nodiscard]] std::int64_t AdmitRun(SurfaceOp op, std::int64_t count, Status& refused) {
    if (mProbe == nullptr || mProbe->mQuiet) return count;
    for (std::int64_t admitted = 0; admitted < count; ++admitted) {
      if (Status status = mProbe->Check(op); !status.IsOk()) {
        refused = std::move(status);
        return admitted;
      }
    }
    return count;
  }
  // The probe to ask for a run of operations (see Admit), null while there
  // is none or it has nothing to refuse, when asking it would only cost the
  // call: a painter asks for every operation either way. Nothing a paint
  // does makes a quiet probe start refusing, so a painter may take it once
  // per paint.
  [[nodiscard]] SurfaceProbe* ActiveProbe() const { return mProbe == nullptr || mProbe->mQuiet ? nullptr : mProbe; }

  [[nodiscard]] int Width() const { return mImage.width; }
  [[nodiscard]] int Height() const { return mImage.height; }
  [[nodiscard]] float ScaleWidth() const { return static_cast<float>(mImage.width); }

  // A new side keeps the pixels that still fit; new pixels get the
  // background colour. Sides above kMaxSide or below 0 are refused, and so
  // is a buffer of more than kMaxImagePixels pixels.
  Status SetWidth(float width);
  Status SetHeight(float height);
  // The refusal SetWidth and SetHeight would give a buffer of this size,
  // without making it: Ok for a size the buffer can take.
  [[nodiscard]] static Status CheckSize(float width, float height);

  // Every pixel takes the background colour.
  Status Clear();
  // Sets the background colour, which also resets every pixel to it.
  Status SetBackColor(Color color);
  [[nodiscard]] Color BackColor() const { return mBackColor; }
  // The plain colour a clear gives every pixel. A back colour that could
  // not be translated is never stored, so this is always known.
  [[nodiscard]] Color ClearedColor() const;

  // A one-pixel line: the first point is set, the end point is not.
  Status Line(float x1, float y1, float x2, float y2, Color color);
  // Every pixel from column x1 to x2 and row y1 to y2, both corners included.
  Status FilledBox(float x1, float y1, float x2, float y2, Color color);
  Status PSet(float x, float y, Color color);
  // One pixel in a plain colour; any other colour fails. Inline: the
  // rounded styles set every pixel of their shape this way.
  Status SetPixelV(std::int32_t x, std::int32_t y, Color color) {
    VITREL_TRY(Check(SurfaceOp::kSetPixelV));
    if (!color.IsPlain()) return NotPlain(color);
    VITREL_TRY(Own());
    Put(x, y, color);
    return Status::Ok();
  }
  // Row y (0 <= y < Height()) to write in place, Width() pixels of plain
  // colours, for an operation the caller had admitted (Admit(kFaceRow)):
  // for painters that work out a row's runs themselves. `repaintsAll`
  // promises that the caller sets every pixel of the buffer before it is
  // published, so that the last published frame need not be copied back.
  [[nodiscard]] Result<Color*> AdmittedRow(std::int32_t y, bool repaintsAll) {
    VITREL_TRY(Own(repaintsAll));
    assert(y >= 0 && y < mImage.height);
    return mImage.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mImage.width);
  }

  // Every pixel from `image`, which has the buffer's size.
  Status Paste(const Image& image);

  Status SetForeColor(Color color);
  Status SetCurrentX(float x);
  Status SetCurrentY(float y);
  [[nodiscard]] float CurrentX() const { return mCurrentX; }
  [[nodiscard]] float CurrentY() const { return mCurrentY; }
  // Prints UTF-8 text with its top-left corner at (CurrentX, CurrentY).
  Status Print(std::string_view utf8);
  [[nodiscard]] Result<float> TextWidth(std::string_view utf8);
  [[nodiscard]] Result<float> TextHeight(std::string_view utf8);

  // Draws the picture's source rectangle (HIMETRIC, y axis pointing up) into
  // the destination rectangle (pixels), scaled by nearest sampling and
  // blended by the picture's alpha. Empty or mirrored rectangles draw nothing.
  Status Render(const Picture& picture, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
                std::int32_t xSrc, std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc);

  // The current image, handed out for publishing. The frame never changes:
  // drawing on the buffer afterwards works on pixels of the buffer's own.
  // Handing out the same pixels again returns the same frame.
  [[nodiscard]] Result<Frame> GetFrame();
  // The current image, to read it in place; valid until the next change.
  [[nodiscard]] Result<const Image*> GetImage();
  // Makes `frame`, one a buffer handed out (this one or another) and of the
  // buffer's size, the buffer's current image without copying it; the
  // buffer's own storage is let go.
  Status Show(Frame frame);
  // The current image, read in place by callers that only look: the face
  // cache copying a painted face, hosts, tests and tools.
  [[nodiscard]] const Image& Pixels() const {
    if (mShown != nullptr) return *mShown;
    SettleFill();
    return mImage;
  }

 private:
  Status Check(SurfaceOp op) { return Admit(op); }
  static Status NotPlain(Color color);
  // Before a change of pixels: while a handed-out frame holds the current
  // image, copies it into the buffer's own storage (or only sizes that
  // storage when the change repaints every pixel).
  // A clear only notes its colour (mFillPending): a paint that sets every
  // pixel next (repaintsAll) writes them once, and anything else fills
  // them first.
  Status Own(bool repaintsAll = false) {
    if (mShown != nullptr) return TakeBackPixels(repaintsAll);
    if (repaintsAll) {
      mFillPending = false;
    } else {
      SettleFill();
    }
    return Status::Ok();
  }
  // Every pixel of the buffer's own storage takes mPendingFill, unless
  // that was done.
  void SettleFill() const {
    if (mFillPending) FillPending();
  }
  void FillPending() const;
  // Notes that every pixel is `plain`, to be written when it is read.
  void DeferFill(Color plain) {
    mFillPending = true;
    mPendingFill = plain;
  }
  Status TakeBackPixels(bool repaintsAll);
  void Retire(std::shared_ptr<const Image> frame);
  Status Resize(int width, int height);
  // The text shaped for the current font, kept while the text and the font
  // stay the same, so that measuring and printing a caption again costs no
  // shaping.
  const TextLayout& LayoutOf(std::string_view utf8);
  void Put(int x, int y, Color plain) {
    if (mImage.Contains(x, y)) {
      mImage.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mImage.width) + static_cast<std::size_t>(x)] = plain;
    }
  }
  void FillRect(int x1, int y1, int x2, int y2, Color plain);

  const ColorTranslator* mTranslator = nullptr;
  std::shared_ptr<Font> mFont;
  std::shared_ptr<const TextLayout> mLayout;
  SurfaceProbe* mProbe = nullptr;
  bool mSharpEdges = false;
  // The buffer's own pixels. While mShown is set the current image is that
  // frame's, and mImage.pixels is only storage kept for the next change;
  // mImage's width and height are the buffer's size either way.
  // Mutable only for SettleFill: a reader of a cleared buffer sees its
  // pixels written first.
  mutable Image mImage;
  std::shared_ptr<const Image> mShown;
  // Every pixel of mImage is to be mPendingFill, not yet written; only
  // while mShown is null.
  mutable bool mFillPending = false;
  Color mPendingFill;
  // Frames handed out before, whose storage is taken again for a new frame
  // once nobody else holds them; so a host that keeps one frame at a time
  // costs no allocation per frame.
  std::array<std::shared_ptr<const Image>, 2> mRetired;
  Color mBackColor = kMaskColor;
  Color mForeColor;
  float mCurrentX = 0.0f;
  float mCurrentY = 0.0f;
};

}  // namespace vitrel
