// The Qt hosts' shared layer on its own: the row bands a mask paints in,
// the frames kept converted and the rows a new frame changes, and the
// resting poll's pace.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <memory>
#include <thread>
#include <vector>

#include <vitrel/host/qtgui/colour_mapping.h>
#include <vitrel/host/qtgui/converted_frames.h>
#include <vitrel/host/qtgui/resting_poll.h>

namespace vitrel::qt {
namespace {

// A region of rows: each row's runs as x, width pairs.
QRegion RowsOf(const std::vector<std::vector<int>>& rows) {
  QRegion region;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (std::size_t i = 0; i + 1 < rows[y].size(); i += 2) region += QRect(rows[y][i], y, rows[y][i + 1], 1);
  }
  return region;
}

// The contrast a caption's ink is weighed by, at the values readers of
// accessibility guidance know by heart.
TEST(ContrastRatioTest, ReadsAsTheLuminanceRatio) {
  struct Case {
    QColor a, b;
    double ratio;
  };
  const Case cases[] = {
      {Qt::black, Qt::white, 21.0},          {Qt::white, Qt::black, 21.0},
      {QColor(119, 119, 119), Qt::white, 4.48},  // the grey just short of readable on white
      {QColor(118, 118, 118), Qt::white, 4.54},
      {Qt::black, QColor(53, 53, 53), 1.71},  // black on a dark window
      {QColor(40, 80, 120), QColor(40, 80, 120), 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString() << " on " << c.b.name().toStdString();
  }
}

TEST(RowBandsTest, WholeRowsOnlyWhereTheMaskCoversEveryPixel) {
  struct Case {
    const char* name;
    QRegion mask;
    std::vector<RowBand> bands;
  };
  const int w = 10;
  const std::vector<Case> cases = {
      {"rounded corners", RowsOf({{2, 6}, {1, 8}, {0, 10}, {0, 10}, {1, 8}}),
       {{0, 2, false}, {2, 4, true}, {4, 5, false}}},
      {"a row in two runs is not whole", RowsOf({{0, 10}, {0, 4, 5, 5}, {0, 10}}),
       {{0, 1, true}, {1, 2, false}, {2, 3, true}}},
      {"an empty row", RowsOf({{0, 10}, {}, {0, 10}}), {{0, 1, true}, {1, 2, false}, {2, 3, true}}},
      {"wider than the host", QRegion(-3, 0, 20, 3), {{0, 3, true}}},
      {"no mask rows", QRegion(), {{0, 3, false}}},
  };
  for (const Case& c : cases) {
    const int height = c.bands.back().bottom;
    EXPECT_EQ(RowBandsOf(c.mask, w, height), c.bands) << c.name;
  }
}

// A frame painted in bands under the mask gives the same pixels as painted
// whole under it, in both composition modes the hosts use, for a band too
// short for a clip of its own and one long enough.
TEST(RowBandsTest, BandsPaintWhatTheMaskLetsThrough) {
  for (const int middle : {3, 100}) {
    std::vector<std::vector<int>> runs = {{2, 6}, {1, 8}};
    for (int i = 0; i < middle; ++i) runs.push_back({0, 10});
    runs.push_back({1, 8});
    runs.push_back({3, 4});
    const int height = static_cast<int>(runs.size());
    const QRegion mask = RowsOf(runs);
    const std::vector<RowBand> bands = RowBandsOf(mask, 10, height);
    ASSERT_EQ(bands.size(), 3u);
    QImage frame(10, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < 10; ++x) {
        frame.setPixel(x, y, x == 0 && y == 0 ? 0u : 0xFF000000u | (x * 20u) << 8 | (y * 2u & 0xFFu));
      }
    }
    for (const auto mode : {QPainter::CompositionMode_Source, QPainter::CompositionMode_SourceOver}) {
      const auto paint = [&](bool inBands) {
        QImage target(10, height, QImage::Format_ARGB32_Premultiplied);
        target.fill(0xFF123456u);
        QPainter painter(&target);
        painter.setClipRegion(mask);  // as the widget's system clip
        painter.setCompositionMode(mode);
        if (inBands) {
          DrawFrame(painter, {}, frame, bands);
        } else {
          painter.drawImage(QPointF(), frame);
        }
        return target;
      };
      EXPECT_EQ(paint(true), paint(false)) << mode << " " << middle;
    }
  }
}

Frame MakeFrame(int width, int height, std::uint32_t colour) {
  auto image = std::make_shared<Image>();
  image->width = width;
  image->height = height;
  image->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color(colour));
  return image;
}

Frame WithRows(const Frame& frame, int first, int end, std::uint32_t colour) {
  auto image = std::make_shared<Image>(*frame);
  for (int y = first; y < end; ++y) {
    for (int x = 0; x < image->width; ++x) image->pixels[static_cast<std::size_t>(y * image->width + x)] = Color(colour);
  }
  return image;
}

