// The control's published frames as VitrelWidget shows them: the mask as
// the widget's shape, the paint mode, and the disabled look's face. The
// frames themselves are converted and kept by the Qt hosts' shared layer.

#include <vitrel/host/qt/vitrel_widget_p.h>
#include <vitrel/render/styles.h>

namespace vitrel::qt {

const Converted& VitrelWidgetPrivate::ConvertedOf(const Frame& frame) {
  // The device pixel ratio only for a frame seen first: asking Qt for it
  // costs more than finding a kept frame.
  const Converted* kept = mFrames.Find(frame);
  return kept != nullptr ? *kept : mFrames.Add(frame, PixelRatio());
}

Status VitrelWidgetPrivate::SetMaskPicture(const Frame& frame) {
  // The published mask is the widget's shape: clicks in the cut corners go
  // to whatever lies beneath. Each frame's mask is made the first time the
  // frame is shown at the widget's size and place, and kept with the frame,
  // so frames that take turns (pressed and released, hover and normal) only
  // swap their masks.
  if (frame->width == 0 || frame->height == 0) return Status::Ok();
  const Converted& converted = ConvertedOf(frame);
  const QPointF shift = FrameShift();
  mShape = converted.Shape();
  mShapeShift = shift;
  if (mShape.IsOpaque()) {
    q.clearMask();  // nothing to do when the widget has none
    mMask = nullptr;
    return Status::Ok();
  }
  // Buttons of one size and look share the mask with the frame.
  std::shared_ptr<const Converted::Mask> mask = converted.MaskAt(q.size(), shift);
  if (mask == nullptr) {
    // An empty region is no mask at all: an invisible frame leaves the
    // widget unmasked, and nothing of it is painted.
    QRegion region = LogicalMask(converted.Image(), q.size(), shift);
    std::vector<RowBand> bands = RowBandsOf(region, q.width(), q.height());
    mask = std::make_shared<const Converted::Mask>(Converted::Mask{q.size(), shift, std::move(region), std::move(bands)});
    converted.KeepMask(mask);
  }
  q.setMask(mask->region);  // nothing to do when it is the mask the widget has
  mMask = std::move(mask);
  return Status::Ok();
}

Status VitrelWidgetPrivate::SetPicture(const Frame& frame) {
  // A frame published again (the control reuses the frames of the states it
  // drew last) is converted only the first time.
  const Converted& converted = ConvertedOf(frame);
  const auto [first, end] = mFrames.Show(converted);
  // Where the mask leaves only opaque pixels to paint, the frame is copied
  // rather than blended. With more device pixels to a pixel the mask, in
  // pixels, also lets through the transparent device pixels beside an edge.
  mPaintOpaque = converted.Shape() == mShape && !mShape.IsInvisible() && converted.Ratio() == 1.0;
  UpdatePaintMode();
  // Only the rows that changed, where the widget shows the frame alone at
  // a whole ratio (the mnemonic's underline may move with the caption) and
  // they are fewer than half: Qt's bookkeeping of a part costs more than
  // painting a few rows more.
  const double ratio = converted.Ratio();
  const int scale = static_cast<int>(ratio);
  const QImage& image = converted.Image();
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
