#!/bin/sh
# Draws the exam view's skin with ImageMagick:
#   resources/embed/JPG_153.png  530x186
# Title bar (0, 0) 480x48 with a panel for the paper's title at (167, 19)-(467, 45).
# Row 1 (y 48, 69 high): the nine toolbar buttons in 53x69 cells at x 53 i:
#   score, A, B, C, D, true, false, question audio (while it plays), explanation.
# Row 2 (y 117): the same buttons greyed; the score button's cell there is its
#   pressed look, shown while the results are marked.
# The question audio button's stopped image (cued or paused) at (477, 48).
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/resources/embed/JPG_153.png"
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
for n in $names_on stopped; do button $n on "$on_ink" "$on_face" "$on_edge"; done
for n in $names_off; do button $n off "$off_ink" "$off_face" "$off_edge"; done
# The answer buttons in their own colours: green for true, red for false.
button true on '#2E7D32' '#E6F4E7' '#8BB88E'
button false on '#C0392B' '#FBE9E7' '#D7A29B'
# The score button pressed: the results are shown.
button score off '#FFFFFF' '#2E6FD8' '#1B4FA0'

set -- -size 530x186 xc:white
# Title bar: a band with the paper's title panel.
set -- "$@" \( -size 480x48 gradient:'#2E7D5B-#1B5E43' \) -geometry +0+0 -composite
set -- "$@" -fill '#F4FAF6' -stroke '#A5D6B9' -draw "roundrectangle 164,17 469,46 6,6" -stroke none
set -- "$@" -fill white -font "$cjk" -pointsize 22 -annotate +16+33 "试卷练习"
i=0
for n in $names_on; do
  set -- "$@" "$tmp/$n-on.png" -geometry +$((53*i))+48 -composite
  i=$((i+1))
done
i=0
for n in $names_off; do
  set -- "$@" "$tmp/$n-off.png" -geometry +$((53*i))+117 -composite
  i=$((i+1))
done
set -- "$@" "$tmp/stopped-on.png" -geometry +477+48 -composite
convert "$@" +antialias -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
  -define png:exclude-chunks=date,time "$out"
