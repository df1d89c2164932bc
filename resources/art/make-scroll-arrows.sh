#!/bin/sh
# Draws the scroll-arrow strips with ImageMagick:
#   resources/embed/JPG_111.png  96x24: up, down, left, right in 24x24 cells
#   resources/embed/JPG_141.png  48x12: the same in 12x12 cells (Smartphone)
# The left and right arrows are the up and down arrows of a page turned a
# quarter turn (counterclockwise and clockwise screens).
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/resources/embed"

# strip CELL FILE: four arrows of CELL pixels; geometry scales from 24.
strip() {
  c=$1
  s() { echo $(( $1 * c / 24 )); }
  m=$(s 3); e=$(( c - 1 - $(s 3) )); mid=$(( c / 2 )); lo=$(s 6); hi=$(( c - 1 - $(s 6) ))
  frame="roundrectangle 0,0 $((c-1)),$((c-1)) $(s 4),$(s 4)"
  up="polygon $mid,$lo $hi,$((hi-$(s 2))) $lo,$((hi-$(s 2)))"
  down="polygon $lo,$((lo+$(s 2))) $hi,$((lo+$(s 2))) $mid,$hi"
  left="polygon $lo,$mid $((hi-$(s 2))),$lo $((hi-$(s 2))),$hi"
  right="polygon $((lo+$(s 2))),$lo $hi,$mid $((lo+$(s 2))),$hi"
  convert -size "$((4*c))x$c" xc:white +antialias \
    \( -size "${c}x${c}" xc:white -fill '#DCE6F2' -stroke '#7F9DB9' -draw "$frame" \
       -stroke none -fill '#2F5F9F' -draw "$up" \) -geometry +0+0 -composite \
    \( -size "${c}x${c}" xc:white -fill '#DCE6F2' -stroke '#7F9DB9' -draw "$frame" \
       -stroke none -fill '#2F5F9F' -draw "$down" \) -geometry +$c+0 -composite \
    \( -size "${c}x${c}" xc:white -fill '#DCE6F2' -stroke '#7F9DB9' -draw "$frame" \
       -stroke none -fill '#2F5F9F' -draw "$left" \) -geometry +$((2*c))+0 -composite \
    \( -size "${c}x${c}" xc:white -fill '#DCE6F2' -stroke '#7F9DB9' -draw "$frame" \
       -stroke none -fill '#2F5F9F' -draw "$right" \) -geometry +$((3*c))+0 -composite \
    -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
    -define png:exclude-chunks=date,time "$2"
  : "$m" "$e"
}

strip 24 "$out/JPG_111.png"
strip 12 "$out/JPG_141.png"
