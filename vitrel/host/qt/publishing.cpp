// The control's published frames as VitrelWidget shows them: converted once
// each, the mask as the widget's shape, and the disabled look.

#include <vitrel/host/qt/vitrel_widget_p.h>
#include <vitrel/render/styles.h>

#include <QPainter>
#include <algorithm>

namespace vitrel::qt {

VitrelWidgetPrivate::Converted& VitrelWidgetPrivate::ConvertedOf(const Frame& frame) {
  for (Converted& kept : mConverted) {
    if (kept.source != frame) continue;
    if (kept.image.isNull() && !frame->pixels.empty()) {
      // Let go while other frames were on show: converted again, its mask kept.
      (void)ConvertFrame(*frame, kept.image);
      kept.image.setDevicePixelRatio(kept.ratio);
    }
    return kept;
  }
  // A frame that only this list still holds will not be published again:
  // the control has let it go. Its image is taken for the new frame.
  QImage reused;
  for (auto it = mConverted.begin(); it != mConverted.end();) {
    if (it->source.use_count() == 1 && it->image.cacheKey() != mFrame.cacheKey()) {
      reused = std::move(it->image);
      it = mConverted.erase(it);
    } else {
      ++it;
    }
  }
  if (mConverted.size() >= kMaxConverted) mConverted.erase(mConverted.begin());
  Converted converted{frame, std::move(reused), {}, PixelRatio(), {}};
  converted.shape = ConvertFrame(*frame, converted.image);
  converted.image.setDevicePixelRatio(converted.ratio);
  mConverted.push_back(std::move(converted));
  return mConverted.back();
}

Status VitrelWidgetPrivate::SetMaskPicture(const Frame& frame) {
  // The published mask is the widget's shape: clicks in the cut corners go
  // to whatever lies beneath. Each frame's mask is made the first time the
  // frame is shown at the widget's size and place, and kept with the frame,
  // so frames that take turns (pressed and released, hover and normal) only
  // swap their masks.
  if (frame->width == 0 || frame->height == 0) return Status::Ok();
  Converted& converted = ConvertedOf(frame);
  const QPointF shift = FrameShift();
  mShape = converted.shape;
  mShapeShift = shift;
  if (mShape.IsOpaque()) {
    q.clearMask();  // nothing to do when the widget has none
    return Status::Ok();
  }
  Converted::Mask& mask = converted.mask;
  if (!mask.made || mask.size != q.size() || mask.shift != shift) {
    // An empty region is no mask at all: an invisible frame leaves the
    // widget unmasked, and nothing of it is painted.
    mask = {true, q.size(), shift, LogicalMask(converted.image, q.size(), shift)};
  }
  q.setMask(mask.region);  // nothing to do when it is the mask the widget has
  return Status::Ok();
}

Status VitrelWidgetPrivate::SetPicture(const Frame& frame) {
  // A frame published again (the control reuses the frames of the states it
  // drew last) is converted only the first time.
  const Converted& converted = ConvertedOf(frame);
  const qint64 before = mFrame.cacheKey();
  mFrame = converted.image;
  // Only the frames on show and shown just before keep their converted
  // pixels (a hover and a press each take turns between two): the others
  // keep their shape and mask, and are converted again if shown again.
  for (Converted& kept : mConverted) {
    const qint64 key = kept.image.cacheKey();
    if (key != 0 && key != before && key != mFrame.cacheKey()) kept.image = QImage();
  }
  // Where the mask leaves only opaque pixels to paint, the frame is copied
  // rather than blended. With more device pixels to a pixel the mask, in
  // pixels, also lets through the transparent device pixels beside an edge.
  mPaintOpaque = converted.shape == mShape && !mShape.IsInvisible() && converted.ratio == 1.0;
  UpdatePaintMode();
  q.update();
  return Status::Ok();
}

void VitrelWidgetPrivate::DrawFrame(QPainter& painter, QPointF origin, const QImage& image) const {
  // Qt's raster engine hands an image of more than about 96 rows to its
  // thread pool, which costs more in waking threads than it saves on a
  // button. In bands of at most 64 device rows it paints on this thread.
  // A band is a whole number of the widget's pixels, so that each lands on
  // the device pixels it would have in one piece; at a fractional ratio the
  // frame is painted whole.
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

void VitrelWidgetPrivate::UpdatePaintMode() {
  // Qt need not paint what lies beneath a frame that covers the widget
  // whole. A frame with transparent pixels leaves Qt to paint beneath them,
  // so that grab() and render() find them transparent too.
  const bool covers = mPaintOpaque && mShape.IsOpaque() && mFrame.size() == q.size();
  if (q.testAttribute(Qt::WA_OpaquePaintEvent) != covers) q.setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

const QImage& VitrelWidgetPrivate::DisabledFrame() {
  // The control has no disabled look of its own: the widget draws its frame
  // halfway toward the face colour, which flattens the shading and greys
  // the caption, as Qt's disabled buttons look. The rounded faces are
  // ColorButtonUp; the XP faces have fixed colours over the container, so
  // they fade toward the container's colour.
  Color face = FromQColor(q.palette().color(QPalette::Button));
  if (DisabledFaceOf(mButton->Style()) == DisabledFace::kColorButtonUp) {
    if (const Result<Color> up = TranslateColor(&mColors, mButton->ColorButtonUp()); up.IsOk()) face = up.Value();
  } else if (const QWidget* parent = q.parentWidget(); parent != nullptr) {
    face = FromQColor(parent->palette().color(parent->backgroundRole()));
  }
  if (mDisabled.source != mFrame.cacheKey() || mDisabled.face != face) {
    mDisabled = {mFrame.cacheKey(), face, DimFrame(mFrame, ToQColor(face))};
  }
  return mDisabled.image;
}

}  // namespace vitrel::qt
