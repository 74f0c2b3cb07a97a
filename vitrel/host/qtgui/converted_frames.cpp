// The control's published frames as a Qt host shows them.

#include <vitrel/host/qtgui/converted_frames.h>

#include <vitrel/host/qtgui/colour_mapping.h>

#include <algorithm>
#include <cstring>

namespace vitrel::qt {

ConvertedFrames::Converted& ConvertedFrames::Of(const Frame& frame, double ratio) {
  Converted* kept = Find(frame);
  return kept != nullptr ? *kept : Add(frame, ratio);
}

ConvertedFrames::Converted* ConvertedFrames::Find(const Frame& frame) {
  for (Converted& kept : mConverted) {
    if (kept.source != frame) continue;
    if (kept.image.isNull() && !frame->pixels.empty()) {
      // Not converted for want of memory, or dropped from the list's end:
      // converted again, its mask kept.
      kept.image = TakeSpare(frame->width, frame->height);
      (void)ConvertFrame(*frame, kept.image);
      kept.image.setDevicePixelRatio(kept.ratio);
    }
    return &kept;
  }
  return nullptr;
}

ConvertedFrames::Converted& ConvertedFrames::Add(const Frame& frame, double ratio) {
  // A frame that only this list still holds will not be published again:
  // the control has let it go. Its pixels are kept for a new frame.
  for (auto it = mConverted.begin(); it != mConverted.end();) {
    if (it->source.use_count() == 1 && it->image.cacheKey() != mCurrent.cacheKey()) {
      Spare(std::move(it->image));
      it = mConverted.erase(it);
    } else {
      ++it;
    }
  }
  if (mConverted.size() >= kMaxConverted) {
    Spare(std::move(mConverted.front().image));
    mConverted.erase(mConverted.begin());
  }
  Converted converted{frame, TakeSpare(frame->width, frame->height), {}, ratio, {}, {}};
  converted.shape = ConvertFrame(*frame, converted.image);
  converted.image.setDevicePixelRatio(converted.ratio);
  mConverted.push_back(std::move(converted));
  return mConverted.back();
}

void ConvertedFrames::Spare(QImage image) {
  // The larger of two, as a resize brings larger frames more often than
  // smaller ones; an image still on show is no spare.
  if (image.isNull() || image.cacheKey() == mCurrent.cacheKey()) return;
  if (mSpare.isNull() || image.sizeInBytes() >= mSpare.sizeInBytes()) mSpare = std::move(image);
}

QImage ConvertedFrames::TakeSpare(int width, int height) {
  if (mSpare.width() != width || mSpare.height() != height) return {};
  return std::exchange(mSpare, QImage());
}

namespace {

// The device rows in which `after` differs from `before`: the first and
// one past the last, from each end, which stops at once for frames whose
// borders differ.
std::pair<int, int> ChangedRows(const QImage& before, const QImage& after) {
  const int height = after.height();
  if (before.isNull() || after.isNull() || before.size() != after.size() || before.format() != after.format()) {
    return {0, height};
  }
  const auto bytes = static_cast<std::size_t>(after.width()) * 4;
  const auto same = [&](int y) { return std::memcmp(before.constScanLine(y), after.constScanLine(y), bytes) == 0; };
  int first = 0;
  while (first < height && same(first)) ++first;
  if (first == height) return {0, 0};
  int end = height;
  while (end > first + 1 && same(end - 1)) --end;
  return {first, end};
}

}  // namespace

std::pair<int, int> ConvertedFrames::Show(Converted& converted) {
  const QImage before = std::exchange(mCurrent, converted.image);
  if (converted.change.from != before.cacheKey() || before.isNull()) {
    const auto [first, end] = ChangedRows(before, converted.image);
    converted.change = {before.cacheKey(), first, end};
  }
  // A frame the control let go is not published again: its pixels go to
  // the spare, for the next new frame.
  for (Converted& kept : mConverted) {
    if (kept.source.use_count() == 1 && kept.image.cacheKey() != mCurrent.cacheKey()) Spare(std::move(kept.image));
  }
  return {converted.change.first, converted.change.end};
}

const QImage& ConvertedFrames::Dimmed(Color face) {
  if (mDimmed.source != mCurrent.cacheKey() || mDimmed.face != face) {
    mDimmed = {mCurrent.cacheKey(), face, DimFrame(mCurrent, ToQColor(face))};
  }
  return mDimmed.image;
}

std::vector<RowBand> RowBandsOf(const QRegion& mask, int width, int height) {
  std::vector<bool> whole(static_cast<std::size_t>(std::max(height, 0)), false);
  for (const QRect& rect : mask) {
    if (rect.left() > 0 || rect.right() < width - 1) continue;
    for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), height - 1); ++y) {
      whole[static_cast<std::size_t>(y)] = true;
    }
  }
  std::vector<RowBand> bands;
  for (int y = 0; y < height; ++y) {
    const bool covered = whole[static_cast<std::size_t>(y)];
    if (bands.empty() || bands.back().whole != covered) {
      bands.push_back({y, y + 1, covered});
    } else {
      bands.back().bottom = y + 1;
    }
  }
  return bands;
}

