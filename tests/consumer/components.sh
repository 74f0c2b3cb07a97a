#!/usr/bin/env bash
# The install components, each installed alone as the README says: each
# holds only its own files and none is left out; Tools and Designer run when
# installed with QtRuntime, Development with QtRuntime builds a program; the
# man page and the bash completion come with Tools. Runtime, the shared
# core where there is one (empty with a static core), goes with each.
#   tests/consumer/components.sh BUILD_DIR VERSION [DESIGNER_LOADER]
set -euo pipefail
build="$1"
version="$2"
designer_loader="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/consumer/install.sh
. "$here/install.sh"
files() { (cd "$1" && find . -mindepth 1 \( -type f -o -type l \) | sed 's|^\./||' | sort); }

# What each component holds, as patterns of paths in the prefix.
declare -A holds=(
  [Runtime]='^lib[^/]*(/[^/]+)?/libvitrel\.so\.[0-9.]+$'
  [QtRuntime]='^lib[^/]*(/[^/]+)?/libvitrel-qt\.so\.[0-9.]+$'
  [GtkRuntime]='^lib[^/]*(/[^/]+)?/(libvitrel-gtk\.so\.[0-9.]+|girepository-1\.0/Vitrel-1\.0\.typelib)$'
  [Development]='^(include/vitrel/.*\.(h|inc)|lib.*/libvitrel_[a-z]+\.a|lib.*/libvitrel(-qt|-quick|-gtk)?\.so|lib.*/cmake/Vitrel/[A-Za-z-]+\.cmake|lib.*/pkgconfig/vitrel(-qt|-quick|-gtk)?\.pc|share/gir-1\.0/Vitrel-1\.0\.gir)$'
  [Tools]='^(bin/vitrel|bin/vitrel-demo|bin/vitrel-quick-demo|share/man/man1/vitrel\.1|share/bash-completion/completions/vitrel)$'
  [Designer]='/designer/libvitrel_designer\.so$'
  [Quick]='^lib[^/]*(/[^/]+)?/(libvitrel-quick\.so\.[0-9.]+|qt6/qml/Vitrel/.+)$'
)
vitrel_install "$build" "$work/all"
files "$work/all" >"$work/all.files"
: >"$work/union.files"
for component in Runtime QtRuntime GtkRuntime Development Tools Designer Quick; do
  vitrel_install "$build" "$work/$component" "$component"
  files "$work/$component" >"$work/$component.files"
  if grep -vE "${holds[$component]}" "$work/$component.files" >"$work/stray"; then
    fail "$component holds what is not its own: $(tr '\n' ' ' <"$work/stray")"
  fi
  cat "$work/$component.files" >>"$work/union.files"
done
sort -o "$work/union.files" "$work/union.files"
if ! diff "$work/all.files" "$work/union.files" >"$work/diff"; then
  fail "the components do not add up to the whole install: $(tr '\n' ' ' <"$work/diff")"
fi
qt=no
if grep -q 'libvitrel-qt' "$work/all.files"; then qt=yes; fi

# Tools with QtRuntime: the tools start and work.
vitrel_install "$build" "$work/tools" Runtime QtRuntime Tools
[ "$("$work/tools/bin/vitrel" --version)" = "vitrel $version" ] || fail "vitrel --version is not 'vitrel $version'"
"$work/tools/bin/vitrel" render -o "$work/button.png" || fail "vitrel render failed"
if [ "$qt" = yes ]; then
  [ "$(QT_QPA_PLATFORM=offscreen "$work/tools/bin/vitrel-demo" --version)" = "vitrel $version" ] ||
    fail "vitrel-demo --version is not 'vitrel $version'"
  QT_QPA_PLATFORM=offscreen "$work/tools/bin/vitrel-demo" --screenshot "$work/demo.png" >/dev/null ||
    fail "vitrel-demo does not run"
fi

