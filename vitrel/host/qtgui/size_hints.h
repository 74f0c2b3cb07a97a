#pragma once

// Private to the Qt hosts: not installed. The size a Qt host asks its
// layout for (a widget's sizeHint and minimumSizeHint, a Qt Quick item's
// implicit size), in the host's pixels.

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QSize>
#include <memory>
#include <string>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/font.h>

namespace vitrel::qt {

// The picture's size in the host's pixels, as the control draws it: a
// picture of `pictureRatio` pixels to the host's takes that fraction; empty
// without a picture.
[[nodiscard]] QSize PictureSizeOf(const VitrelButton& button, double pictureRatio);

// The label of a push button of `text` (mnemonics marked with "&") and
// `picture` beside it, as a QPushButton measures it before its style adds
// its frame and margins (QStyle::CT_PushButton): the picture and
// kPictureSpacing left of the text, the text in `metrics`, an empty text
// standing for "XXXX" unless a picture takes its place.
[[nodiscard]] QSize PushButtonLabelSize(const QFontMetrics& metrics, const QString& text, QSize picture);

class SizeHints {
 public:
  // The caption measured in `font` as the control prints it (in `fallback`
  // on `device`, by Qt, when `font` is null), the picture at `pictureRatio` of its pixels
  // to the host's, the frame and the style's air around them: the size a
  // push button of this caption and picture takes, or with `minimum` the
  // least it can take.
  [[nodiscard]] QSize For(const VitrelButton& button, const std::shared_ptr<Font>& font, const QFont& fallback,
                          const QPaintDevice* device, double pictureRatio, bool minimum) const;

 private:
  // The caption's size in a font, as last measured: a layout asks for both
  // hints, and again after every change of geometry, so the caption is laid
  // out once for each caption and font.
  mutable struct {
    std::shared_ptr<Font> font;
    std::string caption;
    int width = 0;
    int height = 0;
  } mCaption;
};

}  // namespace vitrel::qt
