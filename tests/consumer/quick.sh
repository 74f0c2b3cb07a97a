#!/usr/bin/env bash
# Installs the build in BUILD_DIR stripped, moves the installed tree, and
# checks the module's designer files as a visual designer reads them, and
# runs QML applications of a user's own against it on Qt Quick's software
# renderer (and the OpenGL one, on an X server, where Xvfb is there): one
# finding the module through QML_IMPORT_PATH, one through
# find_package(Vitrel COMPONENTS Quick), one through pkg-config.
#   tests/consumer/quick.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/consumer/install.sh
. "$here/install.sh"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"

prefix="$work/moved/vitrel"
vitrel_install "$build" "$prefix"
libdir="$(cd "$prefix" && dirname "$(find . -name 'libvitrel-quick.so.*' | head -1)")"
module="$prefix/$libdir/qt6/qml/Vitrel"
for file in qmldir vitrel_quick.qmltypes designer/vitrelbutton.metainfo; do
  [ -f "$module/$file" ] || { echo "quick consumer: $module/$file is not installed" >&2; exit 1; }
done
# The designer files, read as a visual designer reads them, from the moved
# tree (tests/quick/quick_designer_test.cpp).
QT_QPA_PLATFORM=offscreen "$build/tests/quick/quick_designer_test" "$module" >"$work/designer.log" 2>&1 ||
  { cat "$work/designer.log" >&2; exit 1; }
while IFS= read -r file; do
  if readelf -S "$file" | grep -qE '\.(symtab|debug_info)'; then
    echo "quick consumer: $file is not stripped" >&2
    exit 1
  fi
done < <(find "$prefix" -type f -name '*quick*.so*')

export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
if ! cmake -S "$here/quick" -B "$work/quick" -DCMAKE_PREFIX_PATH="$prefix" >"$work/quick.log" 2>&1; then
  cat "$work/quick.log" >&2
  exit 1
fi
cmake --build "$work/quick" -j "$jobs" >/dev/null
QML_IMPORT_PATH="$prefix/$libdir/qt6/qml" "$work/quick/quick_qml_consumer"
# The same on an X server with the OpenGL renderer, where Xvfb is there.
if command -v Xvfb >/dev/null; then
  QML_IMPORT_PATH="$prefix/$libdir/qt6/qml" "$here/../quick/on_xvfb.sh" "$work/quick/quick_qml_consumer"
fi
"$work/quick/quick_cpp_consumer"

# pkg-config, from the moved tree.
export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
# shellcheck disable=SC2046
g++ -std=c++17 -fPIC "$here/quick/cpp_main.cpp" -o "$work/pkgconfig_quick" $(pkg-config --cflags --libs vitrel-quick Qt6Test) \
  -Wl,-rpath,"$prefix/$libdir"
"$work/pkgconfig_quick"
echo "quick consumer: module, find_package and pkg-config all work from a moved install"
