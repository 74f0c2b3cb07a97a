// Published frames are shared with the host, never copied, and never change
// once handed out: later drawing works on pixels of the buffer's own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <vitrel/control/frame_cache.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/face_cache.h>
#include <vitrel/render/surface.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using headless::HeadlessHost;
using headless::HostCall;

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryPropertyBag empty;
    ASSERT_TRUE(host.Open(empty).IsOk());
    ASSERT_TRUE(host.Tick().IsOk());
  }
  VitrelButton& button() { return host.Button(); }

  HeadlessHost host{test::Options(60, 30)};
};

TEST_F(FrameTest, HostKeepsThePublishedFrameItself) {
  ASSERT_TRUE(button().RefreshButton(eState::eHover).IsOk());
  ASSERT_NE(host.VisibleFrame(), nullptr);
  // One image: the buffer's current pixels are the frame the host shows.
  EXPECT_EQ(&host.Visible(), &button().BufferImage());
}

TEST_F(FrameTest, HandedOutFramesNeverChange) {
  std::vector<Frame> kept;
  std::vector<Image> copies;
  for (const eState state : {eState::eHover, eState::ePressed, eState::eNormal, eState::eFocus, eState::eHover}) {
    ASSERT_TRUE(button().RefreshButton(state).IsOk());
    kept.push_back(host.VisibleFrame());
    copies.push_back(*kept.back());
    EXPECT_EQ(button().BufferImage(), *kept.back());
  }
  ASSERT_TRUE(button().SetCaption("Later").IsOk());
  ASSERT_TRUE(host.Resize(70, 20).IsOk());
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(*kept[i], copies[i]) << "frame " << i;
  EXPECT_EQ(button().BufferImage(), host.Visible());
}

TEST_F(FrameTest, DrawingOverTheBufferStartsFromTheShownFrame) {
  // DrawIconWCaption prints over whatever the buffer holds: the second pass
  // blends the caption's edges again, over the frame that was published.
  ASSERT_TRUE(button().SetCaption("Aa").IsOk());
  const Frame first = host.VisibleFrame();
  const Image before = *first;
  ASSERT_TRUE(button().DrawIconWCaption().IsOk());
  EXPECT_EQ(*first, before);
  EXPECT_NE(host.VisibleFrame(), first);
  EXPECT_EQ(button().BufferImage(), host.Visible());
  EXPECT_EQ(host.Visible().width, before.width);
  // Only caption pixels changed, and the face around them stayed.
  EXPECT_EQ(host.Visible().At(1, 1), before.At(1, 1));
}

TEST_F(FrameTest, FailedDrawLeavesTheFrameAndAPartialBuffer) {
  ASSERT_TRUE(button().RefreshButton(eState::eHover).IsOk());
  const Frame shown = host.VisibleFrame();
  const Image before = *shown;
  host.FailSurfaceOp(SurfaceOp::kLine, 10);
  EXPECT_FALSE(button().RefreshButton(eState::ePressed).IsOk());
  EXPECT_EQ(*shown, before);
  EXPECT_EQ(host.VisibleFrame(), shown);
  EXPECT_NE(button().BufferImage(), before);
  EXPECT_EQ(button().BufferImage().width, 60);
}

// The buffer on its own.
class SharedBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(surface.SetWidth(4).IsOk());
    ASSERT_TRUE(surface.SetHeight(3).IsOk());
    ASSERT_TRUE(surface.FilledBox(1, 0, 3, 2, kRed).IsOk());
  }
  static constexpr Color kRed = Color::FromRgb(255, 0, 0);
  static constexpr Color kBlue = Color::FromRgb(0, 0, 255);
  Surface surface;
};

TEST_F(SharedBufferTest, TheSamePixelsAreOneFrame) {
  const Frame first = surface.GetFrame().Value();
  EXPECT_EQ(surface.GetFrame().Value(), first);
  ASSERT_TRUE(surface.PSet(2, 1, kBlue).IsOk());
  const Frame second = surface.GetFrame().Value();
  EXPECT_NE(second, first);
  EXPECT_EQ(first->At(2, 1), kRed);
  EXPECT_EQ(second->At(2, 1), kBlue);
  EXPECT_EQ(second->At(0, 0), kMaskColor);  // the rest as it was
  EXPECT_EQ(second->At(3, 2), kRed);
}

TEST_F(SharedBufferTest, EveryChangeLeavesHandedOutFramesAlone) {
  const Frame frame = surface.GetFrame().Value();
  const Image before = *frame;
  ASSERT_TRUE(surface.Line(0, 0, 3, 0, kBlue).IsOk());
  ASSERT_TRUE(surface.SetPixelV(0, 2, kBlue).IsOk());
  EXPECT_EQ(*frame, before);
  ASSERT_TRUE(surface.Show(frame).IsOk());
  EXPECT_EQ(surface.Pixels(), before);
  ASSERT_TRUE(surface.Clear().IsOk());
  EXPECT_EQ(*frame, before);
  EXPECT_EQ(surface.Pixels().At(2, 1), kMaskColor);
  ASSERT_TRUE(surface.Show(frame).IsOk());
  ASSERT_TRUE(surface.SetBackColor(kBlue).IsOk());
  EXPECT_EQ(surface.Pixels().At(2, 1), kBlue);
  ASSERT_TRUE(surface.Show(frame).IsOk());
  ASSERT_TRUE(surface.FilledBox(-1, -1, 9, 9, kBlue).IsOk());
  EXPECT_EQ(surface.Pixels().At(0, 0), kBlue);
  EXPECT_EQ(*frame, before);
}

