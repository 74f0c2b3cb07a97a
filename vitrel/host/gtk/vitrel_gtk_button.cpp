// VitrelGtkButton: the GObject type, its properties and signals made from
// the property declaration, its event controllers and its painting.

#include <vitrel/host/gtk/vitrel_gtk_button.h>

#include <array>
#include <cmath>
#include <string>

#include <vitrel/host/gtk/gtk_host_p.h>
#include <vitrel/interaction/handlers.h>

using vitrel::gtk::GtkHost;
namespace vt = vitrel;
// The property declaration's types, as its rows spell them.
using vt::Bool16;
using vt::Color;
using vt::eAlignment;
using vt::eStyle;
using vt::PictureRef;

// The last press of a pointer button, for the double click; GObject's
// zeroed instance memory is its "none".
struct LastPress {
  guint button;
  guint32 time;
  double x, y;
};

struct _VitrelGtkButton {
  GtkButton parent_instance;
  GtkHost* host;
  bool spaceHeld;               // GtkButton's Space binding is not the control's
  LastPress lastPress;          // for the double click
  GdkTexture* picture;          // the picture as last given, while the control still holds it
  vt::PictureRef pictureMade;   // what the control made of it
  std::string caption;          // the caption the getter handed out last
  // A GtkButton showing what the control shows, never drawn: it measures
  // the button in the theme and place it is in. What it was made to show:
  GtkWidget* sizer;
  std::string sizerCaption;
  vt::PictureRef sizerPicture;
  int sizerAlignment;
};

G_DEFINE_TYPE(VitrelGtkButton, vitrel_gtk_button, GTK_TYPE_BUTTON)

// The enums. Their nicks are GObject's usual spelling, from which the
// bindings name the values (Vitrel.Style.ICE_BLOCK).

static_assert(VITREL_STYLE_XP_BUTTON == static_cast<int>(vt::eStyle::XP_Button) &&
              VITREL_STYLE_XP_TOOLBAR_BUTTON == static_cast<int>(vt::eStyle::XP_ToolBarButton) &&
              VITREL_STYLE_CRYSTAL == static_cast<int>(vt::eStyle::Crystal) &&
              VITREL_STYLE_ICE_BLOCK == static_cast<int>(vt::eStyle::IceBlock));
static_assert(VITREL_PICTURE_ALIGNMENT_TOP == static_cast<int>(vt::eAlignment::PIC_TOP) &&
              VITREL_PICTURE_ALIGNMENT_BOTTOM == static_cast<int>(vt::eAlignment::PIC_BOTTOM) &&
              VITREL_PICTURE_ALIGNMENT_LEFT == static_cast<int>(vt::eAlignment::PIC_LEFT) &&
              VITREL_PICTURE_ALIGNMENT_RIGHT == static_cast<int>(vt::eAlignment::PIC_RIGHT));

GType vitrel_style_get_type(void) {
  static GType type = 0;
  if (g_once_init_enter(&type)) {
    static const GEnumValue values[] = {
        {VITREL_STYLE_XP_BUTTON, "VITREL_STYLE_XP_BUTTON", "xp-button"},
        {VITREL_STYLE_XP_TOOLBAR_BUTTON, "VITREL_STYLE_XP_TOOLBAR_BUTTON", "xp-toolbar-button"},
        {VITREL_STYLE_CRYSTAL, "VITREL_STYLE_CRYSTAL", "crystal"},
        {VITREL_STYLE_ICE_BLOCK, "VITREL_STYLE_ICE_BLOCK", "ice-block"},
        {0, nullptr, nullptr}};
    g_once_init_leave(&type, g_enum_register_static(g_intern_static_string("VitrelStyle"), values));
  }
  return type;
}

GType vitrel_picture_alignment_get_type(void) {
  static GType type = 0;
  if (g_once_init_enter(&type)) {
    static const GEnumValue values[] = {
        {VITREL_PICTURE_ALIGNMENT_TOP, "VITREL_PICTURE_ALIGNMENT_TOP", "top"},
        {VITREL_PICTURE_ALIGNMENT_BOTTOM, "VITREL_PICTURE_ALIGNMENT_BOTTOM", "bottom"},
        {VITREL_PICTURE_ALIGNMENT_LEFT, "VITREL_PICTURE_ALIGNMENT_LEFT", "left"},
        {VITREL_PICTURE_ALIGNMENT_RIGHT, "VITREL_PICTURE_ALIGNMENT_RIGHT", "right"},
        {0, nullptr, nullptr}};
    g_once_init_leave(&type, g_enum_register_static(g_intern_static_string("VitrelPictureAlignment"), values));
  }
  return type;
}