namespace {

// Qt's raster engine hands an image of more than about 96 rows to its
// thread pool, which costs more in waking threads than it saves on a
// button. In bands of at most 64 device rows it paints on this thread.
constexpr int kBandRows = 64;

// Device rows [top, bottom) of `image` at their place, in pieces Qt paints
// on this thread; `scale` is the whole device pixel ratio.
void DrawRows(QPainter& painter, const QImage& image, int scale, int top, int bottom) {
  const int band = kBandRows / scale * scale;
  const int width = image.width();
  for (int y = top; y < bottom; y += band) {
    const int rows = std::min(band, bottom - y);
    painter.drawImage(QRectF(0.0, static_cast<double>(y / scale), static_cast<double>(width) / scale,
                             static_cast<double>(rows) / scale),
                      image, QRectF(0.0, y, width, rows));
  }
}

}  // namespace

void DrawFrame(QPainter& painter, QPointF origin, const QImage& image, const std::vector<RowBand>& bands,
               const QRect& exposed) {
  // A band is a whole number of the host's pixels, so that each lands on
  // the device pixels it would have in one piece; at a fractional ratio the
  // frame is painted whole.
  const double ratio = image.devicePixelRatio();
  const int scale = static_cast<int>(ratio);
  if (static_cast<double>(scale) != ratio || scale > kBandRows || !origin.isNull()) {
    painter.drawImage(origin, image);
    return;
  }
  const int logicalWidth = image.width() / scale, logicalHeight = image.height() / scale;
  if (bands.empty() || image.width() % scale != 0 || image.height() % scale != 0 ||
      bands.back().bottom != logicalHeight) {
    if (image.height() <= kBandRows) {
      painter.drawImage(origin, image);
    } else {
      DrawRows(painter, image, scale, 0, image.height());
    }
    return;
  }
  // The rows the mask covers whole under a clip of just those rows, which
  // with the mask is one rectangle, Qt's fast path; the others under the
  // mask alone, which costs in proportion to the rows drawn. A clip of the
  // caller's own narrows each band's.
  const bool clipped = painter.hasClipping();
  for (const RowBand& band : bands) {
    const QRect rows(0, band.top, logicalWidth, band.bottom - band.top);
    if (!exposed.isNull() && !exposed.intersects(rows)) continue;
    // A clip of its own costs a few allocations and region work: a short
    // band paints as cheaply under the mask.
    const bool whole = band.whole && (band.bottom - band.top) * scale >= kBandRows;
    if (whole && clipped) {
      painter.save();
      painter.setClipRect(rows, Qt::IntersectClip);
    } else if (whole) {
      painter.setClipRect(rows);
    }
    DrawRows(painter, image, scale, band.top * scale, band.bottom * scale);
    if (whole && clipped) {
      painter.restore();
    } else if (whole) {
      painter.setClipping(false);
    }
  }
}

}  // namespace vitrel::qt
