#pragma once

// Private to the GTK host: not installed. VitrelGtkButton's side of the
// control's host interface, its frames as textures and its timer.

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vitrel/control/host.h>
#include <vitrel/control/properties.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/host/gtk/vitrel_gtk_button.h>
#include <vitrel/render/colour.h>

namespace vitrel::gtk {

inline constexpr int kFrameInterval = 1000 / 60;  // milliseconds, while a pointer button is held
inline constexpr int kSafetyInterval = 1000;      // milliseconds, at rest with no enter reported

// A published frame as GTK paints it: premultiplied ARGB32 in native byte
// order, mask-coloured pixels transparent.
[[nodiscard]] GdkTexture* TextureOfFrame(const Image& image);
// The bytes of pixels the process's store of frame textures holds, within
// its budget: for tests that tell a leak from a store filling.
[[nodiscard]] std::size_t SharedTextureBytes();
// A GDK colour as the control's plain colour; alpha plays no part.
[[nodiscard]] Color ColorOfRgba(const GdkRGBA& rgba);

class GtkHost final : public ControlHost {
 public:
  explicit GtkHost(VitrelGtkButton& widget);
  ~GtkHost() override;
  GtkHost(const GtkHost&) = delete;
  GtkHost& operator=(const GtkHost&) = delete;

  // Makes the control and opens it as a stored instance whose bag is empty.
  void Open();
  // The widget is being disposed: from here on the control hears that its
  // host is gone, and the timer stops.
  void Detach();
  [[nodiscard]] bool IsDetached() const { return mDetached; }

  // Calls the control; a slot that disposes the widget during the call
  // leaves the control and this host alive until it returns. False once
  // the widget is disposed.
  template <typename... Parameters, typename... Arguments>
  bool Deliver(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments);

  [[nodiscard]] VitrelButton& Button() { return *mButton; }
  [[nodiscard]] const Status& LastStatus() const { return mLastStatus; }
  // The texture of the frame last published; null before the first.
  [[nodiscard]] GdkTexture* Texture() const { return mShown.texture; }
  // How many textures were made, for tests that count uploads.
  [[nodiscard]] std::uint64_t TexturesMade() const { return mTexturesMade; }
  [[nodiscard]] int Scale() const { return gtk_widget_get_scale_factor(GTK_WIDGET(&q)); }
  // Whether the frame is opaque at (x, y) in the widget's pixels.
  [[nodiscard]] bool IsOpaqueAt(double x, double y) const;
  // The underline of the caption's character at byte `index`, in the
  // widget's pixels, where the shown frame prints it; nullopt for none.
  [[nodiscard]] std::optional<graphene_rect_t> MnemonicUnderline(std::size_t index) const;

  // Input the widget hears.
  void ButtonsHeld(int change);
  // GTK reported the pointer entering the widget, or leaving it.
  void PointerCrossed(bool inside);
  // Something that may end a hover without a leave of its own (the widget
  // made insensitive): a tick soon, and the safety poll after.
  void HoverMayHaveEnded();
  void TickSoon();
  void Tick();
  // Running, as the control sees its timer, and asleep until a report.
  [[nodiscard]] bool IsTimerAsleep() const { return mTimerRunning && mPaced && mTimer == 0; }
  // The host of a button, for tests that look at its timer.
  [[nodiscard]] static GtkHost& Of(VitrelGtkButton* button);
  // A change of scale factor: the font at the new scale, then a redraw.
  void FollowScale();
  void SetContainerColor(std::optional<Color> color);
  // The size the widget was given, in its pixels: the control's from then.
  void Allocated(int width, int height);
  // Our own setters run: their notices are sent by the setter itself.
  int mSetting = 0;
  // A change the control announced: the label follows the caption, and the
  // property's notify unless one of our setters is running.
  void Announce(std::string_view name);

  // For tests that hold this host against the headless one line for line:
  // what the control redraws and announces (GObject notifies only real
  // changes, the control announces every write), and the main loop's ticks
  // held back while the test ticks the poll itself.
  class Watcher {
   public:
    virtual ~Watcher() = default;
    virtual void Refreshed(eState asked, eState painted) = 0;
    virtual void Changed(std::string_view name) = 0;
  };
  Watcher* mWatcher = nullptr;
  bool mTicksHeld = false;

#include <vitrel/control/host_overrides.inc>
  bool SharpEdgesOverTransparent() override { return true; }

 private:
  void StartTimer(unsigned interval);
  void StopTimer();
  // The timer's pace past its first tick.
  void Pace();
  static gboolean OnTimer(gpointer self);

  VitrelGtkButton& q;
  std::unique_ptr<VitrelButton> mButton;
  SystemColorTable mColors;
  std::shared_ptr<Font> mFont;
  int mFontScale = 1;
  Status mLastStatus;
  int mCalls = 0;
  bool mDetached = false;
  unsigned mTimer = 0;           // the GLib source, 0 while stopped
  unsigned mTimerInterval = 0;   // its interval
  bool mTimerRunning = false;
  bool mPaced = false;           // past the first tick
  int mHeld = 0;                 // pointer buttons held on the widget
  bool mEnterReported = false;   // GTK reported the pointer's enter, and no leave since
  int mWidth = 0;                // as last allocated
  int mHeight = 0;
  std::optional<Color> mContainerColor;
  // The frame on show and its texture, one of the process's (shared by
  // every button that shows the frame), held until another is shown.
  struct {
    Frame frame;
    GdkTexture* texture = nullptr;  // a reference of our own
  } mShown;
  std::uint64_t mTexturesMade = 0;
};

template <typename... Parameters, typename... Arguments>
bool GtkHost::Deliver(Status (VitrelButton::*handler)(Parameters...), Arguments&&... arguments) {
  if (mDetached) return false;
  GObject* self = G_OBJECT(&q);
  g_object_ref(self);
  ++mCalls;
  Status status = ((*mButton).*handler)(std::forward<Arguments>(arguments)...);
  --mCalls;
  if (!status.IsOk()) mLastStatus = std::move(status);
  const bool alive = !mDetached;
  g_object_unref(self);  // may finalize the widget and this host
  return alive;
}

}  // namespace vitrel::gtk