namespace {

enum Signal { kMouseEnter, kMouseLeave, kSignalCount };
std::array<guint, kSignalCount> gSignals;

// Property ids: 0 is GObject's, then one per row in the declaration's order.
enum PropertyId : guint {
  kNoProperty = 0,
#define VITREL_GTK_ID(Name, ...) kProperty##Name,
  VITREL_PROPERTIES(VITREL_GTK_ID)
#undef VITREL_GTK_ID
  kPropertyEnd
};
std::array<GParamSpec*, kPropertyEnd> gSpecs;

GtkHost& HostOf(VitrelGtkButton* self) { return *self->host; }

// The C value of a property and the control's, both ways.
template <typename T>
struct CValue;
template <>
struct CValue<std::string> {
  using C = const char*;
  static GParamSpec* ParamOf(const char* name) {
    return g_param_spec_string(name, nullptr, nullptr, nullptr,
                               static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY));
  }
  static std::string From(C value) { return value != nullptr ? value : ""; }
  static void Put(GValue* out, const std::string& value) { g_value_set_string(out, value.c_str()); }
  static C Take(const GValue* in) { return g_value_get_string(in); }
};
template <>
struct CValue<Color> {
  using C = guint32;
  static GParamSpec* ParamOf(const char* name) {
    return g_param_spec_uint(name, nullptr, nullptr, 0, G_MAXUINT32, 0,
                             static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY));
  }
  static vt::Color From(C value) { return vt::Color(value); }
  static C To(vt::Color value) { return value.Value(); }
  static void Put(GValue* out, vt::Color value) { g_value_set_uint(out, value.Value()); }
  static C Take(const GValue* in) { return g_value_get_uint(in); }
};
template <>
struct CValue<Bool16> {
  using C = gboolean;
  static GParamSpec* ParamOf(const char* name) {
    return g_param_spec_boolean(name, nullptr, nullptr, FALSE,
                                static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY));
  }
  static vt::Bool16 From(C value) { return vt::ToBool16(value != FALSE); }
  static C To(vt::Bool16 value) { return vt::IsTrue(value) ? TRUE : FALSE; }
  static void Put(GValue* out, vt::Bool16 value) { g_value_set_boolean(out, To(value)); }
  static C Take(const GValue* in) { return g_value_get_boolean(in); }
};
template <typename Enum, typename CEnum, GType (*kType)()>
struct EnumValue {
  using C = CEnum;
  static GParamSpec* ParamOf(const char* name) {
    return g_param_spec_enum(name, nullptr, nullptr, kType(), 0,
                             static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY));
  }
  static Enum From(C value) { return static_cast<Enum>(value); }
  static C To(Enum value) { return static_cast<C>(value); }
  // A stored value outside the enum reads as the first value.
  static void Put(GValue* out, Enum value) {
    GEnumClass* type = static_cast<GEnumClass*>(g_type_class_ref(kType()));
    const int number = static_cast<int>(value);
    g_value_set_enum(out, g_enum_get_value(type, number) != nullptr ? number : 0);
    g_type_class_unref(type);
  }
  static C Take(const GValue* in) { return static_cast<C>(g_value_get_enum(in)); }
};
template <>
struct CValue<eStyle> : EnumValue<vt::eStyle, VitrelStyle, vitrel_style_get_type> {};
template <>
struct CValue<eAlignment> : EnumValue<vt::eAlignment, VitrelPictureAlignment, vitrel_picture_alignment_get_type> {};
template <>
struct CValue<PictureRef> {
  using C = GdkTexture*;
  static GParamSpec* ParamOf(const char* name) {
    return g_param_spec_object(name, nullptr, nullptr, GDK_TYPE_TEXTURE,
                               static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | G_PARAM_EXPLICIT_NOTIFY));
  }
  static C Take(const GValue* in) { return static_cast<GdkTexture*>(g_value_get_object(in)); }
};

// A property's change notice, once the value is known to have changed.
void NotifyIndex(VitrelGtkButton* self, guint id) { g_object_notify_by_pspec(G_OBJECT(self), gSpecs[id]); }

// Once the application has written `checked`, the button is a toggle to
// assistive technologies: GTK reads a button with a pressed state as a
// toggle button, pressed while the button is drawn checked, as it reads a
// GtkToggleButton.
void FollowChecked(VitrelGtkButton* self) {
  const bool checked = vt::IsTrue(HostOf(self).Button().Checked());
  gtk_accessible_update_state(GTK_ACCESSIBLE(self), GTK_ACCESSIBLE_STATE_PRESSED,
                              checked ? GTK_ACCESSIBLE_TRISTATE_TRUE : GTK_ACCESSIBLE_TRISTATE_FALSE, -1);
}

// Runs a setter of the control's, then notifies when the value changed.
template <typename T>
void SetAndNotify(VitrelGtkButton* self, guint id, T (vt::VitrelButton::*get)() const,
                  vt::Status (vt::VitrelButton::*set)(T), T value) {
  GtkHost& host = HostOf(self);
  if (host.IsDetached()) return;
  const T before = (host.Button().*get)();
  ++host.mSetting;
  const bool alive = host.Deliver(set, value);
  --host.mSetting;
  if (alive && id == kPropertyChecked) FollowChecked(self);
  if (alive && !((host.Button().*get)() == before)) NotifyIndex(self, id);
}

