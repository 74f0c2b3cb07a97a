#pragma once

/// @file
/// The GTK 4 button of Vitrel, a C header (C and C++): VitrelGtkButton, a
/// GtkButton whose face the control paints, its enumerations and accessors.
/// The comments below are gtk-doc's, which GObject introspection reads.

/* VitrelGtkButton: the self-painting push button in a GTK 4 window. A
 * GtkButton, so that it goes wherever one goes (dialog action areas, default
 * widgets, actions, mnemonics); the control decides its looks and clicks.
 * Usable from C and C++, and through GObject introspection as
 * Vitrel.GtkButton. */

#include <gtk/gtk.h>

G_BEGIN_DECLS

/**
 * VitrelStyle:
 * @VITREL_STYLE_XP_BUTTON: a shaded face with softened corners, in fixed colours
 * @VITREL_STYLE_XP_TOOLBAR_BUTTON: the flat toolbar style
 * @VITREL_STYLE_CRYSTAL: a glassy, rounded face with shaded edges
 * @VITREL_STYLE_ICE_BLOCK: a flatter rounded block with a glow at its centre
 *
 * The button's style (the button-style property).
 */
typedef enum {
  VITREL_STYLE_XP_BUTTON = 0,
  VITREL_STYLE_XP_TOOLBAR_BUTTON = 1,
  VITREL_STYLE_CRYSTAL = 2,
  VITREL_STYLE_ICE_BLOCK = 3
} VitrelStyle;

/**
 * VitrelPictureAlignment:
 * @VITREL_PICTURE_ALIGNMENT_TOP: the picture above the caption
 * @VITREL_PICTURE_ALIGNMENT_BOTTOM: below the caption
 * @VITREL_PICTURE_ALIGNMENT_LEFT: left of the caption
 * @VITREL_PICTURE_ALIGNMENT_RIGHT: right of the caption
 *
 * Where the picture sits against the caption (the picture-alignment property).
 */
typedef enum {
  VITREL_PICTURE_ALIGNMENT_TOP = 0,
  VITREL_PICTURE_ALIGNMENT_BOTTOM = 1,
  VITREL_PICTURE_ALIGNMENT_LEFT = 2,
  VITREL_PICTURE_ALIGNMENT_RIGHT = 3
} VitrelPictureAlignment;

/// The GType of #VitrelStyle, registered on first use.
GType vitrel_style_get_type (void) G_GNUC_CONST;
/// The GType of #VitrelStyle.
#define VITREL_TYPE_STYLE (vitrel_style_get_type ())
/// The GType of #VitrelPictureAlignment, registered on first use.
GType vitrel_picture_alignment_get_type (void) G_GNUC_CONST;
/// The GType of #VitrelPictureAlignment.
#define VITREL_TYPE_PICTURE_ALIGNMENT (vitrel_picture_alignment_get_type ())

/// The GType of #VitrelGtkButton.
#define VITREL_TYPE_GTK_BUTTON (vitrel_gtk_button_get_type ())
/// The button: a final GtkButton whose face the control paints. Its
/// properties are the control's ten under dashed names (button-style,
/// picture-alignment, caption, picture, color-button-up, color-button-down,
/// color-button-hover, color-bright, checked, display-hand), each with
/// notify:: when it changes; its signals are GtkButton's clicked and
/// activate, and mouse-enter and mouse-leave. G_DECLARE_FINAL_TYPE also
/// declares vitrel_gtk_button_get_type(), VITREL_GTK_BUTTON() and
/// VITREL_IS_GTK_BUTTON().
G_DECLARE_FINAL_TYPE (VitrelGtkButton, vitrel_gtk_button, VITREL, GTK_BUTTON, GtkButton)

/**
 * vitrel_gtk_button_new:
 *
 * Returns: (transfer floating): a button with the caption of a new button
 */
GtkWidget *vitrel_gtk_button_new (void);
/**
 * vitrel_gtk_button_new_with_label:
 * @label: the label; an underscore marks the mnemonic, two print one
 *
 * Returns: (transfer floating): a button printing @label
 */
GtkWidget *vitrel_gtk_button_new_with_label (const char *label);

/**
 * vitrel_gtk_button_set_container_color:
 * @button: a #VitrelGtkButton
 * @color: (nullable): the colour of what lies behind the button, or %NULL to
 *   take it from the parent's style again
 *
 * The background the button blends its corners against.
 */
void vitrel_gtk_button_set_container_color (VitrelGtkButton *button, const GdkRGBA *color);

/* Accessors of the properties, one pair each. Colours are the stored 32-bit
 * values (0x00BBGGRR, or a system colour). */

/**
 * vitrel_gtk_button_get_caption:
 * @button: a #VitrelGtkButton
 * Returns: (transfer none): what the button prints
 */
