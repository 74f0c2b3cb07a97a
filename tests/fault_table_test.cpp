// Every service call, drawing operation and property-bag call fails in turn:
// for every handler, setter and redraw, and for every k, the k-th call of
// each kind fails. Nothing crashes, the failure reaches the caller, and the
// next operation works. The table runs on a control that keeps neither
// frames nor faces, so that every redraw paints and each of its operations
// fails in turn, and again on ones that keep either or both, where a redraw
// may paste a kept face or show a kept frame: the same path a redraw takes
// with nothing armed.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/styles.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using headless::HeadlessHost;
using headless::HostCall;

constexpr int kHostCalls = static_cast<int>(HostCall::kCount);
constexpr int kSurfaceOps = static_cast<int>(SurfaceOp::kCount);
// The buffer's one-pixel operation, which painters of tests use and no
// redraw performs.
constexpr SurfaceOp kNoRedrawOp = SurfaceOp::kSetPixelV;

// A bag that fails its k-th read or write.
class FaultyBag final : public PropertyBag {
 public:
  explicit FaultyBag(MemoryPropertyBag& inner) : mInner(inner) {}
  void FailRead(int occurrence) { mReadsLeft = occurrence; }
  void FailWrite(int occurrence) { mWritesLeft = occurrence; }
  [[nodiscard]] bool Pending() const { return mReadsLeft > 0 || mWritesLeft > 0; }

  Result<PropertyValue> ReadProperty(std::string_view key, const PropertyValue& defaultValue) override {
    if (mReadsLeft > 0 && --mReadsLeft == 0) return PlatformFailure("bag read of " + std::string(key) + " failed");
    return mInner.ReadProperty(key, defaultValue);
  }
  Status WriteProperty(std::string_view key, const PropertyValue& value,
                       const std::optional<PropertyValue>& defaultValue) override {
    if (mWritesLeft > 0 && --mWritesLeft == 0) return PlatformFailure("bag write of " + std::string(key) + " failed");
    return mInner.WriteProperty(key, value, defaultValue);
  }

 private:
  MemoryPropertyBag& mInner;
  int mReadsLeft = 0;
  int mWritesLeft = 0;
};

// A control set up to use every part of its drawing: a caption, a picture,
// the given style, the focus, and the pointer over it.
struct World {
  World(eStyle style, std::size_t reusedFrames, bool keepFaces) : host(Options(reusedFrames, keepFaces)), bag(stored) {
    auto picture = Picture::Decode(test::SolidPng(6, 4, 200, 30, 30, 180), "icon");
    EXPECT_TRUE(picture.IsOk());
    stored.Set("Caption", std::string("Go"));
    stored.Set("Style", static_cast<std::int32_t>(style));
    stored.Set("Picture", BagPicture{picture.Value()});
    stored.Set("PictureAlignment", static_cast<std::int32_t>(eAlignment::PIC_LEFT));
    stored.Set("DisplayHand", BagBool{kTrue16});
    EXPECT_TRUE(host.Open(stored).IsOk());
    EXPECT_TRUE(host.Tick().IsOk());
    this->picture = picture.Value();
  }

  static headless::HeadlessOptions Options(std::size_t reusedFrames, bool keepFaces) {
    headless::HeadlessOptions options = test::Options(40, 20);
    options.reusedFrames = reusedFrames;
    options.keepFaces = keepFaces;
    return options;
  }

  HeadlessHost host;
  MemoryPropertyBag stored;
  FaultyBag bag;
  PictureRef picture;
};

// One operation of the control: `prepare` brings the control to where the
// operation does its work (run without faults), `run` is what fails.
struct Operation {
  eStyle style;
  std::string name;
  std::function<Status(World&)> prepare;
  std::function<Status(World&)> run;
};

Status Nothing(World&) { return Status::Ok(); }