vt::PictureRef PictureOfTexture(GdkTexture* texture) {
  if (texture == nullptr) return nullptr;
  GBytes* png = gdk_texture_save_to_png_bytes(texture);
  gsize size = 0;
  const auto* data = static_cast<const std::uint8_t*>(g_bytes_get_data(png, &size));
  auto decoded = vt::Picture::Decode(data, size, "texture");
  g_bytes_unref(png);
  if (!decoded.IsOk()) return nullptr;
  return std::move(decoded).TakeValue();
}

GdkTexture* TextureOfPicture(const vt::Picture& picture) {
  const int width = picture.PixelWidth(), height = picture.PixelHeight();
  const gsize stride = static_cast<gsize>(width) * 4;
  GBytes* bytes = g_bytes_new(picture.PixelAt(0, 0), stride * static_cast<gsize>(height));
  GdkTexture* texture = gdk_memory_texture_new(width, height, GDK_MEMORY_R8G8B8A8, bytes, stride);
  g_bytes_unref(bytes);
  return texture;
}

// The label with its mnemonic marks taken out: what the control prints.
std::string ShownText(const char* label, bool underline) {
  std::string shown;
  if (label == nullptr) return shown;
  for (const char* c = label; *c != '\0'; ++c) {
    if (underline && *c == '_') {
      if (c[1] == '_') ++c;
      else continue;
    }
    shown += *c;
  }
  return shown;
}

// Where the label's mnemonic is in what the control prints: the byte
// offset of the character the first lone underscore marks, or npos.
std::size_t MnemonicIndex(const char* label) {
  if (label == nullptr) return std::string::npos;
  std::size_t shown = 0;
  for (const char* c = label; *c != '\0'; ++c, ++shown) {
    if (*c != '_') continue;
    if (c[1] == '_') {
      ++c;
      continue;
    }
    return c[1] == '\0' ? std::string::npos : shown;
  }
  return std::string::npos;
}

std::string Escaped(const std::string& caption) {
  std::string label;
  for (const char c : caption) {
    if (c == '_') label += '_';
    label += c;
  }
  return label;
}

// An assistive technology reads the button by what it prints: GtkButton
// names itself by its label as written, mnemonic marks and all, and by its
// label child on top of that.
void FollowName(VitrelGtkButton* self) {
  gtk_accessible_reset_relation(GTK_ACCESSIBLE(self), GTK_ACCESSIBLE_RELATION_LABELLED_BY);
  gtk_accessible_update_property(GTK_ACCESSIBLE(self), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 HostOf(self).Button().Caption().c_str(), -1);
}

// The label and the caption follow each other.
void OnLabelChanged(VitrelGtkButton* self) {
  GtkHost& host = HostOf(self);
  if (host.IsDetached()) return;
  GtkButton* button = GTK_BUTTON(self);
  const std::string shown = ShownText(gtk_button_get_label(button), gtk_button_get_use_underline(button));
  if (shown != host.Button().Caption()) {
    SetAndNotify<std::string>(self, kPropertyCaption, &vt::VitrelButton::Caption, &vt::VitrelButton::SetCaption, shown);
  }
  if (!host.IsDetached()) FollowName(self);
}

void FollowCaption(VitrelGtkButton* self) {
  GtkButton* button = GTK_BUTTON(self);
  const std::string& caption = HostOf(self).Button().Caption();
  if (ShownText(gtk_button_get_label(button), gtk_button_get_use_underline(button)) == caption) return;
  gtk_button_set_label(button, gtk_button_get_use_underline(button) ? Escaped(caption).c_str() : caption.c_str());
}

void OnChildChanged(VitrelGtkButton* self) {
  // GtkButton's label stays in the tree for its mnemonic, unseen: the
  // control prints the caption, and a pick finds the button.
  if (GtkWidget* child = gtk_button_get_child(GTK_BUTTON(self)); child != nullptr) {
    gtk_widget_set_can_target(child, FALSE);
  }
}

// Input codes as the control knows them.
std::int16_t ShiftOf(GdkModifierType state) {
  return static_cast<std::int16_t>(((state & GDK_SHIFT_MASK) != 0 ? 1 : 0) | ((state & GDK_CONTROL_MASK) != 0 ? 2 : 0) |
                                   ((state & GDK_ALT_MASK) != 0 ? 4 : 0));
}

std::int16_t ButtonsOf(GdkModifierType state) {
  return static_cast<std::int16_t>(((state & GDK_BUTTON1_MASK) != 0 ? 1 : 0) |
                                   ((state & GDK_BUTTON3_MASK) != 0 ? 2 : 0) |
                                   ((state & GDK_BUTTON2_MASK) != 0 ? 4 : 0));
}

