#!/bin/sh
# Draws the vocabulary view's skins with ImageMagick:
#   resources/embed/JPG_148.png     480x102  (Pocket PC)
#   resources/embed-sp/JPG_144.png  286x38   (Smartphone)
#
# 480x102, row 0 (y 0, 47 high): the title strip.
# Row 1 (y 47): the grade strip (0,47) 308x26 of four 77-pixel buttons
#   1 忘记, 2 模糊, 3 记得, 4 简单; the choice badges 1-4 at (308 + 17k, 47),
#   17x17; the list's back button (376,47) 78x27.
# Row 2 (y 75): add note (0,75), remove note (77,75) and known (154,75), each
#   77x26; next (231,75) 98x27; show answer (329,75) 111x27; the speaker
#   (440,75) 27x26.
# 286x38: grades (0,0) 152x19 (four of 38); speaker (152,0) 19x19; badges at
#   (171 + 13k, 0) 13x13; add note (0,19), remove note (38,19), known (76,19)
#   and back (114,19), each 38x19; next (152,19) and show answer (219,19),
#   67x19.
# Every button carries the digit of the key that presses it.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
cjk_regular=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
latin=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# button FILE W H FACE EDGE INK POINTS TEXT [smooth]: a rounded button with
# its caption centred; with "smooth" in the regular face, smoothed (the small
# buttons: it stays legible at 10 and 11 pixels where the bold face drawn
# without smoothing runs together).
button() {
  file=$1; w=$2; h=$3; face=$4; edge=$5; ink=$6; pt=$7; text=$8
  if [ "${9:-}" = smooth ]; then font=$cjk_regular; smooth=-antialias; else font=$cjk; smooth=+antialias; fi
  convert -size "${w}x${h}" xc:white +antialias -fill "$face" -stroke "$edge" \
    -draw "roundrectangle 0,0 $((w-1)),$((h-1)) 4,4" -stroke none \
    $smooth -font "$font" -pointsize "$pt" -fill "$ink" -gravity center -annotate +0+0 "$text" "$file"
}

# badge FILE SIZE DIGIT POINTS: a numbered disc.
badge() {
  s=$2
  convert -size "${s}x${s}" xc:white +antialias -fill '#2F5F9F' -draw "circle $(( (s-1)/2 )),$(( (s-1)/2 )) $(( (s-1)/2 )),0" \
    -font "$latin" -pointsize "$4" -fill white -gravity center -annotate +0+0 "$3" "$1"
}

# speaker FILE W H [smooth]: a loudspeaker with its key digit 5; with
# "smooth" (the small button) the digit is at least 8 pixels high, smoothed
# and inside the button's edge.
speaker() {
  w=$2; h=$3
  cx=$((w * 5 / 27)); top=$((h * 8 / 26)); bottom=$((h * 17 / 26))
  if [ "${4:-}" = smooth ]; then
    digit="-antialias -pointsize 8 -annotate +2+1"
  else
    digit="-pointsize $((h * 9 / 26)) -annotate +1+0"
  fi
  # shellcheck disable=SC2086
  convert -size "${w}x${h}" xc:white +antialias -fill '#DCE6F2' -stroke '#7F9DB9' \
    -draw "roundrectangle 0,0 $((w-1)),$((h-1)) 4,4" -stroke none -fill '#2F5F9F' \
    -draw "rectangle $cx,$top $((cx + w/7)),$bottom" \
    -draw "polygon $((cx + w/7)),$top $((cx + w*3/7)),$((h/8)) $((cx + w*3/7)),$((h - 1 - h/8)) $((cx + w/7)),$bottom" \
    -font "$latin" -fill '#C0392B' -gravity southeast $digit 5 "$1"
}

grade_faces='#F4C7C3 #FCE8B2 #C9E7C7 #C6DAF7'
grade_edges='#C0392B #C98A00 #2E8B57 #2F5F9F'
grade_inks='#8E1E12 #7A5400 #1D5E3A #1F3F73'

# --- Pocket PC, 480x102 ---------------------------------------------------------
i=0
for caption in "1 忘记" "2 模糊" "3 记得" "4 简单"; do
  i=$((i+1))
  face=$(echo $grade_faces | cut -d' ' -f$i); edge=$(echo $grade_edges | cut -d' ' -f$i)
  ink=$(echo $grade_inks | cut -d' ' -f$i)
  button "$tmp/g$i.png" 77 26 "$face" "$edge" "$ink" 14 "$caption"
  badge "$tmp/b$i.png" 17 "$i" 11