TEST_F(SharedBufferTest, ResizeKeepsTheShownPixelsThatFit) {
  const Frame frame = surface.GetFrame().Value();
  ASSERT_TRUE(surface.SetWidth(2).IsOk());
  ASSERT_TRUE(surface.SetHeight(4).IsOk());
  EXPECT_EQ(frame->width, 4);
  EXPECT_EQ(surface.Pixels().At(0, 0), kMaskColor);
  EXPECT_EQ(surface.Pixels().At(1, 2), kRed);
  EXPECT_EQ(surface.Pixels().At(1, 3), kMaskColor);
}

TEST_F(SharedBufferTest, AFrameNobodyHoldsLendsItsStorage) {
  // A host that keeps the last frame only: after two frames the storage of
  // the first comes back for the third.
  Frame shown = surface.GetFrame().Value();
  const Image* first = shown.get();
  ASSERT_TRUE(surface.PSet(0, 0, kBlue).IsOk());
  shown = surface.GetFrame().Value();
  ASSERT_TRUE(surface.PSet(0, 1, kBlue).IsOk());
  shown = surface.GetFrame().Value();
  EXPECT_EQ(shown.get(), first);
  EXPECT_EQ(shown->At(0, 0), kBlue);
  EXPECT_EQ(shown->At(0, 1), kBlue);
}

// Reuse: a redraw of a state drawn before under the same look publishes the
// frame it drew then.

PictureRef SmallPicture(std::uint8_t red) {
  return Picture::Decode(test::SolidPng(12, 9, red, 40, 200), "small").Value();
}

std::shared_ptr<Font> LargerFont() {
  static const std::shared_ptr<Font> font = Font::Load(FontChoice{.pointSize = 12}).Value();
  return font;
}

headless::HeadlessOptions Reusing(std::size_t frames, float width = 90, float height = 40) {
  headless::HeadlessOptions options = test::Options(width, height);
  options.reusedFrames = frames;
  return options;
}

class ReuseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryPropertyBag empty;
    ASSERT_TRUE(host.Open(empty).IsOk());
    ASSERT_TRUE(host.Tick().IsOk());
  }
  Frame Draw(eState state) {
    EXPECT_TRUE(host.Button().RefreshButton(state).IsOk());
    return host.VisibleFrame();
  }

  HeadlessHost host{Reusing(3)};
};

TEST_F(ReuseTest, AStateDrawnBeforeIsPublishedAgain) {
  const Frame hover = Draw(eState::eHover);
  const Frame normal = Draw(eState::eNormal);
  EXPECT_NE(hover, normal);
  EXPECT_EQ(Draw(eState::eHover), hover);
  EXPECT_EQ(Draw(eState::eNormal), normal);
  EXPECT_EQ(&host.Button().BufferImage(), normal.get());
  // A hover made by the user flips between the same two frames, and the
  // host hears of every redraw and event as before.
  const int frames = host.FrameCount();
  host.ClearTrace();
  ASSERT_TRUE(host.MovePointer(10, 10).IsOk());
  EXPECT_EQ(host.VisibleFrame(), hover);
  ASSERT_TRUE(host.MovePointer(-20, -20).IsOk());
  ASSERT_TRUE(host.Tick().IsOk());
  EXPECT_EQ(host.VisibleFrame(), normal);
  EXPECT_EQ(host.FrameCount(), frames + 2);
  EXPECT_EQ(host.PaintedStates(), (std::vector<eState>{eState::eHover, eState::eNormal}));
  EXPECT_EQ(host.Events(), (std::vector<ButtonEvent>{ButtonEvent::MouseEnter, ButtonEvent::MouseLeave}));
}

// Buttons of one look, each under a host of its own, publish the same
// frames: whatever draws a pixel is in the look, so the frame one drew is
// the frame the other would draw. Anything that draws differently keeps
// them apart.
struct SharedLookCase {
  const char* name;
  std::function<void(HeadlessHost&)> change;  // applied to the second button
  bool shares;
  friend void PrintTo(const SharedLookCase& c, std::ostream* os) { *os << c.name; }
};

class SharedLookTest : public ::testing::TestWithParam<SharedLookCase> {};

