#include <vitrel/control/vitrel_button.h>

#include <utility>

#include <vitrel/base/numeric.h>
#include <vitrel/render/caption.h>
#include <vitrel/render/face.h>
#include <vitrel/render/styles.h>

namespace vitrel {

VitrelButton::VitrelButton(ControlHost& host)
    : mHost(host), mPicture1(&host.ColorTranslation(), nullptr) {
  mPicture1.SetProbe(host.BufferProbe());
  mPicture1.SetSharpEdgesOverTransparent(host.SharpEdgesOverTransparent());
  FollowFont();
}

void VitrelButton::FollowFont() {
  std::shared_ptr<Font> font = mHost.BufferFont();
  if (font == mFont) return;
  mFont = std::move(font);
  mPicture1.SetFont(mFont);
}

// Setters. Each stores, notifies the host where the property is one it
// stores, then redraws. Only Style and PictureAlignment skip an unchanged
// value; the colour setters go through a resize, which drops any hover,
// pressed or focus look.

Status VitrelButton::SetDisplayHand(Bool16 value) {
  // Takes effect on the pointer only when properties are next read.
  mDisplayHand = value;
  return Status::Ok();
}

Status VitrelButton::SetColor(Color& field, Color value) {
  field = value;
  return UserControl_Resize();
}

Status VitrelButton::SetColorBright(Color value) { return SetColor(mColorBright, value); }
Status VitrelButton::SetColorButtonDown(Color value) { return SetColor(mColorButtonDown, value); }
Status VitrelButton::SetColorButtonUp(Color value) { return SetColor(mColorButtonUp, value); }
Status VitrelButton::SetColorButtonHover(Color value) { return SetColor(mColorButtonHover, value); }

Status VitrelButton::SetPicture(PictureRef value) {
  mPicture = std::move(value);
  VITREL_TRY(mHost.PropertyChanged("Picture"));
  return RefreshButton(eState::eNormal);
}

Status VitrelButton::SetChecked(Bool16 value) {
  // The host hears of the change before the value is stored.
  VITREL_TRY(mHost.PropertyChanged("Checked"));
  mChecked = value;
  if (IsTrue(value)) return RefreshButton(eState::eChecked);
  VITREL_TRY_ASSIGN(const bool over, IsMouseOver());
  return RefreshButton(over ? eState::eHover : eState::eNormal);
}

Status VitrelButton::SetStyle(eStyle value) {
  if (value == mStyle) return Status::Ok();
  mStyle = value;
  VITREL_TRY(mHost.PropertyChanged("Style"));
  // The rounded styles paint only their shape; a new style starts from the
  // background everywhere else.
  VITREL_TRY(mPicture1.SetBackColor(kMaskColor));
  return RefreshButton(eState::eNormal);
}

Status VitrelButton::SetPictureAlignment(eAlignment value) {
  if (value == mPictureAlignment) return Status::Ok();
  mPictureAlignment = value;
  VITREL_TRY(mHost.PropertyChanged("PictureAlignment"));
  return RefreshButton(eState::eNormal);
}

Status VitrelButton::SetCaption(std::string value) {
  mCaption = std::move(value);
  VITREL_TRY(mHost.PropertyChanged("Caption"));
  return RefreshButton(eState::eNormal);
}

// Methods.

std::int32_t VitrelButton::BlendColors(std::int32_t Color1, std::int32_t Color2, std::int32_t Percentage) const {
  return ::vitrel::BlendColors(&mHost.ColorTranslation(), Color1, Color2, Percentage);
}

void VitrelButton::GetRGB(std::int16_t& R, std::int16_t& G, std::int16_t& B, std::int32_t value) const {
  ::vitrel::GetRGB(&mHost.ColorTranslation(), R, G, B, value);
}

// Kept frames stay good across this, as across a clear of the buffer: a
// redraw paints every pixel, whatever the buffer held before.
Status VitrelButton::DrawIconWCaption() { return FinishPaint().GetStatus(); }

Result<Frame> VitrelButton::FinishPaint() {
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

Status VitrelButton::RefreshButton(eState state) {
  const eState asked = state;
  if (IsTrue(mChecked)) state = eState::eChecked;
  mHost.OnRefresh(asked, state);

  // Any other style keeps the last published image.
  const StyleRow* style = FindStyle(mStyle);
  if (style == nullptr) return Status::Ok();

  FaceView view;
  view.style = mStyle;
  VITREL_TRY_ASSIGN(view.scaleWidth, mHost.ScaleWidth());
  VITREL_TRY_ASSIGN(view.scaleHeight, mHost.ScaleHeight());
  view.caption = mCaption;
  const PictureRef drawn = mHost.BufferPicture(mPicture);
  view.picture = drawn.get();
  view.pictureAlignment = static_cast<std::int32_t>(mPictureAlignment);
  view.colorButtonHover = mColorButtonHover;
  view.colorButtonUp = mColorButtonUp;
  view.colorButtonDown = mColorButtonDown;
  view.colorBright = mColorBright;
  view.translator = &mHost.ColorTranslation();
  view.colorGeneration = view.translator->Generation();
  view.bufferWidth = mPicture1.Width();
  view.bufferHeight = mPicture1.Height();
  view.bufferBackColor = mPicture1.BackColor();
  view.font = mFont.get();
  view.captionInset = mCornerRadius;
  view.cache = &mFaceCache;
  if (style->readsContainerColor) {
    // The toolbar blends into its container; a container whose colour
    // cannot be read leaves the background transparent.
    if (auto back = mHost.ParentBackColor(); back.IsOk()) view.containerBackColor = back.Value();
  }

  const std::size_t limit = mHost.ReusedFrameLimit();
  mFrames.Trim(limit);
  const bool reuse = limit > 0;
  if (reuse) {
    if (const KeptFrame* kept = mFrames.Find(view, state, mFont, drawn)) return PublishKept(*kept);
  }

  PaintOutcome outcome;
  const Status painted = style->paint(mPicture1, view, state, outcome);
  if (outcome.cornerRadius) mCornerRadius = *outcome.cornerRadius;
  VITREL_TRY(painted);
  if (!outcome.painted) return Status::Ok();
  VITREL_TRY_ASSIGN(Frame frame, FinishPaint());
  // A frame is kept only when it shows exactly the look it was drawn for:
  // nothing failed on the way.
  if (reuse && !outcome.failureIgnored) {
    mFrames.Keep({state, 0, std::move(frame), outcome.cornerRadius, mPicture1.CurrentX(), mPicture1.CurrentY()},
                 limit);
  }
  return Status::Ok();
}

Status VitrelButton::PublishKept(const KeptFrame& kept) {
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
  const ScreenPoint point = mHost.GetCursorPos();
  const WindowHandle under = mHost.WindowFromPoint(point);
  VITREL_TRY_ASSIGN(const WindowHandle own, mHost.HWnd());
  return under == own;
}

// Size and visibility.

Status VitrelButton::ClearBuffer() { return mPicture1.Clear(); }

Status VitrelButton::UserControl_Resize() {
  VITREL_TRY(ClearBuffer());
  VITREL_TRY_ASSIGN(const float scaleWidth, mHost.ScaleWidth());
  VITREL_TRY(mPicture1.SetWidth(scaleWidth));
  VITREL_TRY_ASSIGN(const float scaleHeight, mHost.ScaleHeight());
  VITREL_TRY(mPicture1.SetHeight(scaleHeight));
  return RefreshButton(IsTrue(mChecked) ? eState::eChecked : eState::eNormal);
}

Status VitrelButton::UserControl_Show() { return RefreshButton(eState::eNormal); }

// Pointer, keyboard, focus and timer: the behaviour lives in interaction/.

Status VitrelButton::UserControl_KeyDown(std::int16_t KeyCode, std::int16_t Shift) {
  return interaction::KeyDown(*this, KeyCode, Shift);
}
Status VitrelButton::UserControl_KeyUp(std::int16_t KeyCode, std::int16_t Shift) {
  return interaction::KeyUp(*this, KeyCode, Shift);
}
Status VitrelButton::UserControl_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  return interaction::MouseDown(*this, Button, Shift, X, Y);
}
Status VitrelButton::UserControl_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  return interaction::MouseMove(*this, Button, Shift, X, Y);
}
Status VitrelButton::UserControl_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y) {
  return interaction::MouseUp(*this, Button, Shift, X, Y);
}
Status VitrelButton::UserControl_DblClick() { return interaction::DblClick(*this); }
Status VitrelButton::UserControl_EnterFocus() { return interaction::EnterFocus(*this); }
Status VitrelButton::UserControl_ExitFocus() { return interaction::ExitFocus(*this); }
Status VitrelButton::Timer1_Timer() { return interaction::TimerTick(*this); }

}  // namespace vitrel
