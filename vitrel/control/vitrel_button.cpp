#include <vitrel/control/vitrel_button.h>

#include <utility>

#include <vitrel/base/numeric.h>
#include <vitrel/control/properties.h>
#include <vitrel/control/vitrel_button_p.h>
#include <vitrel/render/caption.h>
#include <vitrel/render/styles.h>

namespace vitrel {

VitrelButton::Impl::Impl(VitrelButton& button, ControlHost& host)
    : q(button), mHost(host), mPicture1(&host.ColorTranslation(), nullptr) {
  mPicture1.SetProbe(host.BufferProbe());
  mPicture1.SetSharpEdgesOverTransparent(host.SharpEdgesOverTransparent());
  FollowFont();
}

VitrelButton::VitrelButton(ControlHost& host) : d(std::make_unique<Impl>(*this, host)) {}
VitrelButton::~VitrelButton() = default;

void VitrelButton::Impl::FollowFont() {
  std::shared_ptr<Font> font = mHost.BufferFont();
  if (font == mFont) return;
  mFont = std::move(font);
  mPicture1.SetFont(mFont);
}

void VitrelButton::ReloadBufferFont() { d->FollowFont(); }

// Getters.

Bool16 VitrelButton::DisplayHand() const { return d->mDisplayHand; }
Color VitrelButton::ColorBright() const { return d->mColorBright; }
Color VitrelButton::ColorButtonDown() const { return d->mColorButtonDown; }
Color VitrelButton::ColorButtonUp() const { return d->mColorButtonUp; }
Color VitrelButton::ColorButtonHover() const { return d->mColorButtonHover; }
PictureRef VitrelButton::Picture() const { return d->mPicture; }
Bool16 VitrelButton::Checked() const { return d->mChecked; }
eStyle VitrelButton::Style() const { return d->mStyle; }
eAlignment VitrelButton::PictureAlignment() const { return d->mPictureAlignment; }
std::string VitrelButton::Caption() const { return d->mCaption; }
std::int16_t VitrelButton::MousePointer() const { return d->mMousePointer; }
const Surface& VitrelButton::Buffer() const { return d->mPicture1; }
bool VitrelButton::HasFocus() const { return IsTrue(d->mHasFocus); }
std::int32_t VitrelButton::CornerRadius() const { return d->mCornerRadius; }

// Setters. Each stores, notifies the host where the property is one it
// stores, then redraws. Only Style and PictureAlignment skip an unchanged
// value; the colour setters go through a resize, which drops any hover,
// pressed or focus look.

Status VitrelButton::SetDisplayHand(Bool16 value) {
  // Takes effect on the pointer only when properties are next read.
  d->mDisplayHand = value;
  return Status::Ok();
}

Status VitrelButton::Impl::SetColor(Color& field, Color value) {
  field = value;
  return q.UserControl_Resize();
}

Status VitrelButton::SetColorBright(Color value) { return d->SetColor(d->mColorBright, value); }
Status VitrelButton::SetColorButtonDown(Color value) { return d->SetColor(d->mColorButtonDown, value); }
Status VitrelButton::SetColorButtonUp(Color value) { return d->SetColor(d->mColorButtonUp, value); }
Status VitrelButton::SetColorButtonHover(Color value) { return d->SetColor(d->mColorButtonHover, value); }

Status VitrelButton::SetPicture(PictureRef value) {
  d->mPicture = std::move(value);
  VITREL_TRY(d->mHost.PropertyChanged(property::kPicture));
  return RefreshButton(eState::eNormal);
}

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
  VITREL_TRY(d->mPicture1.SetBackColor(kMaskColor));
  return RefreshButton(eState::eNormal);
}

Status VitrelButton::SetPictureAlignment(eAlignment value) {
  if (value == d->mPictureAlignment) return Status::Ok();
  d->mPictureAlignment = value;
  VITREL_TRY(d->mHost.PropertyChanged(property::kPictureAlignment));
  return RefreshButton(eState::eNormal);
}

