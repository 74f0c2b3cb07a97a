// The control's published frames as a Qt host shows them.

#include <vitrel/host/qtgui/converted_frames.h>

#include <vitrel/host/qtgui/colour_mapping.h>

#include <algorithm>

namespace vitrel::qt {

ConvertedFrames::Converted& ConvertedFrames::Of(const Frame& frame, double ratio) {
  Converted* kept = Find(frame);
  return kept != nullptr ? *kept : Add(frame, ratio);
}

ConvertedFrames::Converted* ConvertedFrames::Find(const Frame& frame) {
  for (Converted& kept : mConverted) {
    if (kept.source != frame) continue;
    if (kept.image.isNull() && !frame->pixels.empty()) {
      // Let go while other frames were on show: converted again, its mask kept.
      (void)ConvertFrame(*frame, kept.image);
      kept.image.setDevicePixelRatio(kept.ratio);
    }
    return &kept;
  }
  return nullptr;
}

ConvertedFrames::Converted& ConvertedFrames::Add(const Frame& frame, double ratio) {
  // A frame that only this list still holds will not be published again:
  // the control has let it go. Its image is taken for the new frame.
  QImage reused;
  for (auto it = mConverted.begin(); it != mConverted.end();) {
    if (it->source.use_count() == 1 && it->image.cacheKey() != mCurrent.cacheKey()) {
      reused = std::move(it->image);
      it = mConverted.erase(it);
    } else {
      ++it;
    }
  }
  if (mConverted.size() >= kMaxConverted) mConverted.erase(mConverted.begin());
  Converted converted{frame, std::move(reused), {}, ratio, {}};
  converted.shape = ConvertFrame(*frame, converted.image);
  converted.image.setDevicePixelRatio(converted.ratio);
  mConverted.push_back(std::move(converted));
  return mConverted.back();
}

void ConvertedFrames::Show(const Converted& converted) {
  const qint64 before = mCurrent.cacheKey();
  mCurrent = converted.image;
  for (Converted& kept : mConverted) {
    const qint64 key = kept.image.cacheKey();
    if (key != 0 && key != before && key != mCurrent.cacheKey()) kept.image = QImage();
  }
}

const QImage& ConvertedFrames::Dimmed(Color face) {
  if (mDimmed.source != mCurrent.cacheKey() || mDimmed.face != face) {
    mDimmed = {mCurrent.cacheKey(), face, DimFrame(mCurrent, ToQColor(face))};
  }
  return mDimmed.image;
}

void DrawFrame(QPainter& painter, QPointF origin, const QImage& image) {
  // Qt's raster engine hands an image of more than about 96 rows to its
  // thread pool, which costs more in waking threads than it saves on a
  // button. In bands of at most 64 device rows it paints on this thread.
  // A band is a whole number of the host's pixels, so that each lands on
  // the device pixels it would have in one piece; at a fractional ratio the
  // frame is painted whole.
  constexpr int kBandRows = 64;
  const double ratio = image.devicePixelRatio();
  const int scale = static_cast<int>(ratio);
  if (static_cast<double>(scale) != ratio || scale > kBandRows || !origin.isNull() || image.height() <= kBandRows) {
    painter.drawImage(origin, image);
    return;
  }
  const int band = kBandRows / scale * scale;
  const int width = image.width();
  for (int y = 0; y < image.height(); y += band) {
    const int rows = std::min(band, image.height() - y);
    painter.drawImage(QRectF(0.0, static_cast<double>(y / scale), static_cast<double>(width) / scale,
                             static_cast<double>(rows) / scale),
                      image, QRectF(0.0, y, width, rows));
  }
}

}  // namespace vitrel::qt