std::int16_t ButtonCode(guint button) {
  switch (button) {
    case GDK_BUTTON_PRIMARY: return 1;
    case GDK_BUTTON_SECONDARY: return 2;
    case GDK_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

std::int16_t KeyCode(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return vt::interaction::kKeyEnter;
    case GDK_KEY_Escape: return 27;
    case GDK_KEY_space: return 32;
    default: break;
  }
  const guint upper = gdk_keyval_to_upper(keyval);
  return upper >= 0x21 && upper <= 0x7E ? static_cast<std::int16_t>(upper) : 0;
}

// The pointer buttons, each pressed and released on its own as the control
// hears them: a gesture follows one button at a time and gives up when a
// second is pressed during it, which would leave the first held for ever.
// A second press of the same button soon after the first, near it, is the
// double click, by GTK's settings for one.
bool IsDoubleClick(GtkWidget* widget, const LastPress& last, guint button, guint32 time, double x, double y) {
  if (last.button != button) return false;
  int doubleTime = 400, distance = 5;
  g_object_get(gtk_widget_get_settings(widget), "gtk-double-click-time", &doubleTime, "gtk-double-click-distance",
               &distance, nullptr);
  return time - last.time <= static_cast<guint32>(doubleTime) && std::abs(x - last.x) < distance &&
         std::abs(y - last.y) < distance;
}

gboolean OnPointerButton(GtkEventControllerLegacy* legacy, GdkEvent* event, VitrelGtkButton* self) {
  const GdkEventType type = gdk_event_get_event_type(event);
  if (type != GDK_BUTTON_PRESS && type != GDK_BUTTON_RELEASE) return FALSE;
  GtkWidget* widget = GTK_WIDGET(self);
  // The event's place is in its surface; the control's in the widget.
  double sx = 0, sy = 0, dx = 0, dy = 0;
  gdk_event_get_position(event, &sx, &sy);
  GtkNative* native = gtk_widget_get_native(widget);
  if (native == nullptr) return FALSE;
  gtk_native_get_surface_transform(native, &dx, &dy);
  graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(sx - dx), static_cast<float>(sy - dy)), at;
  if (!gtk_widget_compute_point(GTK_WIDGET(native), widget, &in, &at)) at = in;
  GtkHost& host = HostOf(self);
  const guint which = gdk_button_event_get_button(event);
  const std::int16_t button = ButtonCode(which);
  const std::int16_t shift = ShiftOf(gdk_event_get_modifier_state(event));
  const float scale = static_cast<float>(host.Scale());
  (void)legacy;
  if (type == GDK_BUTTON_RELEASE) {
    host.ButtonsHeld(-1);
    host.Deliver(&vt::VitrelButton::UserControl_MouseUp, button, shift, at.x * scale, at.y * scale);
    return FALSE;
  }
  if (gtk_widget_get_focus_on_click(widget)) gtk_widget_grab_focus(widget);
  host.ButtonsHeld(1);
  const guint32 time = gdk_event_get_time(event);
  if (IsDoubleClick(widget, self->lastPress, which, time, at.x, at.y)) {
    self->lastPress = LastPress{};  // a third press starts over
    host.Deliver(&vt::VitrelButton::UserControl_DblClick);
    return FALSE;
  }
  self->lastPress = LastPress{which, time, at.x, at.y};
  host.Deliver(&vt::VitrelButton::UserControl_MouseDown, button, shift, at.x * scale, at.y * scale);
  return FALSE;
}

void OnMotion(GtkEventControllerMotion* motion, double x, double y, VitrelGtkButton* self) {
  GtkHost& host = HostOf(self);
  const GdkModifierType state = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(motion));
  const float scale = static_cast<float>(host.Scale());
  host.Deliver(&vt::VitrelButton::UserControl_MouseMove, ButtonsOf(state), ShiftOf(state),
               static_cast<float>(x) * scale, static_cast<float>(y) * scale);
}

void OnEnter(GtkEventControllerMotion* motion, double x, double y, VitrelGtkButton* self) {
  HostOf(self).PointerCrossed(true);
  OnMotion(motion, x, y, self);
}

void OnLeave(GtkEventControllerMotion*, VitrelGtkButton* self) { HostOf(self).PointerCrossed(false); }

gboolean OnKeyPressed(GtkEventControllerKey* keys, guint keyval, guint, GdkModifierType state, VitrelGtkButton* self) {
  (void)keys;
  const std::int16_t code = KeyCode(keyval);
  // Only Enter presses the control: GtkButton's Space binding, which runs
  // after this, is ignored (Activate), and the key goes on to the window.
  self->spaceHeld = keyval == GDK_KEY_space || keyval == GDK_KEY_KP_Space;
  if (!HostOf(self).Deliver(&vt::VitrelButton::UserControl_KeyDown, code, ShiftOf(state))) return TRUE;
  // Enter is the control's own; every other key goes on.
  return code == vt::interaction::kKeyEnter ? TRUE : FALSE;
}

void OnKeyReleased(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, VitrelGtkButton* self) {
  self->spaceHeld = false;
  HostOf(self).Deliver(&vt::VitrelButton::UserControl_KeyUp, KeyCode(keyval), ShiftOf(state));
}

void OnFocusIn(GtkEventControllerFocus*, VitrelGtkButton* self) {
  HostOf(self).Deliver(&vt::VitrelButton::UserControl_EnterFocus);
}
void OnFocusOut(GtkEventControllerFocus*, VitrelGtkButton* self) {
  HostOf(self).Deliver(&vt::VitrelButton::UserControl_ExitFocus);
}

