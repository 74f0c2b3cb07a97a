// The control's published frames as a Qt host shows them.

#include <vitrel/host/qtgui/converted_frames.h>

#include <vitrel/host/qtgui/colour_mapping.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace vitrel::qt {

namespace {

// The device rows in which `after` differs from `before`: the first and
// one past the last, from each end, which stops at once for frames whose
// borders differ.
std::pair<int, int> ChangedRows(const QImage& before, const QImage& after) {
  const int height = after.height();
  if (before.isNull() || after.isNull() || before.size() != after.size() || before.format() != after.format()) {
    return {0, height};
  }
  const auto bytes = static_cast<std::size_t>(after.width()) * 4;
  const auto same = [&](int y) { return std::memcmp(before.constScanLine(y), after.constScanLine(y), bytes) == 0; };
  int first = 0;
  while (first < height && same(first)) ++first;
  if (first == height) return {0, 0};
  int end = height;
  while (end > first + 1 && same(end - 1)) --end;
  return {first, end};
}

std::size_t BytesOf(const QImage& image) { return static_cast<std::size_t>(image.sizeInBytes()); }

}  // namespace

Converted::Converted(const Frame& frame, double ratio, QImage pixels)
    : mSource(frame.get()), mOwner(frame), mRatio(ratio), mImage(std::move(pixels)) {
  mShape = ConvertFrame(*frame, mImage);
  mImage.setDevicePixelRatio(ratio);
}

std::shared_ptr<const Converted::Mask> Converted::MaskAt(QSize size, QPointF shift) const {
  const detail::MutexLock lock(mMutex);
  if (mMask == nullptr || mMask->size != size || mMask->shift != shift) return nullptr;
  return mMask;
}

void Converted::KeepMask(std::shared_ptr<const Mask> mask) const {
  const detail::MutexLock lock(mMutex);
  std::swap(mMask, mask);  // the one replaced is let go after the lock
}

std::pair<int, int> Converted::ChangeFrom(const QImage& before) const {
  // Nothing shown yet: every row is new, and there is no pair to remember.
  if (before.isNull()) return {0, mImage.height()};
  // The same image shown again (a new button's first show after its first
  // frame) changes nothing.
  const qint64 from = before.cacheKey();
  if (from == mImage.cacheKey()) return {0, 0};
  {
    const detail::MutexLock lock(mMutex);
    if (mChangeFrom == from) return mChange;
  }
  // Both images are immutable: compared without the lock.
  const std::pair<int, int> change = ChangedRows(before, mImage);
  const detail::MutexLock lock(mMutex);
  mChangeFrom = from;
  mChange = change;
  return change;
}

ConvertedStore::Entry* ConvertedStore::FindLocked(const Frame& frame, double ratio) {
  for (Entry& entry : mEntries) {
    if (!entry.converted->IsOf(frame, ratio)) continue;
    entry.lastUse = ++mUses;
    return &entry;
  }
  return nullptr;
}

std::shared_ptr<const Converted> ConvertedStore::Find(const Frame& frame, double ratio) {
  const detail::MutexLock lock(mMutex);
  Entry* entry = FindLocked(frame, ratio);
  return entry != nullptr ? entry->converted : nullptr;
}

