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
#include <QRect>
#include <cstddef>
#include <utility>
#include <vector>

#include <vitrel/host/qtgui/frame_image.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/image.h>

namespace vitrel::qt {

// A run of the host's rows under its mask: `whole` where the mask covers
// every pixel of each row, so that a rectangular clip paints them exactly
// as the mask does, at a fraction of the cost of a clip of many rectangles.
struct RowBand {
  int top = 0;
  int bottom = 0;  // one past the last row
  bool whole = false;
  friend bool operator==(const RowBand&, const RowBand&) = default;
};

// The host's rows, `width` pixels wide and `height` high, under `mask`, in
// bands from the top.
[[nodiscard]] std::vector<RowBand> RowBandsOf(const QRegion& mask, int width, int height);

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
      std::vector<RowBand> bands;  // of region, at `size`
    } mask;
    // The rows in which this frame differs from the one last shown before
    // it (its cache key), in device pixels: first and one past the last.
    struct Change {
      qint64 from = 0;
      int first = 0;
      int end = 0;
    } change;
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
  // `converted` (one of Of's) is what the host now shows. Every frame the
  // control still holds keeps its converted pixels, so a frame shown again
  // after any other (a press after the focus went and came back) costs no
  // conversion; the pixels of a frame it let go are taken for the next new
  // frame of their size. Returns the device rows in which the frame differs
  // from the one shown before, first and one past the last: the whole
  // frame after a frame of another size, none for the same pixels.
  std::pair<int, int> Show(Converted& converted);
  // The frame on show, null before the first.
  [[nodiscard]] const QImage& Current() const { return mCurrent; }
  // The frame on show drawn halfway toward `face`, transparent pixels kept:
  // the look of a disabled button, made once for each frame and face.
  const QImage& Dimmed(Color face);

 private:
  static constexpr std::size_t kMaxConverted = 8;
  // Pixels of a frame the control let go, for the next new frame.
  void Spare(QImage image);
  [[nodiscard]] QImage TakeSpare(int width, int height);

  std::vector<Converted> mConverted;
  QImage mSpare;
  QImage mCurrent;
  struct {
    qint64 source = 0;  // mCurrent's cache key
    Color face;
    QImage image;
  } mDimmed;
};

// Paints a converted frame with its top left corner at `origin`, in the
// host's pixels, all on the calling thread. With `bands` (RowBandsOf the
// host's mask, for a frame at the origin and a whole device pixel ratio),
// the rows the mask covers whole are painted under a rectangular clip and
// only the others under the mask; the pixels are the same. `exposed` is the
// part to paint, in the host's pixels; the painter's clip is left as it was.
void DrawFrame(QPainter& painter, QPointF origin, const QImage& image, const std::vector<RowBand>& bands = {},
               const QRect& exposed = {});

}  // namespace vitrel::qt