std::vector<Operation> Operations(eStyle style) {
  const std::string s = std::string(*NameOf(style)) + ".";
  const auto over = [](World& w) { return w.host.MovePointer(10, 10); };
  const auto pressed = [](World& w) {
    VITREL_TRY(w.host.MovePointer(10, 10));
    return w.host.Press();
  };
  const auto focused = [](World& w) { return w.host.FocusIn(); };
  std::vector<Operation> ops = {
      {style, s + "InitProperties", Nothing, [](World& w) { return w.host.Button().UserControl_InitProperties(); }},
      {style, s + "ReadProperties", Nothing, [](World& w) { return w.host.Button().UserControl_ReadProperties(w.bag); }},
      {style, s + "WriteProperties", Nothing, [](World& w) { return w.host.Button().UserControl_WriteProperties(w.bag); }},
      {style, s + "Open", Nothing, [](World& w) { return w.host.Open(w.bag); }},
      {style, s + "OpenNew", Nothing, [](World& w) { return w.host.OpenNew(); }},
      {style, s + "Show", Nothing, [](World& w) { return w.host.Button().UserControl_Show(); }},
      {style, s + "Resize", Nothing, [](World& w) { return w.host.Resize(36, 18); }},
      {style, s + "MouseMoveEnters", Nothing, over},
      {style, s + "MouseMoveOver", over, [](World& w) { return w.host.MovePointer(12, 11); }},
      {style, s + "MouseMoveCaptured", pressed, [](World& w) { return w.host.MovePointer(60, 10); }},
      {style, s + "MouseDown", over, [](World& w) { return w.host.Press(); }},
      {style, s + "MouseUp", pressed, [](World& w) { return w.host.Release(); }},
      {style, s + "RightMouseUp", pressed, [](World& w) { return w.host.Release(headless::kRightButton); }},
      {style, s + "DblClick", over, [](World& w) { return w.host.DoubleClick(); }},
      {style, s + "KeyDownEnter", focused, [](World& w) { return w.host.KeyDown(13); }},
      {style, s + "KeyDownSpace", focused, [](World& w) { return w.host.KeyDown(32); }},
      {style, s + "KeyUpSpace", [](World& w) {
         VITREL_TRY(w.host.FocusIn());
         return w.host.KeyDown(32);
       }, [](World& w) { return w.host.KeyUp(32); }},
      {style, s + "EnterFocus", Nothing, focused},
      {style, s + "ExitFocus", focused, [](World& w) { return w.host.FocusOut(); }},
      {style, s + "TimerOver", over, [](World& w) { return w.host.Button().Timer1_Timer(); }},
      {style, s + "TimerLeft", [](World& w) {
         VITREL_TRY(w.host.MovePointer(10, 10));
         w.host.Cover({0, 0, 40, 20});
         return Status::Ok();
       }, [](World& w) { return w.host.Button().Timer1_Timer(); }},
      {style, s + "IsMouseOver", over, [](World& w) { return w.host.Button().IsMouseOver().GetStatus(); }},
      {style, s + "DrawIconWCaption", Nothing, [](World& w) { return w.host.Button().DrawIconWCaption(); }},
      {style, s + "SetCaption", Nothing, [](World& w) { return w.host.Button().SetCaption("Stop"); }},
      {style, s + "SetPictureNone", Nothing, [](World& w) { return w.host.Button().SetPicture(nullptr); }},
      {style, s + "SetPicture", [](World& w) { return w.host.Button().SetPicture(nullptr); },
       [](World& w) { return w.host.Button().SetPicture(w.picture); }},
      {style, s + "SetPictureAlignment", Nothing, [](World& w) { return w.host.Button().SetPictureAlignment(eAlignment::PIC_TOP); }},
      {style, s + "SetStyle", Nothing, [](World& w) { return w.host.Button().SetStyle(eStyle::IceBlock); }},
      {style, s + "SetChecked", Nothing, [](World& w) { return w.host.Button().SetChecked(kTrue16); }},
      {style, s + "SetDisplayHand", Nothing, [](World& w) { return w.host.Button().SetDisplayHand(kFalse16); }},
      {style, s + "SetColorButtonUp", Nothing, [](World& w) { return w.host.Button().SetColorButtonUp(Color::FromHex(0x123456)); }},
      {style, s + "SetColorButtonDown", Nothing, [](World& w) { return w.host.Button().SetColorButtonDown(Color::FromHex(0x123456)); }},
      {style, s + "SetColorButtonHover", Nothing, [](World& w) { return w.host.Button().SetColorButtonHover(Color::FromHex(0x123456)); }},
      {style, s + "SetColorBright", Nothing, [](World& w) { return w.host.Button().SetColorBright(Color::FromHex(0x123456)); }},
  };
  for (const eState state : {eState::eNormal, eState::ePressed, eState::eFocus, eState::eHover, eState::eChecked}) {
    ops.push_back({style, s + "Refresh" + std::string(*NameOf(state)), Nothing,
                   [state](World& w) { return w.host.Button().RefreshButton(state); }});
  }
  // A redraw of a look painted twice before: its face is kept, and with
  // frames kept its frame too.
  ops.push_back({style, s + "RefreshPaintedTwice",
                 [](World& w) {
                   VITREL_TRY(w.host.Button().RefreshButton(eState::eHover));
                   VITREL_TRY(w.host.Button().RefreshButton(eState::eNormal));
                   VITREL_TRY(w.host.Button().RefreshButton(eState::eHover));
                   return w.host.Button().RefreshButton(eState::eNormal);
                 },
                 [](World& w) { return w.host.Button().RefreshButton(eState::eHover); }});
  return ops;
}