// GTK's own activations (a mnemonic, the default widget,
// gtk_widget_activate, an assistive technology's press) press and release
// the control by the keyboard path, so that the control draws them and
// raises the one click. Space is no key of the control's.
void Activate(GtkButton* button) {
  if (VITREL_GTK_BUTTON(button)->spaceHeld) return;
  GtkHost& host = HostOf(VITREL_GTK_BUTTON(button));
  if (!host.Deliver(&vt::VitrelButton::UserControl_KeyDown, vt::interaction::kKeyEnter, std::int16_t{0})) return;
  host.Deliver(&vt::VitrelButton::UserControl_KeyUp, vt::interaction::kKeyEnter, std::int16_t{0});
}

// The sizer made to show the control's caption and picture as a GtkButton
// would: a label, or the picture and a label in a box in the alignment's
// order. Neither mnemonic nor focus of its own. Made again after each
// change the control announces.
void UpdateSizer(VitrelGtkButton* self) {
  const vt::VitrelButton& control = HostOf(self).Button();
  const std::string& caption = control.Caption();
  const vt::PictureRef& picture = control.Picture();
  const int alignment = static_cast<int>(control.PictureAlignment());
  if (caption == self->sizerCaption && picture == self->sizerPicture && alignment == self->sizerAlignment) return;
  self->sizerCaption = caption;
  self->sizerPicture = picture;
  self->sizerAlignment = alignment;
  GtkButton* sizer = GTK_BUTTON(self->sizer);
  if (picture == nullptr) {
    gtk_button_set_label(sizer, caption.c_str());
    return;
  }
  const auto placed = static_cast<vt::eAlignment>(alignment);
  const bool beside = placed == vt::eAlignment::PIC_LEFT || placed == vt::eAlignment::PIC_RIGHT;
  GtkWidget* box = gtk_box_new(beside ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, 0);
  GdkTexture* texture = TextureOfPicture(*picture);
  GtkWidget* image = gtk_picture_new_for_paintable(GDK_PAINTABLE(texture));
  g_object_unref(texture);
  gtk_picture_set_can_shrink(GTK_PICTURE(image), FALSE);
  GtkWidget* label = gtk_label_new(caption.c_str());
  const bool pictureFirst = placed != vt::eAlignment::PIC_BOTTOM && placed != vt::eAlignment::PIC_RIGHT;
  gtk_box_append(GTK_BOX(box), pictureFirst ? image : label);
  gtk_box_append(GTK_BOX(box), pictureFirst ? label : image);
  gtk_button_set_child(sizer, box);
}

// Size: what a GtkButton showing the same caption and picture measures
// where this button is, so that it lines up with GtkButton neighbours; at
// the least the caption as the control prints it with air around it (the
// control draws at any size, and a size asked for below a GtkButton's
// least is kept).
void Measure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum, int* natural, int* minimumBaseline,
             int* naturalBaseline) {
  VitrelGtkButton* self = VITREL_GTK_BUTTON(widget);
  GtkHost& host = HostOf(self);
  const int scale = std::max(1, host.Scale());
  int width = 0, height = 0;
  if (const std::shared_ptr<vt::Font> font = host.BufferFont(); font != nullptr) {
    const auto layout = font->Layout(host.Button().Caption());
    width = layout->Width() / scale;
    height = layout->Height() / scale;
  }
  if (const vt::PictureRef& picture = host.Button().Picture(); picture != nullptr) {
    const auto placed = host.Button().PictureAlignment();
    if (placed == vt::eAlignment::PIC_LEFT || placed == vt::eAlignment::PIC_RIGHT) {
      width += picture->PixelWidth();
      height = std::max(height, picture->PixelHeight());
    } else {
      width = std::max(width, picture->PixelWidth());
      height += picture->PixelHeight();
    }
  }
  const int least = std::max(orientation == GTK_ORIENTATION_HORIZONTAL ? width + 16 : height + 10, 16);
  int sized = 0;
  gtk_widget_measure(self->sizer, orientation, -1, nullptr, &sized, nullptr, nullptr);
  *natural = std::max(sized, least);
  *minimum = least;
  *minimumBaseline = *naturalBaseline = -1;
}

void Allocate(GtkWidget* widget, int width, int height, int baseline) {
  if (GtkWidget* child = gtk_button_get_child(GTK_BUTTON(widget)); child != nullptr) {
    gtk_widget_allocate(child, width, height, baseline, nullptr);
  }
  // The sizer, never drawn, at no less than it asks.
  GtkWidget* sizer = VITREL_GTK_BUTTON(widget)->sizer;
  int sizerWidth = 0, sizerHeight = 0;
  gtk_widget_measure(sizer, GTK_ORIENTATION_HORIZONTAL, -1, &sizerWidth, nullptr, nullptr, nullptr);
  gtk_widget_measure(sizer, GTK_ORIENTATION_VERTICAL, -1, &sizerHeight, nullptr, nullptr, nullptr);
  gtk_widget_allocate(sizer, std::max(width, sizerWidth), std::max(height, sizerHeight), -1, nullptr);
  HostOf(VITREL_GTK_BUTTON(widget)).Allocated(width, height);
}

GtkSizeRequestMode RequestMode(GtkWidget*) { return GTK_SIZE_REQUEST_CONSTANT_SIZE; }

}  // namespace

