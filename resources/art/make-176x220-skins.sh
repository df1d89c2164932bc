#!/bin/sh
# Draws the skins of the 176x220 Smartphone screen with ImageMagick into
# resources/embed-sp-176x220/ (found before the Smartphone's own pictures):
#   JPG_151.png  207x30, listening:
#     row 0 (y 0, 15 high): the nine buttons in 14x15 cells, then play
#       (paused) at x 126, translation only at 140, A-B loop set at 154 and
#       leave at 168;
#     row 1 (y 15): the buttons greyed (0-7), the status panel at x 126
#       (47x15), the loop marks A and B at (173, 15) and (180, 15), 7x9, and
#       the thumb at (187, 15), 20x7.
#   JPG_152.png  190x30, exam: the nine buttons in 19x15 cells, row 0
#     enabled, row 1 greyed; the audio button's stopped image at (171, 0).
#   JPG_144.png  240x38, vocabulary: grades (0,0) 128x19 (four of 32);
#     speaker (128,0) 19x19 and badges at (147 + 13k, 0) 13x13, both cut from
#     the Smartphone's skin (resources/art/make-vocabulary-skin.sh); add note
#     (0,19), remove note (32,19), known (64,19) and back (96,19), each 32x19;
#     next (128,19) and show answer (184,19), 56x19.
#   JPG_147.png  the home skin: resources/tools/home_skin_176x220.py.
# The colours are those of the 320x240 skins.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/resources/embed-sp-176x220"
mkdir -p "$out"
latin=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
cjk_regular=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
png() { convert "$@" -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
  -define png:exclude-chunks=date,time "$out/$name"; }

on_ink='#1F4E8C'; on_face='#E4EDF8'; on_edge='#7F9DB9'
off_ink='#A8A8A8'; off_face='#F2F2F2'; off_edge='#C8C8C8'

# --- listening: 14x15 cells -----------------------------------------------------
# cell NAME INK FACE EDGE STATE
cell() {
  n=$1; ink=$2; face=$3; edge=$4; state=$5
  set -- -size 14x15 xc:white +antialias -fill "$face" -stroke "$edge" -draw "roundrectangle 0,0 13,14 2,2" \
    -stroke none -fill "$ink"
  case $n in
    picture) set -- "$@" -fill none -stroke "$ink" -draw "rectangle 2,3 11,11" -stroke none \
               -fill "$ink" -draw "polygon 3,11 6,7 8,9 9,8 11,11" ;;
    pause) set -- "$@" -draw "rectangle 4,3 5,11" -draw "rectangle 8,3 9,11" ;;
    play) set -- "$@" -draw "polygon 4,3 10,7 4,11" ;;
    explain) set -- "$@" -fill none -stroke "$ink" -draw "rectangle 3,2 10,12" \
               -draw "line 5,5 8,5" -draw "line 5,7 8,7" -draw "line 5,9 7,9" ;;
    repeat) set -- "$@" -fill none -stroke "$ink" -draw "arc 3,3 11,11 200,520" -stroke none \
              -draw "polygon 1,6 5,6 3,9" ;;
    previous) set -- "$@" -draw "rectangle 2,3 3,11" -draw "polygon 8,3 4,7 8,11" -draw "polygon 12,3 8,7 12,11" ;;
    next) set -- "$@" -draw "polygon 2,3 6,7 2,11" -draw "polygon 6,3 10,7 6,11" -draw "rectangle 10,3 11,11" ;;
    both) set -- "$@" -antialias -font "$latin" -pointsize 7 -annotate +1+9 A -font "$cjk" -pointsize 7 -annotate +6+13 中 ;;
    foreign) set -- "$@" -antialias -font "$latin" -pointsize 10 -annotate +3+12 A ;;
    translation) set -- "$@" -antialias -font "$cjk" -pointsize 10 -annotate +2+12 中 ;;
    loop) set -- "$@" -antialias -font "$latin" -pointsize 6 -annotate +1+10 AB ;;
    loopset) set -- "$@" -draw "roundrectangle 1,3 12,11 2,2" -antialias -fill white -font "$latin" -pointsize 6 \
               -annotate +1+10 AB ;;
    record) set -- "$@" -draw "circle 6,7 6,3" ;;
    leave) set -- "$@" -fill none -stroke "$ink" -strokewidth 2 -draw "line 4,4 9,10" -draw "line 9,4 4,10" ;;
  esac
  convert "$@" "$tmp/l-$n-$state.png"
}
names_on="picture pause explain repeat previous foreign next loop record"
names_off="picture pause explain repeat previous both next loop"
for n in $names_on play translation loopset leave; do cell $n "$on_ink" "$on_face" "$on_edge" on; done
for n in $names_off; do cell $n "$off_ink" "$off_face" "$off_edge" off; done
cell record '#C0392B' "$on_face" "$on_edge" on

