#!/bin/sh
# Makes the 16x16 courseware-kind icons of the courseware list (ICON 128-132)
# with ImageMagick: a coloured tile with the kind's letter.
set -eu
out=$(dirname "$0")/../embed
make_icon() {  # id colour letter
  convert -size 16x16 xc:none -fill "$2" -draw "roundrectangle 0,0 15,15 3,3" \
    -fill white -font DejaVu-Sans-Bold -pointsize 11 -gravity center -annotate +0+0 "$3" \
    -strip "PNG32:$out/ICON_$1.png"
}
make_icon 130 '#2e7d32' L   # listening and speaking (and every other kind)
make_icon 131 '#1565c0' R   # reading
make_icon 132 '#ef6c00' V   # vocabulary
make_icon 128 '#6a1b9a' S   # sentences
make_icon 129 '#c62828' E   # exam
