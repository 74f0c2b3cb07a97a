#pragma once

/// @file
/// VITREL_PROPERTIES: the one list of VitrelButton's properties.

// Every property of VitrelButton, declared once. The control's getters,
// setters and state, the property table (properties.h) with persistence,
// the document reader and `play set`, the command line's options and the
// Qt widget's property surface are expanded from this list, so a property
// is its row here and the code that draws it.
//
// One row a property, X(...) with these columns, in the order a property
// bag reads and writes them:
//
//   Name      the published name: the C++ getter (Set<Name> the setter), the
//             bag key, the name of `play`'s `set`, the Qt property and its
//             <Name>Changed signal
//   Type      the C++ type of the getter and setter
//   Bag       how a bag holds it: String, Picture, Integer (stored as it is,
//             in range or not), Boolean (true is -1) or Color (the stored
//             32-bit value)
//   Setter    what the setter does after storing: Store (nothing more),
//             Resize (the control's resize, which redraws), Redraw,
//             RedrawIfChanged (an unchanged value returns at once), or Own
//             (written by hand in vitrel_button.cpp)
//   Notice    Announced: the setter tells the host (ControlHost::
//             PropertyChanged); Silent: it does not, and a host that signals
//             changes compares before and after
//   Default   what a read of a bag without the key takes, and what a new
//             instance placed at design time gets: Zero, HostName (the
//             control's name as the host gives it), Current (a read keeps
//             the value; a new instance has zero) or Given(value)
//   Flags     Draws (a change can change the pixels), SizeHint (a change can
//             change a host's size hints), Omit (a write hands the bag the
//             default, so that the bag may leave the key out), or None
//   Option    the command line's option, "" for none; Help its help text
//   camel     the name in lower camel case: the Qt getter and a C++ host's
//             field; dashed the same name with dashes, for hosts that spell
//             names so
//   qtSetter  the Qt setter; QtType the Qt property's type; Qt is Value when
//             the widget's accessors are made from this row, Own when the
//             widget writes them by hand (their Qt counterparts, text, icon
//             and checkable, come with them)
//   snake     the name in snake case: the C functions of hosts that spell
//             names so (vitrel_gtk_button_set_<snake>)
//
// The list needs nothing but the preprocessor; each expansion reads the
// columns it needs and ignores the others.

// clang-format off
/// Expands X(...) once for every property of VitrelButton, in the order a
/// property bag reads and writes them; the comment above it in this header
/// names the columns.
#define VITREL_PROPERTIES(X) \
  X(Caption, std::string, String, Redraw, Announced, HostName, Draws | SizeHint | Omit, \
    "--caption", "the caption (default: that of an empty property bag, \"VitrelButton\")", \
    caption, "caption", setCaption, QString, Own, caption) \
  X(Picture, PictureRef, Picture, Redraw, Announced, Zero, Draws | SizeHint | Omit, \
    "--picture", "a PNG or JPEG file, or - for standard input", \
    picture, "picture", setPicture, QPixmap, Own, picture) \
  X(PictureAlignment, eAlignment, Integer, RedrawIfChanged, Announced, Zero, Draws | SizeHint | Omit, \
    "--align", "the picture against the caption: top | bottom | left | right, or a number", \
    pictureAlignment, "picture-alignment", setPictureAlignment, Alignment, Value, picture_alignment) \
  X(Style, eStyle, Integer, Own, Announced, Zero, Draws | SizeHint | Omit, \
    "--style", "the style: its short or published name, or a number", \
    buttonStyle, "button-style", setButtonStyle, Style, Value, button_style) \
  X(Checked, Bool16, Boolean, Own, Announced, Current, Draws, \
    "--checked", "the Checked property", \
    checked, "checked", setChecked, bool, Own, checked) \
  X(ColorButtonHover, Color, Color, Resize, Silent, Given(VitrelButton::kDefaultColorButtonHover), Draws, \
    "--color-hover", "ColorButtonHover: #RRGGBB, or the stored integer (decimal, 0x... or &H...)", \
    colorButtonHover, "color-button-hover", setColorButtonHover, QColor, Value, color_button_hover) \
  X(ColorButtonUp, Color, Color, Resize, Silent, Given(VitrelButton::kDefaultColorButtonUp), Draws, \
    "--color-up", "ColorButtonUp", \
    colorButtonUp, "color-button-up", setColorButtonUp, QColor, Value, color_button_up) \
  X(ColorButtonDown, Color, Color, Resize, Silent, Given(VitrelButton::kDefaultColorButtonDown), Draws, \
    "--color-down", "ColorButtonDown", \
    colorButtonDown, "color-button-down", setColorButtonDown, QColor, Value, color_button_down) \
  X(ColorBright, Color, Color, Resize, Silent, Given(VitrelButton::kDefaultColorBright), Draws, \
    "--color-bright", "ColorBright", \
    colorBright, "color-bright", setColorBright, QColor, Value, color_bright) \
  X(DisplayHand, Bool16, Boolean, Store, Silent, Zero, None, \
    "", "", \
    displayHand, "display-hand", setDisplayHand, bool, Value, display_hand)
// clang-format on