const char *vitrel_gtk_button_get_caption (VitrelGtkButton *button);
/**
 * vitrel_gtk_button_set_caption:
 * @button: a #VitrelGtkButton
 * @value: what the button prints, underscores and all
 */
void vitrel_gtk_button_set_caption (VitrelGtkButton *button, const char *value);
/**
 * vitrel_gtk_button_get_picture:
 * @button: a #VitrelGtkButton
 * Returns: (transfer none) (nullable): the picture beside the caption
 */
GdkTexture *vitrel_gtk_button_get_picture (VitrelGtkButton *button);
/**
 * vitrel_gtk_button_set_picture:
 * @button: a #VitrelGtkButton
 * @value: (nullable): the picture beside the caption, or %NULL for none
 */
void vitrel_gtk_button_set_picture (VitrelGtkButton *button, GdkTexture *value);
/**
 * vitrel_gtk_button_get_picture_alignment:
 * @button: a #VitrelGtkButton
 * Returns: where the picture sits
 */
VitrelPictureAlignment vitrel_gtk_button_get_picture_alignment (VitrelGtkButton *button);
/**
 * vitrel_gtk_button_set_picture_alignment:
 * @button: a #VitrelGtkButton
 * @value: where the picture sits
 */
void vitrel_gtk_button_set_picture_alignment (VitrelGtkButton *button, VitrelPictureAlignment value);
/**
 * vitrel_gtk_button_get_button_style:
 * @button: a #VitrelGtkButton
 * Returns: the style
 */
VitrelStyle vitrel_gtk_button_get_button_style (VitrelGtkButton *button);
/**
 * vitrel_gtk_button_set_button_style:
 * @button: a #VitrelGtkButton
 * @value: the style
 */
void vitrel_gtk_button_set_button_style (VitrelGtkButton *button, VitrelStyle value);
/**
 * vitrel_gtk_button_get_checked:
 * @button: a #VitrelGtkButton
 * Returns: whether the button is drawn checked
 */
gboolean vitrel_gtk_button_get_checked (VitrelGtkButton *button);
/**
 * vitrel_gtk_button_set_checked:
 * @button: a #VitrelGtkButton
 * @value: whether the button is drawn checked
 */
void vitrel_gtk_button_set_checked (VitrelGtkButton *button, gboolean value);
/**
 * vitrel_gtk_button_get_color_button_hover:
 * @button: a #VitrelGtkButton
 * Returns: the face colour under the pointer
 */
guint32 vitrel_gtk_button_get_color_button_hover (VitrelGtkButton *button);
/**
 * vitrel_gtk_button_set_color_button_hover:
 * @button: a #VitrelGtkButton
 * @value: the face colour under the pointer
 */
void vitrel_gtk_button_set_color_button_hover (VitrelGtkButton *button, guint32 value);
/**
 * vitrel_gtk_button_get_color_button_up:
 * @button: a #VitrelGtkButton
 * Returns: the face colour at rest
 */
guint32 vitrel_gtk_button_get_color_button_up (VitrelGtkButton *button);
/**
 * vitrel_gtk_button_set_color_button_up:
 * @button: a #VitrelGtkButton
 * @value: the face colour at rest
 */
void vitrel_gtk_button_set_color_button_up (VitrelGtkButton *button, guint32 value);
/**
 * vitrel_gtk_button_get_color_button_down:
 * @button: a #VitrelGtkButton
 * Returns: the face colour held down
 */
guint32 vitrel_gtk_button_get_color_button_down (VitrelGtkButton *button);
/**
 * vitrel_gtk_button_set_color_button_down:
 * @button: a #VitrelGtkButton
 * @value: the face colour held down
 */
void vitrel_gtk_button_set_color_button_down (VitrelGtkButton *button, guint32 value);
/**
 * vitrel_gtk_button_get_color_bright:
 * @button: a #VitrelGtkButton
 * Returns: the highlight colour
 */
guint32 vitrel_gtk_button_get_color_bright (VitrelGtkButton *button);
/**
 * vitrel_gtk_button_set_color_bright:
 * @button: a #VitrelGtkButton
 * @value: the highlight colour
 */
void vitrel_gtk_button_set_color_bright (VitrelGtkButton *button, guint32 value);
/**
 * vitrel_gtk_button_get_display_hand:
 * @button: a #VitrelGtkButton
 * Returns: whether the pointer shows a hand over the button
 */
gboolean vitrel_gtk_button_get_display_hand (VitrelGtkButton *button);
/**
 * vitrel_gtk_button_set_display_hand:
 * @button: a #VitrelGtkButton
 * @value: whether the pointer shows a hand over the button
 */
void vitrel_gtk_button_set_display_hand (VitrelGtkButton *button, gboolean value);

G_END_DECLS
