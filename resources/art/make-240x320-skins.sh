#!/bin/sh
# Draws the listening, vocabulary and dictionary skins of the 240-pixel-wide
# portrait screens with ImageMagick, from the cells of the other screens'
# skins (run make-listening-skin.sh, make-vocabulary-skin.sh and
# make-dictionary-skin.sh first) and title strips of this width. Both
# programs get the same pictures under their own numbers:
#   Pocket PC (resources/embed-ppc-240x320/): listening 152, vocabulary 148,
#     dictionary 149;
#   Smartphone (resources/embed-sp-240x320/): listening 151, vocabulary 144,
#     dictionary 145.
# The cells are those of modes/ScreenLayouts240.cpp:
#   listening 260x80: the header strip (0, 0) 240x36; the buttons at (20 i,
#     36), 20x22, then play (paused), translation only, A-B loop set and leave
#     at x 180, 200, 220, 240; the greyed buttons at (20 i, 58), the status
#     panel (160, 58) 56x22, the thumb (216, 58) 20x7, the loop marks A and B
#     at (216, 65) and (223, 65), 7x9. The buttons are the 480-wide skin's
#     36x37 cells made smaller.
#   vocabulary 286x74: the title strip (0, 0) 240x36; from y 36 the 320x240
#     Smartphone skin (286x38) as it is.
#   dictionary 240x54: the title strip (0, 0) 240x34; from y 34 the Smartphone
#     dictionary skin (104x20): tab pieces, icon, bullet and speaker.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
res="$root/resources"
ppc="$res/embed-ppc-240x320"
sp="$res/embed-sp-240x320"
mkdir -p "$ppc" "$sp"
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
png="-strip -type TrueColor -define png:color-type=2 -define png:bit-depth=8 -define png:exclude-chunks=date,time"

# strip FILE HEIGHT TEXT [PANEL]: a blue title strip 240 wide with the view's
# name, and a light panel for the courseware title when PANEL is given.
strip() {
  set -- "$1" "$2" "$3" "${4:-}"
  if [ -n "$4" ]; then
    convert -size "240x$2" gradient:'#3A6EA5-#1F4E8C' +antialias \
      -fill '#F4F8FC' -stroke '#AFC6E0' -draw "roundrectangle $4 5,5" -stroke none \
      -antialias -fill white -font "$cjk" -pointsize 15 -annotate +8+24 "$3" "$1"
  else
    convert -size "240x$2" xc:'#3A6EA5' +antialias -fill '#5B8FC7' -draw "rectangle 0,0 239,$(($2 / 2 - 1))" \
      -antialias -fill white -font "$cjk" -pointsize 15 -annotate +10+23 "$3" "$1"
  fi
}

# --- listening ---------------------------------------------------------------
big="$res/embed/JPG_152.png"
strip "$tmp/listening-strip.png" 36 "听说训练" "81,5 236,34"
set -- -size 260x80 xc:white "$tmp/listening-strip.png" -geometry +0+0 -composite
# cell SOURCE_X SOURCE_Y X Y: a 36x37 cell of the 480-wide skin, made 20x22.
cell() {
  convert "$big" -crop "36x37+$1+$2" +repage -filter Lanczos -resize '20x22!' "$tmp/cell-$3-$4.png"
  echo "$tmp/cell-$3-$4.png -geometry +$3+$4 -composite"
}
i=0
while [ $i -lt 9 ]; do
  set -- "$@" $(cell $((36 * i)) 47 $((20 * i)) 36)
  [ $i -lt 8 ] && set -- "$@" $(cell $((36 * i)) 84 $((20 * i)) 58)
  i=$((i + 1))
done
set -- "$@" $(cell 324 47 180 36) $(cell 360 47 200 36) $(cell 396 47 220 36) $(cell 432 47 240 36)
# Status panel (over the greyed record cell, which is never shown), thumb and
# loop marks.
set -- "$@" +antialias -fill '#E4EDF8' -stroke '#7F9DB9' -draw "roundrectangle 160,58 215,79 4,4" -stroke none \
  -fill white -draw "rectangle 163,61 212,76" \
  -fill '#1F4E8C' -draw "roundrectangle 216,58 235,64 2,2" \
  -fill '#2E8B57' -draw "polygon 216,65 222,65 219,73" \
  -fill '#C0392B' -draw "polygon 223,65 229,65 226,73"
# (one argument a word: the paths hold no spaces)
# shellcheck disable=SC2086
convert "$@" $png "$ppc/JPG_152.png"
cp "$ppc/JPG_152.png" "$sp/JPG_151.png"

# --- vocabulary --------------------------------------------------------------
strip "$tmp/vocabulary-strip.png" 36 "背单词"
# shellcheck disable=SC2086
convert -size 286x74 xc:white "$tmp/vocabulary-strip.png" -geometry +0+0 -composite \
  "$res/embed-sp/JPG_144.png" -geometry +0+36 -composite $png "$ppc/JPG_148.png"
cp "$ppc/JPG_148.png" "$sp/JPG_144.png"

# --- dictionary --------------------------------------------------------------
strip "$tmp/dictionary-strip.png" 34 "珑典 词典"
# shellcheck disable=SC2086
convert -size 240x54 xc:'#B6DBFC' "$tmp/dictionary-strip.png" -geometry +0+0 -composite \
  "$res/embed/JPG_145.png" -geometry +0+34 -composite $png "$ppc/JPG_149.png"
cp "$ppc/JPG_149.png" "$sp/JPG_145.png"
