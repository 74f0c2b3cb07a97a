#pragma once

// Private to the Qt hosts: not installed. Pictures between Qt and the
// control, and scaled to the buffer's pixels.

#include <QPixmap>
#include <cstddef>
#include <vector>

#include <vitrel/base/status.h>
#include <vitrel/render/picture.h>

namespace vitrel::qt {

// The control's picture of a pixmap, with the pixmap's PNG bytes as the
// bytes a document stores.
[[nodiscard]] Result<PictureRef> PictureOfPixmap(const QPixmap& pixmap);
// A pixmap of the control's picture, at one pixel to a pixel.
[[nodiscard]] QPixmap PixmapOfPicture(const Picture& picture);

// Pictures scaled to the buffer's pixels, each made once for its picture
// and scale and kept for the redraws that follow.
class ScaledPictures {
 public:
  // `picture` drawn `scale` times its size, smoothly; the picture itself
  // for a scale of 1 or a size the control cannot hold.
  [[nodiscard]] PictureRef Scaled(const PictureRef& picture, double scale);

 private:
  struct Kept {
    PictureRef source;  // held, so that its address names no other picture
    double scale = 1.0;
    PictureRef scaled;
  };
  static constexpr std::size_t kMaxKept = 2;  // the picture on two screens
  std::vector<Kept> mKept;
};

}  // namespace vitrel::qt
