# Doxygen's input filter for the GTK button's C header: its comments are
# gtk-doc's, which GObject introspection reads, and this turns them into
# Doxygen's commands as Doxygen reads the header, leaving the file as it is.
#   the symbol line that opens a block ("vitrel_gtk_button_new:") goes;
\,^/\*\*$, { n; s,^ \* [A-Za-z_][A-Za-z0-9_]*:[[:space:]]*$, *,; }
#   an enumerator's line becomes an item of the enumeration's list;
s,^ \* @([A-Z][A-Z0-9_]*): (.*)$, * - \\c \1: \2,
#   a parameter's (annotations and all) its \param;
s,^ \* @([a-z_][a-z0-9_]*):( \([^)]*\))*:? ?(.*)$, * \\param \1 \3,
#   "Returns:" its \return;
s,^ \* Returns:( \([^)]*\))*:? ?(.*)$, * \\return \2,
#   and gtk-doc's marks in the text read as plain names.
s,%NULL,NULL,g
s,#(VitrelGtkButton),\1,g
\,^ \*, s,([[:space:]])@([a-z_]+),\1\\p \2,g