std::vector<Operation> AllOperations() {
  std::vector<Operation> all;
  for (const StyleRow& row : AllStyles()) {
    for (Operation& op : Operations(row.style)) all.push_back(std::move(op));
  }
  return all;
}

// Which call of which kind fails.
struct Fault {
  enum class Kind : std::uint8_t { kHost, kSurface, kBagRead, kBagWrite } kind;
  int which = 0;
};

std::string Describe(const Fault& fault) {
  switch (fault.kind) {
    case Fault::Kind::kHost: return "host call " + std::to_string(fault.which);
    case Fault::Kind::kSurface: return "drawing operation " + std::to_string(fault.which);
    case Fault::Kind::kBagRead: return "bag read";
    case Fault::Kind::kBagWrite: return "bag write";
  }
  return "?";
}

std::vector<Fault> AllFaults() {
  std::vector<Fault> faults;
  for (int call = 0; call < kHostCalls; ++call) faults.push_back({Fault::Kind::kHost, call});
  for (int op = 0; op < kSurfaceOps; ++op) {
    if (op != static_cast<int>(kNoRedrawOp)) faults.push_back({Fault::Kind::kSurface, op});
  }
  faults.push_back({Fault::Kind::kBagRead, 0});
  faults.push_back({Fault::Kind::kBagWrite, 0});
  return faults;
}

void Arm(World& world, const Fault& fault, int k) {
  switch (fault.kind) {
    case Fault::Kind::kHost: world.host.FailCall(static_cast<HostCall>(fault.which), k); break;
    case Fault::Kind::kSurface: world.host.FailSurfaceOp(static_cast<SurfaceOp>(fault.which), k); break;
    case Fault::Kind::kBagRead: world.bag.FailRead(k); break;
    case Fault::Kind::kBagWrite: world.bag.FailWrite(k); break;
  }
}

bool Fired(const World& world) { return !world.host.FaultsPending() && !world.bag.Pending(); }

// Failures the control is meant to absorb: a container colour that cannot
// be read, or drawn, leaves the toolbar's corners in the mask colour.
bool Absorbed(eStyle style, const Fault& fault) {
  return style == eStyle::XP_ToolBarButton &&
         ((fault.kind == Fault::Kind::kHost && fault.which == static_cast<int>(HostCall::kParentBackColor)) ||
          (fault.kind == Fault::Kind::kSurface && fault.which == static_cast<int>(SurfaceOp::kFilledBox)));
}

TEST(FaultTableTest, EveryCallFailsInTurnAndTheControlCarriesOn) {
  std::set<std::string> failedKinds;
  const std::vector<Operation> operations = AllOperations();
  for (const auto& [reused, keepFaces] : {std::pair{std::size_t{0}, false}, std::pair{std::size_t{0}, true},
                                          std::pair{ControlHost::kDefaultReusedFrames, false},
                                          std::pair{ControlHost::kDefaultReusedFrames, true}}) {
    for (const Operation& op : operations) {
      const eStyle style = op.style;
      for (const Fault& fault : AllFaults()) {
        for (int k = 1;; ++k) {
          SCOPED_TRACE(op.name + ", " + Describe(fault) + ", occurrence " + std::to_string(k) + ", " +
                       std::to_string(reused) + " frames kept, faces " + (keepFaces ? "kept" : "not kept"));
          World world(style, reused, keepFaces);
          ASSERT_TRUE(op.prepare(world).IsOk());
          Arm(world, fault, k);
          const Status status = op.run(world);
          if (!Fired(world)) {
            // Fewer than k such calls: the operation ran whole.
            EXPECT_TRUE(status.IsOk()) << status.Message();
            break;
          }
          failedKinds.insert(Describe(fault));
          if (!Absorbed(style, fault)) {
            EXPECT_FALSE(status.IsOk());
            EXPECT_FALSE(status.Message().empty());
          }
          // The next operation works: the same again, then a redraw that
          // publishes.
          world.host.ClearFaults();
          const Status again = op.run(world);
          EXPECT_TRUE(again.IsOk()) << again.Message();
          const int frames = world.host.FrameCount();
          EXPECT_TRUE(world.host.Button().RefreshButton(eState::eNormal).IsOk());
          EXPECT_EQ(world.host.FrameCount(), frames + 1);
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
  }
  // Every kind of call failed somewhere in the table (each style draws with
  // some of the operations), a kept face's paste and a kept frame's show
  // among them.
  for (const Fault& fault : AllFaults()) {
    EXPECT_TRUE(failedKinds.count(Describe(fault)) == 1) << Describe(fault) << " never failed";
  }
}

}  // namespace
}  // namespace vitrel
