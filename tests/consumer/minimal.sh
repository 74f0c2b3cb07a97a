#!/usr/bin/env bash
# What scripts/setup.sh --minimal promises: it asks for the packages of the
# libraries and the tool and for none of the tests', benchmarks', fuzzers'
# or Qt's (dpkg and apt-get stood in for, so nothing is installed), plain
# setup.sh asks for all of those too, and a tree configured without
# GoogleTest, Google Benchmark and Qt 6 still builds the tool, which draws.
#   tests/consumer/minimal.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/consumer/install.sh
. "$here/install.sh"

mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg"  # every package looks missing
printf '#!/bin/sh\necho "$@" >>"$APT_LOG"\n' >"$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"  # for a user who is not root: still the stand-ins
chmod +x "$work/bin/dpkg" "$work/bin/apt-get" "$work/bin/sudo"
asked() {  # asked LOG [OPTION]: the packages setup.sh asks apt-get to install
  : >"$1"
  APT_LOG="$1" PATH="$work/bin:$PATH" bash "$source_dir/scripts/setup.sh" ${2:+"$2"} >/dev/null
  sed -n 's/^install //p' "$1" | tr ' ' '\n' | grep -v '^-' | grep . | sort
}
asked "$work/minimal.log" --minimal >"$work/minimal"
asked "$work/full.log" >"$work/full"
for package in cmake g++ libfreetype-dev libharfbuzz-dev libpng-dev libcli11-dev nlohmann-json3-dev fonts-dejavu-core; do
  grep -qx "$package" "$work/minimal" || fail "setup.sh --minimal does not install $package"
done
for package in libgtest-dev libbenchmark-dev clang-14 qt6-base-dev xvfb at-spi2-core doxygen lintian fonts-wqy-microhei; do
  grep -qx "$package" "$work/minimal" && fail "setup.sh --minimal installs $package, which the tool does not need"
  grep -qx "$package" "$work/full" || fail "setup.sh does not install $package"
done
comm -23 "$work/minimal" "$work/full" >"$work/only-minimal"
[ -s "$work/only-minimal" ] && fail "setup.sh leaves out what --minimal installs: $(tr '\n' ' ' <"$work/only-minimal")"
if APT_LOG=/dev/null PATH="$work/bin:$PATH" bash "$source_dir/scripts/setup.sh" --mini >/dev/null 2>&1; then
  fail "setup.sh takes an option it does not know"
fi

build="$work/build"
if ! cmake -S "$source_dir" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >"$work/configure.log" 2>&1; then
  cat "$work/configure.log" >&2
  fail "a tree without GoogleTest, Google Benchmark and Qt 6 does not configure"
fi
for said in "GTest not found: the tests are not built" "benchmark not found: the benchmarks are not built" \
    "Qt 6 not found"; do
  grep -qF "$said" "$work/configure.log" || fail "configuring does not say '$said'"
done
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target vitrel >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "the tool does not build there"; }
"$build/app/vitrel" gallery -o "$work/gallery.png" || fail "the tool built there does not draw"
echo "minimal: setup.sh --minimal asks for $(wc -l <"$work/minimal") of setup.sh's $(wc -l <"$work/full") packages, and the tool builds without the rest"
