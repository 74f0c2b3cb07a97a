#!/usr/bin/env bash
# Builds the Debian packages as scripts/package.sh makes them, in a tree of
# its own configured for /usr, and checks each one: what it holds (dpkg-deb
# -c), that it depends on the packages it loads, and that lintian reports no
# errors (warnings are allowed). Exits 77, which CTest counts as skipped,
# where the Debian tools are missing.
# With "shared", the core is built shared and libvitrel0 must be there.
#   tests/consumer/packages.sh SOURCE_DIR VERSION [shared]
set -euo pipefail
source_dir="$1"
version="$2"
shared="${3:-}"
# The Maintainer field is the project's by default; the shared variant
# also stands for a packager who sets their own.
maintainer='The Vitrel developers <developers@vitrel.invalid>'
cmake_args=()
if [ "$shared" = shared ]; then
  maintainer='A Packager <packager@packaging.invalid>'
  cmake_args=(-DVITREL_SHARED=ON "-DVITREL_PACKAGE_MAINTAINER=$maintainer")
fi
for tool in dpkg-deb dpkg-shlibdeps lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "packages: $tool is missing (scripts/setup.sh installs it); skipped"
    exit 77
  fi
done
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/consumer/install.sh
. "$here/install.sh"

if ! "$source_dir/scripts/package.sh" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" "$work/build" "${cmake_args[@]}" >"$work/package.log" 2>&1; then
  tail -n 40 "$work/package.log" >&2
  fail "scripts/package.sh failed"
fi
deb() { echo "$work/build/packages/${1}_${version}_$(dpkg --print-architecture).deb"; }

# What each package holds, as patterns of its paths; each holds its own
# copyright file and changelog besides. libvitrel0 exists where the core is
# built shared.
lib='usr/lib(/[a-z0-9_-]+)?'
declare -A holds=(
  [libvitrel0]="^$lib/libvitrel\.so\.[0-9.]+$"
  [libvitrel-qt0]="^$lib/libvitrel-qt\.so\.[0-9.]+$"
  [libvitrel-gtk0]="^$lib/(libvitrel-gtk\.so\.[0-9.]+|girepository-1\.0/Vitrel-1\.0\.typelib)$"
  [libvitrel-dev]="^(usr/include/vitrel/.*\.(h|inc)|$lib/libvitrel_[a-z]+\.a|$lib/libvitrel(-qt|-quick|-gtk)?\.so|$lib/cmake/Vitrel/[A-Za-z-]+\.cmake|$lib/pkgconfig/vitrel(-qt|-quick|-gtk)?\.pc|usr/share/gir-1\.0/Vitrel-1\.0\.gir)$"
  [vitrel-tools]='^(usr/bin/vitrel|usr/bin/vitrel-demo|usr/bin/vitrel-quick-demo|usr/share/man/man1/vitrel\.1\.gz|usr/share/bash-completion/completions/vitrel)$'
  [vitrel-designer-plugin]="^$lib/qt6/plugins/designer/libvitrel_designer\.so$"
  [qml6-module-vitrel]="^$lib/(libvitrel-quick\.so\.[0-9.]+|qt6/qml/Vitrel/.+)$"
)
# And what each must hold at least.
declare -A needs=(
  [libvitrel0]='libvitrel.so.0'
  [libvitrel-qt0]='libvitrel-qt.so.0'
  [libvitrel-gtk0]='libvitrel-gtk.so.0 girepository-1.0/Vitrel-1.0.typelib'
  [libvitrel-dev]='usr/include/vitrel/control/vitrel_button.h cmake/Vitrel/VitrelConfig.cmake pkgconfig/vitrel.pc libvitrel-qt.so'
  [vitrel-tools]='usr/bin/vitrel usr/bin/vitrel-demo usr/share/man/man1/vitrel.1.gz'
  [vitrel-designer-plugin]='libvitrel_designer.so'
  [qml6-module-vitrel]='libvitrel-quick.so.0 qt6/qml/Vitrel/qmldir'
)
packages=(libvitrel-qt0 libvitrel-dev vitrel-tools vitrel-designer-plugin)
if [ "$shared" = shared ]; then
  packages+=(libvitrel0)
elif [ -f "$(deb libvitrel0)" ]; then
  fail "a static core made the package libvitrel0"
