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
  echo "[COMMANDS]"
  for command in $commands; do
    echo ".SS \"vitrel $command\""
    echo ".nf"
    # roff: a backslash is written \e, and a line may not start with a dot
    "$tool" "$command" --help | sed -e 's/\\/\\e/g' -e 's/^\./\\\&./'
    echo ".fi"
  done
  echo "[FILES]"
  echo "Form documents are JSON; play scripts hold one action a line. Both are described in the README."
} >"$work/commands.h2m"
mkdir -p "$(dirname "$out")"
if ! "$help2man" --no-info --no-discard-stderr --name "draw and drive VitrelButton without a screen" \
    --include "$work/commands.h2m" --output "$out" "$tool"; then
  rm -f "$out"  # no half-written page for the next build to take as made
  exit 1
fi
