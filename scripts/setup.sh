#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vitrel needs.
# Safe to run again: it asks apt only for what is missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libharfbuzz-dev libfribidi-dev fonts-wqy-microhei culmus fonts-kacst fonts-lohit-deva
  libpng-dev libjpeg62-turbo-dev
  libcli11-dev nlohmann-json3-dev help2man perl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libfuzzer-14-dev libclang-rt-14-dev dpkg-dev
  qt6-base-dev libqt6opengl6-dev qt6-tools-dev xvfb dbus-daemon at-spi2-core
  qt6-declarative-dev qt6-declarative-dev-tools qml6-module-qtquick qml6-module-qtquick-window qml6-module-qttest
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qtquick-layouts libgl1-mesa-dri
)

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