set -- -size 207x30 xc:white
i=0
for n in $names_on; do set -- "$@" "$tmp/l-$n-on.png" -geometry +$((14*i))+0 -composite; i=$((i+1)); done
i=0
for n in $names_off; do set -- "$@" "$tmp/l-$n-off.png" -geometry +$((14*i))+15 -composite; i=$((i+1)); done
set -- "$@" "$tmp/l-play-on.png" -geometry +126+0 -composite "$tmp/l-translation-on.png" -geometry +140+0 -composite
set -- "$@" "$tmp/l-loopset-on.png" -geometry +154+0 -composite "$tmp/l-leave-on.png" -geometry +168+0 -composite
set -- "$@" -fill '#E4EDF8' -stroke '#7F9DB9' -draw "roundrectangle 126,15 172,29 3,3" -stroke none
set -- "$@" -fill white -draw "rectangle 128,17 170,27"
set -- "$@" -fill '#2E8B57' -draw "polygon 173,15 179,15 176,23"
set -- "$@" -fill '#C0392B' -draw "polygon 180,15 186,15 183,23"
set -- "$@" -fill '#1F4E8C' -draw "roundrectangle 187,15 206,21 2,2"
name=JPG_151.png png "$@" +antialias

# --- exam: 19x15 cells ------------------------------------------------------------
# small NAME STATE INK FACE EDGE
small() {
  n=$1; state=$2; ink=$3; face=$4; edge=$5
  set -- -size 19x15 xc:white +antialias -fill "$face" -stroke "$edge" -strokewidth 1 \
    -draw "roundrectangle 0,0 18,14 3,3" -stroke none -fill "$ink"
  case $n in
    score) set -- "$@" -antialias -font "$cjk" -pointsize 10 -gravity center -annotate +0+0 "分" -gravity northwest ;;
    a|b|c|d) letter=$(echo "$n" | tr a-d A-D)
             set -- "$@" -antialias -font "$latin" -pointsize 10 -gravity center -annotate +0+0 "$letter" \
               -gravity northwest ;;
    true) set -- "$@" -fill none -stroke "$ink" -strokewidth 2 -draw "polyline 5,7 8,11 14,3" -stroke none ;;
    false) set -- "$@" -fill none -stroke "$ink" -strokewidth 2 -draw "line 6,3 13,11" -draw "line 13,3 6,11" \
             -stroke none ;;
    playing) set -- "$@" -draw "polygon 3,5 5,5 8,2 8,12 5,9 3,9" -draw "rectangle 11,4 12,10" \
               -draw "rectangle 14,4 15,10" ;;
    stopped) set -- "$@" -draw "polygon 3,5 5,5 8,2 8,12 5,9 3,9" -draw "polygon 11,3 16,7 11,11" ;;
    explain) set -- "$@" -antialias -font "$cjk" -pointsize 10 -gravity center -annotate +0+0 "解" -gravity northwest ;;
  esac
  convert "$@" "$tmp/e-$n-$state.png"
}
exam_on="score a b c d true false playing explain"
exam_off="score a b c d true false stopped explain"
for n in $exam_on stopped; do small $n on "$on_ink" "$on_face" "$on_edge"; done
for n in $exam_off; do small $n off '#B0B0B0' "$off_face" '#D0D0D0'; done
small true on '#2E7D32' '#E6F4E7' '#8BB88E'
small false on '#C0392B' '#FBE9E7' '#D7A29B'
small score off '#FFFFFF' '#2E6FD8' '#1B4FA0'
set -- -size 190x30 xc:white
i=0
for n in $exam_on; do set -- "$@" "$tmp/e-$n-on.png" -geometry +$((19*i))+0 -composite; i=$((i+1)); done
i=0
for n in $exam_off; do set -- "$@" "$tmp/e-$n-off.png" -geometry +$((19*i))+15 -composite; i=$((i+1)); done
set -- "$@" "$tmp/e-stopped-on.png" -geometry +171+0 -composite
name=JPG_152.png png "$@"

