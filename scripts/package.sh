#!/usr/bin/env bash
# Builds the Debian packages, one per install component (cmake/Packaging.cmake),
# in BUILD_DIR (default build-deb/): configured for /usr, without tests or
# benchmarks, and packed by cpack into BUILD_DIR/packages/. Further
# arguments go to CMake: -DVITREL_SHARED=ON adds libvitrel0, the shared core.
#   scripts/package.sh [-j N] [BUILD_DIR [CMAKE_ARGS...]]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh "$@"
set -- "${args[@]}"
build="${1:-build-deb}"
shift || true
cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DVITREL_BUILD_TESTS=OFF -DVITREL_BUILD_BENCHMARKS=OFF "$@" >/dev/null
cmake --build "$build" -j "$jobs"
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB -B "$PWD/packages" >/dev/null)
ls "$build"/packages/*.deb
