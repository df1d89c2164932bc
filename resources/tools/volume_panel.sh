#!/usr/bin/env bash
# Draws the volume overlays with ImageMagick: resource image 110 of the Pocket
# PC program and image 140 of the Smartphone program. Each is 45x114: the
# panel in the top 45x107 pixels (a speaker sign, a track from y 25 to 98
# along which the knob moves, the knob's left edge at x 11) and the 20x7 knob
# at (0, 107).
# Usage: volume_panel.sh [folder]   (default: the resources folder; writes
# embed/JPG_110.png and embed-sp/JPG_140.png under it)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=${1:-$here/..}
mkdir -p "$root/embed" "$root/embed-sp"

# panel OUT FACE EDGE TRACK
panel() {
  convert -size 45x114 xc:'#FFFFFF' \
    -fill "$2" -stroke "$3" -draw 'roundrectangle 0,0 44,106 6,6' \
    -stroke none -fill white -draw 'rectangle 15,8 19,15' -draw 'polygon 19,8 25,3 25,20 19,15' \
    -stroke white -strokewidth 1 -fill none -draw 'arc 24,6 32,17 -60,60' \
    -stroke none -fill "$4" -draw 'rectangle 19,25 22,98' \
    -fill '#7FA6E0' -draw 'rectangle 20,26 21,97' \
    -fill '#F2B233' -stroke '#8A5A00' -strokewidth 1 -draw 'rectangle 0,107 19,113' \
    -stroke '#8A5A00' -draw 'line 3,110 16,110' \
    -strip "PNG24:$1"
}
panel "$root/embed/JPG_110.png" '#1B4FA0' '#0E2F66' '#0A2550'
# The Smartphone's panel in the green of its soft-key bars.
panel "$root/embed-sp/JPG_140.png" '#2E7D5B' '#1B5E43' '#0F3B2A'
