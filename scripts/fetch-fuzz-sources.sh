#!/usr/bin/env bash
# Fetches the Debian source packages of libpng and libjpeg-turbo into
# .fuzz-deps/, so that the fuzz build (scripts/fuzz.sh) can compile their
# decoders with coverage instrumentation. The sources come from the same
# archive as the installed packages: this machine's apt sources, read as
# source entries, with a private package list (the system's is untouched).
# Safe to run again; does nothing once the sources are there.
set -euo pipefail
cd "$(dirname "$0")/.."
dest=.fuzz-deps
if [ -f "$dest/libpng/png.h" ] && [ -f "$dest/libjpeg-turbo/jpeglib.h" ]; then
  echo "fetch-fuzz-sources: sources present"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/sources.d" "$dest"
found=0
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  sed 's/^Types:.*$/Types: deb-src/' "$file" >"$work/sources.d/$(basename "$file")"
  found=1
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$work/sources.list" || true
  [ -s "$work/sources.list" ] && found=1
fi
touch "$work/sources.list"
if [ "$found" -eq 0 ]; then
  echo "fetch-fuzz-sources: no apt sources to read" >&2
  exit 1
fi
apt_options=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/sources.d"
             -o "Dir::State::Lists=$work/lists" -o "APT::Sandbox::User=root")
apt-get "${apt_options[@]}" update -qq
# The version installed if the archive still has it, else the newest one it
# can deliver (the headers of another 1.6 or 2.1 release read the same).
fetch() {
  local package=$1 installed=$2 version
  for version in "$installed" $(apt-cache "${apt_options[@]}" showsrc "$package" 2>/dev/null |
                                sed -n 's/^Version: //p' | sort -r -V); do
    if (cd "$work" && apt-get "${apt_options[@]}" source -qq "$package=$version" >/dev/null 2>&1); then
      echo "fetch-fuzz-sources: $package $version"
      return 0
    fi
  done
  echo "fetch-fuzz-sources: no source of $package could be fetched" >&2
  return 1
}
fetch libpng1.6 "$(dpkg-query -W -f='${source:Version}' libpng-dev 2>/dev/null || true)"
fetch libjpeg-turbo "$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo-dev 2>/dev/null || true)"
rm -rf "$dest/libpng" "$dest/libjpeg-turbo"
mv "$work"/libpng1.6-*/ "$dest/libpng"
mv "$work"/libjpeg-turbo-*/ "$dest/libjpeg-turbo"
echo "fetch-fuzz-sources: libpng and libjpeg-turbo sources in $dest/"
