#pragma once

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
//
// The list needs nothing but the preprocessor; each expansion reads the
// columns it needs and ignores the others.

// clang-format off
#define VITREL_PROPERTIES(X) \
  X(Caption, std::string, String, Redraw, Announced, HostName, Draws | SizeHint | Omit, \
    "--caption", "the caption (default: that of an empty property bag, \"VitrelButton\")", \
    caption, "caption", setCaption, QString, Own) \
  X(Picture, PictureRef, Picture, Redraw, Announced, Zero, Draws | SizeHint | Omit, \
    "--picture", "a PNG or JPEG file, or - for standard input", \
    picture, "picture", setPicture, QPixmap, Own) \
  X(PictureAlignment, eAlignment, Integer, RedrawIfChanged, Announced, Zero, Draws | SizeHint | Omit, \
    "--align", "the picture against the caption: top | bottom | left | right, or a number", \
    pictureAlignment, "picture-alignment", setPictureAlignment, Alignment, Value) \
  X(Style, eStyle, Integer, Own, Announced, Zero, Draws | SizeHint | Omit, \
    "--style", "xp | toolbar | crystal | iceblock, XP_Button ... IceBlock, or a number (one outside 0...3 draws nothing)", \
    buttonStyle, "button-style", setButtonStyle, Style, Value) \
  X(Checked, Bool16, Boolean, Own, Announced, Current, Draws, \
    "--checked", "the Checked property", \
    checked, "checked", setChecked, bool, Own) \
  X(ColorButtonHover, Color, Color, Resize, Silent, Given(VitrelButton::kDefaultColorButtonHover), Draws, \
    "--color-hover", "ColorButtonHover: #RRGGBB, or the stored integer (decimal, 0x... or &H...)", \
    colorButtonHover, "color-button-hover", setColorButtonHover, QColor, Value) \
  X(ColorButtonUp, Color, Color, Resize, Silent, Given(VitrelButton::kDefaultColorButtonUp), Draws, \
    "--color-up", "ColorButtonUp", \
    colorButtonUp, "color-button-up", setColorButtonUp, QColor, Value) \
  X(ColorButtonDown, Color, Color, Resize, Silent, Given(VitrelButton::kDefaultColorButtonDown), Draws, \
    "--color-down", "ColorButtonDown", \
    colorButtonDown, "color-button-down", setColorButtonDown, QColor, Value) \
  X(ColorBright, Color, Color, Resize, Silent, Given(VitrelButton::kDefaultColorBright), Draws, \
    "--color-bright", "ColorBright", \
    colorBright, "color-bright", setColorBright, QColor, Value) \
  X(DisplayHand, Bool16, Boolean, Store, Silent, Zero, None, \
    "", "", \
    displayHand, "display-hand", setDisplayHand, bool, Value)
// clang-format on
