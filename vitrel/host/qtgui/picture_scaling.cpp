// Pictures between Qt and the control, and scaled to the buffer's pixels.

#include <vitrel/host/qtgui/picture_scaling.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <span>

namespace vitrel::qt {

Result<PictureRef> PictureOfPixmap(const QPixmap& pixmap) {
  // The control keeps a picture with its encoded bytes, as documents store it.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  pixmap.save(&buffer, "PNG");
  auto picture = Picture::Decode(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size()), "Picture");
  if (!picture.IsOk()) return picture.GetStatus();
  return PictureRef(picture.Value());
}

QPixmap PixmapOfPicture(const Picture& picture) {
  // Stored straight; copied, since the image must not outlive the picture.
  const QImage image(picture.PixelAt(0, 0), picture.PixelWidth(), picture.PixelHeight(),
                     static_cast<qsizetype>(picture.PixelWidth()) * 4, QImage::Format_RGBA8888);
  return QPixmap::fromImage(image.copy());
}

PictureRef ScaledPictures::Scaled(const PictureRef& picture, double scale) {
  if (picture == nullptr || scale == 1.0) return picture;
  for (const Kept& kept : mKept) {
    if (kept.source == picture && kept.scale == scale) return kept.scaled;
  }
  const int width = picture->PixelWidth(), height = picture->PixelHeight();
  const QSize size(std::max(1, static_cast<int>(std::lround(width * scale))),
                   std::max(1, static_cast<int>(std::lround(height * scale))));
  PictureRef scaled = picture;  // one that cannot be scaled is drawn as it is
  if (size.width() <= Picture::kMaxSide && size.height() <= Picture::kMaxSide) {
    // Scaled premultiplied, so that no colour bleeds in from transparent
    // pixels; stored straight, as every picture's pixels are.
    const QImage source(picture->PixelAt(0, 0), width, height, static_cast<qsizetype>(width) * 4,
                        QImage::Format_RGBA8888);
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGBA8888);
    if (!image.isNull()) {
      const std::size_t row = static_cast<std::size_t>(size.width()) * 4;
      std::vector<std::uint8_t> rgba(row * static_cast<std::size_t>(size.height()));
      for (int y = 0; y < size.height(); ++y) {
        std::copy_n(image.constScanLine(y), row, rgba.data() + static_cast<std::size_t>(y) * row);
      }
      // Drawn only, never saved: the property keeps the picture's own bytes.
      scaled = std::make_shared<const Picture>(size.width(), size.height(), PictureFormat::kPng, std::move(rgba),
                                               std::vector<std::uint8_t>{});
    }
  }
  if (mKept.size() >= kMaxKept) mKept.erase(mKept.begin());
  mKept.push_back({picture, scale, scaled});
  return scaled;
}

}  // namespace vitrel::qt