// The accessors, one pair per row of the declaration.
#define VITREL_GTK_ACCESSORS_PLAIN(Name, Type, snake)                                                            \
  CValue<Type>::C vitrel_gtk_button_get_##snake(VitrelGtkButton* button) {                                  \
    g_return_val_if_fail(VITREL_IS_GTK_BUTTON(button), CValue<Type>::C{});                                                   \
    return CValue<Type>::To(HostOf(button).Button().Name());                                                \
  }                                                                                                             \
  void vitrel_gtk_button_set_##snake(VitrelGtkButton* button, CValue<Type>::C value) {                      \
    g_return_if_fail(VITREL_IS_GTK_BUTTON(button));                                                             \
    SetAndNotify<Type>(button, kProperty##Name, &vt::VitrelButton::Name, &vt::VitrelButton::Set##Name,      \
                           CValue<Type>::From(value));                                                      \
  }
#define VITREL_GTK_ACCESSORS(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, qtSetter, \
                             QtType, Qt, snake)                                                                   \
  VITREL_GTK_ACCESSORS_##Bag(Name, Type, snake)
#define VITREL_GTK_ACCESSORS_Integer VITREL_GTK_ACCESSORS_PLAIN
#define VITREL_GTK_ACCESSORS_Boolean VITREL_GTK_ACCESSORS_PLAIN
#define VITREL_GTK_ACCESSORS_Color VITREL_GTK_ACCESSORS_PLAIN
#define VITREL_GTK_ACCESSORS_String(Name, Type, snake)                                                 \
  const char* vitrel_gtk_button_get_##snake(VitrelGtkButton* button) {                               \
    g_return_val_if_fail(VITREL_IS_GTK_BUTTON(button), nullptr);                                     \
    button->caption = HostOf(button).Button().Name();                                                \
    return button->caption.c_str();                                                                  \
  }                                                                                                  \
  void vitrel_gtk_button_set_##snake(VitrelGtkButton* button, const char* value) {                   \
    g_return_if_fail(VITREL_IS_GTK_BUTTON(button));                                                  \
    SetAndNotify<Type>(button, kProperty##Name, &vt::VitrelButton::Name,                         \
                           &vt::VitrelButton::Set##Name, CValue<Type>::From(value));             \
  }
#define VITREL_GTK_ACCESSORS_Picture(Name, Type, snake)                                                \
  GdkTexture* vitrel_gtk_button_get_##snake(VitrelGtkButton* button) {                               \
    g_return_val_if_fail(VITREL_IS_GTK_BUTTON(button), nullptr);                                     \
    const vt::PictureRef& held = HostOf(button).Button().Name();                                     \
    if (held != button->pictureMade) {                                                               \
      g_clear_object(&button->picture);                                                              \
      button->pictureMade = held;                                                                    \
      if (held != nullptr) button->picture = TextureOfPicture(*held);                                \
    }                                                                                                \
    return button->picture;                                                                          \
  }                                                                                                  \
  void vitrel_gtk_button_set_##snake(VitrelGtkButton* button, GdkTexture* value) {                   \
    g_return_if_fail(VITREL_IS_GTK_BUTTON(button));                                                  \
    if (value == button->picture && (value == nullptr) == (button->pictureMade == nullptr)) return;  \
    vt::PictureRef made = PictureOfTexture(value);                                                   \
    g_set_object(&button->picture, value);                                                           \
    button->pictureMade = made;                                                                      \
    SetAndNotify<Type>(button, kProperty##Name, &vt::VitrelButton::Name,                         \
                           &vt::VitrelButton::Set##Name, made);                                      \
  }

extern "C" {
VITREL_PROPERTIES(VITREL_GTK_ACCESSORS)
}
#undef VITREL_GTK_ACCESSORS

namespace vitrel::gtk {

GtkHost& GtkHost::Of(VitrelGtkButton* button) { return *button->host; }

void GtkHost::Announce(std::string_view name) {
  VitrelGtkButton* self = &q;
  if (name == property::kCaption) FollowCaption(self);
  // Before the layout measures again: a change made while it measures
  // would be measured a frame late.
  UpdateSizer(self);
  if (mSetting > 0) return;
  guint id = 1;
  for (const PropertyRow& row : AllProperties()) {
    if (row.name == name) NotifyIndex(self, id);
    ++id;
  }
}

}  // namespace vitrel::gtk

static void vitrel_gtk_button_get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  VitrelGtkButton* self = VITREL_GTK_BUTTON(object);
  switch (id) {
#define VITREL_GTK_GET(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, qtSetter, QtType, \
                       Qt, snake)                                                                                   \
  case kProperty##Name: VITREL_GTK_GET_##Bag(Name, Type, snake); break;
#define VITREL_GTK_GET_PLAIN(Name, Type, snake) CValue<Type>::Put(value, HostOf(self).Button().Name())
#define VITREL_GTK_GET_Integer VITREL_GTK_GET_PLAIN
#define VITREL_GTK_GET_Boolean VITREL_GTK_GET_PLAIN
#define VITREL_GTK_GET_Color VITREL_GTK_GET_PLAIN
#define VITREL_GTK_GET_String VITREL_GTK_GET_PLAIN
#define VITREL_GTK_GET_Picture(Name, Type, snake) g_value_set_object(value, vitrel_gtk_button_get_##snake(self))
    VITREL_PROPERTIES(VITREL_GTK_GET)
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec); break;
  }
}

