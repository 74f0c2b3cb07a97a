#include <vitrel/control/vitrel_button.h>

#include <utility>

#include <vitrel/base/numeric.h>
#include <vitrel/control/properties.h>
#include <vitrel/control/vitrel_button_p.h>
#include <vitrel/render/caption.h>
#include <vitrel/render/styles.h>

namespace vitrel {

VitrelButton::Impl::Impl(VitrelButton& button, ControlHost& host)
    : q(button), mHost(host), mBuffer(&host.ColorTranslation(), nullptr) {
  mBuffer.SetProbe(host.BufferProbe());
  mBuffer.SetSharpEdgesOverTransparent(host.SharpEdgesOverTransparent());
  FollowFont();
}

VitrelButton::VitrelButton(ControlHost& host) : d(std::make_unique<Impl>(*this, host)) {}
VitrelButton::~VitrelButton() = default;

void VitrelButton::Impl::FollowFont() {
  std::shared_ptr<Font> font = mHost.BufferFont();
  if (font == mFont) return;
  mFont = std::move(font);
  mBuffer.SetFont(mFont);
}

void VitrelButton::ReloadBufferFont() { d->FollowFont(); }

// Getters and setters, each from its row of property_list.h; a row whose
// Setter is Own has its setter below.

#define VITREL_BUTTON_GETTER(Name, Type, ...) \
  Type VitrelButton::Name() const { return d->m##Name; }
VITREL_PROPERTIES(VITREL_BUTTON_GETTER)
#undef VITREL_BUTTON_GETTER

#define VITREL_BUTTON_MADE_SETTER(Name, Type, Setter, Notice)                                                  \
  Status VitrelButton::Set##Name(Type value) {                                                                  \
    return d->Set<SetRule::k##Setter, PropertyNotice::k##Notice>(d->m##Name, std::move(value), property::k##Name); \
  }
#define VITREL_BUTTON_SETTER_Store VITREL_BUTTON_MADE_SETTER
#define VITREL_BUTTON_SETTER_Resize VITREL_BUTTON_MADE_SETTER
#define VITREL_BUTTON_SETTER_Redraw VITREL_BUTTON_MADE_SETTER
#define VITREL_BUTTON_SETTER_RedrawIfChanged VITREL_BUTTON_MADE_SETTER
#define VITREL_BUTTON_SETTER_Own(...)
#define VITREL_BUTTON_SETTER(Name, Type, Bag, Setter, Notice, ...) VITREL_BUTTON_SETTER_##Setter(Name, Type, Setter, Notice)
VITREL_PROPERTIES(VITREL_BUTTON_SETTER)
#undef VITREL_BUTTON_SETTER
#undef VITREL_BUTTON_SETTER_Own
#undef VITREL_BUTTON_SETTER_RedrawIfChanged
#undef VITREL_BUTTON_SETTER_Redraw
#undef VITREL_BUTTON_SETTER_Resize
#undef VITREL_BUTTON_SETTER_Store
#undef VITREL_BUTTON_MADE_SETTER

std::int16_t VitrelButton::MousePointer() const { return d->mMousePointer; }
const Image& VitrelButton::BufferImage() const { return d->mBuffer.Pixels(); }
bool VitrelButton::HasFocus() const { return IsTrue(d->mHasFocus); }
std::int32_t VitrelButton::CornerRadius() const { return d->mCornerRadius; }

// The setters written by hand.

Status VitrelButton::SetChecked(Bool16 value) {
  // The host hears of the change before the value is stored.
  VITREL_TRY(d->mHost.PropertyChanged(property::kChecked));
  d->mChecked = value;
  if (IsTrue(value)) return RefreshButton(eState::eChecked);
  VITREL_TRY_ASSIGN(const bool over, IsMouseOver());
  return RefreshButton(over ? eState::eHover : eState::eNormal);
}

Status VitrelButton::SetStyle(eStyle value) {
  if (value == d->mStyle) return Status::Ok();
  d->mStyle = value;
  VITREL_TRY(d->mHost.PropertyChanged(property::kStyle));
  // The rounded styles paint only their shape; a new style starts from the
  // background everywhere else.
  VITREL_TRY(d->mBuffer.SetBackColor(kMaskColor));
  return RefreshButton(eState::eNormal);
}

// Methods.

std::int32_t VitrelButton::BlendColors(std::int32_t Color1, std::int32_t Color2, std::int32_t Percentage) const {
  return ::vitrel::BlendColors(&d->mHost.ColorTranslation(), Color1, Color2, Percentage);
}

void VitrelButton::GetRGB(std::int16_t& R, std::int16_t& G, std::int16_t& B, std::int32_t value) const {
  ::vitrel::GetRGB(&d->mHost.ColorTranslation(), R, G, B, value);
}

// Kept frames stay good across this, as across a clear of the buffer: a
// redraw paints every pixel, whatever the buffer held before.
Status VitrelButton::DrawIconWCaption() { return d->FinishPaint().GetStatus(); }

Result<Frame> VitrelButton::Impl::FinishPaint() {
  VITREL_TRY_ASSIGN(const float scaleWidth, mHost.ScaleWidth());
  VITREL_TRY_ASSIGN(const float scaleHeight, mHost.ScaleHeight());
  const PictureRef drawn = mHost.BufferPicture(mPicture);
  VITREL_TRY(DrawCaptionAndPicture(mBuffer, mCaption, drawn.get(), static_cast<std::int32_t>(mPictureAlignment),
                                   mCornerRadius, RoundToInt(scaleWidth), RoundToInt(scaleHeight), mCaptionLook));
  // publish
  VITREL_TRY_ASSIGN(Frame frame, mBuffer.GetFrame());
  VITREL_TRY(mHost.SetMaskPicture(frame));
  VITREL_TRY(mHost.SetPicture(frame));
  return frame;
}

// Redraw.

FaceView VitrelButton::Impl::ViewOf(float scaleWidth, float scaleHeight, const ::vitrel::Picture* drawn,
                                    std::optional<Color> containerBackColor) {
  // Made whole in place, every field given, as a redraw makes one each time.
  const ColorTranslator* translator = &mHost.ColorTranslation();
  return FaceView{{.style = mStyle,
                   .scaleWidth = scaleWidth,
                   .scaleHeight = scaleHeight,
                   .colorButtonHover = mColorButtonHover,
                   .colorButtonUp = mColorButtonUp,
                   .colorButtonDown = mColorButtonDown,
                   .colorBright = mColorBright,
                   .containerBackColor = containerBackColor,
                   .translator = translator,
                   .colorGeneration = translator->Generation(),
                   .bufferWidth = mBuffer.Width(),
                   .bufferHeight = mBuffer.Height(),
                   .bufferBackColor = mBuffer.BackColor()},
                  {.caption = mCaption,
                   .picture = drawn,
                   .pictureAlignment = static_cast<std::int32_t>(mPictureAlignment),
                   .font = mFont.get(),
                   .captionInset = mCornerRadius,
                   .ink = mCaptionLook.ink,
                   .placement = mCaptionLook.placement},
                  &mFaceCache};
}

Status VitrelButton::RefreshButton(eState state) {
  const eState asked = state;
  if (IsTrue(d->mChecked)) state = d->mHost.CheckedLook(asked);
  d->mHost.OnRefresh(asked, state);

  // Any other style keeps the last published image.
  const StyleRow* style = FindStyle(d->mStyle);
  if (style == nullptr) return Status::Ok();

  VITREL_TRY_ASSIGN(const float scaleWidth, d->mHost.ScaleWidth());
  VITREL_TRY_ASSIGN(const float scaleHeight, d->mHost.ScaleHeight());
  // A size the buffer refused is not painted either: a face that large would
  // cost time in proportion to its area, all of it clipped away.
  VITREL_TRY(Surface::CheckSize(scaleWidth, scaleHeight));
  const PictureRef drawn = d->mHost.BufferPicture(d->mPicture);  // held while the paint reads it
  std::optional<Color> container;
  if (style->readsContainerColor) {
    // The toolbar blends into its container; a container whose colour
    // cannot be read leaves the background transparent.
    if (auto back = d->mHost.ParentBackColor(); back.IsOk()) container = back.Value();
  }
  // Kept for DrawIconWCaption, which prints the caption again.
  d->mCaptionLook = {d->mHost.CaptionInk(state), d->mHost.CaptionPicturePlacement()};
  const FaceView view = d->ViewOf(scaleWidth, scaleHeight, drawn.get(), container);

  const bool reuse = d->mHost.ReusedFrameLimit() > 0;
  if (reuse) {
    if (const KeptFrame* kept = d->mFrames.Find(view, state, d->mFont, drawn)) return d->PublishKept(*kept);
  }

  PaintOutcome outcome;
  const Status painted = PaintStyleFace(*style, d->mBuffer, view, state, outcome, d->mHost.KeepsFaces());
  if (outcome.cornerRadius) d->mCornerRadius = *outcome.cornerRadius;
  VITREL_TRY(painted);
  if (!outcome.painted) return Status::Ok();
  VITREL_TRY_ASSIGN(Frame frame, d->FinishPaint());
  // A frame is kept only when it shows exactly the look it was drawn for:
  // nothing failed on the way.
  if (reuse && !outcome.failureIgnored) {
    d->mFrames.Keep({state, 0, std::move(frame), outcome.cornerRadius, d->mBuffer.CurrentX(),
                     d->mBuffer.CurrentY()});
  }
  return Status::Ok();
}

Status VitrelButton::Impl::PublishKept(const KeptFrame& kept) {
  VITREL_TRY(mBuffer.Show(kept.frame));
  if (kept.cornerRadius) mCornerRadius = *kept.cornerRadius;
  // The buffer's text position as the caption left it.
  VITREL_TRY(mBuffer.SetCurrentX(kept.currentX));
  VITREL_TRY(mBuffer.SetCurrentY(kept.currentY));
  // The caption step asks for the size before it publishes.
  VITREL_TRY(mHost.ScaleWidth().GetStatus());
  VITREL_TRY(mHost.ScaleHeight().GetStatus());
  VITREL_TRY(mHost.SetMaskPicture(kept.frame));
  return mHost.SetPicture(kept.frame);
}

Result<bool> VitrelButton::IsMouseOver() {
  // Any other window counts as outside: one lying above the control, the
  // parent, or a child of the control.
  const ScreenPoint point = d->mHost.GetCursorPos();
  const WindowHandle under = d->mHost.WindowFromPoint(point);
  VITREL_TRY_ASSIGN(const WindowHandle own, d->mHost.HWnd());
  return under == own;
}

// Size and visibility.

Status VitrelButton::UserControl_Resize() {
  VITREL_TRY(d->ClearBuffer());
  VITREL_TRY_ASSIGN(const float scaleWidth, d->mHost.ScaleWidth());
  VITREL_TRY(d->mBuffer.SetWidth(scaleWidth));
  VITREL_TRY_ASSIGN(const float scaleHeight, d->mHost.ScaleHeight());
  VITREL_TRY(d->mBuffer.SetHeight(scaleHeight));
  return RefreshButton(IsTrue(d->mChecked) ? eState::eChecked : eState::eNormal);
}

Status VitrelButton::UserControl_Show() { return RefreshButton(eState::eNormal); }

// Pointer, keyboard, focus and timer: the behaviour lives in interaction/.

Status VitrelButton::UserControl_KeyDown(std::int16_t KeyCode, std::int16_t Shift) {
  return interaction::KeyDown(*d, KeyCode, Shift);
}
Status VitrelButton::UserControl_KeyUp(std::int16_t KeyCode, std::int16_t Shift) {
  return interaction::KeyUp(*d, KeyCode, Shift);
}
Status VitrelButton::UserControl_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  return interaction::MouseDown(*d, Button, Shift, X, Y);
}
Status VitrelButton::UserControl_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  return interaction::MouseMove(*d, Button, Shift, X, Y);
}
Status VitrelButton::UserControl_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  return interaction::MouseUp(*d, Button, Shift, X, Y);
}
Status VitrelButton::UserControl_DblClick() { return interaction::DblClick(*d); }
Status VitrelButton::UserControl_EnterFocus() { return interaction::EnterFocus(*d); }
Status VitrelButton::UserControl_ExitFocus() { return interaction::ExitFocus(*d); }
Status VitrelButton::Timer1_Timer() { return interaction::TimerTick(*d); }

}  // namespace vitrel
