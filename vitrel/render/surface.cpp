#include <vitrel/render/surface.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <new>
#include <string>

#include <vitrel/base/numeric.h>
#include <vitrel/render/coverage_blend.h>
#include <vitrel/render/line_raster.h>
#include <vitrel/render/pixel_fill.h>
#include <vitrel/render/row_kernels.h>

namespace vitrel {

namespace {

int ToPixel(float value) { return detail::LimitCoordinate(RoundToInt(value)); }
int Limit(std::int32_t value) { return detail::LimitCoordinate(value); }

// A caption or picture pixel of partial coverage over `under`. Sharp over
// the mask colour: covered from half coverage on, transparent below it.
Color Over(Color under, Color over, unsigned alpha, bool sharp) {
  if (sharp && under == kMaskColor) return alpha >= 128 ? over : kMaskColor;
  return detail::MixPlain(under, over, alpha);
}

Result<int> ToSide(float value, const char* what) {
  if (std::isnan(value) || value < 0.0f) return InvalidArgument(std::string("buffer ") + what + " cannot be negative");
  const std::int32_t side = RoundToInt(value);
  if (side > Surface::kMaxSide) {
    return InvalidArgument(std::string("buffer ") + what + " " + std::to_string(side) + " exceeds the limit of " +
                           std::to_string(Surface::kMaxSide) + " pixels");
  }
  return static_cast<int>(side);
}

Status OutOfBuffer(int width, int height) {
  return PlatformFailure("not enough memory for a buffer of " + std::to_string(width) + "x" + std::to_string(height) +
                         " pixels");
}

}  // namespace

Status Surface::TakeBackPixels(bool repaintsAll) {
  try {
    if (repaintsAll) {
      mImage.pixels.resize(mShown->pixels.size());
    } else {
      mImage.pixels.assign(mShown->pixels.begin(), mShown->pixels.end());
    }
  } catch (const std::bad_alloc&) {
    return OutOfBuffer(mImage.width, mImage.height);
  }
  Retire(std::move(mShown));
  mShown = nullptr;
  return Status::Ok();
}

void Surface::FillPending() const {
  detail::FillPixels(mImage.pixels.data(), mImage.pixels.size(), mPendingFill);
  mFillPending = false;
}

void Surface::Retire(std::shared_ptr<const Image> frame) {
  // An empty slot, else one whose frame is still held elsewhere, else the
  // older one.
  auto slot = std::find(mRetired.begin(), mRetired.end(), nullptr);
  if (slot == mRetired.end()) {
    slot = std::find_if(mRetired.begin(), mRetired.end(), [](const auto& retired) { return retired.use_count() > 1; });
  }
  if (slot == mRetired.end()) slot = mRetired.end() - 1;
  *slot = std::move(frame);
  std::rotate(mRetired.begin(), slot, slot + 1);  // newest first
}

Status Surface::Paste(const Image& image) {
  VITREL_TRY(Check(SurfaceOp::kPasteFace));
  assert(image.width == mImage.width && image.height == mImage.height);
  VITREL_TRY(Own(true));
  std::copy(image.pixels.begin(), image.pixels.end(), mImage.pixels.begin());
  return Status::Ok();
}

Result<Frame> Surface::GetFrame() {
  VITREL_TRY(Check(SurfaceOp::kImage));
  if (mShown != nullptr) return Frame(mShown);
  SettleFill();
  std::shared_ptr<Image> frame;
  for (auto& retired : mRetired) {
    // Nobody else holds it: its storage is free to take. Every retired frame
    // was made here as a changeable image.
    if (retired != nullptr && retired.use_count() == 1) {
      frame = std::const_pointer_cast<Image>(std::move(retired));
      retired = nullptr;
      break;
    }
  }
  if (frame == nullptr) {
    try {
      frame = std::make_shared<Image>();
    } catch (const std::bad_alloc&) {
      return PlatformFailure("not enough memory to publish a frame");
    }
  }
  frame->width = mImage.width;
  frame->height = mImage.height;
  frame->pixels.swap(mImage.pixels);
  mShown = frame;
  return Frame(std::move(frame));
}

Result<const Image*> Surface::GetImage() {
  VITREL_TRY(Check(SurfaceOp::kImage));
  return &Pixels();
}

Status Surface::Show(Frame frame) {
  VITREL_TRY(Check(SurfaceOp::kShowFrame));
  assert(frame != nullptr && frame->width == mImage.width && frame->height == mImage.height);
  // The frame shown before is held by whoever gave it back to be shown. The
  // buffer's own storage, and the frames only it still holds, go back to the
  // heap: a button resting on a frame that others may share holds no other
  // pixels, and the next change takes new storage once.
  mShown = std::move(frame);
  mFillPending = false;
  std::vector<Color>().swap(mImage.pixels);
  for (auto& retired : mRetired) retired = nullptr;
  return Status::Ok();
}

namespace {

Status CheckPixels(int width, int height) {
  if (static_cast<std::int64_t>(width) * height > kMaxImagePixels) {
    return InvalidArgument("a buffer of " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels is more than the limit of " + std::to_string(kMaxImagePixels) + " pixels");
  }
  return Status::Ok();
}

}  // namespace

Status Surface::CheckSize(float width, float height) {
  // Every redraw asks: the sizes a buffer takes answer without a status
  // being made.
  if (width >= 0.0f && height >= 0.0f) {
    const std::int32_t w = RoundToInt(width), h = RoundToInt(height);
    if (w <= kMaxSide && h <= kMaxSide && static_cast<std::int64_t>(w) * h <= kMaxImagePixels) return Status::Ok();
  }
  VITREL_TRY_ASSIGN(const int w, ToSide(width, "width"));
  VITREL_TRY_ASSIGN(const int h, ToSide(height, "height"));
  return CheckPixels(w, h);
}

Status Surface::Resize(int width, int height) {
  if (width == mImage.width && height == mImage.height) return Status::Ok();
  VITREL_TRY(CheckPixels(width, height));
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (mFillPending && mPendingFill == mBackColor) {
    // Every pixel, kept or new, is the background still to be written:
    // nothing moves, and the storage keeps its room.
    try {
      mImage.pixels.resize(std::max(count, mImage.pixels.size()));
    } catch (const std::bad_alloc&) {
      return OutOfBuffer(width, height);
    }
    mImage.pixels.resize(count);
    mImage.width = width;
    mImage.height = height;
    if (mImage.pixels.capacity() / 2 > count) mImage.pixels.shrink_to_fit();
    return Status::Ok();
  }
  SettleFill();
  const int keepWidth = std::min(width, Pixels().width);
  const int keepHeight = std::min(height, Pixels().height);
  const auto fill = [&](std::size_t from, std::size_t end) {
    if (from < end) detail::FillPixels(mImage.pixels.data() + from, end - from, mBackColor);
  };
  const auto rowOf = [](int y, int side) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(side); };
  if (mShown != nullptr) {
    // The buffer's own storage is free: the kept pixels come from the frame.
    try {
      mImage.pixels.resize(count);
    } catch (const std::bad_alloc&) {
      return OutOfBuffer(width, height);
    }
    const Image& current = *mShown;
    for (int y = 0; y < keepHeight; ++y) {
      std::copy_n(current.pixels.data() + rowOf(y, current.width), keepWidth, mImage.pixels.data() + rowOf(y, width));
      fill(rowOf(y, width) + static_cast<std::size_t>(keepWidth), rowOf(y + 1, width));
    }
    Retire(std::move(mShown));
    mShown = nullptr;
  } else {
    // In place, in storage that keeps its capacity across sizes: rows move
    // down the buffer when they get narrower (first row first) and up when
    // they get wider (last row first), so no row is overwritten before it
    // has moved.
    const int oldWidth = mImage.width;
    try {
      mImage.pixels.resize(std::max(count, mImage.pixels.size()));
    } catch (const std::bad_alloc&) {
      return OutOfBuffer(width, height);
    }
    Color* pixels = mImage.pixels.data();
    const auto moveRow = [&](int y) {
      Color* from = pixels + rowOf(y, oldWidth);
      if (width <= oldWidth) {
        std::copy_n(from, keepWidth, pixels + rowOf(y, width));
      } else {
        std::copy_backward(from, from + keepWidth, pixels + rowOf(y, width) + keepWidth);
      }
      fill(rowOf(y, width) + static_cast<std::size_t>(keepWidth), rowOf(y + 1, width));
    };
    if (width <= oldWidth) {
      for (int y = 0; y < keepHeight; ++y) moveRow(y);
    } else {
      for (int y = keepHeight - 1; y >= 0; --y) moveRow(y);
    }
    mImage.pixels.resize(count);
  }
  fill(rowOf(keepHeight, width), count);
  mImage.width = width;
  mImage.height = height;
  // Storage of more than twice the new size goes back: a buffer made small
  // again keeps no room for its largest size, while one resized by a few
  // pixels at a time keeps its storage.
  if (mImage.pixels.capacity() / 2 > count) mImage.pixels.shrink_to_fit();
  return Status::Ok();
}

Status Surface::SetWidth(float width) {
  VITREL_TRY(Check(SurfaceOp::kSetSize));
  VITREL_TRY_ASSIGN(const int side, ToSide(width, "width"));
  return Resize(side, mImage.height);
}

Status Surface::SetHeight(float height) {
  VITREL_TRY(Check(SurfaceOp::kSetSize));
  VITREL_TRY_ASSIGN(const int side, ToSide(height, "height"));
  return Resize(mImage.width, side);
}

Status Surface::Clear() {
  VITREL_TRY(Check(SurfaceOp::kClear));
  VITREL_TRY_ASSIGN(const Color plain, TranslateColor(mTranslator, mBackColor));
  VITREL_TRY(Own(true));
  DeferFill(plain);
  return Status::Ok();
}

Status Surface::SetBackColor(Color color) {
  VITREL_TRY(Check(SurfaceOp::kSetBackColor));
  VITREL_TRY_ASSIGN(const Color plain, TranslateColor(mTranslator, color));
  mBackColor = color;
  VITREL_TRY(Own(true));
  DeferFill(plain);
  return Status::Ok();
}

Color Surface::ClearedColor() const {
  const auto plain = TranslateColor(mTranslator, mBackColor);
  return plain.IsOk() ? plain.Value() : kMaskColor;
}

void Surface::FillRect(int x1, int y1, int x2, int y2, Color plain) {
  // Inclusive corners, already ordered; clip to the buffer.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, mImage.width - 1);
  y2 = std::min(y2, mImage.height - 1);
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y) {
    auto* row = mImage.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mImage.width);
    detail::FillPixels(row + x1, static_cast<std::size_t>(x2 - x1 + 1), plain);
  }
}

