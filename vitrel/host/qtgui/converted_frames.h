#pragma once

// Private to the Qt hosts: not installed. The control's published frames as
// a Qt host shows them: each converted once to a QImage and kept while the
// control may publish it again, with the shape and mask made for it, the
// disabled look, and the paint that keeps to the calling thread.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRegion>
#include <QSize>
#include <cstddef>
#include <vector>

#include <vitrel/host/qtgui/frame_image.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/image.h>

namespace vitrel::qt {

class ConvertedFrames {
 public:
  // A published frame as the host paints it.
  struct Converted {
    Frame source;
    QImage image;  // null while let go, or if it could not be allocated
    FrameShape shape;
    double ratio = 1.0;  // device pixels to the host's
    // The host's shape for this frame, made when the frame is first shown
    // with transparent pixels, for the host's size and place then.
    struct Mask {
      bool made = false;
      QSize size;
      QPointF shift;
      QRegion region;
    } mask;
  };

  // The converted frame of `frame`: converted at `ratio` the first time it
  // is published, and again if it was let go while other frames were on
  // show.
  Converted& Of(const Frame& frame, double ratio);
  // The same in two steps, for a host whose ratio costs a look: the frame
  // as kept (converted again if it was let go), null if it is new; and a
  // new frame converted at `ratio`.
  Converted* Find(const Frame& frame);
  Converted& Add(const Frame& frame, double ratio);
  // `converted` (one of Of's) is what the host now shows. Only the frames on
  // show and shown just before keep their converted pixels (a hover and a
  // press each take turns between two): the others keep their shape and
  // mask, and are converted again if shown again.
  void Show(const Converted& converted);
  // The frame on show, null before the first.
  [[nodiscard]] const QImage& Current() const { return mCurrent; }
  // The frame on show drawn halfway toward `face`, transparent pixels kept:
  // the look of a disabled button, made once for each frame and face.
  const QImage& Dimmed(Color face);

 private:
  static constexpr std::size_t kMaxConverted = 8;
  std::vector<Converted> mConverted;
  QImage mCurrent;
  struct {
    qint64 source = 0;  // mCurrent's cache key
    Color face;
    QImage image;
  } mDimmed;
};

// Paints a converted frame with its top left corner at `origin`, in the
// host's pixels, all on the calling thread.
void DrawFrame(QPainter& painter, QPointF origin, const QImage& image);

}  // namespace vitrel::qt
