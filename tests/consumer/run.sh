#!/usr/bin/env bash
# Installs the build in BUILD_DIR stripped, moves the installed tree, and
# builds and runs programs of a user's own against it: with find_package
# (core only with Qt 6 and the JSON library hidden, with COMPONENTS Qt, and
# the failures a missing component gives) and with pkg-config.
#   tests/consumer/run.sh BUILD_DIR [DESIGNER_LOADER]
set -euo pipefail
build="$1"
designer_loader="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/consumer/install.sh
. "$here/install.sh"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"

prefix="$work/moved/vitrel"
vitrel_install "$build" "$prefix"
qt=no
if [ -n "$(find "$prefix" -name VitrelQtTargets.cmake)" ]; then qt=yes; fi
# A shared core (VITREL_SHARED) is one library with a versioned soname,
# which programs then load; static, there is no such file.
core_so="$(find "$prefix" -name 'libvitrel.so.[0-9]*' -type f | head -n 1)"
shared=no
if [ -n "$core_so" ]; then
  shared=yes
  readelf -d "$core_so" | grep -qF 'Library soname: [libvitrel.so.0]' || fail "$core_so has no soname libvitrel.so.0"
fi
links_core() {  # links_core PROGRAM: fails unless PROGRAM loads the shared core, where there is one
  if [ "$shared" = yes ] && ! readelf -d "$1" | grep -qF 'Shared library: [libvitrel.so.0]'; then
    fail "$1 does not load libvitrel.so.0"
  fi
}

# A shared core is the one copy of the core: the hosts' libraries and the
# Designer plugin load it and take the control's code from it, where with a
# static core each carries its own.
if [ "$shared" = yes ]; then
  hosts=0
  while IFS= read -r library; do
    hosts=$((hosts + 1))
    readelf -d "$library" | grep -qF 'Shared library: [libvitrel.so.0]' || fail "$library does not load libvitrel.so.0"
    undefined=$(nm -D --undefined-only "$library")
    grep -q ' _ZN6vitrel' <<<"$undefined" || fail "$library takes nothing of the core from libvitrel.so.0"
  done < <(find "$prefix" -type f \( -name 'libvitrel-*.so.*' -o -name 'libvitrel_designer.so' \))
  [ "$hosts" -gt 0 ] || [ "$qt" = no ] || fail "no host library is installed beside the shared core"
fi

# Stripped: no symbol table and no debugging sections in what runs.
while IFS= read -r file; do
  if readelf -S "$file" | grep -qE '\.(symtab|debug_info)'; then
    echo "consumer: $file is not stripped" >&2
    exit 1
  fi
done < <(find "$prefix" -type f \( -path '*/bin/*' -o -name '*.so*' \))

configure() {  # configure NAME ARGS...: the consumer project in $work/NAME
  local name=$1
  shift
  if ! cmake -S "$here" -B "$work/$name" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    echo "consumer: configuring '$name' failed" >&2
    return 1
  fi
}
build_and_run() {  # build_and_run NAME PROGRAMS...
  local name=$1 program
  shift
  cmake --build "$work/$name" -j "$jobs" >/dev/null
  for program in "$@"; do
    # a program of the widget alone loads the core, if at all, through libvitrel-qt
    [ "$program" = consumer_qt ] || links_core "$work/$name/$program"
    QT_QPA_PLATFORM=offscreen "$work/$name/$program"
  done
}
refused() {  # refused NAME MESSAGE ARGS...: find_package fails, saying MESSAGE
  local name=$1 message=$2
  shift 2
  if cmake -S "$here" -B "$work/$name" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$work/$name.log" 2>&1; then
    echo "consumer: '$name' configured, but should have failed" >&2
    return 1
  fi
  if ! tr -s ' \n' ' ' <"$work/$name.log" | grep -qF "$message"; then
    cat "$work/$name.log" >&2
    echo "consumer: '$name' failed without saying: $message" >&2
    return 1
  fi
  echo "consumer $name: refused, as it should be"
}

programs=(consumer consumer_base consumer_render consumer_interaction consumer_vitrel consumer_document)
configure core -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON -DEXPECT_QT=OFF
build_and_run core "${programs[@]}"
refused unknown-component "There is no component Widgets: the components are Core, Qt, Quick and Gtk." -DVITREL_COMPONENTS=Widgets
if [ "$qt" = yes ]; then
  configure qt -DVITREL_COMPONENTS="Core;Qt" -DEXPECT_QT=ON
  build_and_run qt consumer_qt "${programs[@]}"
  configure default -DEXPECT_QT=ON  # today's consumers: everything that can be had
  refused qt-hidden "The component Qt is missing: Vitrel::qt needs Qt 6 Widgets" \
    -DVITREL_COMPONENTS=Qt -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
  [ -f "$prefix/include/vitrel/host/qt/vitrel_widget.h" ] || { echo "consumer: no Qt header installed" >&2; exit 1; }
  if [ -n "$designer_loader" ]; then
    libdir="$(cd "$prefix" && dirname "$(find . -name 'libvitrel-qt.so' | head -n 1)")"
    QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$prefix/$libdir/qt6/plugins" "$designer_loader" "$prefix"
  fi
else
  refused qt-missing "this Vitrel was built or installed without Qt 6" -DVITREL_COMPONENTS=Qt
fi

# pkg-config, with the compiler's own standard. A program linked with a
# shared core outside the system's library path finds it by its RUNPATH,
# as the README says.
PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name vitrel.pc)")"
export PKG_CONFIG_PATH
runpath=(-Wl,-rpath,"$(pkg-config --variable=libdir vitrel)")
# shellcheck disable=SC2046
c++ -o "$work/pkgconfig" "$here/main.cpp" $(pkg-config --cflags --libs vitrel) "${runpath[@]}"
links_core "$work/pkgconfig"
"$work/pkgconfig"
if [ "$shared" = yes ]; then
  # shellcheck disable=SC2046
  c++ -o "$work/pkgconfig-norunpath" "$here/main.cpp" $(pkg-config --cflags --libs vitrel)
  if "$work/pkgconfig-norunpath" 2>/dev/null; then fail "a program without RUNPATH found a core outside the library path"; fi
  LD_LIBRARY_PATH="$(pkg-config --variable=libdir vitrel)" "$work/pkgconfig-norunpath"
fi
if [ "$qt" = yes ]; then
  # shellcheck disable=SC2046
  c++ -fPIC -o "$work/pkgconfig_qt" "$here/pkgconfig_qt.cpp" $(pkg-config --cflags --libs vitrel-qt) \
    -Wl,-rpath,"$(pkg-config --variable=libdir vitrel-qt)"
  QT_QPA_PLATFORM=offscreen "$work/pkgconfig_qt"
fi

"$prefix/bin/vitrel" render --style iceblock -o "$work/installed.png"
echo "consumer: the installed tool works"
