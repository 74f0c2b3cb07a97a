#pragma once

// Private to the control: VitrelButton's state, behind its public header.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <vitrel/control/frame_cache.h>
#include <vitrel/control/properties.h>
#include <vitrel/control/vitrel_button.h>
#include <vitrel/interaction/handlers.h>
#include <vitrel/render/caption.h>
#include <vitrel/render/face.h>
#include <vitrel/render/surface.h>

namespace vitrel {

struct VitrelButton::Impl final : interaction::Target {
  Impl(VitrelButton& button, ControlHost& host);

  // interaction::Target
  Result<bool> UserMode() override { return mHost.AmbientUserMode(); }
  Result<bool> TimerEnabled() override { return mHost.TimerEnabled(); }
  Status SetTimerEnabled(bool enabled) override { return mHost.SetTimerEnabled(enabled); }
  Result<bool> IsPointerOver() override { return q.IsMouseOver(); }
  Status Redraw(eState state) override { return q.RefreshButton(state); }
  Status Raise(ButtonEvent event) override { return mHost.RaiseEvent(event); }
  bool FocusFlag() const override { return IsTrue(mHasFocus); }
  void SetFocusFlag(bool hasFocus) override { mHasFocus = ToBool16(hasFocus); }
  bool IsChecked() const override { return IsTrue(mChecked); }

  // A setter made from its row of property_list.h: stores, tells the host
  // when the property is announced, then does what the row's Setter says.
  template <SetRule kRule, PropertyNotice kNotice, typename T>
  Status Set(T& field, T value, std::string_view name) {
    if constexpr (kRule == SetRule::kRedrawIfChanged) {
      if (value == field) return Status::Ok();
    }
    field = std::move(value);
    if constexpr (kNotice == PropertyNotice::kAnnounced) VITREL_TRY(mHost.PropertyChanged(name));
    if constexpr (kRule == SetRule::kResize) {
      // A resize drops any hover, pressed or focus look.
      return q.UserControl_Resize();
    } else if constexpr (kRule == SetRule::kRedraw || kRule == SetRule::kRedrawIfChanged) {
      return q.RefreshButton(eState::eNormal);
    } else {
      return Status::Ok();
    }
  }
  Status ClearBuffer() { return mBuffer.Clear(); }
  // What a redraw reads, also the key of its kept frame: the control's
  // fields and the buffer, with what the host gave for this redraw.
  FaceView ViewOf(float scaleWidth, float scaleHeight, const ::vitrel::Picture* drawn, std::optional<Color> containerBackColor);
  // The caption, the picture and publishing, after a face was painted;
  // gives the published frame.
  Result<Frame> FinishPaint();
  // Publishes a kept frame in place of painting it again, with the same
  // calls to the host as a paint makes.
  Status PublishKept(const KeptFrame& kept);
  // Takes the font the host prints with now.
  void FollowFont();

  VitrelButton& q;
  ControlHost& mHost;
  Surface mBuffer;  // the off-screen buffer the styles paint into
  std::shared_ptr<Font> mFont;  // the buffer's font, as the host gave it
  FrameCache mFrames;
  FaceCache mFaceCache;  // the renderers' tables and storage for this buffer
  std::int16_t mMousePointer = 0;

  // The properties, one field each, m<Name>, zero in a new instance.
#define VITREL_BUTTON_FIELD(Name, Type, ...) Type m##Name{};
  VITREL_PROPERTIES(VITREL_BUTTON_FIELD)
#undef VITREL_BUTTON_FIELD
  Bool16 mHasFocus = 0;
  std::int32_t mCornerRadius = 0;
  CaptionLook mCaptionLook;  // as the host last asked for it
};

}  // namespace vitrel
