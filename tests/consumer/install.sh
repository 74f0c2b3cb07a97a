# Sourced by the package tests: $work is a new folder, removed on exit;
# fail MESSAGE ends the test, naming it; and
# vitrel_install BUILD DEST [COMPONENT...]
# installs BUILD as a user would, stripped (all of it, or the components
# named), staged under DESTDIR so that a file meant for anywhere but the
# prefix shows up beside it, and then moves the prefix to DEST: what the
# tests use is a tree that was installed somewhere else.
vitrel_install() {
  local build=$1 dest=$2 stage target=/opt/vitrel-consumer outside component
  shift 2
  stage=$(mktemp -d)
  if [ $# -eq 0 ]; then
    DESTDIR="$stage" cmake --install "$build" --prefix "$target" --strip >/dev/null
  fi
  for component in "$@"; do
    DESTDIR="$stage" cmake --install "$build" --prefix "$target" --strip --component "$component" >/dev/null
  done
  outside=$(cd "$stage" && find . -mindepth 1 \( -type f -o -type l \) ! -path ".$target/*")
  if [ -n "$outside" ]; then
    echo "install: the install wrote outside its prefix:" >&2
    echo "$outside" >&2
    rm -rf "$stage"
    return 1
  fi
  mkdir -p "$stage$target" "$(dirname "$dest")"
  mv "$stage$target" "$dest"
  rm -rf "$stage"
}

fail() {
  echo "$(basename "$0" .sh): $*" >&2
  exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
