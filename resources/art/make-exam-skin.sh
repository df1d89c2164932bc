#!/bin/sh
# Draws the exam view's skin with ImageMagick:
#   resources/embed/JPG_153.png  530x186
# Title bar (0, 0) 480x48 with a panel for the paper's title at (167, 19)-(467, 45).
# Row 1 (y 48, 69 high): the nine toolbar buttons in 53x69 cells at x 53 i:
#   score, A, B, C, D, true, false, question audio (while it plays), explanation.
# Row 2 (y 117): the same buttons greyed; the score button's cell there is its
#   pressed look, shown while the results are marked.
# The question audio button's stopped image (cued or paused) at (477, 48).
#   resources/embed-sp/JPG_152.png  300x30, the Smartphone's (its program finds
#   it before the Pocket PC picture of the same number): row 0 (y 0, 15 high)
#   the same nine buttons in 30x15 cells at x 30 i, row 1 (y 15) greyed; the
#   question audio button's stopped image at (270, 0).
#   resources/embed-ppc-240x320/JPG_153.png and resources/embed-sp-240x320/JPG_152.png
#   240x97, the 240-pixel-wide screens': title bar (0, 0) 240x42 with a panel
#   for the paper's title at (88, 21)-(227, 38) (the Smartphone's, for its
#   larger font, at (68, 5)-(236, 38)); the nine buttons in 22x27 cells at
#   x 22 i, enabled at y 43 and greyed at y 70; the question audio button's
#   stopped image at (198, 43).
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/resources/embed/JPG_153.png"
out_sp="$root/resources/embed-sp/JPG_152.png"
out_240="$root/resources/embed-ppc-240x320/JPG_153.png"
out_sp_240="$root/resources/embed-sp-240x320/JPG_152.png"
mkdir -p "$root/resources/embed-sp" "$root/resources/embed-ppc-240x320" "$root/resources/embed-sp-240x320"
latin=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# button NAME STATE INK FACE EDGE: one 53x69 cell, the icon above its caption.
button() {
  name=$1; state=$2; ink=$3; face=$4; edge=$5
  set -- -size 53x69 xc:white +antialias -fill "$face" -stroke "$edge" -strokewidth 1 \
    -draw "roundrectangle 2,2 50,66 7,7" -stroke none -fill "$ink"
  caption=""
  case $name in
    score) set -- "$@" -fill none -stroke "$ink" -strokewidth 3 -draw "polyline 14,24 23,34 39,14" -stroke none \
             -fill "$ink"; caption="得分" ;;
    a|b|c|d) letter=$(echo "$name" | tr a-d A-D)
             set -- "$@" -font "$latin" -pointsize 28 -gravity north -annotate +0+6 "$letter" -gravity northwest
             caption="选$letter" ;;
    true) set -- "$@" -fill none -stroke "$ink" -strokewidth 4 -draw "polyline 13,24 22,34 40,12" -stroke none \
            -fill "$ink"; caption="正确" ;;
    false) set -- "$@" -fill none -stroke "$ink" -strokewidth 4 -draw "line 15,12 38,35" -draw "line 38,12 15,35" \
             -stroke none -fill "$ink"; caption="错误" ;;
    playing) set -- "$@" -draw "polygon 12,19 19,19 27,11 27,37 19,29 12,29" \
               -draw "rectangle 32,15 35,33" -draw "rectangle 39,15 42,33"; caption="暂停" ;;
    stopped) set -- "$@" -draw "polygon 12,19 19,19 27,11 27,37 19,29 12,29" \
               -draw "polygon 32,14 44,24 32,34"; caption="听力" ;;
    explain) set -- "$@" -fill none -stroke "$ink" -strokewidth 2 -draw "roundrectangle 13,8 40,38 3,3" \
               -strokewidth 1 -draw "line 18,16 35,16" -draw "line 18,22 35,22" -draw "line 18,28 30,28" \
               -stroke none -fill "$ink"; caption="解析" ;;
  esac
  set -- "$@" -font "$cjk" -pointsize 13 -gravity north -annotate +0+45 "$caption" -gravity northwest
  convert "$@" "$tmp/$name-$state.png"
}

on_ink='#1F4E8C'; on_face='#E4EDF8'; on_edge='#7F9DB9'
off_ink='#B0B0B0'; off_face='#F2F2F2'; off_edge='#D0D0D0'
names_on="score a b c d true false playing explain"
# Greyed, the audio button shows its stopped look: the question has no section.
names_off="score a b c d true false stopped explain"
# every DRAWER: the cells of every button in each state it is shown in.
every() {
  for n in $names_on stopped; do "$1" "$n" on "$on_ink" "$on_face" "$on_edge"; done
  for n in $names_off; do "$1" "$n" off "$off_ink" "$off_face" "$off_edge"; done
  # The answer buttons in their own colours: green for true, red for false.
  "$1" true on '#2E7D32' '#E6F4E7' '#8BB88E'
  "$1" false on '#C0392B' '#FBE9E7' '#D7A29B'
  # The score button pressed: the results are shown.
  "$1" score off '#FFFFFF' '#2E6FD8' '#1B4FA0'
}
# cells PREFIX WIDTH ENABLED_Y GREYED_Y STOPPED_X: the composite arguments
# placing the cells drawn as $tmp/PREFIXNAME-STATE.png in the two rows, and
# the stopped image in the enabled row (one argument a word: the paths hold
# no spaces).
cells() {
  i=0
  for n in $names_on; do echo "$tmp/$1$n-on.png -geometry +$(($2 * i))+$3 -composite"; i=$((i+1)); done
  i=0
  for n in $names_off; do echo "$tmp/$1$n-off.png -geometry +$(($2 * i))+$4 -composite"; i=$((i+1)); done
  echo "$tmp/${1}stopped-on.png -geometry +$5+$3 -composite"
}
# save OUT ARGUMENT...: the picture as a plain 24-bit PNG without dates.
save() {
  out=$1
  shift
  convert "$@" +antialias -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
    -define png:exclude-chunks=date,time "$out"
}
every button

