// The size a Qt host asks its layout for.

#include <vitrel/host/qtgui/size_hints.h>

#include <QFontMetrics>
#include <QString>
#include <algorithm>

#include <vitrel/base/numeric.h>
#include <vitrel/render/caption.h>
#include <vitrel/render/picture.h>
#include <vitrel/render/styles.h>

namespace vitrel::qt {

QSize PictureSizeOf(const VitrelButton& button, double pictureRatio) {
  const auto& picture = button.Picture();
  if (picture == nullptr) return {0, 0};
  // In the host's pixels: a pixmap of two pixels to one takes half.
  return {RoundToInt(static_cast<float>(HimetricToPixels(static_cast<float>(picture->Width())) / pictureRatio)),
          RoundToInt(static_cast<float>(HimetricToPixels(static_cast<float>(picture->Height())) / pictureRatio))};
}

QSize PushButtonLabelSize(const QFontMetrics& metrics, const QString& text, QSize picture) {
  int width = 0, height = 0;
  if (!picture.isEmpty()) {
    width = picture.width() + kPictureSpacing;
    height = picture.height();
  }
  // An empty text still takes a line, and the width of "XXXX" where no
  // picture takes its place.
  const bool empty = text.isEmpty();
  const QSize textSize = metrics.size(Qt::TextShowMnemonic, empty ? QStringLiteral("XXXX") : text);
  if (!empty || width == 0) width += textSize.width();
  if (!empty || height == 0) height = std::max(height, textSize.height());
  return {width, height};
}

QSize SizeHints::For(const VitrelButton& button, const std::shared_ptr<Font>& font, const QFont& fallback,
                     const QPaintDevice* device, double pictureRatio, bool minimum) const {
  // The caption, measured as the control prints it; an empty one still
  // takes a line, so that buttons in a row share a height.
  int textW = 0, textH = 0;
  const std::string caption = button.Caption();
  if (font != nullptr) {
    if (mCaption.font != font || mCaption.caption != caption) {
      mCaption.font = font;
      mCaption.caption = caption;
      if (!caption.empty()) {
        mCaption.width = RoundToInt(font->TextWidth(caption));
        mCaption.height = RoundToInt(font->TextHeight(caption));
      } else {
        mCaption.width = 0;
        mCaption.height = font->LineHeight();
      }
    }
    textW = mCaption.width;
    textH = mCaption.height;
  } else {
    const QFontMetrics metrics(fallback, device);
    const QSize text = metrics.size(0, QString::fromStdString(caption));
    textW = text.width();
    textH = std::max(text.height(), metrics.height());
  }
  const QSize pictureSize = PictureSizeOf(button, pictureRatio);
  const int picW = pictureSize.width(), picH = pictureSize.height();
  const bool beside = button.PictureAlignment() == eAlignment::PIC_LEFT ||
                      button.PictureAlignment() == eAlignment::PIC_RIGHT;

  // Above and below: the frame and the style's air.
  const int pad = HintPad(button.Style(), minimum);
  const int height = (beside ? std::max(textH, picH) : textH + picH) + 2 * pad;
  // The rounded styles take their corner radius from the height; the
  // picture beside the caption is inset by it (by 8 while it is 0).
  const int radius = HintedCornerRadius(button.Style(), height).value_or(button.CornerRadius());
  const int side = minimum ? std::max(4, radius / 2) : std::max(12, radius + 4);
  int width = std::max(textW, picW) + 2 * side;
  if (beside && picW > 0) {
    // The caption stays centred: room for the picture on both sides.
    const int inset = radius != 0 ? radius : 8;
    width = std::max(width, textW + 2 * (inset + picW + (minimum ? 2 : 4)));
  }
  return {width, height};
}

}  // namespace vitrel::qt