Status Surface::Line(float x1f, float y1f, float x2f, float y2f, Color color) {
  VITREL_TRY(Check(SurfaceOp::kLine));
  VITREL_TRY_ASSIGN(const Color plain, TranslateColor(mTranslator, color));
  VITREL_TRY(Own());
  detail::RasteriseLine(ToPixel(x1f), ToPixel(y1f), ToPixel(x2f), ToPixel(y2f),
                        [&](const detail::PixelBox& box) { FillRect(box.x1, box.y1, box.x2, box.y2, plain); });
  return Status::Ok();
}

Status Surface::FilledBox(float x1f, float y1f, float x2f, float y2f, Color color) {
  VITREL_TRY(Check(SurfaceOp::kFilledBox));
  VITREL_TRY_ASSIGN(const Color plain, TranslateColor(mTranslator, color));
  const int x1 = ToPixel(x1f), y1 = ToPixel(y1f), x2 = ToPixel(x2f), y2 = ToPixel(y2f);
  // A box over the whole buffer leaves nothing of what was there.
  VITREL_TRY(Own(std::min(x1, x2) <= 0 && std::min(y1, y2) <= 0 && std::max(x1, x2) >= mImage.width - 1 &&
                 std::max(y1, y2) >= mImage.height - 1));
  FillRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), plain);
  return Status::Ok();
}