static void vitrel_gtk_button_set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  VitrelGtkButton* self = VITREL_GTK_BUTTON(object);
  switch (id) {
#define VITREL_GTK_SET(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, qtSetter, QtType, \
                       Qt, snake)                                                                                   \
  case kProperty##Name: vitrel_gtk_button_set_##snake(self, CValue<Type>::Take(value)); break;
    VITREL_PROPERTIES(VITREL_GTK_SET)
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec); break;
  }
}

static gboolean vitrel_gtk_button_contains(GtkWidget* widget, double x, double y) {
  // Clicks and hover in the transparent corners reach what lies beneath.
  return HostOf(VITREL_GTK_BUTTON(widget)).IsOpaqueAt(x, y) ? TRUE : FALSE;
}

static void vitrel_gtk_button_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
  // Only the control paints: neither the theme's button nor the label.
  GdkTexture* texture = HostOf(VITREL_GTK_BUTTON(widget)).Texture();
  if (texture == nullptr) return;
  const int scale = std::max(1, HostOf(VITREL_GTK_BUTTON(widget)).Scale());
  const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0.0f, 0.0f, static_cast<float>(gdk_texture_get_width(texture)) / scale,
                                                    static_cast<float>(gdk_texture_get_height(texture)) / scale);
  gtk_snapshot_append_texture(snapshot, texture, &bounds);
  // The mnemonic underlined while the window shows mnemonics (Alt held, or
  // the window told to), in the caption's black, as a label underlines it.
  GtkRoot* root = gtk_widget_get_root(widget);
  GtkButton* button = GTK_BUTTON(widget);
  if (!GTK_IS_WINDOW(root) || !gtk_window_get_mnemonics_visible(GTK_WINDOW(root)) ||
      !gtk_button_get_use_underline(button)) {
    return;
  }
  const std::size_t index = MnemonicIndex(gtk_button_get_label(button));
  if (const auto underline = HostOf(VITREL_GTK_BUTTON(widget)).MnemonicUnderline(index); underline.has_value()) {
    const GdkRGBA ink = {0.0f, 0.0f, 0.0f, 1.0f};
    gtk_snapshot_append_color(snapshot, &ink, &*underline);
  }
}

// The window's mnemonics-visible decides whether the mnemonic is underlined.
static void vitrel_gtk_button_root(GtkWidget* widget) {
  GTK_WIDGET_CLASS(vitrel_gtk_button_parent_class)->root(widget);
  if (GtkRoot* root = gtk_widget_get_root(widget); GTK_IS_WINDOW(root)) {
    g_signal_connect_object(root, "notify::mnemonics-visible", G_CALLBACK(gtk_widget_queue_draw), widget,
                            G_CONNECT_SWAPPED);
  }
}

static void vitrel_gtk_button_unroot(GtkWidget* widget) {
  if (GtkRoot* root = gtk_widget_get_root(widget); root != nullptr) {
    g_signal_handlers_disconnect_by_func(root, reinterpret_cast<gpointer>(gtk_widget_queue_draw), widget);
  }
  GTK_WIDGET_CLASS(vitrel_gtk_button_parent_class)->unroot(widget);
}

static void vitrel_gtk_button_dispose(GObject* object) {
  VitrelGtkButton* self = VITREL_GTK_BUTTON(object);
  if (self->host != nullptr) self->host->Detach();
  g_clear_pointer(&self->sizer, gtk_widget_unparent);
  G_OBJECT_CLASS(vitrel_gtk_button_parent_class)->dispose(object);
}

static void vitrel_gtk_button_finalize(GObject* object) {
  VitrelGtkButton* self = VITREL_GTK_BUTTON(object);
  delete self->host;
  g_clear_object(&self->picture);
  self->pictureMade.~shared_ptr();
  self->caption.~basic_string();
  self->sizerCaption.~basic_string();
  self->sizerPicture.~shared_ptr();
  G_OBJECT_CLASS(vitrel_gtk_button_parent_class)->finalize(object);
}

