#!/bin/sh
# Draws the listening view's skins of both programs with ImageMagick.
#   resources/embed/JPG_152.png  480x121, the Pocket PC's:
#     row 0 (y 0, 47 high): the header strip with a panel for the courseware
#       title;
#     row 1 (y 47, 37 high): the nine toolbar buttons in 36x37 cells, then the
#       alternative cells: play (paused), translation only, A-B loop set, leave;
#     row 2 (y 84, 37 high): the buttons greyed (0-7), the status panel at x
#       288 (130x37), the progress thumb at (418, 85) 20x7 and the loop marks A
#       and B at (418, 92) and (425, 92), 7x9 each.
#   resources/embed-sp/JPG_151.png  352x30, the Smartphone's (its program finds
#   it before the Pocket PC picture of the same number):
#     row 0 (y 0, 15 high): the nine buttons in 29x15 cells, then the
#       alternative cells at x 261, 290, 319: play (paused), translation only,
#       A-B loop set;
#     row 1 (y 15, 15 high): the buttons greyed (0-7), the status panel at x
#       232 (57x15), the leave cell at x 289, the loop marks A and B at
#       (318, 15) and (325, 15), 7x9 each, and the thumb at (332, 15), 20x7.
#   resources/embed-sp/JPG_146.png  7x10, the Smartphone reading view's skin:
#     a page mark (the view draws no part of it; the window caption stands
#     where the title bar is).
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/resources/embed/JPG_152.png"
out_sp="$root/resources/embed-sp"
mkdir -p "$out_sp"
latin=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# icon NAME INK FACE EDGE: one 36x37 button cell drawn in the colours given.
icon() {
  name=$1; ink=$2; face=$3; edge=$4; state=$5
  set -- -size 36x37 xc:white +antialias -fill "$face" -stroke "$edge" -draw "roundrectangle 1,1 34,35 6,6" \
    -stroke none -fill "$ink"
  case $name in
    picture) set -- "$@" -fill none -stroke "$ink" -strokewidth 2 -draw "rectangle 8,10 27,26" -stroke none \
               -fill "$ink" -draw "polygon 10,25 16,16 20,21 23,18 26,25" -draw "circle 22,14 23,15" ;;
    pause) set -- "$@" -draw "rectangle 12,10 16,26" -draw "rectangle 20,10 24,26" ;;
    play) set -- "$@" -draw "polygon 13,9 27,18 13,27" ;;
    explain) set -- "$@" -fill none -stroke "$ink" -strokewidth 2 -draw "rectangle 10,8 26,28" -strokewidth 1 \
               -draw "line 13,13 23,13" -draw "line 13,17 23,17" -draw "line 13,21 23,21" -draw "line 13,25 19,25" ;;
    repeat) set -- "$@" -fill none -stroke "$ink" -strokewidth 2 -draw "arc 9,10 27,26 200,520" -stroke none \
              -fill "$ink" -draw "polygon 6,15 14,15 10,20" ;;
    previous) set -- "$@" -draw "rectangle 9,11 11,25" -draw "polygon 19,11 12,18 19,25" -draw "polygon 27,11 20,18 27,25" ;;
    next) set -- "$@" -draw "polygon 9,11 16,18 9,25" -draw "polygon 17,11 24,18 17,25" -draw "rectangle 25,11 27,25" ;;
    both) set -- "$@" -font "$latin" -pointsize 13 -annotate +7+19 A -font "$cjk" -pointsize 13 -annotate +16+30 中 \
            -stroke "$ink" -draw "line 10,29 26,9" ;;
    foreign) set -- "$@" -font "$latin" -pointsize 20 -annotate +11+26 A ;;
    translation) set -- "$@" -font "$cjk" -pointsize 18 -annotate +9+26 中 ;;
    loop) set -- "$@" -font "$latin" -pointsize 11 -annotate +6+23 A-B ;;
    loopset) set -- "$@" -draw "roundrectangle 4,9 31,27 4,4" -fill white -font "$latin" -pointsize 11 -annotate +6+23 A-B ;;
    record) set -- "$@" -draw "circle 18,18 18,10" ;;
    leave) set -- "$@" -fill none -stroke "$ink" -strokewidth 3 -draw "line 11,11 25,25" -draw "line 25,11 11,25" ;;
  esac
  convert "$@" "$tmp/$name-$state.png"
}

# small_icon NAME INK FACE EDGE STATE: one 29x15 button cell (the Smartphone skin).
small_icon() {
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
  convert "$@" "$tmp/small-$name-$state.png"
}