# --- vocabulary: 32-pixel buttons ------------------------------------------------
# button FILE W H FACE EDGE INK POINTS TEXT: the caption in the regular face,
# smoothed (the bold face drawn without smoothing runs together at this size),
# as the Smartphone's buttons (resources/art/make-vocabulary-skin.sh).
button() {
  convert -size "$2x$3" xc:white +antialias -fill "$4" -stroke "$5" \
    -draw "roundrectangle 0,0 $(($2-1)),$(($3-1)) 4,4" -stroke none \
    -antialias -font "$cjk_regular" -pointsize "$7" -fill "$6" -gravity center -annotate +0+0 "$8" "$1"
}
set -- '#F4C7C3 #C0392B #8E1E12 1忘记' '#FCE8B2 #C98A00 #7A5400 2模糊' \
  '#C9E7C7 #2E8B57 #1D5E3A 3记得' '#C6DAF7 #2F5F9F #1F3F73 4简单'
i=0
for grade in "$@"; do
  # shellcheck disable=SC2086
  set -- $grade
  button "$tmp/g$i.png" 32 19 "$1" "$2" "$3" 10 "$4"
  i=$((i+1))
done
plain="#E4EDF8 #7F9DB9 #1F4E8C"
# shellcheck disable=SC2086
{
  button "$tmp/add.png" 32 19 '#FFF3C4' '#C98A00' '#7A5400' 8 "1加笔记"
  button "$tmp/remove.png" 32 19 '#F4C7C3' '#C0392B' '#8E1E12' 8 "1删笔记"
  button "$tmp/known.png" 32 19 '#C9E7C7' '#2E8B57' '#1D5E3A' 10 "2认识"
  button "$tmp/back.png" 32 19 $plain 10 "3返回"
  button "$tmp/next.png" 56 19 $plain 11 "2下一个"
  button "$tmp/show.png" 56 19 $plain 11 "2显示答案"
}
sp="$root/resources/embed-sp/JPG_144.png"
set -- -size 240x38 xc:white
for i in 0 1 2 3; do set -- "$@" "$tmp/g$i.png" -geometry +$((32 * i))+0 -composite; done
set -- "$@" \( "$sp" -crop 19x19+152+0 +repage \) -geometry +128+0 -composite
set -- "$@" \( "$sp" -crop 52x13+171+0 +repage \) -geometry +147+0 -composite
set -- "$@" "$tmp/add.png" -geometry +0+19 -composite "$tmp/remove.png" -geometry +32+19 -composite
set -- "$@" "$tmp/known.png" -geometry +64+19 -composite "$tmp/back.png" -geometry +96+19 -composite
set -- "$@" "$tmp/next.png" -geometry +128+19 -composite "$tmp/show.png" -geometry +184+19 -composite
name=JPG_144.png png "$@"

python3 "$root/resources/tools/home_skin_176x220.py" "$out"