static void vitrel_gtk_button_class_init(VitrelGtkButtonClass* klass) {
  GObjectClass* object = G_OBJECT_CLASS(klass);
  object->get_property = vitrel_gtk_button_get_property;
  object->set_property = vitrel_gtk_button_set_property;
  object->dispose = vitrel_gtk_button_dispose;
  object->finalize = vitrel_gtk_button_finalize;
#define VITREL_GTK_SPEC(Name, Type, Bag, Setter, Notice, Default, Flags, Option, Help, camel, dashed, ...) \
  gSpecs[kProperty##Name] = CValue<Type>::ParamOf(dashed);
  VITREL_PROPERTIES(VITREL_GTK_SPEC)
#undef VITREL_GTK_SPEC
  g_object_class_install_properties(object, kPropertyEnd, gSpecs.data());

  GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
  widget->contains = vitrel_gtk_button_contains;
  widget->snapshot = vitrel_gtk_button_snapshot;
  widget->root = vitrel_gtk_button_root;
  widget->unroot = vitrel_gtk_button_unroot;
  gtk_widget_class_set_css_name(widget, "vitrelbutton");
  GTK_BUTTON_CLASS(klass)->activate = Activate;

  const GType type = G_TYPE_FROM_CLASS(klass);
  gSignals[kMouseEnter] = g_signal_new("mouse-enter", type, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
  gSignals[kMouseLeave] = g_signal_new("mouse-leave", type, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
}

static void vitrel_gtk_button_init(VitrelGtkButton* self) {
  new (&self->pictureMade) vt::PictureRef();
  new (&self->caption) std::string();
  new (&self->sizerCaption) std::string();
  new (&self->sizerPicture) vt::PictureRef();
  self->sizerAlignment = -1;
  GtkWidget* widget = GTK_WIDGET(self);
  // Measured only: never drawn, picked, focused nor read by an assistive
  // technology. It stays visible to GTK's layout, so that a change of its
  // size in the theme (a style provider added, another theme) reaches the
  // button's own measure.
  self->sizer = gtk_button_new();
  gtk_widget_set_parent(self->sizer, widget);
  gtk_widget_set_can_target(self->sizer, FALSE);
  gtk_widget_set_can_focus(self->sizer, FALSE);
  gtk_widget_set_focusable(self->sizer, FALSE);
  gtk_accessible_update_state(GTK_ACCESSIBLE(self->sizer), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
  // GtkButton's own pointer and key handling gives way to the control's.
  GListModel* controllers = gtk_widget_observe_controllers(widget);
  for (guint i = g_list_model_get_n_items(controllers); i-- > 0;) {
    auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
    if (!GTK_IS_SHORTCUT_CONTROLLER(controller)) gtk_widget_remove_controller(widget, controller);
    g_object_unref(controller);
  }
  g_object_unref(controllers);
  gtk_widget_set_layout_manager(widget, gtk_custom_layout_new(RequestMode, Measure, Allocate));

  GtkEventController* buttons = gtk_event_controller_legacy_new();  // every button, as the control takes them
  g_signal_connect(buttons, "event", G_CALLBACK(OnPointerButton), self);
  gtk_widget_add_controller(widget, buttons);
  GtkEventController* motion = gtk_event_controller_motion_new();
  g_signal_connect(motion, "enter", G_CALLBACK(OnEnter), self);
  g_signal_connect(motion, "motion", G_CALLBACK(OnMotion), self);
  g_signal_connect(motion, "leave", G_CALLBACK(OnLeave), self);
  gtk_widget_add_controller(widget, motion);
  GtkEventController* keys = gtk_event_controller_key_new();
  // Before GtkButton's bindings, which would activate on Enter as well.
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(OnKeyPressed), self);
  g_signal_connect(keys, "key-released", G_CALLBACK(OnKeyReleased), self);
  gtk_widget_add_controller(widget, keys);
  GtkEventController* focus = gtk_event_controller_focus_new();
  g_signal_connect(focus, "enter", G_CALLBACK(OnFocusIn), self);
  g_signal_connect(focus, "leave", G_CALLBACK(OnFocusOut), self);
  gtk_widget_add_controller(widget, focus);

  gtk_button_set_use_underline(GTK_BUTTON(self), TRUE);
  g_signal_connect_swapped(self, "notify::label", G_CALLBACK(OnLabelChanged), self);
  g_signal_connect_swapped(self, "notify::use-underline", G_CALLBACK(OnLabelChanged), self);
  g_signal_connect_swapped(self, "notify::child", G_CALLBACK(OnChildChanged), self);
  // A button made insensitive under the pointer hears no leave from GTK.
  g_signal_connect_swapped(self, "notify::sensitive", G_CALLBACK(+[](VitrelGtkButton* button) {
                             if (!HostOf(button).IsDetached()) HostOf(button).HoverMayHaveEnded();
                           }),
                           self);
  g_signal_connect_swapped(self, "notify::scale-factor", G_CALLBACK(+[](VitrelGtkButton* button) {
                             HostOf(button).FollowScale();
                           }),
                           self);

  self->host = new GtkHost(*self);
  self->host->Open();
  FollowCaption(self);
  UpdateSizer(self);
}

GtkWidget* vitrel_gtk_button_new(void) { return GTK_WIDGET(g_object_new(VITREL_TYPE_GTK_BUTTON, nullptr)); }

GtkWidget* vitrel_gtk_button_new_with_label(const char* label) {
  return GTK_WIDGET(g_object_new(VITREL_TYPE_GTK_BUTTON, "label", label, nullptr));
}

void vitrel_gtk_button_set_container_color(VitrelGtkButton* button, const GdkRGBA* color) {
  g_return_if_fail(VITREL_IS_GTK_BUTTON(button));
  if (color == nullptr) {
    HostOf(button).SetContainerColor(std::nullopt);
    return;
  }
  HostOf(button).SetContainerColor(vitrel::gtk::ColorOfRgba(*color));
}