Status Surface::PSet(float x, float y, Color color) {
  VITREL_TRY(Check(SurfaceOp::kPSet));
  VITREL_TRY_ASSIGN(const Color plain, TranslateColor(mTranslator, color));
  VITREL_TRY(Own());
  Put(ToPixel(x), ToPixel(y), plain);
  return Status::Ok();
}

Status Surface::NotPlain(Color color) {
  return InvalidArgument("SetPixelV takes a plain colour, not &H" + std::to_string(color.Value()));
}

Status Surface::SetForeColor(Color color) {
  VITREL_TRY(Check(SurfaceOp::kSetTextState));
  mForeColor = color;
  return Status::Ok();
}

Status Surface::SetCurrentX(float x) {
  VITREL_TRY(Check(SurfaceOp::kSetTextState));
  mCurrentX = x;
  return Status::Ok();
}

Status Surface::SetCurrentY(float y) {
  VITREL_TRY(Check(SurfaceOp::kSetTextState));
  mCurrentY = y;
  return Status::Ok();
}

namespace {

// `colour` (premultiplied 0xAARRGGBB) over `under`.
Color BlendPremultiplied(Color under, std::uint32_t colour) {
  const std::uint32_t rest = 255 - (colour >> 24);
  const auto mix = [&](std::uint32_t source, std::uint8_t target) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, source + (target * rest + 127) / 255));
  };
  return Color::FromRgb(mix((colour >> 16) & 0xFF, under.Red()), mix((colour >> 8) & 0xFF, under.Green()),
                        mix(colour & 0xFF, under.Blue()));
}

}  // namespace