TEST(ConvertedFramesTest, ShowGivesTheRowsThatChanged) {
  SharedConversions().Clear();
  ConvertedFrames frames;
  const Frame a = MakeFrame(8, 10, 0x102030);
  const Frame b = WithRows(a, 3, 6, 0x405060);
  const Frame c = MakeFrame(8, 12, 0x102030);
  const Frame same = MakeFrame(8, 10, 0x102030);
  using Rows = std::pair<int, int>;
  EXPECT_EQ(frames.Show(frames.Of(a, 1.0)), Rows(0, 10));  // the first: all of it
  EXPECT_EQ(frames.Show(frames.Of(b, 1.0)), Rows(3, 6));
  EXPECT_EQ(frames.Show(frames.Of(a, 1.0)), Rows(3, 6));
  EXPECT_EQ(frames.Show(frames.Of(b, 1.0)), Rows(3, 6));  // as remembered
  EXPECT_EQ(frames.Show(frames.Of(c, 1.0)), Rows(0, 12));  // another size
  EXPECT_EQ(frames.Show(frames.Of(a, 1.0)), Rows(0, 10));
  EXPECT_EQ(frames.Show(frames.Of(same, 1.0)), Rows(0, 0));
  // Another host's first frame is all new to it, though the conversion
  // remembers the rows from the frame the first host showed before.
  ConvertedFrames other;
  EXPECT_EQ(other.Show(other.Of(b, 1.0)), Rows(0, 10));
  EXPECT_EQ(other.Show(other.Of(a, 1.0)), Rows(3, 6));
}

// Hosts that show the same frame share one converted image and the mask
// made for it, whichever converted it first; a frame at another ratio is
// converted apart.
TEST(ConvertedFramesTest, HostsOfOneLookShareOneImage) {
  SharedConversions().Clear();
  const Frame normal = MakeFrame(8, 10, 0x000080);
  const Frame hover = MakeFrame(8, 10, 0x008000);
  std::vector<ConvertedFrames> hosts(5);
  for (ConvertedFrames& host : hosts) {
    host.Show(host.Of(hover, 1.0));
    host.Show(host.Of(normal, 1.0));
  }
  for (const ConvertedFrames& host : hosts) {
    EXPECT_EQ(host.Current().constBits(), hosts.front().Current().constBits());
    EXPECT_EQ(host.Current().pixel(0, 0), 0xFF800000u);
  }
  EXPECT_EQ(SharedConversions().Size(), 2u);
  EXPECT_EQ(SharedConversions().Bytes(), 2u * 8 * 10 * 4);

  const Converted& first = hosts[0].Of(normal, 1.0);
  EXPECT_EQ(first.MaskAt(QSize(8, 10), {}), nullptr);
  auto mask = std::make_shared<const Converted::Mask>(Converted::Mask{QSize(8, 10), {}, QRegion(0, 0, 8, 9), {}});
  first.KeepMask(mask);
  EXPECT_EQ(hosts[1].Of(normal, 1.0).MaskAt(QSize(8, 10), {}), mask);
  EXPECT_EQ(hosts[1].Of(normal, 1.0).MaskAt(QSize(9, 10), {}), nullptr);  // made at another size

  ConvertedFrames doubled;
  const Converted& twice = doubled.Of(normal, 2.0);
  EXPECT_NE(twice.Image().constBits(), first.Image().constBits());
  EXPECT_EQ(twice.Image().devicePixelRatio(), 2.0);
  EXPECT_EQ(SharedConversions().Size(), 3u);
}

// Every frame the control holds stays converted, however many others were
// shown since, so that a click after the focus went and came back converts
// nothing; a frame it let go leaves the store at the next conversion and
// gives its pixels to the next new frame of its size, unless a host still
// shows it.
TEST(ConvertedFramesTest, KeepsEveryFrameTheControlHolds) {
  SharedConversions().Clear();
  ConvertedFrames frames;
  Frame pressed = MakeFrame(8, 10, 0x000080);
  const qint64 key = frames.Of(pressed, 1.0).Image().cacheKey();
  frames.Show(frames.Of(pressed, 1.0));
  std::vector<Frame> others;
  for (std::uint32_t i = 0; i < 4; ++i) {
    others.push_back(MakeFrame(8, 10, 0x100000 * (i + 1)));
    frames.Show(frames.Of(others.back(), 1.0));
  }
  const Converted* kept = frames.Find(pressed);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Image().cacheKey(), key);  // not converted again
  EXPECT_EQ(kept->Image().pixel(0, 0), 0xFF800000u);

  // The control lets go of the first of the others: its pixels are the
  // next new frame's.
  const uchar* bits = frames.Find(others.front())->Image().constBits();
  others.erase(others.begin());
  frames.Show(frames.Of(pressed, 1.0));
  const Frame next = MakeFrame(8, 10, 0x00FF00);
  const Converted& added = frames.Of(next, 1.0);
  EXPECT_EQ(added.Image().constBits(), bits);
  EXPECT_EQ(added.Image().pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(SharedConversions().Size(), 5u);  // pressed, three others, next

  // The frame on show, let go by the control, stays as it is for its host.
  frames.Show(frames.Of(pressed, 1.0));
  const uchar* shown = frames.Current().constBits();
  pressed.reset();
  const Frame last = MakeFrame(8, 10, 0x0000FF);
  EXPECT_NE(frames.Of(last, 1.0).Image().constBits(), shown);
  EXPECT_EQ(frames.Current().constBits(), shown);
  EXPECT_EQ(frames.Current().pixel(0, 0), 0xFF800000u);
}