set -- -size 530x186 xc:white
# Title bar: a band with the paper's title panel.
set -- "$@" \( -size 480x48 gradient:'#2E7D5B-#1B5E43' \) -geometry +0+0 -composite
set -- "$@" -fill '#F4FAF6' -stroke '#A5D6B9' -draw "roundrectangle 164,17 469,46 6,6" -stroke none
set -- "$@" -fill white -font "$cjk" -pointsize 22 -annotate +16+33 "试卷练习"
# shellcheck disable=SC2046
save "$out" "$@" $(cells "" 53 48 117 477)

# The Smartphone's 30x15 cells: a small face with a glyph or a sign.
# small NAME STATE INK FACE EDGE
small() {
  name=$1; state=$2; ink=$3; face=$4; edge=$5
  set -- -size 30x15 xc:white +antialias -fill "$face" -stroke "$edge" -strokewidth 1 \
    -draw "roundrectangle 0,0 29,14 3,3" -stroke none -fill "$ink"
  case $name in
    score) set -- "$@" -font "$cjk" -pointsize 11 -gravity center -annotate +0+0 "得分" -gravity northwest ;;
    a|b|c|d) letter=$(echo "$name" | tr a-d A-D)
             set -- "$@" -font "$latin" -pointsize 11 -gravity center -annotate +0+0 "$letter" -gravity northwest ;;
    true) set -- "$@" -fill none -stroke "$ink" -strokewidth 2 -draw "polyline 10,7 13,11 20,3" -stroke none ;;
    false) set -- "$@" -fill none -stroke "$ink" -strokewidth 2 -draw "line 11,3 19,11" -draw "line 19,3 11,11" \
             -stroke none ;;
    playing) set -- "$@" -draw "polygon 8,5 11,5 14,2 14,12 11,9 8,9" -draw "rectangle 17,4 18,10" \
               -draw "rectangle 21,4 22,10" ;;
    stopped) set -- "$@" -draw "polygon 8,5 11,5 14,2 14,12 11,9 8,9" -draw "polygon 17,3 23,7 17,11" ;;
    explain) set -- "$@" -font "$cjk" -pointsize 11 -gravity center -annotate +0+0 "解析" -gravity northwest ;;
  esac
  convert "$@" "$tmp/s-$name-$state.png"
}
every small
# shellcheck disable=SC2046
save "$out_sp" -size 300x30 xc:white $(cells s- 30 0 15 270)

# The 240-pixel-wide screens' 22x27 cells: a glyph or a sign, the two-character
# captions stacked.
# mid NAME STATE INK FACE EDGE
mid() {
  name=$1; state=$2; ink=$3; face=$4; edge=$5
  set -- -size 22x27 xc:white +antialias -fill "$face" -stroke "$edge" -strokewidth 1 \
    -draw "roundrectangle 0,0 21,26 4,4" -stroke none -fill "$ink"
  case $name in
    score) set -- "$@" -font "$cjk" -pointsize 10 -gravity north -annotate +0+2 "得" -annotate +0+13 "分" \
             -gravity northwest ;;
    a|b|c|d) letter=$(echo "$name" | tr a-d A-D)
             set -- "$@" -font "$latin" -pointsize 15 -gravity center -annotate +0+0 "$letter" -gravity northwest ;;
    true) set -- "$@" -fill none -stroke "$ink" -strokewidth 3 -draw "polyline 4,13 9,19 18,7" -stroke none ;;
    false) set -- "$@" -fill none -stroke "$ink" -strokewidth 3 -draw "line 5,7 16,19" -draw "line 16,7 5,19" \
             -stroke none ;;
    playing) set -- "$@" -draw "polygon 3,10 6,10 10,6 10,20 6,16 3,16" -draw "rectangle 13,8 14,18" \
               -draw "rectangle 17,8 18,18" ;;
    stopped) set -- "$@" -draw "polygon 3,10 6,10 10,6 10,20 6,16 3,16" -draw "polygon 13,7 19,13 13,19" ;;
    explain) set -- "$@" -font "$cjk" -pointsize 10 -gravity north -annotate +0+2 "解" -annotate +0+13 "析" \
               -gravity northwest ;;
  esac
  convert "$@" "$tmp/m-$name-$state.png"
}
every mid
# skin240 PANEL LABEL OUT: the 240x97 skin, the paper title's panel at PANEL
# ("x0,y0 x1,y1") and the view's name at LABEL (ImageMagick offset).
skin240() {
  panel=$1; label=$2; target=$3
  # Title bar: the band of the 480-wide skin at this width.
  set -- -size 240x97 xc:white \( -size 240x42 gradient:'#2E7D5B-#1B5E43' \) -geometry +0+0 -composite \
    -fill '#F4FAF6' -stroke '#A5D6B9' -draw "roundrectangle $panel 4,4" -stroke none \
    -fill white -font "$cjk" -pointsize 14 -annotate "$label" "试卷练习"
  # shellcheck disable=SC2046
  save "$target" "$@" $(cells m- 22 43 70 198)
}
# The Pocket PC's title box (88, 21)-(227, 38); the Smartphone's (68, 5)-(236, 38)
# holds a line of its 18-pixel page font.
skin240 "85,18 230,40" "+8+34" "$out_240"
skin240 "65,3 238,40" "+4+27" "$out_sp_240"