const TextLayout& Surface::LayoutOf(std::string_view utf8) {
  if (mLayout == nullptr || &mLayout->Owner() != mFont.get() || mLayout->Text() != utf8) mLayout = mFont->Layout(utf8);
  return *mLayout;
}

Status Surface::Print(std::string_view utf8) {
  VITREL_TRY(Check(SurfaceOp::kPrint));
  if (utf8.empty()) return Status::Ok();
  if (mFont == nullptr) return PlatformFailure("the buffer has no font to print with");
  VITREL_TRY_ASSIGN(const Color fore, TranslateColor(mTranslator, mForeColor));
  VITREL_TRY(Own());
  const TextLayout& layout = LayoutOf(utf8);
  const detail::RowKernels& kernels = detail::ChosenKernels();
  int top = ToPixel(mCurrentY);
  const int layoutLeft = ToPixel(mCurrentX);
  for (const LaidOutLine& line : layout.Lines()) {
    const int baseline = top + mFont->Ascender();
    const int left = layoutLeft + line.left;
    for (const PlacedGlyph& placed : line.glyphs) {
      const Glyph& glyph = *placed.glyph;
      const int originX = left + placed.x + glyph.left, originY = baseline + placed.y - glyph.top;
      // The glyph's rectangle clipped to the buffer once, not per pixel.
      const int firstRow = std::max(0, -originY), endRow = std::min(glyph.rows, mImage.height - originY);
      const int firstColumn = std::max(0, -originX), endColumn = std::min(glyph.width, mImage.width - originX);
      if (firstColumn >= endColumn || firstRow >= endRow) continue;
      const std::size_t imageWidth = static_cast<std::size_t>(mImage.width);
      Color* pixels =
          mImage.pixels.data() + static_cast<std::size_t>(originY + firstRow) * imageWidth + (originX + firstColumn);
      if (!glyph.colour.empty()) {
        // A colour glyph keeps its own colours whatever the text's.
        const std::uint32_t* colour =
            glyph.colour.data() + static_cast<std::size_t>(firstRow) * glyph.stride + firstColumn;
        for (int row = firstRow; row < endRow; ++row, pixels += imageWidth, colour += glyph.stride) {
          for (int column = 0; column < endColumn - firstColumn; ++column) {
            pixels[column] = BlendPremultiplied(pixels[column], colour[column]);
          }
        }
        continue;
      }
      const std::uint8_t* coverage =
          glyph.coverage.data() + static_cast<std::size_t>(firstRow) * glyph.stride + firstColumn;
      if (firstColumn == 0 && originX + glyph.stride <= mImage.width) {
        // The whole of each row, padding included, lies inside the buffer.
        kernels.blendCoverageRows(pixels, imageWidth, coverage, static_cast<std::size_t>(glyph.stride), glyph.stride,
                                  endRow - firstRow, fore, mSharpEdges);
        continue;
      }
      for (int row = firstRow; row < endRow; ++row, pixels += imageWidth, coverage += glyph.stride) {
        kernels.blendCoverage(pixels, coverage, endColumn - firstColumn, fore, mSharpEdges);
      }
    }
    for (const LineBar& bar : line.bars) {
      // Across the line's advance, clipped to the buffer.
      static constexpr auto kSolid = [] {
        std::array<std::uint8_t, 64> solid{};
        for (std::uint8_t& coverage : solid) coverage = 255;
        return solid;
      }();
      const int firstColumn = std::max(0, left), endColumn = std::min(mImage.width, left + line.width);
      const int firstRow = std::max(0, baseline + bar.y), endRow = std::min(mImage.height, baseline + bar.y + bar.thickness);
      for (int row = firstRow; row < endRow; ++row) {
        Color* pixels = mImage.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(mImage.width);
        for (int column = firstColumn; column < endColumn; column += 64) {
          kernels.blendCoverage(pixels + column, kSolid.data(), std::min(64, endColumn - column), fore, mSharpEdges);
        }
      }
    }
    top += mFont->LineHeight();
  }
  return Status::Ok();
}