// Within its budget of bytes: the conversion used longest ago goes first,
// and a host keeps the image it shows.
TEST(ConvertedFramesTest, KeepsWithinItsBytes) {
  SharedConversions().Clear();
  constexpr int kSide = 256;  // 256 kB a frame
  ConvertedFrames frames;
  std::vector<Frame> held;
  const std::size_t fit = ConvertedStore::kMaxBytes / (kSide * kSide * 4);
  for (std::size_t i = 0; i < fit + 4; ++i) {
    held.push_back(MakeFrame(kSide, kSide, static_cast<std::uint32_t>(i)));
    frames.Show(frames.Of(held.back(), 1.0));
    EXPECT_LE(SharedConversions().Bytes(), ConvertedStore::kMaxBytes);
  }
  EXPECT_EQ(SharedConversions().Size(), fit);
  ConvertedFrames other;
  EXPECT_EQ(other.Find(held.front()), nullptr);  // dropped first
  EXPECT_NE(other.Find(held.back()), nullptr);
}

// Hosts on several threads converting the same frames at once end with one
// image per frame, as the first to finish made it.
TEST(ConvertedFramesTest, ThreadsShareOneImagePerFrame) {
  SharedConversions().Clear();
  std::vector<Frame> looks;
  for (std::uint32_t i = 0; i < 6; ++i) looks.push_back(MakeFrame(40, 16, 0x010101 * (i + 1)));
  constexpr int kThreads = 4;
  std::vector<std::vector<const uchar*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ConvertedFrames frames;
      for (int round = 0; round < 50; ++round) {
        for (const Frame& look : looks) frames.Show(frames.Of(look, 1.0));
      }
      for (const Frame& look : looks) seen[static_cast<std::size_t>(t)].push_back(frames.Of(look, 1.0).Image().constBits());
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& bits : seen) EXPECT_EQ(bits, seen.front());
  EXPECT_EQ(SharedConversions().Size(), looks.size());
}

class FakePollHost final : public PollHost {
 public:
  int ticks = 0;
  bool entered = false;
  void OnPollTick() override { ++ticks; }
  [[nodiscard]] const QScreen* PollScreen() const override { return nullptr; }
  [[nodiscard]] const QWindow* PollWindow() const override { return nullptr; }
  [[nodiscard]] bool EnterReported() const override { return entered; }
};

// After its first tick the poll sleeps where Qt has reported the enter (Qt
// will report the leave) and keeps its slow safety tick where it has not;
// either way a report makes it tick at once, and it stays running for the
// control.
TEST(RestingPollTest, SleepsOnceQtReportedTheEnter) {
  for (const bool entered : {true, false}) {
    FakePollHost host;
    host.entered = entered;
    RestingPoll poll(host);
    poll.Start();
    for (int i = 0; i < 1000 && host.ticks == 0; ++i) QTest::qWait(2);
    ASSERT_EQ(host.ticks, 1);
    EXPECT_TRUE(poll.IsPaced());
    EXPECT_TRUE(poll.IsRunning());
    EXPECT_EQ(poll.IsAsleep(), entered) << entered;
    poll.TickSoon();
    EXPECT_FALSE(poll.IsAsleep());
    for (int i = 0; i < 1000 && host.ticks == 1; ++i) QTest::qWait(2);
    EXPECT_EQ(host.ticks, 2);
    EXPECT_EQ(poll.IsAsleep(), entered) << entered;
    poll.TickAfterAFrame();  // a tick put off by a notification under way
    EXPECT_FALSE(poll.IsAsleep());
    poll.Stop();
    EXPECT_FALSE(poll.IsRunning());
    EXPECT_FALSE(poll.IsAsleep());
    poll.TickSoon();  // nothing: stopped
    EXPECT_FALSE(poll.IsAsleep());
    EXPECT_FALSE(poll.IsRunning());
  }
}

}  // namespace
}  // namespace vitrel::qt