TEST_P(SharedLookTest, ButtonsOfOneLookShareTheirFrames) {
  SharedFrames().Clear();
  HeadlessHost first(Reusing(3)), second(Reusing(3));
  MemoryPropertyBag bag;
  bag.Set("Caption", std::string("Save"));
  ASSERT_TRUE(first.Open(bag).IsOk());
  ASSERT_TRUE(first.Button().RefreshButton(eState::eHover).IsOk());
  const Frame drawn = first.VisibleFrame();
  ASSERT_TRUE(second.Open(bag).IsOk());
  GetParam().change(second);
  ASSERT_TRUE(second.Button().RefreshButton(eState::eHover).IsOk());
  EXPECT_EQ(second.VisibleFrame() == drawn, GetParam().shares);
  // Shared or not, the frame shows what that button draws afresh.
  const Image shown = *second.VisibleFrame();
  second.SetReusedFrames(0);
  ASSERT_TRUE(second.Button().RefreshButton(eState::eHover).IsOk());
  EXPECT_EQ(*second.VisibleFrame(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, SharedLookTest,
    ::testing::Values(
        SharedLookCase{"SameLook", [](HeadlessHost&) {}, true},
        SharedLookCase{"SameColoursAfterAChange",
                       [](HeadlessHost& host) {
                         // Another generation of a table that answers alike.
                         host.SystemColors().Set(SystemColorTable::kButtonFace,
                                                 host.SystemColors().Get(SystemColorTable::kButtonFace));
                       },
                       true},
        SharedLookCase{"OtherSystemColours",
                       [](HeadlessHost& host) { host.SystemColors().Set(SystemColorTable::kButtonFace, test::Rgb(1, 2, 3)); },
                       false},
        SharedLookCase{"OtherCaption",
                       [](HeadlessHost& host) { ASSERT_TRUE(host.Button().SetCaption("Open").IsOk()); }, false},
        SharedLookCase{"OtherStyle",
                       [](HeadlessHost& host) { ASSERT_TRUE(host.Button().SetStyle(eStyle::Crystal).IsOk()); },
                       false},
        SharedLookCase{"OtherSize", [](HeadlessHost& host) { ASSERT_TRUE(host.Resize(91, 40).IsOk()); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Buttons on threads of their own share the stores: each paints, keeps and
// finds the same looks while the others do, and every frame is the one its
// button draws afresh.
TEST(SharedLookThreadTest, ButtonsOnManyThreadsShareTheirLooks) {
  const auto run = [](int seed, std::vector<Image>* drawn) {
    HeadlessHost host(Reusing(3));
    MemoryPropertyBag bag;
    bag.Set("Style", std::int32_t{seed % 4});
    if (!host.Open(bag).IsOk()) return;
    for (int round = 0; round < 40; ++round) {
      const eState state = static_cast<eState>(round % 5);
      if (!host.Button().RefreshButton(state).IsOk()) return;
      if (round < 5) drawn->push_back(*host.VisibleFrame());
      if (round >= 5 && *host.VisibleFrame() != (*drawn)[static_cast<std::size_t>(round % 5)]) return;
    }
    drawn->push_back(Image{});  // every round matched
  };
  std::vector<std::vector<Image>> drawn(8);
  std::vector<std::thread> threads;
  for (int k = 0; k < 8; ++k) threads.emplace_back(run, k, &drawn[static_cast<std::size_t>(k)]);
  for (std::thread& thread : threads) thread.join();
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    ASSERT_EQ(drawn[k].size(), 6u) << k;
    EXPECT_EQ(drawn[k], drawn[k % 4]) << k;  // the same style draws the same frames
  }
}

TEST(FrameStoreTest, KeepsTheNewestWithinItsBytes) {
  FrameStore store;
  const auto frameOf = [](int width, int height) {
    Surface surface;
    EXPECT_TRUE(surface.SetWidth(static_cast<float>(width)).IsOk());
    EXPECT_TRUE(surface.SetHeight(static_cast<float>(height)).IsOk());
    return surface.GetFrame().Value();
  };
  const auto lookOf = [](std::string caption) {
    auto look = std::make_shared<FrameLook>();
    look->caption = std::move(caption);
    return std::shared_ptr<const FrameLook>(std::move(look));
  };
  // Frames of 1 MB: eight fit, the ninth pushes out the one used longest ago.
  std::vector<std::shared_ptr<const FrameLook>> looks;
  for (int k = 0; k < 9; ++k) {
    looks.push_back(lookOf("b" + std::to_string(k)));
    store.Keep(looks.back(), {eState::eNormal, 0, frameOf(500, 500), std::nullopt, 0, 0});
    if (k == 7) {
      EXPECT_TRUE(store.Find(*looks[0], eState::eNormal).has_value());
    }
    EXPECT_LE(store.Bytes(), FrameStore::kMaxBytes) << k;
  }
  EXPECT_FALSE(store.Find(*looks[1], eState::eNormal).has_value());
  EXPECT_TRUE(store.Find(*looks[0], eState::eNormal).has_value());  // used since
  EXPECT_TRUE(store.Find(*looks[8], eState::eNormal).has_value());
  EXPECT_FALSE(store.Find(*looks[8], eState::ePressed).has_value());
  // Small frames are bounded in number too.
  for (int k = 0; k < 300; ++k) {
    store.Keep(lookOf("s" + std::to_string(k)), {eState::eNormal, 0, frameOf(4, 4), std::nullopt, 0, 0});
  }
  EXPECT_EQ(store.Size(), FrameStore::kMaxEntries);
  // A frame larger than the bound is kept alone.
  store.Keep(lookOf("large"), {eState::eNormal, 0, frameOf(1500, 1500), std::nullopt, 0, 0});
  EXPECT_EQ(store.Size(), 1u);
}

// The kept frames are bounded in bytes as well as in number: a few hundred
// pixels a side keeps every state it may, a larger button fewer, and one
// whose frame alone passes the bound keeps only its newest.
TEST(ReuseBytesTest, KeptFramesStayWithinTheirBytes) {
  struct Case {
    float width, height;
    bool keepsAll;
  };
  for (const Case& c : {Case{195, 119, true}, Case{600, 400, true}, Case{1100, 1000, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    HeadlessHost host(Reusing(3, c.width, c.height));
    MemoryPropertyBag empty;
    ASSERT_TRUE(host.Open(empty).IsOk());
    const auto draw = [&](eState state) {
      EXPECT_TRUE(host.Button().RefreshButton(state).IsOk());
      return host.VisibleFrame();
    };
    const Frame hover = draw(eState::eHover);
    const Frame pressed = draw(eState::ePressed);
    const Frame normal = draw(eState::eNormal);
    EXPECT_EQ(draw(eState::eNormal), normal);  // the newest is always kept
    EXPECT_EQ(draw(eState::eHover) == hover, c.keepsAll);
    EXPECT_EQ(draw(eState::ePressed) == pressed, c.keepsAll);
  }
}

// Faces: kept the second time the same face is painted, for the buffer's
// size only, and within their bytes.
using test::Rgb;

struct FaceStoreTest : ::testing::Test {
  Surface Painted(int width, int height, Color color) {
    Surface surface;
    EXPECT_TRUE(surface.SetWidth(static_cast<float>(width)).IsOk());
    EXPECT_TRUE(surface.SetHeight(static_cast<float>(height)).IsOk());
    EXPECT_TRUE(surface.SetBackColor(color).IsOk());
    return surface;
  }
  static FaceView Look(int width, int height, Color up = Color()) {
    FaceView look;
    look.colorButtonUp = up;
    look.bufferWidth = width;
    look.bufferHeight = height;
    return look;
  }
  detail::FaceStore store;
};

TEST_F(FaceStoreTest, KeepsAFacePaintedTwiceForTheSizeItHas) {
  const Surface surface = Painted(40, 16, Rgb(10, 20, 30));
  const FaceView look = Look(40, 16);
  store.Painted(look, eState::eHover, surface, 5);
  EXPECT_EQ(store.Find(look, eState::eHover), nullptr);  // seen once: noted, not kept
  EXPECT_EQ(store.Bytes(), 0u);
  store.Painted(look, eState::eHover, surface, 5);
  const std::shared_ptr<const detail::KeptFace> kept = store.Find(look, eState::eHover);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->pixels, surface.Pixels());
  EXPECT_EQ(kept->cornerRadius, 5);
  EXPECT_EQ(store.Find(look, eState::eNormal), nullptr);
  EXPECT_EQ(store.Find(Look(40, 16, Rgb(1, 2, 3)), eState::eHover), nullptr);
  // Buttons of other sizes keep their faces beside it.
  const Surface wider = Painted(41, 16, Rgb(10, 20, 30));
  store.Painted(Look(41, 16), eState::eHover, wider, 5);
  store.Painted(Look(41, 16), eState::eHover, wider, 5);
  EXPECT_NE(store.Find(Look(41, 16), eState::eHover), nullptr);
  EXPECT_NE(store.Find(look, eState::eHover), nullptr);
  EXPECT_EQ(store.Bytes(), (40u + 41u) * 16u * sizeof(Color));
}

TEST_F(FaceStoreTest, StaysWithinItsBytes) {
  // Many looks at the design size: the newest are kept, within the bound.
  const Surface design = Painted(195, 119, Rgb(200, 200, 200));
  for (int k = 0; k < 40; ++k) {
    const FaceView look = Look(195, 119, Color(static_cast<std::uint32_t>(k)));
    store.Painted(look, eState::eNormal, design, std::nullopt);
    store.Painted(look, eState::eNormal, design, std::nullopt);
    EXPECT_NE(store.Find(look, eState::eNormal), nullptr) << k;
    EXPECT_LE(store.Bytes(), detail::FaceStore::kMaxBytes) << k;
  }
  // A face larger than one face's bound is never kept, nor takes the room
  // of the others.
  const std::size_t bytes = store.Bytes();
  const Surface large = Painted(800, 700, Rgb(1, 1, 1));
  const FaceView look = Look(800, 700);
  store.Painted(look, eState::eNormal, large, std::nullopt);
  store.Painted(look, eState::eNormal, large, std::nullopt);
  EXPECT_EQ(store.Find(look, eState::eNormal), nullptr);
  EXPECT_EQ(store.Bytes(), bytes);
}

TEST_F(ReuseTest, CheckedRedrawsReuseTheCheckedFrame) {
  ASSERT_TRUE(host.Button().SetChecked(kTrue16).IsOk());
  const Frame checked = host.VisibleFrame();
  EXPECT_EQ(Draw(eState::eHover), checked);
  EXPECT_EQ(Draw(eState::ePressed), checked);
}

TEST_F(ReuseTest, TheSameColourAgainKeepsTheFrames) {
  // The colour setters clear the buffer and redraw; a redraw paints every
  // pixel, so what was kept still holds.
  const Frame hover = Draw(eState::eHover);
  const Frame normal = Draw(eState::eNormal);
  ASSERT_TRUE(host.Button().SetColorButtonUp(host.Button().ColorButtonUp()).IsOk());
  EXPECT_EQ(host.VisibleFrame(), normal);
  EXPECT_EQ(Draw(eState::eHover), hover);
}

TEST_F(ReuseTest, AColourTableCopiedInCountsAsAChange) {
  // Both tables have had one change; the copy is one more for the host's.
  ASSERT_TRUE(host.Button().SetStyle(eStyle::Crystal).IsOk());
  host.SystemColors().Set(SystemColorTable::kButtonFace, Color::FromRgb(200, 40, 40));
  ASSERT_TRUE(host.Button().SetColorButtonHover(Color::System(SystemColorTable::kButtonFace)).IsOk());
  const Image red = *Draw(eState::eHover);
  SystemColorTable green;
  green.Set(SystemColorTable::kButtonFace, Color::FromRgb(40, 200, 40));
  host.SystemColors() = green;
  const Image drawn = *Draw(eState::eHover);
  EXPECT_NE(drawn, red);
  host.SetReusedFrames(0);
  EXPECT_EQ(*Draw(eState::eHover), drawn);
}

TEST_F(ReuseTest, ZeroFramesDrawsEveryRedraw) {
  host.SetReusedFrames(0);
  const Frame hover = Draw(eState::eHover);
  const Frame normal = Draw(eState::eNormal);
  const Frame again = Draw(eState::eHover);
  EXPECT_NE(again, hover);
  EXPECT_EQ(*again, *hover);
  EXPECT_NE(Draw(eState::eNormal), normal);
}

TEST_F(ReuseTest, AFrameDrawnPastAnIgnoredFailureIsNotKept) {
  // The toolbar ignores a container colour it cannot draw; that frame is not
  // the look's, so it is drawn again every time.
  ASSERT_TRUE(host.Button().SetStyle(eStyle::XP_ToolBarButton).IsOk());
  host.SetParentBackColor(Color::System(200));  // no such system colour
  const Frame first = Draw(eState::eNormal);
  const Image pixels = *first;
  const Frame second = Draw(eState::eNormal);
  EXPECT_NE(second, first);
  EXPECT_EQ(*second, pixels);
  EXPECT_EQ(second->At(0, 0), kMaskColor);
  host.SetParentBackColor(Color::FromRgb(9, 8, 7));
  const Frame drawable = Draw(eState::eNormal);
  EXPECT_EQ(Draw(eState::eNormal), drawable);
}

TEST_F(ReuseTest, AKeptFrameIsPublishedThroughTheSameHostCallsAsAPaint) {
  const Frame hover = Draw(eState::eHover);
  const Frame normal = Draw(eState::eNormal);
  // A fault waiting for a drawing operation changes nothing: a kept frame
  // makes none.
  host.FailSurfaceOp(SurfaceOp::kPSet, 1000);
  EXPECT_EQ(Draw(eState::eHover), hover);
  host.ClearFaults();
  // The caption step's size, asked for the second time in a redraw, fails
  // the publishing of a kept frame as it fails a paint's.
  for (const eState state : {eState::eNormal, eState::eFocus}) {
    SCOPED_TRACE(*NameOf(state));
    host.FailCall(HostCall::kScaleWidth, 2);
    const int frames = host.FrameCount();
    EXPECT_FALSE(host.Button().RefreshButton(state).IsOk());
    EXPECT_EQ(host.FrameCount(), frames);
    host.ClearFaults();
  }
  host.FailCall(HostCall::kSetPicture);
  EXPECT_FALSE(host.Button().RefreshButton(eState::eNormal).IsOk());
  EXPECT_EQ(host.VisibleFrame(), hover);
  host.ClearFaults();
  EXPECT_EQ(Draw(eState::eNormal), normal);
  // Showing the kept frame is the redraw's one operation on the buffer, and
  // refusing it leaves the frame shown before.
  host.FailSurfaceOp(SurfaceOp::kShowFrame);
  EXPECT_FALSE(host.Button().RefreshButton(eState::eHover).IsOk());
  EXPECT_EQ(host.VisibleFrame(), normal);
  host.ClearFaults();
  EXPECT_EQ(Draw(eState::eHover), hover);
}

TEST_F(ReuseTest, AFrameWhosePaintFailedIsNotKept) {
  const Frame normal = Draw(eState::eNormal);
  // A line of the focus face fails: nothing is published or kept,
  // and the next focus redraw paints.
  host.FailSurfaceOp(SurfaceOp::kLine);
  EXPECT_FALSE(host.Button().RefreshButton(eState::eFocus).IsOk());
  EXPECT_EQ(host.VisibleFrame(), normal);
  const Frame focus = Draw(eState::eFocus);
  EXPECT_NE(focus, normal);
  EXPECT_EQ(Draw(eState::eFocus), focus);
}

// Each field of the view changed alone: a face kept under the view is
// found again exactly when the field is not the face's, and a kept frame
// never is.
struct ViewField {
  const char* name;
  bool drawsTheFace;
  std::function<void(FaceView&)> change;
  friend void PrintTo(const ViewField& c, std::ostream* os) { *os << c.name; }
};

class ViewKeyTest : public ::testing::TestWithParam<ViewField> {};

// What face.h checks of the view: a member beside the keys, wherever it
// goes, fails the build.
struct ViewWithAFlag : FaceKey, OverlayKey {
  bool flag = false;
  FaceCache* cache = nullptr;
};
struct ViewWithANote : FaceKey, OverlayKey {
  FaceCache* cache = nullptr;
  std::string_view note;
};
static_assert(detail::kTakesMoreThanItsKeys<ViewWithAFlag> && detail::kTakesMoreThanItsKeys<ViewWithANote>);

const ColorTranslator* OtherTranslator() {
  static const SystemColorTable table;
  return &table;
}
const Picture* SomePicture() {
  static const PictureRef picture = SmallPicture(250);
  return picture.get();
}
const Font* SomeFont() {
  static const auto font = Font::Load();
  return font.Value().get();
}

TEST_P(ViewKeyTest, AFieldChangesTheKeysItBelongsTo) {
  const ViewField& field = GetParam();
  FaceView view;
  view.bufferWidth = 8;
  view.bufferHeight = 4;
  FaceView changed = view;
  field.change(changed);
  EXPECT_EQ(changed.Face() == view.Face(), !field.drawsTheFace);
  EXPECT_EQ(changed.Overlay() == view.Overlay(), field.drawsTheFace);

  Surface surface;
  ASSERT_TRUE(surface.SetWidth(8).IsOk());
  ASSERT_TRUE(surface.SetHeight(4).IsOk());
  // The stores every control shares compare a translator by its answers:
  // another generation that answers alike finds what the first kept.
  const bool answersAlike = std::string_view(field.name) == "colorGeneration";
  const bool shared = !field.drawsTheFace || answersAlike;
  detail::FaceStore faces;
  faces.Painted(view, eState::eNormal, surface, std::nullopt);
  faces.Painted(view, eState::eNormal, surface, std::nullopt);
  EXPECT_EQ(faces.Find(changed, eState::eNormal) != nullptr, shared);

  SharedFrames().Clear();
  FrameCache frames;
  EXPECT_EQ(frames.Find(view, eState::eNormal, nullptr, nullptr), nullptr);
  ASSERT_TRUE(surface.GetFrame().IsOk());
  frames.Keep({eState::eNormal, 0, surface.GetFrame().Value(), std::nullopt, 0, 0});
  EXPECT_NE(frames.Find(view, eState::eNormal, nullptr, nullptr), nullptr);
  EXPECT_EQ(frames.Find(changed, eState::eNormal, nullptr, nullptr) != nullptr, answersAlike);
}

TEST(ViewCacheTest, TheCacheIsInNoKey) {
  FaceCache cache;
  FaceView view;
  FaceView changed = view;
  changed.cache = &cache;
  EXPECT_TRUE(changed.Face() == view.Face());
  EXPECT_TRUE(changed.Overlay() == view.Overlay());
}

INSTANTIATE_TEST_SUITE_P(
    EveryField, ViewKeyTest,
    ::testing::Values(
        ViewField{"style", true, [](FaceView& v) { v.style = eStyle::Crystal; }},
        ViewField{"scaleWidth", true, [](FaceView& v) { v.scaleWidth = 7.5f; }},
        ViewField{"scaleHeight", true, [](FaceView& v) { v.scaleHeight = 3.5f; }},
        ViewField{"colorButtonHover", true, [](FaceView& v) { v.colorButtonHover = Rgb(1, 2, 3); }},
        ViewField{"colorButtonUp", true, [](FaceView& v) { v.colorButtonUp = Rgb(1, 2, 3); }},
        ViewField{"colorButtonDown", true, [](FaceView& v) { v.colorButtonDown = Rgb(1, 2, 3); }},
        ViewField{"colorBright", true, [](FaceView& v) { v.colorBright = Rgb(1, 2, 3); }},
        ViewField{"containerBackColor", true, [](FaceView& v) { v.containerBackColor = Color(); }},
        ViewField{"translator", true, [](FaceView& v) { v.translator = OtherTranslator(); }},
        ViewField{"colorGeneration", true, [](FaceView& v) { v.colorGeneration = 2; }},
        ViewField{"bufferWidth", true, [](FaceView& v) { v.bufferWidth = 9; }},
        ViewField{"bufferHeight", true, [](FaceView& v) { v.bufferHeight = 5; }},
        ViewField{"bufferBackColor", true, [](FaceView& v) { v.bufferBackColor = Rgb(1, 2, 3); }},
        ViewField{"caption", false, [](FaceView& v) { v.caption = "Go"; }},
        ViewField{"picture", false, [](FaceView& v) { v.picture = SomePicture(); }},
        ViewField{"pictureAlignment", false, [](FaceView& v) { v.pictureAlignment = 2; }},
        ViewField{"font", false, [](FaceView& v) { v.font = SomeFont(); }},
        ViewField{"captionInset", false, [](FaceView& v) { v.captionInset = 4; }},
        ViewField{"ink", false, [](FaceView& v) { v.ink = Rgb(250, 250, 250); }},
        ViewField{"placement", false, [](FaceView& v) { v.placement = PicturePlacement::kAfterCaption; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Every input that decides a pixel, changed after frames were kept: each
// redraw afterwards shows what a control that reuses nothing shows, and the
// host sees the same calls.
struct LookChange {
  const char* name;
  std::function<Status(HeadlessHost&)> change;
  friend void PrintTo(const LookChange& c, std::ostream* os) { *os << c.name; }
};

struct ScriptRun {
  std::vector<Image> frames;
  std::vector<headless::TraceEntry> trace;
  Image buffer;
};

// Opens a button with a look that every input can change, draws the states a
// hover and a press go through, changes one input and draws them again.
ScriptRun Script(std::size_t reuse, bool keepFaces, eStyle style, const LookChange& change) {
  headless::HeadlessOptions options = Reusing(reuse);
  options.keepFaces = keepFaces;
  HeadlessHost host(options);
  ScriptRun run;
  host.SetFrameSink([&](const Image& frame) { run.frames.push_back(frame); });
  MemoryPropertyBag bag;
  bag.Set("Style", static_cast<std::int32_t>(style));
  bag.Set("Caption", std::string("Go"));
  bag.Set("Picture", BagPicture{SmallPicture(250)});
  bag.Set("ColorButtonHover", static_cast<std::int32_t>(Color::System(SystemColorTable::kButtonFace).Value()));
  EXPECT_TRUE(host.Open(bag).IsOk());
  constexpr eState states[] = {eState::eHover, eState::ePressed, eState::eNormal};
  for (int round = 0; round < 2; ++round) {
    for (const eState state : states) EXPECT_TRUE(host.Button().RefreshButton(state).IsOk());
  }
  const Status changed = change.change(host);
  EXPECT_TRUE(changed.IsOk()) << changed.Message();
  for (int round = 0; round < 2; ++round) {
    for (const eState state : states) EXPECT_TRUE(host.Button().RefreshButton(state).IsOk());
  }
  run.trace = host.Trace();
  run.buffer = host.Button().BufferImage();
  return run;
}

class LookChangeTest : public ::testing::TestWithParam<std::tuple<eStyle, LookChange>> {};

TEST_P(LookChangeTest, RedrawsShowTheNewLook) {
  const auto& [style, change] = GetParam();
  // Kept frames and faces, kept faces only, and nothing kept.
  const ScriptRun fresh = Script(0, false, style, change);
  for (const auto& [reuse, name] : {std::pair{std::size_t{3}, "frames and faces"}, std::pair{std::size_t{0}, "faces"}}) {
    SCOPED_TRACE(name);
    const ScriptRun reused = Script(reuse, true, style, change);
    ASSERT_EQ(reused.frames.size(), fresh.frames.size());
    for (std::size_t i = 0; i < fresh.frames.size(); ++i) EXPECT_TRUE(reused.frames[i] == fresh.frames[i]) << "frame " << i;
    EXPECT_EQ(reused.buffer, fresh.buffer);
    ASSERT_EQ(reused.trace.size(), fresh.trace.size());
    for (std::size_t i = 0; i < fresh.trace.size(); ++i) {
      EXPECT_EQ(reused.trace[i].kind, fresh.trace[i].kind) << i;
      EXPECT_EQ(reused.trace[i].painted, fresh.trace[i].painted) << i;
      EXPECT_EQ(reused.trace[i].event, fresh.trace[i].event) << i;
      EXPECT_EQ(reused.trace[i].property, fresh.trace[i].property) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryInput, LookChangeTest,
    ::testing::Combine(
        ::testing::Values(eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock),
        ::testing::Values(
            LookChange{"Style", [](HeadlessHost& h) { return h.Button().SetStyle(eStyle::Crystal); }},
            LookChange{"StyleOutOfRange", [](HeadlessHost& h) { return h.Button().SetStyle(static_cast<eStyle>(7)); }},
            LookChange{"Checked", [](HeadlessHost& h) { return h.Button().SetChecked(kTrue16); }},
            LookChange{"Width", [](HeadlessHost& h) { return h.Resize(120, 40); }},
            LookChange{"Height", [](HeadlessHost& h) { return h.Resize(90, 33); }},
            LookChange{"Caption", [](HeadlessHost& h) { return h.Button().SetCaption("Stop"); }},
            LookChange{"Font", [](HeadlessHost& h) { h.SetFont(LargerFont()); return Status::Ok(); }},
            LookChange{"Picture", [](HeadlessHost& h) { return h.Button().SetPicture(SmallPicture(10)); }},
            LookChange{"NoPicture", [](HeadlessHost& h) { return h.Button().SetPicture(nullptr); }},
            LookChange{"PictureAlignment",
                       [](HeadlessHost& h) { return h.Button().SetPictureAlignment(eAlignment::PIC_RIGHT); }},
            LookChange{"ColorButtonHover", [](HeadlessHost& h) { return h.Button().SetColorButtonHover(Color(0x2040F0)); }},
            LookChange{"ColorButtonUp", [](HeadlessHost& h) { return h.Button().SetColorButtonUp(Color(0x30C030)); }},
            LookChange{"ColorButtonDown", [](HeadlessHost& h) { return h.Button().SetColorButtonDown(Color(0x902010)); }},
            LookChange{"ColorBright", [](HeadlessHost& h) { return h.Button().SetColorBright(Color(0x10E0E0)); }},
            LookChange{"ContainerColor",
                       [](HeadlessHost& h) { h.SetParentBackColor(Color::FromRgb(30, 60, 90)); return Status::Ok(); }},
            LookChange{"ContainerColorMissing",
                       [](HeadlessHost& h) {
                         h.SetParentBackColor(h.ParentColor(), headless::ParentColorMode::kMissing);
                         return Status::Ok();
                       }},
            LookChange{"SystemColors",
                       [](HeadlessHost& h) {
                         h.SystemColors().Set(SystemColorTable::kButtonFace, Color::FromRgb(200, 40, 40));
                         return Status::Ok();
                       }},
            LookChange{"DrawIconWCaption", [](HeadlessHost& h) { return h.Button().DrawIconWCaption(); }},
            LookChange{"CaptionInk",
                       [](HeadlessHost& h) { h.SetCaptionInk(Color::FromRgb(240, 240, 240)); return Status::Ok(); }},
            LookChange{"PicturePlacement",
                       [](HeadlessHost& h) { h.SetPicturePlacement(PicturePlacement::kBeforeCaption); return Status::Ok(); }},
            LookChange{"CaptionInkThenDrawIconWCaption",
                       [](HeadlessHost& h) {
                         h.SetCaptionInk(Color::FromRgb(20, 200, 20));
                         return h.Button().DrawIconWCaption();
                       }})),
    [](const auto& info) {
      return std::string(*NameOf(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

// A redraw paints every pixel, so none of the frame shown before it (whose
// pixels the buffer does not copy then) may show through: after any other
// state, each state looks as on a control that drew only it.
class RepaintTest : public ::testing::TestWithParam<std::tuple<eStyle, std::pair<int, int>>> {};

TEST_P(RepaintTest, EveryStateAfterEveryOtherLooksAsDrawnAlone) {
  const eStyle style = std::get<0>(GetParam());
  const std::pair<int, int> size = std::get<1>(GetParam());
  const auto open = [style](HeadlessHost& host) {
    MemoryPropertyBag bag;
    bag.Set("Style", static_cast<std::int32_t>(style));
    bag.Set("Caption", std::string("Wide caption"));
    EXPECT_TRUE(host.Open(bag).IsOk());
  };
  constexpr eState states[] = {eState::eNormal, eState::ePressed, eState::eFocus, eState::eHover, eState::eChecked};
  std::vector<Image> alone;
  for (const eState state : states) {
    headless::HeadlessOptions keepsNothing = Reusing(0, static_cast<float>(size.first), static_cast<float>(size.second));
    keepsNothing.keepFaces = false;
    HeadlessHost fresh(keepsNothing);
    open(fresh);
    ASSERT_TRUE(fresh.Button().RefreshButton(state).IsOk());
    alone.push_back(fresh.Visible());
  }
  HeadlessHost host(Reusing(0, static_cast<float>(size.first), static_cast<float>(size.second)));
  open(host);
  for (const eState before : states) {
    for (std::size_t s = 0; s < std::size(states); ++s) {
      ASSERT_TRUE(host.Button().RefreshButton(before).IsOk());
      ASSERT_TRUE(host.Button().RefreshButton(states[s]).IsOk());
      EXPECT_TRUE(host.Visible() == alone[s]) << *NameOf(states[s]) << " after " << *NameOf(before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RepaintTest,
    ::testing::Combine(::testing::Values(eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock),
                       ::testing::Values(std::pair{1, 1}, std::pair{2, 3}, std::pair{5, 4}, std::pair{7, 7},
                                         std::pair{17, 9}, std::pair{40, 16}, std::pair{63, 31}, std::pair{195, 119},
                                         std::pair{800, 240})),
    [](const auto& info) {
      const auto& size = std::get<1>(info.param);
      return std::string(*NameOf(std::get<0>(info.param))) + "_" + std::to_string(size.first) + "x" +
             std::to_string(size.second);
    });

}  // namespace
}  // namespace vitrel