Result<float> Surface::TextWidth(std::string_view utf8) {
  VITREL_TRY(Check(SurfaceOp::kTextExtent));
  if (mFont == nullptr) return PlatformFailure("the buffer has no font to measure with");
  return static_cast<float>(LayoutOf(utf8).Width());
}

Result<float> Surface::TextHeight(std::string_view utf8) {
  VITREL_TRY(Check(SurfaceOp::kTextExtent));
  if (mFont == nullptr) return PlatformFailure("the buffer has no font to measure with");
  return static_cast<float>(LayoutOf(utf8).Height());
}

Status Surface::Render(const Picture& picture, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
                       std::int32_t xSrc, std::int32_t ySrc, std::int32_t cxSrc, std::int32_t cySrc) {
  VITREL_TRY(Check(SurfaceOp::kRender));
  x = Limit(x), y = Limit(y), cx = Limit(cx), cy = Limit(cy);
  if (cx <= 0 || cy <= 0 || cxSrc == 0 || cySrc == 0) return Status::Ok();
  VITREL_TRY(Own());
  const double width = picture.Width(), height = picture.Height();
  const int pixelWidth = picture.PixelWidth(), pixelHeight = picture.PixelHeight();
  const int firstColumn = std::max(0, -x), lastColumn = std::min(cx, mImage.width - x);
  const int firstRow = std::max(0, -y), lastRow = std::min(cy, mImage.height - y);
  for (int row = firstRow; row < lastRow; ++row) {
    // Sample the source at the centre of each destination pixel. HIMETRIC y
    // grows upwards, so the picture's top row lies at y = Height.
    const double sourceY = ySrc + (row + 0.5) * static_cast<double>(cySrc) / cy;
    const int sy = static_cast<int>(std::floor((height - sourceY) * pixelHeight / height));
    if (sy < 0 || sy >= pixelHeight) continue;
    Color* target = mImage.pixels.data() + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(mImage.width);
    for (int column = firstColumn; column < lastColumn; ++column) {
      const double sourceX = xSrc + (column + 0.5) * static_cast<double>(cxSrc) / cx;
      const int sx = static_cast<int>(std::floor(sourceX * pixelWidth / width));
      if (sx < 0 || sx >= pixelWidth) continue;
      const std::uint8_t* rgba = picture.PixelAt(sx, sy);
      const unsigned alpha = rgba[3];
      if (alpha == 0) continue;
      Color& pixel = target[x + column];
      const Color source = Color::FromRgb(rgba[0], rgba[1], rgba[2]);
      pixel = alpha == 255 ? source : Over(pixel, source, alpha, mSharpEdges);
    }
  }
  return Status::Ok();
}


}  // namespace vitrel
