#pragma once

// Private to the Qt hosts: not installed. The control's published frames as
// the Qt hosts show them: each converted once to a QImage for the whole
// process and kept while the control may publish it again, with the shape
// and mask made for it, the disabled look, and the paint that keeps to the
// calling thread.

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRegion>
#include <QSize>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <vitrel/base/thread_annotations.h>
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

// A published frame as the Qt hosts paint it: converted once for the whole
// process and shared by every host that shows the frame, as the frames
// themselves are shared by every control of one look. The pixels never
// change; the mask and the changed rows, worked out by the first host that
// needs them, are guarded.
class Converted {
 public:
  // The hosts' shape for this frame, made when a host first shows it with
  // transparent pixels, for the host's size and place then.
  struct Mask {
    QSize size;
    QPointF shift;
    QRegion region;
    std::vector<RowBand> bands;  // of region, at `size`
  };

  Converted(const Frame& frame, double ratio, QImage pixels);
  Converted(const Converted&) = delete;
  Converted& operator=(const Converted&) = delete;

  [[nodiscard]] bool IsOf(const Frame& frame, double at) const {
    return mSource == frame.get() && mRatio == at && !mOwner.owner_before(frame) && !frame.owner_before(mOwner);
  }
  // Whether no control holds the frame any more: it will not be published again.
  [[nodiscard]] bool IsLetGo() const { return mOwner.expired(); }
  [[nodiscard]] double Ratio() const { return mRatio; }
  [[nodiscard]] const QImage& Image() const { return mImage; }  // null if it could not be allocated
  [[nodiscard]] const FrameShape& Shape() const { return mShape; }

  // The mask a host made at `size` and `shift`, null if none was made
  // there; KeepMask replaces it.
  [[nodiscard]] std::shared_ptr<const Mask> MaskAt(QSize size, QPointF shift) const VITREL_EXCLUDES(mMutex);
  void KeepMask(std::shared_ptr<const Mask> mask) const VITREL_EXCLUDES(mMutex);
  // The device rows in which this frame differs from `before`, first and
  // one past the last, worked out once for the frame shown before it.
  [[nodiscard]] std::pair<int, int> ChangeFrom(const QImage& before) const VITREL_EXCLUDES(mMutex);

 private:
  const vitrel::Image* mSource;
  std::weak_ptr<const vitrel::Image> mOwner;  // mSource's: compared by owner, never locked
  double mRatio;                              // device pixels to the host's
  QImage mImage;
  FrameShape mShape;
  mutable detail::Mutex mMutex;
  mutable std::shared_ptr<const Mask> mMask VITREL_GUARDED_BY(mMutex);
  mutable qint64 mChangeFrom VITREL_GUARDED_BY(mMutex) = 0;  // the cache key of the frame before
  mutable std::pair<int, int> mChange VITREL_GUARDED_BY(mMutex);
};

// The converted frames of the process, by frame and device pixel ratio, as
// Qt's pixmap cache serves its styles: a form of buttons of one look holds
// one converted image per frame of that look. A conversion lives while its
// frame does (the controls' shared frames decide), within a budget of
// bytes: the one used longest ago goes first, and a host keeps the one it
// shows until it shows another. Safe to use from any thread.
class ConvertedStore {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;
  static constexpr std::size_t kMaxEntries = 256;

  // The conversion of `frame` at `ratio`, made now if there is none.
  [[nodiscard]] std::shared_ptr<const Converted> Of(const Frame& frame, double ratio) VITREL_EXCLUDES(mMutex);
  // The same, null if there is none yet.
  [[nodiscard]] std::shared_ptr<const Converted> Find(const Frame& frame, double ratio) VITREL_EXCLUDES(mMutex);
  [[nodiscard]] std::size_t Bytes() const VITREL_EXCLUDES(mMutex);
  [[nodiscard]] std::size_t Size() const VITREL_EXCLUDES(mMutex);
  void Clear() VITREL_EXCLUDES(mMutex);

 private:
  struct Entry {
    std::shared_ptr<const Converted> converted;
    std::uint64_t lastUse = 0;
  };
  Entry* FindLocked(const Frame& frame, double ratio) VITREL_REQUIRES(mMutex);
  // Drops the conversions of frames no control holds any more, then the
  // least recently used until `bytes` more fit.
  void MakeRoomLocked(std::size_t bytes, std::vector<QImage>& dropped) VITREL_REQUIRES(mMutex);

  mutable detail::Mutex mMutex;
  std::uint64_t mUses VITREL_GUARDED_BY(mMutex) = 0;
  std::size_t mBytes VITREL_GUARDED_BY(mMutex) = 0;
  std::vector<Entry> mEntries VITREL_GUARDED_BY(mMutex);
  // The pixels of a conversion dropped while no host showed it, for the
  // next new one of their size: a frame the size of the last one reuses
  // memory already mapped.
  QImage mSpare VITREL_GUARDED_BY(mMutex);
};

// The process's converted frames.
[[nodiscard]] ConvertedStore& SharedConversions();

// One host's way into the shared conversions: the frame it shows, held
// until it shows another, so that a resting host holds at most that one
// frame's pixels of its own (none while the store keeps them too).
class ConvertedFrames {
 public:
  // The conversion of `frame`: the store's, made at `ratio` the first time
  // any host publishes the frame.
  const Converted& Of(const Frame& frame, double ratio);
  // The same in two steps, for a host whose ratio costs a look: the
  // conversion of a frame already converted at the ratio the host used
  // last, null if it is new; and a new frame converted at `ratio`.
  const Converted* Find(const Frame& frame);
  const Converted& Add(const Frame& frame, double ratio);
  // `converted` (one of Of's) is what the host now shows. Returns the
  // device rows in which the frame differs from the one shown before, first
  // and one past the last: the whole frame after a frame of another size,
  // none for the same pixels.
  std::pair<int, int> Show(const Converted& converted);
  // The frame on show, null before the first.
  [[nodiscard]] const QImage& Current() const { return mCurrent; }
  // The frame on show drawn halfway toward `face`, transparent pixels kept:
  // the look of a disabled button, made once for each frame and face.
  const QImage& Dimmed(Color face);

 private:
  std::shared_ptr<const Converted> mShown;  // on show
  std::shared_ptr<const Converted> mFound;  // found last: the mask's and then the picture's
  double mRatio = 1.0;                      // mFound's
  QImage mCurrent;                          // mShown's image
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
