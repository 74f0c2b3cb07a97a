#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vitrel needs, or
# with --minimal only those that building the libraries and the `vitrel`
# tool needs (scripts/run.sh then works; the tests, benchmarks, fuzzers and
# the Qt parts are left out). Safe to run again: it asks apt only for what is
# missing.
#   scripts/setup.sh [--minimal]
set -euo pipefail

# The libraries and the tool: compiler, CMake, the libraries they link, the
# default caption font, and help2man for the tool's man page.
minimal=(
  cmake g++ make pkg-config
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libharfbuzz-dev libfribidi-dev
  libpng-dev libjpeg62-turbo-dev
  libcli11-dev nlohmann-json3-dev help2man perl
)
# Everything else the README's two commands and CI use: the fonts the
# caption tests read, GoogleTest and Google Benchmark, clang and libFuzzer,
# Qt 6 with Designer, GTK 4 with GObject introspection and PyGObject for the
# GTK button and its Python test, an X server and AT-SPI (with its typelib,
# for the GTK test's assistive client) for the Qt and GTK tests, Doxygen for
# the API reference, abigail-tools for the shared core's ABI check, and what
# the Debian package test runs.
development=(
  fonts-wqy-microhei culmus fonts-kacst fonts-lohit-deva fonts-noto-color-emoji
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libfuzzer-14-dev libclang-rt-14-dev dpkg-dev
  qt6-base-dev libqt6opengl6-dev qt6-tools-dev xvfb libxtst-dev libxcb1-dev dbus-daemon at-spi2-core
  libgtk-4-dev gobject-introspection libgirepository1.0-dev python3-gi gir1.2-gtk-4.0 python3-pytest gir1.2-atspi-2.0
  doxygen file lintian abigail-tools
  attr strace util-linux
  qt6-declarative-dev qt6-declarative-dev-tools qml6-module-qtquick qml6-module-qtquick-window qml6-module-qttest
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qtquick-layouts libgl1-mesa-dri
)

case "${1:-}" in
  "") packages=("${minimal[@]}" "${development[@]}") ;;
  --minimal) packages=("${minimal[@]}") ;;
  *)
    echo "setup: unknown option '$1'; the only one is --minimal" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg -s "$package" >/dev/null 2>&1; then missing+=("$package"); fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
