#!/usr/bin/env bash
# Writes the man page of the vitrel tool from its own --help and --version,
# with a section for each command made of that command's --help.
#   app/make-man.sh HELP2MAN VITREL OUTPUT
set -euo pipefail
help2man=$1 tool=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The commands are the lines of the Subcommands section of --help.
commands=$("$tool" --help | awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }')
{
  cat <<'SECTION'
[DESCRIPTION]
.B vitrel
draws VitrelButton, a self-painting push button, without a screen: one
button in one state to a PNG or JPEG file (render), every style and state
on one sheet (gallery), the window of a form document (form), or a script
of user actions played on a button, printing every redraw, event and
property change it causes (play). It runs the library's headless host,
the same code that paints the button in a Qt window.
SECTION
  echo "[COMMANDS]"
  for command in $commands; do
    echo ".SS \"vitrel $command\""
    echo ".nf"
    # roff: a backslash is written \e, and a line may not start with a dot
    "$tool" "$command" --help | sed -e 's/\\/\\e/g' -e 's/^\./\\\&./'
    echo ".fi"
  done
  cat <<'SECTION'
[EXIT STATUS]
.TP
.B 0
The command did what it was asked.
.TP
.B 1
It failed: an input that does not read (a missing file, a bad picture or
document, a script line that does not parse), an output that cannot be
written, or a button that draws nothing (a size of 0, a style outside
0 to 3). One line on standard error says which; no output file is left
half written.
.TP
.B 2
A mistake on the command line: an unknown command or option, a bad value,
a missing argument, or image bytes asked for on a terminal without
\fB\-\-force\fR. The message names the command's help.
[FILES]
.TP
.I FILE.png, FILE.jpg
Images the commands write with \fB\-o\fR: 8-bit RGBA PNG, with the
button's mask colour transparent, or baseline JPEG for a name ending in
\fI.jpg\fR or \fI.jpeg\fR. \fB\-o \-\fR writes PNG to standard output.
.TP
.I form documents
JSON: \fB{"vitrel": 1, "window": {...}, "buttons": [...]}\fR, a window's
size and BackColor and each button's name, place, size, state and
properties, pictures as base64 PNG or JPEG. \fBvitrel play\fR writes
them with \fBsave\fR; \fBvitrel form\fR and \fBrender \-\-form\fR read them.
.TP
.I play scripts
Text, one action a line, \fB#\fR for a comment; the actions are listed
under \fBvitrel play\fR above.
[EXAMPLES]
.TP
.B vitrel render \-\-style crystal \-\-caption OK \-o ok.png
A Crystal button reading OK, at the default size of 195x119 pixels.
.TP
.B vitrel render \-\-state hover \-\-size 120x40 \-\-color\-hover \(aq#FFC090\(aq \-o hover.jpg
The same control under the pointer, as JPEG.
.TP
.B printf \(aqpointer 10 10\enpress\enrelease\en\(aq | vitrel play \-
Clicks a button and prints what it drew and raised.
.TP
.B vitrel form window.json \-o window.png
Draws the window of a form document with all its buttons.
.TP
.B vitrel gallery \-o \- > sheet.png
Every style in every state; standard output takes image bytes when it is
not a terminal.
SECTION
} >"$work/commands.h2m"
mkdir -p "$(dirname "$out")"
if ! "$help2man" --no-info --no-discard-stderr --name "draw and drive VitrelButton without a screen" \
    --include "$work/commands.h2m" --output "$out" "$tool"; then
  rm -f "$out"  # no half-written page for the next build to take as made
  exit 1
fi
