// The control's published frames as VitrelQuickButton shows them: each
// converted once, one texture per kept frame in the scene graph, and the
// frame's transparent pixels as the item's shape.

#include <QGuiApplication>
#include <QPalette>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>
#include <algorithm>
#include <cmath>
#include <memory>

#include <vitrel/host/quick/vitrel_quick_button_p.h>
#include <vitrel/render/styles.h>

namespace vitrel::quick {

Status VitrelQuickButtonPrivate::SetMaskPicture(const Frame& frame) {
  // The mask is the item's shape (contains()); the picture that follows
  // is the same frame.
  if (frame->width != 0 && frame->height != 0) mShape = mFrames.Of(frame, PixelRatio()).Shape();
  return Status::Ok();
}

Status VitrelQuickButtonPrivate::SetPicture(const Frame& frame) {
  if (frame->width != 0 && frame->height != 0) {
    // A frame published again (the control reuses the frames of the states
    // it drew last) is converted only the first time.
    const qt::Converted& converted = mFrames.Of(frame, PixelRatio());
    mFrames.Show(converted);
    mFrame = mFrames.Current();
  } else {
    mFrame = QImage();
  }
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
  mShown.image = Overlaid(q.isEnabled() || mFrame.isNull() ? mFrame : mFrames.Dimmed(DisabledFace()));
  mShown.key = mShown.image.cacheKey();
  mShown.opaque = mShape.IsOpaque();
  mShown.rect = QRectF(QPointF(device.x() / ratio - at.x(), device.y() / ratio - at.y()),
                       QSizeF(mFrame.width() / ratio, mFrame.height() / ratio));
  // The textures of the last few frames shown stay: a hover and a press
  // each take turns between two.
  auto& kept = mShown.kept;
  kept.erase(std::remove(kept.begin(), kept.end(), mShown.key), kept.end());
  kept.push_back(mShown.key);
  if (kept.size() > kKeptTextures) kept.erase(kept.begin());
  // The mnemonic's underline, where the caption prints it.
  mShown.underline = QRectF();
  mShown.ink = mInk;
  if (mMnemonic.index >= 0 && !mFrame.isNull()) {
    const PictureRef drawn = BufferPicture(mButton->Picture());
    const QRect line = qt::MnemonicUnderline(mMnemonic, *mButton, mDeviceFont.get(), mFrame.size(), drawn.get(), ratio);
    if (!line.isEmpty()) {
      mShown.underline = QRectF(line.x() / ratio, line.y() / ratio, line.width() / ratio, line.height() / ratio)
                             .translated(mShown.rect.topLeft());
    }
  }
  q.update();
}

void VitrelQuickButtonPrivate::WatchAncestors() {
  for (const QMetaObject::Connection& connection : mAncestorWatch) QObject::disconnect(connection);
  mAncestorWatch.clear();
  // An item QML is still making is placed when it is complete, and watches
  // from then.
  if (!q.isComponentComplete()) return;
  // Each ancestor up to the window's content, which never moves; one that
  // gets another parent changes the chain.
  const QQuickItem* content = q.window() != nullptr ? q.window()->contentItem() : nullptr;
  for (QQuickItem* ancestor = q.parentItem(); ancestor != nullptr && ancestor != content;
       ancestor = ancestor->parentItem()) {
    mAncestorWatch.push_back(QObject::connect(ancestor, &QQuickItem::xChanged, &q, [this] { AncestorMoved(); }));
    mAncestorWatch.push_back(QObject::connect(ancestor, &QQuickItem::yChanged, &q, [this] { AncestorMoved(); }));
    mAncestorWatch.push_back(QObject::connect(ancestor, &QQuickItem::parentChanged, &q, [this] {
      WatchAncestors();
      AncestorMoved();
    }));
  }
}

void VitrelQuickButtonPrivate::AncestorMoved() {
  if (!q.isComponentComplete() || mButton == nullptr) return;
  // As a move of the item's own: it may leave a resting pointer, and at a
  // fractional ratio or place the device pixels it covers change size or
  // only place.
  mPoll.TickSoon();
  FollowPlace();
}

bool VitrelQuickButtonPrivate::FollowPlace() {
  if (DeviceRect().size() != mFrame.size()) return Resize();
  PrepareShown();
  return true;
}

Color VitrelQuickButtonPrivate::DisabledFace() {
  // As the widget shows a disabled button: the frame halfway toward the
  // face colour, ColorButtonUp for the rounded faces, the container's
  // colour for the XP faces, which have fixed colours over it.
  Color face = qt::FromQColor(QGuiApplication::palette().color(QPalette::Button));
  if (DisabledFaceOf(mButton->Style()) == DisabledFace::kColorButtonUp) {
    if (const Result<Color> up = TranslateColor(&mColors, mButton->ColorButtonUp()); up.IsOk()) face = up.Value();
  } else if (const Result<Color> parent = ParentBackColor(); parent.IsOk()) {
    face = parent.Value();
  }
  return face;
}

namespace {

// The item's node: the image node and a texture for each kept frame, so
// that a frame shown again swaps textures and uploads nothing. Made,
// changed and deleted on the render thread.
class FrameNode final : public QSGNode {
 public:
  QSGImageNode* image = nullptr;
  QSGRectangleNode* underline = nullptr;  // the mnemonic's, while there is one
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
    // A frame without transparent pixels is copied, not blended.
    const auto options = shown.opaque ? QQuickWindow::TextureIsOpaque : QQuickWindow::CreateTextureOptions();
    std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(shown.image, options));
    texture->setFiltering(QSGTexture::Nearest);
    texture->setMipmapFiltering(QSGTexture::None);
    ++mPrivate->mTexturesMade;
    textures.push_back({shown.key, std::move(texture)});
    it = textures.end() - 1;
  }
  if (node->image->texture() != it->texture.get()) node->image->setTexture(it->texture.get());
  node->image->setRect(shown.rect);
  node->image->setSourceRect(QRectF(0, 0, shown.image.width(), shown.image.height()));
  // The mnemonic's underline in the caption's ink, dimmed as the frame is.
  if (shown.underline.isEmpty() != (node->underline == nullptr)) {
    if (node->underline == nullptr) {
      node->underline = window()->createRectangleNode();
      node->appendChildNode(node->underline);
    } else {
      node->removeChildNode(node->underline);
      delete node->underline;
      node->underline = nullptr;
    }
  }
  if (node->underline != nullptr) {
    node->underline->setRect(shown.underline);
    node->underline->setColor(isEnabled() ? shown.ink : QColor(Qt::gray));
  }
  return node;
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
