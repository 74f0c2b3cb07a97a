// The control's published frames as VitrelWidget shows them: the mask as
// the widget's shape, the paint mode, and the disabled look's face. The
// frames themselves are converted and kept by the Qt hosts' shared layer.

#include <vitrel/host/qt/vitrel_widget_p.h>
#include <vitrel/render/styles.h>

namespace vitrel::qt {

ConvertedFrames::Converted& VitrelWidgetPrivate::ConvertedOf(const Frame& frame) {
  // The device pixel ratio only for a frame seen first: asking Qt for it
  // costs more than finding a kept frame.
  ConvertedFrames::Converted* kept = mFrames.Find(frame);
  return kept != nullptr ? *kept : mFrames.Add(frame, PixelRatio());
}

Status VitrelWidgetPrivate::SetMaskPicture(const Frame& frame) {
  // The published mask is the widget's shape: clicks in the cut corners go
  // to whatever lies beneath. Each frame's mask is made the first time the
  // frame is shown at the widget's size and place, and kept with the frame,
  // so frames that take turns (pressed and released, hover and normal) only
  // swap their masks.
  if (frame->width == 0 || frame->height == 0) return Status::Ok();
  ConvertedFrames::Converted& converted = ConvertedOf(frame);
  const QPointF shift = FrameShift();
  mShape = converted.shape;
  mShapeShift = shift;
  if (mShape.IsOpaque()) {
    q.clearMask();  // nothing to do when the widget has none
    mBands.clear();
    return Status::Ok();
  }
  ConvertedFrames::Converted::Mask& mask = converted.mask;
  if (!mask.made || mask.size != q.size() || mask.shift != shift) {
    // An empty region is no mask at all: an invisible frame leaves the
    // widget unmasked, and nothing of it is painted.
    QRegion region = LogicalMask(converted.image, q.size(), shift);
    std::vector<RowBand> bands = RowBandsOf(region, q.width(), q.height());
    mask = {true, q.size(), shift, std::move(region), std::move(bands)};
  }
  q.setMask(mask.region);  // nothing to do when it is the mask the widget has
  mBands = mask.bands;     // into the storage the last mask's bands had
  return Status::Ok();
}

Status VitrelWidgetPrivate::SetPicture(const Frame& frame) {
  // A frame published again (the control reuses the frames of the states it
  // drew last) is converted only the first time.
  ConvertedFrames::Converted& converted = ConvertedOf(frame);
  const auto [first, end] = mFrames.Show(converted);
  // Where the mask leaves only opaque pixels to paint, the frame is copied
  // rather than blended. With more device pixels to a pixel the mask, in
  // pixels, also lets through the transparent device pixels beside an edge.
  mPaintOpaque = converted.shape == mShape && !mShape.IsInvisible() && converted.ratio == 1.0;
  UpdatePaintMode();
  // Only the rows that changed, where the widget shows the frame alone at
  // a whole ratio (the mnemonic's underline may move with the caption) and
  // they are fewer than half: Qt's bookkeeping of a part costs more than
  // painting a few rows more.
  const double ratio = converted.ratio;
  const int scale = static_cast<int>(ratio);
  const QImage& image = converted.image;
  if (mMnemonic.index >= 0 || static_cast<double>(scale) != ratio || image.width() != q.width() * scale ||
      image.height() != q.height() * scale || 2 * (end - first) > image.height()) {
    q.update();
  } else if (end > first) {
    q.update(0, first / scale, q.width(), (end + scale - 1) / scale - first / scale);
  }
  return Status::Ok();
}

void VitrelWidgetPrivate::UpdatePaintMode() {
  // Qt need not paint what lies beneath a frame that covers the widget
  // whole. A frame with transparent pixels leaves Qt to paint beneath them,
  // so that grab() and render() find them transparent too.
  const bool covers = mPaintOpaque && mShape.IsOpaque() && mFrames.Current().size() == q.size();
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
  mDisabledFace = face;
  return mFrames.Dimmed(face);
}

}  // namespace vitrel::qt
