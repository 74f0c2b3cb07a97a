// The control's published frames as VitrelQuickButton shows them: each
// converted once, one texture per kept frame in the scene graph, and the
// frame's transparent pixels as the item's shape.

#include <QGuiApplication>
#include <QPalette>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <algorithm>
#include <cmath>
#include <memory>

#include <vitrel/host/quick/vitrel_quick_button_p.h>
#include <vitrel/render/styles.h>

namespace vitrel::quick {

VitrelQuickButtonPrivate::Converted& VitrelQuickButtonPrivate::ConvertedOf(const Frame& frame) {
  for (Converted& kept : mConverted) {
    if (kept.source == frame) return kept;
  }
  // A frame that only this list still holds will not be published again:
  // the control has let it go. Its pixels are taken for the new frame.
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
  Converted converted{frame, std::move(reused), {}};
  converted.shape = qt::ConvertFrame(*frame, converted.image);
  mConverted.push_back(std::move(converted));
  return mConverted.back();
}

Status VitrelQuickButtonPrivate::SetMaskPicture(const Frame& frame) {
  // The mask is the item's shape (contains()); the picture that follows
  // is the same frame.
  if (frame->width != 0 && frame->height != 0) mShape = ConvertedOf(frame).shape;
  return Status::Ok();
}

Status VitrelQuickButtonPrivate::SetPicture(const Frame& frame) {
  mFrame = frame->width != 0 && frame->height != 0 ? ConvertedOf(frame).image : QImage();
  PrepareShown();
  return Status::Ok();
}

void VitrelQuickButtonPrivate::PrepareShown() {
  // The frame's device pixels are the window's: the node starts on the
  // device pixel the item's corner rounds to, a fraction of a pixel off
  // the item's own corner at a fractional ratio or place.
  const double ratio = PixelRatio();
  const QRect device = DeviceRect();
  const QPointF at = q.mapToScene(QPointF(0, 0));
  mShown.image = q.isEnabled() || mFrame.isNull() ? mFrame : DisabledFrame();
  mShown.key = mShown.image.cacheKey();
  mShown.rect = QRectF(QPointF(device.x() / ratio - at.x(), device.y() / ratio - at.y()),
                       QSizeF(mFrame.width() / ratio, mFrame.height() / ratio));
  mShown.kept.clear();
  for (const Converted& kept : mConverted) mShown.kept.push_back(kept.image.cacheKey());
  if (!mDisabled.image.isNull()) mShown.kept.push_back(mDisabled.image.cacheKey());
  q.update();
}

const QImage& VitrelQuickButtonPrivate::DisabledFrame() {
  // As the widget shows a disabled button: the frame halfway toward the
  // face colour, ColorButtonUp for the rounded faces, the container's
  // colour for the XP faces, which have fixed colours over it.
  Color face = qt::FromQColor(QGuiApplication::palette().color(QPalette::Button));
  if (DisabledFaceOf(mButton->Style()) == DisabledFace::kColorButtonUp) {
    if (const Result<Color> up = TranslateColor(&mColors, mButton->ColorButtonUp()); up.IsOk()) face = up.Value();
  } else if (const Result<Color> parent = ParentBackColor(); parent.IsOk()) {
    face = parent.Value();
  }
  if (mDisabled.source != mFrame.cacheKey() || mDisabled.face != face) {
    mDisabled = {mFrame.cacheKey(), face, qt::DimFrame(mFrame, qt::ToQColor(face))};
  }
  return mDisabled.image;
}

namespace {

// The item's node: the image node and a texture for each kept frame, so
// that a frame shown again swaps textures and uploads nothing. Made,
// changed and deleted on the render thread.
class FrameNode final : public QSGNode {
 public:
  QSGImageNode* image = nullptr;
  struct Texture {
    qint64 key;
    std::unique_ptr<QSGTexture> texture;
  };
  std::vector<Texture> textures;
};

}  // namespace

QSGNode* VitrelQuickButton::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  // The GUI thread waits while this runs: it reads only what PrepareShown
  // left, never the control.
  const ShownFrame& shown = mPrivate->mShown;
  auto* node = static_cast<FrameNode*>(old);
  if (shown.image.isNull() || window() == nullptr) {
    delete node;
    return nullptr;
  }
  if (node == nullptr) {
    node = new FrameNode;
    node->image = window()->createImageNode();
    node->image->setOwnsTexture(false);
    node->image->setFiltering(QSGTexture::Nearest);
    node->image->setMipmapFiltering(QSGTexture::None);
    node->appendChildNode(node->image);
  }
  auto& textures = node->textures;
  textures.erase(std::remove_if(textures.begin(), textures.end(),
                                [&](const FrameNode::Texture& kept) {
                                  return std::find(shown.kept.begin(), shown.kept.end(), kept.key) == shown.kept.end();
                                }),
                 textures.end());
  auto it = std::find_if(textures.begin(), textures.end(), [&](const FrameNode::Texture& kept) { return kept.key == shown.key; });
  if (it == textures.end()) {
    // Not in an atlas: a frame is its own texture, swapped whole.
    std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(shown.image));
    texture->setFiltering(QSGTexture::Nearest);
    texture->setMipmapFiltering(QSGTexture::None);
    ++mPrivate->mTexturesMade;
    textures.push_back({shown.key, std::move(texture)});
    it = textures.end() - 1;
  }
  if (node->image->texture() != it->texture.get()) node->image->setTexture(it->texture.get());
  node->image->setRect(shown.rect);
  node->image->setSourceRect(QRectF(0, 0, shown.image.width(), shown.image.height()));
  return node;
}

void VitrelQuickButton::releaseResources() {
  // The node and its textures go with the scene graph; nothing here holds
  // one of them.
  QQuickItem::releaseResources();
}

bool VitrelQuickButton::contains(const QPointF& point) const {
  if (!QQuickItem::contains(point)) return false;  // the program's containmentMask first
  const VitrelQuickButtonPrivate& d = *mPrivate;
  const QImage& frame = d.mFrame;
  if (frame.isNull() || d.mShape.IsOpaque()) return true;  // before the first frame, the whole item
  const double ratio = d.PixelRatio();
  const int x = static_cast<int>(std::floor((point.x() - d.mShown.rect.x()) * ratio));
  const int y = static_cast<int>(std::floor((point.y() - d.mShown.rect.y()) * ratio));
  if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) return false;
  return qAlpha(reinterpret_cast<const QRgb*>(frame.constScanLine(y))[x]) != 0;
}

QImage VitrelQuickButton::frame() const { return mPrivate->mFrame; }

}  // namespace vitrel::quick
