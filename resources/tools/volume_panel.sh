#!/usr/bin/env bash
# Draws the volume overlay (resource image 110) with ImageMagick. The image is
# 45x114: the panel in the top 45x107 pixels (a speaker sign, a track from
# y 25 to 98 along which the knob moves, the knob's left edge at x 11) and
# the 20x7 knob at (0, 107).
# Usage: volume_panel.sh [output.png]   (default: ../embed/JPG_110.png)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-$here/../embed/JPG_110.png}
convert -size 45x114 xc:'#FFFFFF' \
  -fill '#1B4FA0' -stroke '#0E2F66' -draw 'roundrectangle 0,0 44,106 6,6' \
  -stroke none -fill white -draw 'rectangle 15,8 19,15' -draw 'polygon 19,8 25,3 25,20 19,15' \
  -stroke white -strokewidth 1 -fill none -draw 'arc 24,6 32,17 -60,60' \
  -stroke none -fill '#0A2550' -draw 'rectangle 19,25 22,98' \
  -fill '#7FA6E0' -draw 'rectangle 20,26 21,97' \
  -fill '#F2B233' -stroke '#8A5A00' -strokewidth 1 -draw 'rectangle 0,107 19,113' \
  -stroke '#8A5A00' -draw 'line 3,110 16,110' \
  -strip "PNG24:$out"