fi
if [ -f "$(deb qml6-module-vitrel)" ]; then packages+=(qml6-module-vitrel); fi
if [ -f "$(deb libvitrel-gtk0)" ]; then packages+=(libvitrel-gtk0); fi
for package in "${packages[@]}"; do
  file="$(deb "$package")"
  [ -f "$file" ] || fail "no package $package: $(ls "$work/build/packages")"
  [ "$(dpkg-deb -f "$file" Package)" = "$package" ] || fail "$file does not say it is $package"
  dpkg-deb -c "$file" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' >"$work/$package.files"
  grep -vE "${holds[$package]}|^usr/share/doc/$package/(copyright|changelog\.gz)$" "$work/$package.files" >"$work/stray" &&
    fail "$package holds what is not its own: $(tr '\n' ' ' <"$work/stray")"
  for wanted in usr/share/doc/"$package"/copyright usr/share/doc/"$package"/changelog.gz ${needs[$package]:-}; do
    grep -q -- "$wanted" "$work/$package.files" || fail "$package has no $wanted"
  done
  grep -q 'MIT' <(dpkg-deb --fsys-tarfile "$file" | tar -xO "./usr/share/doc/$package/copyright") ||
    fail "$package's copyright file names no licence"
  [ -n "$(dpkg-deb -f "$file" Maintainer)" ] || fail "$package names no maintainer"
  [ "$(dpkg-deb -f "$file" Description | wc -l)" -ge 2 ] || fail "$package has no long description"
done

# The plugin lies where Designer looks: Qt's own plugin folder.
qt_plugins="$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)"
if [ -n "$qt_plugins" ]; then
  grep -qx "${qt_plugins#/}/designer/libvitrel_designer.so" "$work/vitrel-designer-plugin.files" ||
    fail "the plugin is not in Qt's plugin folder $qt_plugins/designer"
fi

# Dependencies: on the packages this build makes, by version, and on the
# system's libraries as dpkg-shlibdeps finds them.
depends_on() {  # depends_on PACKAGE DEPENDENCY-PATTERN
  dpkg-deb -f "$(deb "$1")" Depends | tr ',' '\n' | sed 's/^ *//' | grep -qE "^$2" ||
    fail "$1 does not depend on $2: $(dpkg-deb -f "$(deb "$1")" Depends)"
}
for package in libvitrel-dev vitrel-tools vitrel-designer-plugin; do
  depends_on "$package" "libvitrel-qt0 \\(= $version\\)"
done
depends_on libvitrel-qt0 'libqt6widgets6 '
depends_on vitrel-tools 'libpng16-16 '
if [ "$shared" = shared ]; then
  # The shared core's users depend on it, and it on what it links.
  for package in libvitrel-qt0 libvitrel-dev vitrel-tools vitrel-designer-plugin; do
    depends_on "$package" "libvitrel0 \\(= $version\\)"
  done
  for package in libvitrel-gtk0 qml6-module-vitrel; do
    if [ -f "$(deb "$package")" ]; then depends_on "$package" "libvitrel0 \\(= $version\\)"; fi
  done
  depends_on libvitrel0 'libfreetype6 '
  # and they take the core, fonts and all, from it rather than a copy.
  if dpkg-deb -f "$(deb libvitrel-qt0)" Depends | grep -q 'libfreetype6'; then
    fail "libvitrel-qt0 links FreeType itself: it carries a copy of the core"
  fi
  dpkg-deb --ctrl-tarfile "$(deb libvitrel0)" | tar -xO ./shlibs | grep -qx "libvitrel 0 libvitrel0 (>= $version)" ||
    fail "libvitrel0 has no shlibs entry for libvitrel.so.0"
else
  # A static core's copy in each host library links what the core links.
  depends_on libvitrel-qt0 'libfreetype6 '
  depends_on libvitrel-dev 'libfreetype-dev'
fi
dpkg-deb --ctrl-tarfile "$(deb libvitrel-qt0)" | tar -xO ./shlibs | grep -qx "libvitrel-qt 0 libvitrel-qt0 (>= $version)" ||
  fail "libvitrel-qt0 has no shlibs entry for libvitrel-qt.so.0"

for package in "${packages[@]}"; do
  [ "$(dpkg-deb -f "$(deb "$package")" Maintainer)" = "$maintainer" ] ||
    fail "$package's Maintainer is '$(dpkg-deb -f "$(deb "$package")" Maintainer)', not '$maintainer'"
done

# lintian: no errors. Its warnings are shown, and allowed.
if ! lintian --fail-on error "$work"/build/packages/*.deb >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian reports errors"
fi
grep -E '^[WE]: ' "$work/lintian.log" || true

# The tools, unpacked, run.
mkdir -p "$work/root"
for package in "${packages[@]}"; do dpkg-deb -x "$(deb "$package")" "$work/root"; done
[ "$("$work/root/usr/bin/vitrel" --version)" = "vitrel $version" ] || fail "the packaged vitrel does not run"
libdir="$(dirname "$(find "$work/root" -name 'libvitrel-qt.so.0' | head -n 1)")"
[ "$(LD_LIBRARY_PATH="$libdir" QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/vitrel-demo" --version 2>/dev/null)" = "vitrel $version" ] ||
  fail "the packaged vitrel-demo does not run"
echo "packages: ${#packages[@]} Debian packages, each holding its own files, with their dependencies, and no lintian errors"
