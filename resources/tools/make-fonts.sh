#!/bin/sh
# Rebuilds the bitmap fonts from the outline fonts of the Debian packages
# fonts-noto-cjk and fonts-dejavu-core (needs libfreetype-dev).
# Usage: resources/tools/make-fonts.sh [preview folder]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O2 -Wall -o "$tmp/MakeFontBlock" "$root/resources/tools/MakeFontBlock.cpp" \
  $(pkg-config --cflags --libs freetype2)
"$tmp/MakeFontBlock" "$root" "$@"