on_ink='#1F4E8C'; on_face='#E4EDF8'; on_edge='#7F9DB9'
off_ink='#A8A8A8'; off_face='#F2F2F2'; off_edge='#C8C8C8'
# The content button's plain cell means "foreign text only"; its greyed cell
# (state 0) means both texts, the default.
names_on="picture pause explain repeat previous foreign next loop record"
names_off="picture pause explain repeat previous both next loop"
# icons FUNCTION: every cell of one skin, with the red record button.
icons() {
  for n in $names_on play translation loopset leave; do $1 $n "$on_ink" "$on_face" "$on_edge" on; done
  for n in $names_off; do $1 $n "$off_ink" "$off_face" "$off_edge" off; done
  $1 record '#C0392B' "$on_face" "$on_edge" on
}
icons icon
icons small_icon

# rows PREFIX WIDTH Y_ON Y_OFF: the composition arguments of the buttons and
# their greyed cells, one a line.
rows() {
  i=0
  for n in $names_on; do
    echo "$tmp/$1$n-on.png -geometry +$(($2*i))+$3 -composite"
    i=$((i+1))
  done
  i=0
  for n in $names_off; do
    echo "$tmp/$1$n-off.png -geometry +$(($2*i))+$4 -composite"
    i=$((i+1))
  done
}

set -- -size 480x121 xc:white
# Header strip: a blue band with a lighter title panel.
set -- "$@" \( -size 480x47 gradient:'#3A6EA5-#1F4E8C' \) -geometry +0+0 -composite
set -- "$@" -fill '#F4F8FC' -stroke '#AFC6E0' -draw "roundrectangle 162,17 469,44 6,6" -stroke none
set -- "$@" -fill white -font "$cjk" -pointsize 20 -annotate +14+31 "听说训练"
# (one argument a word: the paths hold no spaces)
set -- "$@" $(rows "" 36 47 84)
set -- "$@" "$tmp/play-on.png" -geometry +324+47 -composite
set -- "$@" "$tmp/translation-on.png" -geometry +360+47 -composite
set -- "$@" "$tmp/loopset-on.png" -geometry +396+47 -composite
set -- "$@" "$tmp/leave-on.png" -geometry +432+47 -composite
# Status panel (drawn over the greyed record cell, which is never shown).
set -- "$@" -fill '#E4EDF8' -stroke '#7F9DB9' -draw "roundrectangle 288,84 417,120 6,6" -stroke none
set -- "$@" -fill white -draw "rectangle 293,89 412,115"
# Progress thumb and loop marks.
set -- "$@" -fill '#1F4E8C' -draw "roundrectangle 418,85 437,91 2,2"
set -- "$@" -fill '#2E8B57' -draw "polygon 418,92 424,92 421,100"
set -- "$@" -fill '#C0392B' -draw "polygon 425,92 431,92 428,100"
convert "$@" +antialias -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
  -define png:exclude-chunks=date,time "$out"

set -- -size 352x30 xc:white
set -- "$@" $(rows small- 29 0 15)
set -- "$@" "$tmp/small-play-on.png" -geometry +261+0 -composite
set -- "$@" "$tmp/small-translation-on.png" -geometry +290+0 -composite
set -- "$@" "$tmp/small-loopset-on.png" -geometry +319+0 -composite
set -- "$@" "$tmp/small-leave-on.png" -geometry +289+15 -composite
# Status panel.
set -- "$@" -fill '#E4EDF8' -stroke '#7F9DB9' -draw "roundrectangle 232,15 288,29 3,3" -stroke none
set -- "$@" -fill white -draw "rectangle 235,17 285,27"
# Loop marks and the progress thumb.
set -- "$@" -fill '#2E8B57' -draw "polygon 318,15 324,15 321,23"
set -- "$@" -fill '#C0392B' -draw "polygon 325,15 331,15 328,23"
set -- "$@" -fill '#1F4E8C' -draw "roundrectangle 332,15 351,21 2,2"
convert "$@" +antialias -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
  -define png:exclude-chunks=date,time "$out_sp/JPG_151.png"

convert -size 7x10 xc:white +antialias -fill '#DCE6F2' -stroke '#7F9DB9' -draw "rectangle 0,0 6,9" \
  -stroke '#2F5F9F' -draw "line 2,3 4,3" -draw "line 2,5 4,5" -draw "line 2,7 4,7" \
  -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
  -define png:exclude-chunks=date,time "$out_sp/JPG_146.png"