Status VitrelButton::SetCaption(std::string value) {
  d->mCaption = std::move(value);
  VITREL_TRY(d->mHost.PropertyChanged(property::kCaption));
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
  VITREL_TRY(DrawCaptionAndPicture(mPicture1, mCaption, drawn.get(), static_cast<std::int32_t>(mPictureAlignment),
                                   mCornerRadius, RoundToInt(scaleWidth), RoundToInt(scaleHeight)));
  // publish
  VITREL_TRY_ASSIGN(Frame frame, mPicture1.GetFrame());
  VITREL_TRY(mHost.SetMaskPicture(frame));
  VITREL_TRY(mHost.SetPicture(frame));
  return frame;
}

// Redraw.

FaceView VitrelButton::Impl::ViewOf(float scaleWidth, float scaleHeight, const ::vitrel::Picture* drawn,
                                    std::optional<Color> containerBackColor) {
  // Made whole in place, every field given, as a redraw makes one each time.
  const ColorTranslator* translator = &mHost.ColorTranslation();
  return FaceView{.style = mStyle,
                  .scaleWidth = scaleWidth,
                  .scaleHeight = scaleHeight,
                  .caption = mCaption,
                  .picture = drawn,
                  .pictureAlignment = static_cast<std::int32_t>(mPictureAlignment),
                  .colorButtonHover = mColorButtonHover,
                  .colorButtonUp = mColorButtonUp,
                  .colorButtonDown = mColorButtonDown,
                  .colorBright = mColorBright,
                  .containerBackColor = containerBackColor,
                  .translator = translator,
                  .colorGeneration = translator->Generation(),
                  .bufferWidth = mPicture1.Width(),
                  .bufferHeight = mPicture1.Height(),
                  .bufferBackColor = mPicture1.BackColor(),
                  .font = mFont.get(),
                  .captionInset = mCornerRadius,
                  .cache = &mFaceCache};
}

Status VitrelButton::RefreshButton(eState state) {
  const eState asked = state;
  if (IsTrue(d->mChecked)) state = eState::eChecked;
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
  const FaceView view = d->ViewOf(scaleWidth, scaleHeight, drawn.get(), container);

  const std::size_t limit = d->mHost.ReusedFrameLimit();
  d->mFrames.Trim(limit);
  const bool reuse = limit > 0;
  if (reuse) {
    if (const KeptFrame* kept = d->mFrames.Find(view, state, d->mFont, drawn)) return d->PublishKept(*kept);
  }

  PaintOutcome outcome;
  const Status painted = PaintStyleFace(*style, d->mPicture1, view, state, outcome, d->mHost.KeepsFaces());
  if (outcome.cornerRadius) d->mCornerRadius = *outcome.cornerRadius;
  VITREL_TRY(painted);
  if (!outcome.painted) return Status::Ok();
  VITREL_TRY_ASSIGN(Frame frame, d->FinishPaint());
  // A frame is kept only when it shows exactly the look it was drawn for:
  // nothing failed on the way.
  if (reuse && !outcome.failureIgnored) {
    d->mFrames.Keep({state, 0, std::move(frame), outcome.cornerRadius, d->mPicture1.CurrentX(),
                     d->mPicture1.CurrentY()},
                    limit);
  }
  return Status::Ok();
}

Status VitrelButton::Impl::PublishKept(const KeptFrame& kept) {
  if (kept.cornerRadius) mCornerRadius = *kept.cornerRadius;
  mPicture1.Show(kept.frame);
  // The buffer's text position as the caption left it.
  VITREL_TRY(mPicture1.SetCurrentX(kept.currentX));
  VITREL_TRY(mPicture1.SetCurrentY(kept.currentY));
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
  VITREL_TRY(d->mPicture1.SetWidth(scaleWidth));
  VITREL_TRY_ASSIGN(const float scaleHeight, d->mHost.ScaleHeight());
  VITREL_TRY(d->mPicture1.SetHeight(scaleHeight));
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
