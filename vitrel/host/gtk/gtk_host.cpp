// VitrelGtkButton's side of the control's host interface: the control's
// questions answered from GTK, its frames turned into textures, its timer
// on the GLib main loop.

#include <vitrel/host/gtk/gtk_host_p.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include <vitrel/control/property_bag.h>
#include <vitrel/render/caption.h>

namespace vitrel::gtk {

namespace {

Status Gone() { return PlatformFailure("the GTK button is gone"); }

}  // namespace

Color ColorOfRgba(const GdkRGBA& rgba) {
  const auto channel = [](float value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  return Color(channel(rgba.red) | channel(rgba.green) << 8 | channel(rgba.blue) << 16);
}

GdkTexture* TextureOfFrame(const Image& image) {
  if (image.width <= 0 || image.height <= 0) return nullptr;  // GDK has no empty texture
  // 0x00BBGGRR, the control's colours, to native-endian 0xAARRGGBB; every
  // pixel is opaque or fully transparent, so premultiplying changes nothing.
  constexpr std::uint32_t kMask = kMaskColor.Value();
  const std::size_t count = image.pixels.size();
  auto* pixels = static_cast<std::uint32_t*>(g_malloc(std::max<std::size_t>(count, 1) * sizeof(std::uint32_t)));
  const auto* source = reinterpret_cast<const std::uint32_t*>(image.pixels.data());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = source[i];
    const std::uint32_t argb = 0xFF000000u | (c & 0x0000FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
    pixels[i] = c == kMask ? 0u : argb;
  }
  GBytes* bytes = g_bytes_new_take(pixels, count * sizeof(std::uint32_t));
  GdkTexture* texture = gdk_memory_texture_new(image.width, image.height, GDK_MEMORY_DEFAULT, bytes,
                                               static_cast<gsize>(image.width) * sizeof(std::uint32_t));
  g_bytes_unref(bytes);
  return texture;
}

namespace {

// The textures of the process, one for each published frame, as the
// frames themselves are shared by every control of one look: a window of
// buttons of one look uploads each frame once. A texture lives while its
// frame does, within a budget of bytes, the one used longest ago going
// first; a button keeps the one it shows.
class TextureStore {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

  TextureStore() = default;
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;
  ~TextureStore() {
    for (Entry& entry : mEntries) g_object_unref(entry.texture);
  }

  // A new reference to the texture of `frame`, made now if there is none
  // (`made` says so).
  GdkTexture* Of(const Frame& frame, bool& made) {
    const std::lock_guard lock(mMutex);
    made = false;
    for (Entry& entry : mEntries) {
      if (entry.source != frame.get() || entry.owner.owner_before(frame) || frame.owner_before(entry.owner)) continue;
      entry.lastUse = ++mUses;
      return GDK_TEXTURE(g_object_ref(entry.texture));
    }
    const std::size_t bytes = frame->pixels.size() * sizeof(Color);
    // A frame that no control holds will not be published again.
    for (auto it = mEntries.begin(); it != mEntries.end();) it = it->owner.expired() ? Drop(it) : std::next(it);
    while (!mEntries.empty() && mBytes + bytes > kMaxBytes) {
      Drop(std::min_element(mEntries.begin(), mEntries.end(),
                            [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
    }
    GdkTexture* texture = TextureOfFrame(*frame);
    if (texture == nullptr) return nullptr;
    made = true;
    mBytes += bytes;
    mEntries.push_back({frame.get(), frame, g_object_ref(texture), bytes, ++mUses});
    return texture;
  }

  [[nodiscard]] std::size_t Bytes() {
    const std::lock_guard lock(mMutex);
    return mBytes;
  }

 private:
  struct Entry {
    const Image* source;
    std::weak_ptr<const Image> owner;  // source's: compared by owner, never locked
    gpointer texture;                  // the store's reference
    std::size_t bytes;
    std::uint64_t lastUse;
  };
  std::vector<Entry>::iterator Drop(std::vector<Entry>::iterator at) {
    mBytes -= at->bytes;
    g_object_unref(at->texture);  // a button showing it holds its own
    return mEntries.erase(at);
  }

  std::mutex mMutex;
  std::uint64_t mUses = 0;      // guarded by mMutex
  std::size_t mBytes = 0;       // guarded by mMutex
  std::vector<Entry> mEntries;  // guarded by mMutex
};

TextureStore& SharedTextures() {
  static TextureStore store;
  return store;
}

}  // namespace

std::size_t SharedTextureBytes() { return SharedTextures().Bytes(); }

GtkHost::GtkHost(VitrelGtkButton& widget) : q(widget) {}

GtkHost::~GtkHost() {
  StopTimer();
  g_clear_object(&mShown.texture);
}

void GtkHost::Open() {
  mFontScale = Scale();
  FontChoice choice;
  choice.dpi *= mFontScale;
  if (auto loaded = Font::Load(choice); loaded.IsOk()) mFont = std::move(loaded).TakeValue();
  mButton = std::make_unique<VitrelButton>(*this);
  if (VitrelButton::kTimerEnabledAtCreation) StartTimer(VitrelButton::kTimerInterval);
  MemoryPropertyBag empty;
  Deliver(&VitrelButton::UserControl_ReadProperties, empty);
}

void GtkHost::Detach() {
  mDetached = true;
  StopTimer();
}

// The timer: its first tick after the control's own interval, then paced
// by what GTK reports. GTK reports the pointer leaving the widget, and
// nearly everything else that ends a hover comes to it as a leave too (a
// window or popover over the button, a grab elsewhere, the pointer warped);
// a report that may end a hover makes the timer tick at once. So once GTK
// has reported the enter the timer sleeps, and a pointer resting on the
// button wakes the process no more than on a GtkButton. Until an enter is
// reported (the poll started by the focus, a leave that found the pointer
// still over the button) it ticks slowly, a safety net. While a pointer
// button is held GTK reports no leave (the widget has the grab), so the
// timer then ticks at a display frame's interval.

void GtkHost::StartTimer(unsigned interval) {
  if (mTimer != 0 && mTimerInterval == interval) return;
  if (mTimer != 0) g_source_remove(mTimer);
  mTimerInterval = interval;
  mTimer = g_timeout_add(interval, &GtkHost::OnTimer, this);
  mTimerRunning = true;
}

void GtkHost::StopTimer() {
  if (mTimer != 0) g_source_remove(mTimer);
  mTimer = 0;
  mTimerRunning = false;
  mPaced = false;
}

void GtkHost::Pace() {
  if (!mTimerRunning || !mPaced) return;
  if (mHeld > 0) {
    StartTimer(kFrameInterval);
  } else if (mEnterReported) {
    if (mTimer != 0) g_source_remove(mTimer);  // asleep until a report
    mTimer = 0;
  } else {
    StartTimer(kSafetyInterval);
  }
}

gboolean GtkHost::OnTimer(gpointer self) {
  auto& host = *static_cast<GtkHost*>(self);
  host.mTimer = 0;  // this source ends; the tick schedules the next
  if (host.mTicksHeld) {
    host.StartTimer(kSafetyInterval);
    return G_SOURCE_REMOVE;
  }
  host.mPaced = true;
  host.Pace();
  host.Tick();
  return G_SOURCE_REMOVE;
}

void GtkHost::Tick() {
  if (!mTimerRunning) return;
  // A tick never interrupts a notification (a modal loop run from
  // `clicked`): it comes a frame later instead.
  if (mCalls > 0) {
    StartTimer(kFrameInterval);
    return;
  }
  Deliver(&VitrelButton::Timer1_Timer);
}

void GtkHost::TickSoon() {
  if (mTimerRunning && mPaced) StartTimer(0);
}

void GtkHost::ButtonsHeld(int change) {
  mHeld = std::max(0, mHeld + change);
  Pace();
}

void GtkHost::PointerCrossed(bool inside) {
  mEnterReported = inside;
  if (inside) {
    Pace();
  } else {
    TickSoon();
  }
}

void GtkHost::HoverMayHaveEnded() { PointerCrossed(false); }

void GtkHost::FollowScale() {
  if (Scale() == mFontScale || mButton == nullptr) return;
  mFontScale = Scale();
  FontChoice choice;
  choice.dpi *= mFontScale;
  if (auto loaded = Font::Load(choice); loaded.IsOk()) mFont = std::move(loaded).TakeValue();
  mButton->ReloadBufferFont();
  Deliver(&VitrelButton::UserControl_Resize);
}

void GtkHost::SetContainerColor(std::optional<Color> color) {
  mContainerColor = color;
  if (mButton != nullptr) Deliver(&VitrelButton::UserControl_Resize);
}

bool GtkHost::IsOpaqueAt(double x, double y) const {
  if (mShown.frame == nullptr) return false;
  const Image& frame = *mShown.frame;
  const int scale = Scale();
  const int px = static_cast<int>(std::floor(x * scale)), py = static_cast<int>(std::floor(y * scale));
  return frame.Contains(px, py) && frame.At(px, py) != kMaskColor;
}

std::optional<graphene_rect_t> GtkHost::MnemonicUnderline(std::size_t index) const {
  if (mShown.frame == nullptr || mFont == nullptr || mButton == nullptr) return std::nullopt;
  const Image& frame = *mShown.frame;
  // A device pixel thick, as the caption's strokes are.
  const int scale = std::max(1, Scale());
  const CaptionBar bar = MnemonicBar(*mFont, mButton->Caption(), index, mButton->Picture().get(),
                                     static_cast<std::int32_t>(mButton->PictureAlignment()), mButton->CornerRadius(),
                                     frame.width, frame.height, scale);
  if (bar.IsEmpty()) return std::nullopt;
  const float pixel = 1.0f / static_cast<float>(scale);
  return GRAPHENE_RECT_INIT(static_cast<float>(bar.x) * pixel, static_cast<float>(bar.y) * pixel,
                            static_cast<float>(bar.width) * pixel, static_cast<float>(bar.height) * pixel);
}

// Services.

Status GtkHost::PropertyChanged(std::string_view name) {
  if (mDetached) return Gone();
  if (const PropertyRow* row = FindProperty(name); row != nullptr && row->affectsSizeHint) {
    gtk_widget_queue_resize(GTK_WIDGET(&q));
  }
  if (mWatcher != nullptr) mWatcher->Changed(name);
  Announce(name);
  return Status::Ok();
}

Status GtkHost::RaiseEvent(ButtonEvent event) {
  if (mDetached) return Gone();
  switch (event) {
    case ButtonEvent::Click: g_signal_emit_by_name(&q, "clicked"); break;
    case ButtonEvent::MouseEnter: g_signal_emit_by_name(&q, "mouse-enter"); break;
    case ButtonEvent::MouseLeave: g_signal_emit_by_name(&q, "mouse-leave"); break;
    case ButtonEvent::DblClick:
    case ButtonEvent::MouseMove: break;
  }
  // A handler may have disposed the button.
  return mDetached ? Gone() : Status::Ok();
}

Result<bool> GtkHost::AmbientUserMode() { return true; }
Result<std::string> GtkHost::Name() { return std::string(VitrelButton::kClassName); }
Result<WindowHandle> GtkHost::HWnd() { return reinterpret_cast<WindowHandle>(&q); }

// The inner size in device pixels, so that a screen of two device pixels to
// a pixel shows the button as sharply as one of one.
// The size is the one the widget was allocated last: GTK updates its own
// record of it only after the layout has allocated.
Result<float> GtkHost::ScaleWidth() { return static_cast<float>(mWidth * Scale()); }
Result<float> GtkHost::ScaleHeight() { return static_cast<float>(mHeight * Scale()); }

void GtkHost::Allocated(int width, int height) {
  FollowScale();
  if (width == mWidth && height == mHeight) return;
  mWidth = width;
  mHeight = height;
  Deliver(&VitrelButton::UserControl_Resize);
}

Result<Color> GtkHost::ParentBackColor() {
  if (mContainerColor.has_value()) return *mContainerColor;
  GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(&q));
  if (parent == nullptr) return PlatformFailure("the button has no parent to take a background colour from");
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkStyleContext* style = gtk_widget_get_style_context(parent);
  GdkRGBA rgba;
  for (const char* name : {"window_bg_color", "theme_bg_color"}) {
    if (gtk_style_context_lookup_color(style, name, &rgba)) return ColorOfRgba(rgba);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  return PlatformFailure("the parent's style names no background colour");
}

Status GtkHost::SetMousePointer(std::int16_t pointer) {
  if (mDetached) return Gone();
  if (pointer != kPointerCustom) {
    gtk_widget_set_cursor(GTK_WIDGET(&q), nullptr);
    return Status::Ok();
  }
  GdkTexture* hand = TextureOfFrame(VitrelButton::MouseIcon());
  GdkCursor* cursor = gdk_cursor_new_from_texture(hand, 20, 9, nullptr);  // the fingertip
  gtk_widget_set_cursor(GTK_WIDGET(&q), cursor);
  g_object_unref(cursor);
  g_clear_object(&hand);
  return Status::Ok();
}

Result<bool> GtkHost::TimerEnabled() { return mTimerRunning; }

Status GtkHost::SetTimerEnabled(bool enabled) {
  if (enabled && !mTimerRunning) StartTimer(VitrelButton::kTimerInterval);
  if (!enabled) StopTimer();
  return Status::Ok();
}

ScreenPoint GtkHost::GetCursorPos() {
  // In the root's coordinates: the window under it is found there too.
  GtkNative* native = gtk_widget_get_native(GTK_WIDGET(&q));
  if (native == nullptr || mDetached) return {-1 << 20, -1 << 20};
  GdkSurface* surface = gtk_native_get_surface(native);
  GdkSeat* seat = surface != nullptr ? gdk_display_get_default_seat(gdk_surface_get_display(surface)) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  double x = 0, y = 0;
  if (pointer == nullptr || !gdk_surface_get_device_position(surface, pointer, &x, &y, nullptr)) {
    return {-1 << 20, -1 << 20};
  }
  double dx = 0, dy = 0;
  gtk_native_get_surface_transform(native, &dx, &dy);
  return {static_cast<std::int32_t>(std::floor(x - dx)), static_cast<std::int32_t>(std::floor(y - dy))};
}

WindowHandle GtkHost::WindowFromPoint(ScreenPoint point) {
  if (mDetached) return 0;
  GtkWidget* root = GTK_WIDGET(gtk_widget_get_root(GTK_WIDGET(&q)));
  if (root == nullptr) return 0;
  // A popover, a menu or another window over the button has a surface of
  // its own, which the root's pick does not see: at the pointer, what is
  // there is the widget picked in the surface on top.
  if (point == GetCursorPos()) {
    GdkSurface* own = gtk_native_get_surface(GTK_NATIVE(root));
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_surface_get_display(own)));
    double x = 0, y = 0;
    GdkSurface* top = pointer != nullptr ? gdk_device_get_surface_at_position(pointer, &x, &y) : own;
    if (top != own) {
      GtkNative* native = top != nullptr ? gtk_native_get_for_surface(top) : nullptr;
      if (native == nullptr) return 0;  // not this program's
      double dx = 0, dy = 0;
      gtk_native_get_surface_transform(native, &dx, &dy);
      GtkWidget* picked = gtk_widget_pick(GTK_WIDGET(native), x - dx, y - dy, GTK_PICK_DEFAULT);
      return reinterpret_cast<WindowHandle>(picked != nullptr ? picked : GTK_WIDGET(native));
    }
  }
  GtkWidget* picked = gtk_widget_pick(root, point.x, point.y, GTK_PICK_DEFAULT);
  return reinterpret_cast<WindowHandle>(picked);
}

std::shared_ptr<Font> GtkHost::BufferFont() { return mFont; }
const ColorTranslator& GtkHost::ColorTranslation() const { return mColors; }

Status GtkHost::SetMaskPicture(const Frame&) { return mDetached ? Gone() : Status::Ok(); }

Status GtkHost::SetPicture(const Frame& frame) {
  if (mDetached) return Gone();
  if (frame != mShown.frame) {
    // A frame shown before, by this button or another of its look, is
    // uploaded only the first time.
    bool made = false;
    GdkTexture* texture = SharedTextures().Of(frame, made);
    if (made) ++mTexturesMade;
    g_clear_object(&mShown.texture);
    mShown = {frame, texture};
  }
  gtk_widget_queue_draw(GTK_WIDGET(&q));
  return Status::Ok();
}

void GtkHost::OnRefresh(eState asked, eState painted) {
  if (mWatcher != nullptr) mWatcher->Refreshed(asked, painted);
}

}  // namespace vitrel::gtk