void ConvertedStore::MakeRoomLocked(std::size_t bytes, std::vector<QImage>& dropped) {
  const auto drop = [&](std::vector<Entry>::iterator at) {
    mBytes -= BytesOf(at->converted->Image());
    dropped.push_back(at->converted->Image());
    return mEntries.erase(at);
  };
  for (auto it = mEntries.begin(); it != mEntries.end();) it = it->converted->IsLetGo() ? drop(it) : std::next(it);
  while (!mEntries.empty() && (mEntries.size() >= kMaxEntries || mBytes + bytes > kMaxBytes)) {
    drop(std::min_element(mEntries.begin(), mEntries.end(),
                          [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
  }
}

std::shared_ptr<const Converted> ConvertedStore::Of(const Frame& frame, double ratio) {
  std::vector<QImage> dropped;  // let go after the lock
  QImage pixels;
  {
    const detail::MutexLock lock(mMutex);
    if (Entry* entry = FindLocked(frame, ratio)) return entry->converted;
    const std::size_t bytes = static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height) * 4;
    MakeRoomLocked(bytes, dropped);
    // The pixels of a conversion no host shows any more serve the next new
    // one of their size: memory already mapped, where fresh memory would
    // fault in page by page. A dropped image held only here and by
    // `dropped` is shown by no host.
    for (QImage& image : dropped) {
      if (image.isDetached() && (mSpare.isNull() || image.sizeInBytes() >= mSpare.sizeInBytes())) {
        std::swap(mSpare, image);
      }
    }
    if (mSpare.width() == frame->width && mSpare.height() == frame->height) pixels = std::exchange(mSpare, QImage());
  }
  dropped.clear();
  auto converted = std::make_shared<const Converted>(frame, ratio, std::move(pixels));
  const detail::MutexLock lock(mMutex);
  // Another thread may have converted the same frame meanwhile: the first
  // stays, so that every host shares one image.
  if (Entry* entry = FindLocked(frame, ratio)) return entry->converted;
  mBytes += BytesOf(converted->Image());
  mEntries.push_back({converted, ++mUses});
  return converted;
}

std::size_t ConvertedStore::Bytes() const {
  const detail::MutexLock lock(mMutex);
  return mBytes;
}

std::size_t ConvertedStore::Size() const {
  const detail::MutexLock lock(mMutex);
  return mEntries.size();
}

void ConvertedStore::Clear() {
  std::vector<Entry> entries;  // let go after the lock
  QImage spare;
  const detail::MutexLock lock(mMutex);
  std::swap(entries, mEntries);
  std::swap(spare, mSpare);
  mBytes = 0;
}

ConvertedStore& SharedConversions() {
  static ConvertedStore store;
  return store;
}

const Converted& ConvertedFrames::Of(const Frame& frame, double ratio) {
  if (mFound == nullptr || !mFound->IsOf(frame, ratio)) {
    mFound = mShown != nullptr && mShown->IsOf(frame, ratio) ? mShown : SharedConversions().Of(frame, ratio);
  }
  mRatio = ratio;
  return *mFound;
}

const Converted* ConvertedFrames::Find(const Frame& frame) {
  // The frame asked for last (its mask, then its picture) or the one on
  // show need no lock.
  if (mFound != nullptr && mFound->IsOf(frame, mRatio)) return mFound.get();
  if (mShown != nullptr && mShown->IsOf(frame, mRatio)) {
    mFound = mShown;
  } else {
    std::shared_ptr<const Converted> found = SharedConversions().Find(frame, mRatio);
    if (found == nullptr) return nullptr;
    mFound = std::move(found);
  }
  return mFound.get();
}

const Converted& ConvertedFrames::Add(const Frame& frame, double ratio) { return Of(frame, ratio); }

std::pair<int, int> ConvertedFrames::Show(const Converted& converted) {
  assert(mFound.get() == &converted);  // each host shows only what it asked for
  const std::pair<int, int> change = converted.ChangeFrom(mCurrent);
  // Held from now on, whatever the store drops, until another is shown.
  mShown = mFound;
  mCurrent = converted.Image();
  return change;
}

const QImage& ConvertedFrames::Dimmed(Color face) {
  if (mDimmed.source != mCurrent.cacheKey() || mDimmed.face != face) {
    mDimmed = {mCurrent.cacheKey(), face, DimFrame(mCurrent, ToQColor(face))};
  }
  return mDimmed.image;
}

std::vector<RowBand> RowBandsOf(const QRegion& mask, int width, int height) {
  std::vector<bool> whole(static_cast<std::size_t>(std::max(height, 0)), false);
  for (const QRect& rect : mask) {
    if (rect.left() > 0 || rect.right() < width - 1) continue;
    for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), height - 1); ++y) {
      whole[static_cast<std::size_t>(y)] = true;
    }
  }
  std::vector<RowBand> bands;
  for (int y = 0; y < height; ++y) {
    const bool covered = whole[static_cast<std::size_t>(y)];
    if (bands.empty() || bands.back().whole != covered) {
      bands.push_back({y, y + 1, covered});
    } else {
      bands.back().bottom = y + 1;
    }
  }
  return bands;
}

namespace {

// Qt's raster engine hands an image of more than about 96 rows to its
// thread pool, which costs more in waking threads than it saves on a
// button. In bands of at most 64 device rows it paints on this thread.
constexpr int kBandRows = 64;

// Device rows [top, bottom) of `image` at their place, in pieces Qt paints
// on this thread; `scale` is the whole device pixel ratio.
void DrawRows(QPainter& painter, const QImage& image, int scale, int top, int bottom) {
  const int band = kBandRows / scale * scale;
  const int width = image.width();
  for (int y = top; y < bottom; y += band) {
    const int rows = std::min(band, bottom - y);
    painter.drawImage(QRectF(0.0, static_cast<double>(y / scale), static_cast<double>(width) / scale,
                             static_cast<double>(rows) / scale),
                      image, QRectF(0.0, y, width, rows));
  }
}

}  // namespace

void DrawFrame(QPainter& painter, QPointF origin, const QImage& image, const std::vector<RowBand>& bands,
               const QRect& exposed) {
  // A band is a whole number of the host's pixels, so that each lands on
  // the device pixels it would have in one piece; at a fractional ratio the
  // frame is painted whole.
  const double ratio = image.devicePixelRatio();
  const int scale = static_cast<int>(ratio);
  if (static_cast<double>(scale) != ratio || scale > kBandRows || !origin.isNull()) {
    painter.drawImage(origin, image);
    return;
  }
  const int logicalWidth = image.width() / scale, logicalHeight = image.height() / scale;
  if (bands.empty() || image.width() % scale != 0 || image.height() % scale != 0 ||
      bands.back().bottom != logicalHeight) {
    if (image.height() <= kBandRows) {
      painter.drawImage(origin, image);
    } else {
      DrawRows(painter, image, scale, 0, image.height());
    }
    return;
  }
  // The rows the mask covers whole under a clip of just those rows, which
  // with the mask is one rectangle, Qt's fast path; the others under the
  // mask alone, which costs in proportion to the rows drawn. A clip of the
  // caller's own narrows each band's.
  const bool clipped = painter.hasClipping();
  for (const RowBand& band : bands) {
    const QRect rows(0, band.top, logicalWidth, band.bottom - band.top);
    if (!exposed.isNull() && !exposed.intersects(rows)) continue;
    // A clip of its own costs a few allocations and region work: a short
    // band paints as cheaply under the mask.
    const bool whole = band.whole && (band.bottom - band.top) * scale >= kBandRows;
    if (whole && clipped) {
      painter.save();
      painter.setClipRect(rows, Qt::IntersectClip);
    } else if (whole) {
      painter.setClipRect(rows);
    }
    DrawRows(painter, image, scale, band.top * scale, band.bottom * scale);
    if (whole && clipped) {
      painter.restore();
    } else if (whole) {
      painter.setClipping(false);
    }
  }
}

}  // namespace vitrel::qt
