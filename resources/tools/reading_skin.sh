#!/usr/bin/env bash
# Draws the title-bar skins of the reading and sentence view (resource image
# 150) with ImageMagick.
#   embed/JPG_150.png     630x47, the Pocket PC's:
#     x 0..150    left part of the sentences mode ("句子")
#     x 150..480  right part, drawn at the same place on the screen, with the
#                 box {167, 20, 466, 43} in which the chapter name is written
#     x 480..630  left part of the reading mode ("阅读")
#   embed-sp/JPG_150.png  630x79, the keypad programs': the same in its top 47
#     rows, and below them (y 47, 32 high) the parts of the 176-wide screens:
#     x 0..50 "句子", x 50..176 the right part with the name box
#     {56, 13, 170, 30} (of the strip) below its label, x 176..226 "阅读".
#   embed-ppc-240x320/JPG_150.png and embed-sp-240x320/JPG_150.png  320x43,
#     the 240-wide screens': x 0..78 "句子", x 75..237 the right part (drawn
#     at x 78 of the screen, so the name box {91, 20, 230, 39} of the screen
#     lies at {88, 20, 227, 39} here), x 242..320 "阅读".
# Usage: reading_skin.sh [resources folder]   (default: this script's)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=${1:-$here/..}
mkdir -p "$root/embed" "$root/embed-sp" "$root/embed-ppc-240x320" "$root/embed-sp-240x320"
font=Noto-Sans-CJK-SC-Bold
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 630x47 gradient:'#2E6FD8-#1B4FA0' \
  -fill '#138D90' -draw 'rectangle 0,0 149,46' \
  -fill '#27AE60' -draw 'rectangle 480,0 629,46' \
  -fill white -draw 'roundrectangle 167,20 466,43 6,6' \
  -fill '#DDE8F7' -font "$font" -pointsize 13 -draw "text 170,15 '章节'" \
  -fill white -font "$font" -pointsize 24 -draw "text 40,34 '句子'" -draw "text 520,34 '阅读'" \
  -strip "PNG24:$root/embed/JPG_150.png"
convert -size 630x32 xc:white \
  \( -size 176x32 gradient:'#2E6FD8-#1B4FA0' \) -geometry +0+0 -composite \
  -fill '#138D90' -draw 'rectangle 0,0 49,31' \
  -fill '#27AE60' -draw 'rectangle 176,0 225,31' \
  -fill white -draw 'roundrectangle 56,13 170,30 4,4' \
  -fill '#DDE8F7' -font "$font" -pointsize 11 -draw "text 58,11 '章节'" \
  -fill white -font "$font" -pointsize 15 -draw "text 9,22 '句子'" -draw "text 185,22 '阅读'" \
  "$tmp/narrow.png"
convert "$root/embed/JPG_150.png" "$tmp/narrow.png" -append -strip "PNG24:$root/embed-sp/JPG_150.png"
convert -size 320x43 gradient:'#2E6FD8-#1B4FA0' \
  -fill '#138D90' -draw 'rectangle 0,0 74,42' \
  -fill '#27AE60' -draw 'rectangle 242,0 316,42' \
  -fill white -draw 'roundrectangle 88,20 226,38 5,5' \
  -fill '#DDE8F7' -font "$font" -pointsize 11 -draw "text 91,14 '章节'" \
  -fill white -font "$font" -pointsize 20 -draw "text 17,30 '句子'" -draw "text 259,30 '阅读'" \
  -strip "PNG24:$root/embed-ppc-240x320/JPG_150.png"
cp "$root/embed-ppc-240x320/JPG_150.png" "$root/embed-sp-240x320/JPG_150.png"