done
plain_face='#E4EDF8'; plain_edge='#7F9DB9'; plain_ink='#1F4E8C'
button "$tmp/back.png" 78 27 "$plain_face" "$plain_edge" "$plain_ink" 14 "3 返回"
button "$tmp/add.png" 77 26 '#FFF3C4' '#C98A00' '#7A5400' 14 "1 加笔记"
button "$tmp/remove.png" 77 26 '#F4C7C3' '#C0392B' '#8E1E12' 14 "1 删笔记"
button "$tmp/known.png" 77 26 '#C9E7C7' '#2E8B57' '#1D5E3A' 14 "2 认识"
button "$tmp/next.png" 98 27 "$plain_face" "$plain_edge" "$plain_ink" 15 "2 下一个"
button "$tmp/show.png" 111 27 "$plain_face" "$plain_edge" "$plain_ink" 15 "2 显示答案"
speaker "$tmp/speaker.png" 27 26

set -- -size 480x102 xc:white
set -- "$@" \( -size 480x47 gradient:'#3A6EA5-#1F4E8C' \) -geometry +0+0 -composite
set -- "$@" -fill '#F4F8FC' -stroke '#AFC6E0' -draw "roundrectangle 150,12 469,38 6,6" -stroke none
set -- "$@" -font "$cjk" -pointsize 20 -fill white -annotate +14+31 "背单词"
set -- "$@" -font "$cjk" -pointsize 14 -fill '#1F4E8C' -annotate +162+31 "强制记忆 · 快速记忆"
for i in 1 2 3 4; do set -- "$@" "$tmp/g$i.png" -geometry +$((77 * (i - 1)))+47 -composite; done
for i in 1 2 3 4; do set -- "$@" "$tmp/b$i.png" -geometry +$((308 + 17 * (i - 1)))+47 -composite; done
set -- "$@" "$tmp/back.png" -geometry +376+47 -composite
set -- "$@" "$tmp/add.png" -geometry +0+75 -composite "$tmp/remove.png" -geometry +77+75 -composite
set -- "$@" "$tmp/known.png" -geometry +154+75 -composite "$tmp/next.png" -geometry +231+75 -composite
set -- "$@" "$tmp/show.png" -geometry +329+75 -composite "$tmp/speaker.png" -geometry +440+75 -composite
convert "$@" -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
  -define png:exclude-chunks=date,time "$root/resources/embed/JPG_148.png"

# --- Smartphone, 286x38 -----------------------------------------------------------
i=0
for caption in "1忘记" "2模糊" "3记得" "4简单"; do
  i=$((i+1))
  face=$(echo $grade_faces | cut -d' ' -f$i); edge=$(echo $grade_edges | cut -d' ' -f$i)
  ink=$(echo $grade_inks | cut -d' ' -f$i)
  button "$tmp/sg$i.png" 38 19 "$face" "$edge" "$ink" 11 "$caption" smooth
  badge "$tmp/sb$i.png" 13 "$i" 9
done
button "$tmp/sadd.png" 38 19 '#FFF3C4' '#C98A00' '#7A5400' 9 "1加笔记" smooth
button "$tmp/sremove.png" 38 19 '#F4C7C3' '#C0392B' '#8E1E12' 9 "1删笔记" smooth
button "$tmp/sknown.png" 38 19 '#C9E7C7' '#2E8B57' '#1D5E3A' 11 "2认识" smooth
button "$tmp/sback.png" 38 19 "$plain_face" "$plain_edge" "$plain_ink" 11 "3返回" smooth
button "$tmp/snext.png" 67 19 "$plain_face" "$plain_edge" "$plain_ink" 11 "2 下一个" smooth
button "$tmp/sshow.png" 67 19 "$plain_face" "$plain_edge" "$plain_ink" 11 "2 显示答案" smooth
speaker "$tmp/sspeaker.png" 19 19 smooth

mkdir -p "$root/resources/embed-sp"
set -- -size 286x38 xc:white
for i in 1 2 3 4; do set -- "$@" "$tmp/sg$i.png" -geometry +$((38 * (i - 1)))+0 -composite; done
set -- "$@" "$tmp/sspeaker.png" -geometry +152+0 -composite
for i in 1 2 3 4; do set -- "$@" "$tmp/sb$i.png" -geometry +$((171 + 13 * (i - 1)))+0 -composite; done
set -- "$@" "$tmp/sadd.png" -geometry +0+19 -composite "$tmp/sremove.png" -geometry +38+19 -composite
set -- "$@" "$tmp/sknown.png" -geometry +76+19 -composite "$tmp/sback.png" -geometry +114+19 -composite
set -- "$@" "$tmp/snext.png" -geometry +152+19 -composite "$tmp/sshow.png" -geometry +219+19 -composite
convert "$@" -strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 \
  -define png:exclude-chunks=date,time "$root/resources/embed-sp/JPG_144.png"