# The man page: the version, and a section for each command.
man="$work/tools/share/man/man1/vitrel.1"
[ -f "$man" ] || fail "no man page"
grep -q "^\.TH VITREL \"1\" .*\"vitrel $version\"" "$man" || fail "the man page's title names no version $version"
for command in render play form gallery; do
  grep -q "^\.SS \"vitrel $command\"" "$man" || fail "the man page has no section for $command"
done
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$man" 2>&1 >/dev/null | grep . && fail "man reports problems in the page"
fi

# The bash completion, in a shell of its own: words typed, then the
# completions offered (all of them, or the one given).
completion="$work/tools/share/bash-completion/completions/vitrel"
mkdir -p "$work/pictures"
touch "$work/pictures/icon.png"
complete_words() {  # complete_words WORD...: the last word is being typed
  bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vitrel; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" "$work/tools/bin/vitrel" "$@" | sort | tr '\n' ' ' | sed 's/ $//'
}
while IFS='|' read -r typed expected; do
  read -r -a words <<<"$typed"
  if [ -z "$typed" ] || [ "${typed% }" != "$typed" ]; then words+=(""); fi  # a new word begun
  got=$(complete_words "${words[@]}")
  [ "$got" = "$expected" ] || fail "completing 'vitrel $typed' offers '$got', not '$expected'"
done <<CASES
ren|render
|--help --version form gallery help play render
help ga|gallery
render --sty|--style
render --style cr|crystal
render --style |crystal iceblock toolbar xp
render --state h|hover
render --align |bottom left right top
play --fr|--frames
gallery -|--force --help --output -h -o
render --picture $work/pictures/ic|$work/pictures/icon.png
render -o $work/pictures/ic|$work/pictures/icon.png
render --color-bright |
render --caption |
render --checked $work/pictures/ic|$work/pictures/icon.png
CASES

# Designer with QtRuntime: Designer's way of finding plugins loads it.
if [ "$qt" = yes ] && [ -n "$designer_loader" ]; then
  vitrel_install "$build" "$work/designer" Runtime QtRuntime Designer
  plugins="$(dirname "$(dirname "$(find "$work/designer" -name 'libvitrel_designer.so')")")"
  QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" "$designer_loader" "$work/designer" >/dev/null ||
    fail "the Designer plugin does not load"
fi

# Development alone: the core, and a clear word on the Qt component.
vitrel_install "$build" "$work/dev-only" Runtime Development
cmake -S "$here" -B "$work/dev-only-build" -DCMAKE_PREFIX_PATH="$work/dev-only" -DEXPECT_QT=OFF >"$work/dev-only.log" 2>&1 ||
  { cat "$work/dev-only.log"; fail "find_package(Vitrel) fails with Development alone"; }
cmake --build "$work/dev-only-build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target consumer >/dev/null
"$work/dev-only-build/consumer" >/dev/null || fail "the consumer does not run with Development alone"
if [ "$qt" = yes ]; then
  if cmake -S "$here" -B "$work/dev-only-qt" -DCMAKE_PREFIX_PATH="$work/dev-only" -DVITREL_COMPONENTS=Qt >"$work/dev-only-qt.log" 2>&1 ||
      ! tr -s ' \n' ' ' <"$work/dev-only-qt.log" | grep -q 'is not installed (the QtRuntime component)'; then
    cat "$work/dev-only-qt.log"
    fail "COMPONENTS Qt without QtRuntime does not fail saying why"
  fi
fi

# Development with QtRuntime: a program of one's own builds and runs.
vitrel_install "$build" "$work/dev" Runtime QtRuntime Development
cmake -S "$here" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/dev" >"$work/consumer.log" 2>&1 ||
  { cat "$work/consumer.log"; fail "find_package(Vitrel) fails with Development and QtRuntime"; }
cmake --build "$work/consumer" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target consumer >/dev/null
"$work/consumer/consumer" >/dev/null || fail "the consumer does not run"
echo "components: each holds its own files, and each works as the README says"
