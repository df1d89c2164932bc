#!/bin/sh
# Draws the Smartphone program's skins of the reading and listening views
# with ImageMagick, into resources/embed-sp/ (the Smartphone program finds
# them before the Pocket PC pictures of the same number):
#   JPG_151.png  352x30, the listening view:
#     row 0 (y 0, 15 high): the nine toolbar buttons in 29x15 cells, then the
#       alternative cells at x 261, 290, 319: play (paused), translation
#       only, A-B loop set;
#     row 1 (y 15, 15 high): the buttons greyed (0-7), the status panel at
#       x 232 (57x15, over the greyed record cell, which is never shown), the
#       leave cell of the recording bar at x 289, the loop marks A and B at
#       (318, 15) and (325, 15), 7x9 each, and the progress thumb at
#       (332, 15), 20x7.
#   JPG_146.png  7x10, the reading view's skin: a page mark (the view draws
#     no part of it; the window caption stands where the title bar is).
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/resources/embed-sp"
mkdir -p "$out"
latin=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# icon NAME INK FACE EDGE STATE: one 29x15 button cell.
icon() {
  name=$1; ink=$2; face=$3; edge=$4; state=$5
  set -- -size 29x15 xc:white +antialias -fill "$face" -stroke "$edge" -draw "roundrectangle 0,0 28,14 3,3" \
    -stroke none -fill "$ink"
  case $name in
    picture) set -- "$@" -fill none -stroke "$ink" -draw "rectangle 9,3 19,11" -stroke none \
               -fill "$ink" -draw "polygon 10,11 13,7 15,9 16,8 19,11" -draw "point 17,5" ;;
    pause) set -- "$@" -draw "rectangle 11,3 12,11" -draw "rectangle 16,3 17,11" ;;
    play) set -- "$@" -draw "polygon 11,3 18,7 11,11" ;;
    explain) set -- "$@" -fill none -stroke "$ink" -draw "rectangle 10,2 18,12" \
               -draw "line 12,5 16,5" -draw "line 12,7 16,7" -draw "line 12,9 15,9" ;;
    repeat) set -- "$@" -fill none -stroke "$ink" -draw "arc 9,3 19,11 200,520" -stroke none \
              -fill "$ink" -draw "polygon 7,6 11,6 9,9" ;;
    previous) set -- "$@" -draw "rectangle 8,3 9,11" -draw "polygon 15,3 10,7 15,11" -draw "polygon 20,3 15,7 20,11" ;;
    next) set -- "$@" -draw "polygon 8,3 13,7 8,11" -draw "polygon 13,3 18,7 13,11" -draw "rectangle 19,3 20,11" ;;
    both) set -- "$@" -antialias -font "$latin" -pointsize 9 -annotate +7+12 A -font "$cjk" -pointsize 9 -annotate +14+12 中 ;;
    foreign) set -- "$@" -antialias -font "$latin" -pointsize 10 -annotate +10+12 A ;;
    translation) set -- "$@" -antialias -font "$cjk" -pointsize 10 -annotate +9+12 中 ;;
    loop) set -- "$@" -antialias -font "$latin" -pointsize 8 -annotate +5+11 A-B ;;
    loopset) set -- "$@" -draw "roundrectangle 3,2 25,12 2,2" -antialias -fill white -font "$latin" -pointsize 8 \
               -annotate +5+11 A-B ;;
    record) set -- "$@" -draw "circle 14,7 14,3" ;;
    leave) set -- "$@" -fill none -stroke "$ink" -strokewidth 2 -draw "line 10,3 18,11" -draw "line 18,3 10,11" ;;
  esac
  convert "$@" "$tmp/$name-$state.png"
}

on_ink='#1F4E8C'; on_face='#E4EDF8'; on_edge='#7F9DB9'
off_ink='#A8A8A8'; off_face='#F2F2F2'; off_edge='#C8C8C8'
# The content button's plain cell means "foreign text only"; its greyed cell
# (state 0) means both texts, the default.
names_on="picture pause explain repeat previous foreign next loop record"
names_off="picture pause explain repeat previous both next loop"
for n in $names_on play translation loopset leave; do icon $n "$on_ink" "$on_face" "$on_edge" on; done
for n in $names_off; do icon $n "$off_ink" "$off_face" "$off_edge" off; done
icon record '#C0392B' "$on_face" "$on_edge" on

set -- -size 352x30 xc:white
i=0
for n in $names_on; do
  set -- "$@" "$tmp/$n-on.png" -geometry +$((29*i))+0 -composite
  i=$((i+1))
done
i=0
for n in $names_off; do
  set -- "$@" "$tmp/$n-off.png" -geometry +$((29*i))+15 -composite
  i=$((i+1))
done
set -- "$@" "$tmp/play-on.png" -geometry +261+0 -composite
set -- "$@" "$tmp/translation-on.png" -geometry +290+0 -composite
set -- "$@" "$tmp/loopset-on.png" -geometry +319+0 -composite
set -- "$@" "$tmp/leave-on.png" -geometry +289+15 -composite
# Status panel.
set -- "$@" -fill '#E4EDF8' -stroke '#7F9DB9' -draw "roundrectangle 232,15 288,29 3,3" -stroke none
set -- "$@" -fill white -draw "rectangle 235,17 285,27"
# Loop marks and the progress thumb.
set -- "$@" -fill '#2E8B57' -draw "polygon 318,15 324,15 321,23"
set -- "$@" -fill '#C0392B' -draw "polygon 325,15 331,15 328,23"
set -- "$@" -fill '#1F4E8C' -draw "roundrectangle 332,15 351,21 2,2"
convert "$@" +antialias -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
  -define png:exclude-chunks=date,time "$out/JPG_151.png"

convert -size 7x10 xc:white +antialias -fill '#DCE6F2' -stroke '#7F9DB9' -draw "rectangle 0,0 6,9" \
  -stroke '#2F5F9F' -draw "line 2,3 4,3" -draw "line 2,5 4,5" -draw "line 2,7 4,7" \
  -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
  -define png:exclude-chunks=date,time "$out/JPG_146.png"
